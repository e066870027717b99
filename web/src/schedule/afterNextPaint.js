// Runs `callback` in a task of its own once the next frame has been drawn, so that work which
// can wait does not hold up the screen in front of it. Answers a function that cancels it.
export function afterNextPaint(callback) {
  let timer = null;
  const frame = requestAnimationFrame(() => {
    timer = setTimeout(callback);
  });
  return () => {
    cancelAnimationFrame(frame);
    clearTimeout(timer);
  };
}
