import { useCallback, useEffect, useRef, useState } from 'react';

export const TOAST_LIFETIME_MS = 5000;

// Toast ids grow for the page's life, not the provider's.
let toastCounter = 0;

// The in-page toasts, in arrival order; each goes TOAST_LIFETIME_MS after its own arrival, or
// when it is removed before. Timers still running when the owner goes are cleared.
export function useToasts() {
  const [toasts, setToasts] = useState([]);
  const timersRef = useRef(new Set());

  useEffect(() => {
    const timers = timersRef.current;
    return () => {
      for (const timer of timers) clearTimeout(timer);
      timers.clear();
    };
  }, []);

  const removeToast = useCallback((id) => {
    setToasts((list) => list.filter((t) => t.id !== id));
  }, []);

  const showToast = useCallback(
    (roomId, title, body) => {
      const id = toastCounter++;
      setToasts((list) => [...list, { id, roomId, title, body }]);
      const timer = setTimeout(() => {
        timersRef.current.delete(timer);
        removeToast(id);
      }, TOAST_LIFETIME_MS);
      timersRef.current.add(timer);
    },
    [removeToast],
  );

  return { toasts, showToast, removeToast };
}
