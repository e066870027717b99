// Every REST path of the page, built in one place; ids are encoded so that a value from a
// route or an answer can never step into another path.
const segment = (value) => encodeURIComponent(String(value));

export const paths = Object.freeze({
  directoryResolve: () => '/api/directory/resolve',
  authLogin: () => '/api/auth/login',
  myRooms: () => '/api/me/rooms',
  roomMessages: (roomId) => `/api/rooms/${segment(roomId)}/messages`,
  roomMembers: (roomId) => `/api/me/rooms/${segment(roomId)}/members`,
  roomFiles: (roomId) => `/api/rooms/${segment(roomId)}/files`,
  file: (fileId) => `/api/files/${segment(fileId)}`,
  me: () => '/api/me',
  myAvatar: () => '/api/me/avatar',
  userAvatar: (userId) => `/api/users/${segment(userId)}/avatar`,
  myPassword: () => '/api/me/password',
});
