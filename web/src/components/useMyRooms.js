import { useEffect, useState } from 'react';
import { roomsApi } from '../api/roomsApi.js';

// The user's rooms, loaded once per visit of the list; a failure is an empty list.
export function useMyRooms() {
  const [rooms, setRooms] = useState([]);
  const [loading, setLoading] = useState(true);

  useEffect(() => {
    let current = true;
    roomsApi
      .myRooms()
      .then((response) => {
        if (current && Array.isArray(response.data)) setRooms(response.data);
      })
      .catch(() => {})
      .finally(() => {
        if (current) setLoading(false);
      });
    return () => {
      current = false;
    };
  }, []);

  return { rooms, loading };
}
