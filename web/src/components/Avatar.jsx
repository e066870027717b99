import { avatarLetter } from '../avatar/avatarLetter.js';
import { useAvatarImage } from '../avatar/useAvatarImage.js';

export function Avatar({ userId, avatarUrl, displayName, size = 40 }) {
  const { src, onError } = useAvatarImage(userId, avatarUrl);
  // Rounded so that 28 gives 11.2 rather than a float's 11.200000000000001.
  const style = { width: size, height: size, fontSize: Math.round(size * 40) / 100 };
  if (src) {
    return <img className="avatar" src={src} alt={displayName ?? ''} style={style} onError={onError} />;
  }
  return (
    <div className="avatar avatar-fallback" style={style}>
      {avatarLetter(displayName)}
    </div>
  );
}
