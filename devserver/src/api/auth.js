import { HttpError } from '../http/errors.js';
import { readJsonObject } from '../http/body.js';
import { sendJson } from '../http/respond.js';

export async function login(ctx) {
  const { email, password } = await readJsonObject(ctx.req);
  if (typeof email !== 'string' || typeof password !== 'string') {
    throw new HttpError(400, 'email and password are required');
  }
  const { store } = ctx.app;
  const user = store.userByEmail(email);
  if (!user || !store.checkPassword(user, password)) {
    throw new HttpError(401, 'wrong e-mail address or password');
  }
  sendJson(ctx.res, 200, { accessToken: store.issueToken(user.id), user: store.publicUser(user) });
}
