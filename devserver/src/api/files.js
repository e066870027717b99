import { HttpError } from '../http/errors.js';
import { readSingleFile } from '../http/multipart.js';
import { sendBytes } from '../http/bytes.js';
import { sendJson } from '../http/respond.js';
import { requireMemberRoom, requireUser } from './session.js';

// The file is kept in memory under its id; the client's name is only metadata. The room
// hears of it through a file chat event.
export async function upload(ctx) {
  const user = requireUser(ctx);
  const room = requireMemberRoom(ctx, user, ctx.params.roomId);
  const received = await readSingleFile(ctx.req, { limit: ctx.app.limits.fileBytes });
  const { store } = ctx.app;
  const { file, message } = store.addFile(room.id, user.id, received);
  ctx.app.chat.announceMessage(message);
  sendJson(ctx.res, 201, store.publicFile(file));
}

export function download(ctx) {
  const user = requireUser(ctx);
  const file = ctx.app.store.files.get(ctx.params.fileId);
  if (!file) throw new HttpError(404, 'no such file');
  if (!ctx.app.store.isMember(file.roomId, user.id)) throw new HttpError(403, 'not a member of this room');
  sendBytes(ctx.res, file.bytes, { contentType: file.contentType, downloadName: file.fileName });
}
