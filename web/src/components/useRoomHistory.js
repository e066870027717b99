import { useEffect, useState } from 'react';
import { roomsApi } from '../api/roomsApi.js';

// The room's history, empty from the moment the room changes; an answer that arrives for a
// room that is no longer shown is dropped.
export function useRoomHistory(roomId) {
  const [state, setState] = useState(() => ({ roomId, messages: [] }));
  if (state.roomId !== roomId) setState({ roomId, messages: [] });

  useEffect(() => {
    let current = true;
    roomsApi
      .history(roomId)
      .then((response) => {
        if (!current || !Array.isArray(response.data)) return;
        setState((shown) => (shown.roomId === roomId ? { roomId, messages: response.data } : shown));
      })
      .catch(() => {});
    return () => {
      current = false;
    };
  }, [roomId]);

  return state.messages;
}
