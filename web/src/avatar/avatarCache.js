import { profileApi } from '../api/profileApi.js';

// One fetch per avatar URL for the page's life. The URL is only a key that changes when the
// picture does; the bytes always come from the user's avatar path, so no address chosen by
// the server is ever fetched with the session's token.
const cache = new Map();

function toObjectUrl(data) {
  const blob = data instanceof Blob ? data : new Blob([data]);
  return URL.createObjectURL(blob);
}

// Only a non-empty text is a picture key, and only a text or a number a user id: any other
// value from a record would make a cache entry (and a fetch) per object, or a path of its own.
export function isAvatarKey(avatarUrl) {
  return typeof avatarUrl === 'string' && avatarUrl !== '';
}

function isUserId(userId) {
  return typeof userId === 'string' || Number.isFinite(userId);
}

export function getAvatarObjectUrl(userId, avatarUrl) {
  if (!isAvatarKey(avatarUrl) || !isUserId(userId)) return Promise.resolve(null);
  let pending = cache.get(avatarUrl);
  if (!pending) {
    pending = Promise.resolve()
      .then(() => profileApi.avatarBlob(userId))
      .then((response) => toObjectUrl(response.data))
      .catch(() => null);
    cache.set(avatarUrl, pending);
  }
  return pending;
}
