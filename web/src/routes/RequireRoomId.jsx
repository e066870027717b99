import { Navigate, useParams } from 'react-router';

// A room id is a decimal integer; anything else in its place is no room at all.
export function RequireRoomId({ children }) {
  const { roomId } = useParams();
  return /^[0-9]+$/.test(roomId ?? '') ? children : <Navigate to="/rooms" replace />;
}
