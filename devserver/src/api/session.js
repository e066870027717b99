import { HttpError } from '../http/errors.js';

export function bearerToken(req) {
  const header = req.headers.authorization;
  if (typeof header !== 'string') return null;
  const found = /^Bearer +(\S+)\s*$/i.exec(header);
  return found ? found[1] : null;
}

// The signed-in user of the request; a missing, unknown or revoked token is a 401.
export function requireUser(ctx) {
  const user = ctx.app.store.userByToken(bearerToken(ctx.req));
  if (!user) throw new HttpError(401, 'not signed in');
  return user;
}

// A room that does not exist is a 404, a room of other people a 403: never a 401, which
// would end the page's session.
export function requireMemberRoom(ctx, user, roomId) {
  const room = ctx.app.store.rooms.get(roomId);
  if (!room) throw new HttpError(404, 'no such room');
  if (!room.memberIds.has(user.id)) throw new HttpError(403, 'not a member of this room');
  return room;
}
