import { Router } from '../http/router.js';
import { login } from './auth.js';
import { resolve } from './directory.js';
import { avatarBytes, changePassword, updateProfile, uploadAvatar } from './profile.js';
import { history, members, myRooms } from './rooms.js';
import { download, upload } from './files.js';

export function apiRoutes() {
  return new Router()
    .add('POST', '/api/auth/login', login)
    .add('GET', '/api/directory/resolve', resolve)
    .add('PUT', '/api/me', updateProfile)
    .add('POST', '/api/me/avatar', uploadAvatar)
    .add('PUT', '/api/me/password', changePassword)
    .add('GET', '/api/users/:userId/avatar', avatarBytes)
    .add('GET', '/api/me/rooms', myRooms)
    .add('GET', '/api/me/rooms/:roomId/members', members)
    .add('GET', '/api/rooms/:roomId/messages', history)
    .add('POST', '/api/rooms/:roomId/files', upload)
    .add('GET', '/api/files/:fileId', download);
}
