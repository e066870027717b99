// The in-page toasts, newest last. Title and body are rendered as text, never as markup.
export function ToastStack({ toasts, onOpen }) {
  return (
    <div className="toast-stack">
      {toasts.map((toast) => (
        <div key={toast.id} className="toast" onClick={() => onOpen(toast)}>
          <div className="toast-title">{toast.title}</div>
          <div className="toast-body">{toast.body}</div>
        </div>
      ))}
    </div>
  );
}
