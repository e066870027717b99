import { apiClient } from './clients.js';
import { paths } from './paths.js';

export const roomsApi = {
  myRooms: () => apiClient.get(paths.myRooms()),
  history: (roomId) => apiClient.get(paths.roomMessages(roomId)),
  members: (roomId) => apiClient.get(paths.roomMembers(roomId)),
};
