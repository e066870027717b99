import { HttpError } from '../http/errors.js';
import { sendJson } from '../http/respond.js';

// Which server holds an account: this instance for its own accounts, unless a test control
// set another answer for the address.
export function resolve(ctx) {
  const email = ctx.url.searchParams.get('email');
  if (email === null || email === '') throw new HttpError(400, 'email is required');
  const override = ctx.app.directory.answerFor(email);
  if (override) {
    if (override.status !== 200) throw new HttpError(override.status, 'directory failure');
    sendJson(ctx.res, 200, override.serverUrl === undefined ? {} : { serverUrl: override.serverUrl });
    return;
  }
  if (!ctx.app.store.userByEmail(email)) throw new HttpError(404, 'unknown account');
  sendJson(ctx.res, 200, { serverUrl: ctx.app.baseUrl });
}
