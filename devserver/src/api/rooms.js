import { sendJson } from '../http/respond.js';
import { requireMemberRoom, requireUser } from './session.js';

export function myRooms(ctx) {
  const user = requireUser(ctx);
  const { store } = ctx.app;
  sendJson(ctx.res, 200, store.roomsOf(user.id).map((room) => store.publicRoom(room)));
}

export function members(ctx) {
  const user = requireUser(ctx);
  const room = requireMemberRoom(ctx, user, ctx.params.roomId);
  sendJson(ctx.res, 200, ctx.app.store.members(room.id));
}

export function history(ctx) {
  const user = requireUser(ctx);
  const room = requireMemberRoom(ctx, user, ctx.params.roomId);
  const { store } = ctx.app;
  sendJson(ctx.res, 200, store.history(room.id).map((message) => store.publicMessage(message)));
}
