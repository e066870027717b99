import { useEffect, useState } from 'react';
import { roomsApi } from '../api/roomsApi.js';

// Placeholder until the room list screen arrives: lists the user's room names.
export function RoomListPage() {
  const [rooms, setRooms] = useState([]);
  useEffect(() => {
    let live = true;
    roomsApi
      .myRooms()
      .then(({ data }) => live && setRooms(Array.isArray(data) ? data : []))
      .catch(() => live && setRooms([]));
    return () => {
      live = false;
    };
  }, []);
  return (
    <div className="page">
      <ul className="room-list">
        {rooms.map((room) => (
          <li key={room.id} className="room-row">
            <span className="room-name">{room.name}</span>
          </li>
        ))}
      </ul>
    </div>
  );
}
