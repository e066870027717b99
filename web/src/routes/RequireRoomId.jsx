import { Navigate, useParams } from 'react-router';
import { parseRoomId } from '../api/roomId.js';
import { pagePaths } from './pagePaths.js';

// A room id is a decimal integer that a number holds exactly; anything else in its place is no
// room at all.
export function RequireRoomId({ children }) {
  const { roomId } = useParams();
  return parseRoomId(roomId) !== null ? children : <Navigate to={pagePaths.rooms} replace />;
}
