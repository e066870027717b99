import { apiClient } from './clients.js';
import { paths } from './paths.js';
import { listOf, toMember, toHistoryMessage, toRoom } from './records.js';

// Each answer's list holds only records the screens can show (see records.js).
const checkedList = (toRecord) => (response) => ({ ...response, data: listOf(toRecord, response.data) });

export const roomsApi = {
  myRooms: () => apiClient.get(paths.myRooms()).then(checkedList(toRoom)),
  history: (roomId) => apiClient.get(paths.roomMessages(roomId)).then(checkedList(toHistoryMessage)),
  members: (roomId) => apiClient.get(paths.roomMembers(roomId)).then(checkedList(toMember)),
};
