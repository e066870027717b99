import { useCallback, useEffect, useState } from 'react';
import { roomsApi } from '../api/roomsApi.js';

// The room's history, empty from the moment the room changes; an answer that arrives for a
// room that is no longer shown is dropped. A failed request leaves the list empty and says so
// in `failed` until `retry` asks again.
export function useRoomHistory(roomId) {
  const [state, setState] = useState(() => ({ roomId, messages: [], failed: false }));
  if (state.roomId !== roomId) setState({ roomId, messages: [], failed: false });
  const [attempt, setAttempt] = useState(0);

  useEffect(() => {
    let current = true;
    const settle = (change) => {
      if (current) setState((shown) => (shown.roomId === roomId ? { ...shown, ...change } : shown));
    };
    roomsApi
      .history(roomId)
      .then((response) => {
        if (Array.isArray(response.data)) settle({ messages: response.data, failed: false });
      })
      .catch(() => settle({ failed: true }));
    return () => {
      current = false;
    };
  }, [roomId, attempt]);

  // The empty list stays the same list while asking again, so live messages that came
  // meanwhile stay until the new history replaces them.
  const retry = useCallback(() => {
    setState((shown) => ({ ...shown, failed: false }));
    setAttempt((count) => count + 1);
  }, []);

  return { messages: state.messages, failed: state.failed, retry };
}
