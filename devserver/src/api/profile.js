import { HttpError } from '../http/errors.js';
import { readJsonObject } from '../http/body.js';
import { readSingleFile } from '../http/multipart.js';
import { sendBytes } from '../http/bytes.js';
import { sendEmpty, sendJson } from '../http/respond.js';
import { requireUser } from './session.js';

const kDisplayNameMax = 50;

export async function updateProfile(ctx) {
  const user = requireUser(ctx);
  const { displayName } = await readJsonObject(ctx.req);
  const name = typeof displayName === 'string' ? displayName.trim() : '';
  if (name === '' || name.length > kDisplayNameMax) {
    throw new HttpError(400, `displayName must be 1 to ${kDisplayNameMax} characters`);
  }
  user.displayName = name;
  sendJson(ctx.res, 200, ctx.app.store.publicUser(user));
}

export async function uploadAvatar(ctx) {
  const user = requireUser(ctx);
  const upload = await readSingleFile(ctx.req, { limit: ctx.app.limits.avatarBytes });
  if (!upload.contentType.startsWith('image/')) throw new HttpError(415, 'a picture must be an image');
  ctx.app.store.setAvatar(user.id, { bytes: upload.bytes, contentType: upload.contentType });
  sendJson(ctx.res, 200, ctx.app.store.publicUser(user));
}

export function avatarBytes(ctx) {
  requireUser(ctx);
  const owner = ctx.app.store.users.get(ctx.params.userId);
  if (!owner || !owner.avatar) throw new HttpError(404, 'no picture');
  sendBytes(ctx.res, owner.avatar.bytes, { contentType: owner.avatar.contentType });
}

// A wrong current password is answered with 401: the page's settings screen reads that
// status as its own verdict and keeps the session.
export async function changePassword(ctx) {
  const user = requireUser(ctx);
  const { currentPassword, newPassword } = await readJsonObject(ctx.req);
  if (typeof currentPassword !== 'string' || typeof newPassword !== 'string' || newPassword === '') {
    throw new HttpError(400, 'currentPassword and a non-empty newPassword are required');
  }
  if (!ctx.app.store.checkPassword(user, currentPassword)) {
    throw new HttpError(401, 'current password is wrong');
  }
  ctx.app.store.setPassword(user, newPassword);
  sendEmpty(ctx.res, 204);
}
