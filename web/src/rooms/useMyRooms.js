import { useCallback, useEffect, useState } from 'react';
import { roomsApi } from '../api/roomsApi.js';

const LOADING = { rooms: [], loading: true, failed: false };

// The user's rooms, loaded once per visit of the list and again on `retry`. A failure keeps
// the list empty but is told apart from an empty answer.
export function useMyRooms() {
  const [state, setState] = useState(LOADING);
  const [attempt, setAttempt] = useState(0);

  useEffect(() => {
    let current = true;
    roomsApi
      .myRooms()
      .then((response) => {
        const rooms = Array.isArray(response.data) ? response.data : [];
        if (current) setState({ rooms, loading: false, failed: false });
      })
      .catch(() => {
        if (current) setState({ rooms: [], loading: false, failed: true });
      });
    return () => {
      current = false;
    };
  }, [attempt]);

  const retry = useCallback(() => {
    setState(LOADING);
    setAttempt((count) => count + 1);
  }, []);

  return { ...state, retry };
}
