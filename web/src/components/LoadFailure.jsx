// What stands where a list would be when its request failed: the list stays empty, and this
// line says that it could not be loaded rather than that there is nothing, and offers the
// request again.
export function LoadFailure({ text, onRetry, as: Line = 'p' }) {
  return (
    <Line className="error load-failure" role="alert">
      {text}
      <button type="button" onClick={onRetry}>
        다시 시도
      </button>
    </Line>
  );
}
