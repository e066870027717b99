import { useEffect, useState } from 'react';
import { getAvatarObjectUrl, isAvatarKey } from './avatarCache.js';

// The object URL to show, or null while there is none (no picture, still loading, failed,
// or the image itself would not decode).
export function useAvatarImage(userId, avatarUrl) {
  const [shown, setShown] = useState(null);
  const [broken, setBroken] = useState(null);

  useEffect(() => {
    setShown(null);
    if (!isAvatarKey(avatarUrl)) return undefined;
    let current = true;
    getAvatarObjectUrl(userId, avatarUrl).then((objectUrl) => {
      if (current) setShown(objectUrl);
    });
    return () => {
      current = false;
    };
  }, [userId, avatarUrl]);

  const src = shown && shown !== broken ? shown : null;
  return { src, onError: () => setBroken(shown) };
}
