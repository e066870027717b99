import { useRef } from 'react';
import { Avatar } from './Avatar.jsx';
import { useAvatarUpload } from '../profile/useAvatarUpload.js';

export function ProfilePicture({ user, updateUser }) {
  const input = useRef(null);
  const { uploading, error, onFileChosen } = useAvatarUpload(updateUser);
  return (
    <div className="avatar-row">
      <Avatar userId={user.id} avatarUrl={user.avatarUrl} displayName={user.displayName} size={64} />
      <div>
        <input ref={input} type="file" accept="image/*" hidden onChange={onFileChosen} />
        <button type="button" disabled={uploading} onClick={() => input.current.click()}>
          {uploading ? '업로드 중...' : '사진 변경'}
        </button>
        {error && <p className="error">{error}</p>}
      </div>
    </div>
  );
}
