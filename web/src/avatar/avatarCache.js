import { profileApi } from '../api/profileApi.js';

// One fetch per avatar URL for the page's life. The URL is only a key that changes when the
// picture does; the bytes always come from the user's avatar path, so no address chosen by
// the server is ever fetched with the session's token.
const cache = new Map();

function toObjectUrl(data) {
  const blob = data instanceof Blob ? data : new Blob([data]);
  return URL.createObjectURL(blob);
}

export function getAvatarObjectUrl(userId, avatarUrl) {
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
