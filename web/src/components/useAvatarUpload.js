import { useState } from 'react';
import { profileApi } from '../api/profileApi.js';
import { storeAnsweredUser } from '../profile/profileUpdate.js';

const FAILED = '이미지 업로드에 실패했습니다 (이미지 파일만, 최대 5MB).';

export function useAvatarUpload(updateUser) {
  const [uploading, setUploading] = useState(false);
  const [avatarError, setAvatarError] = useState(null);

  const onFileChosen = async (event) => {
    const file = event.target.files?.[0];
    // Cleared so that choosing the same file again fires another change.
    event.target.value = '';
    if (!file) return;
    setAvatarError(null);
    setUploading(true);
    try {
      await storeAnsweredUser(profileApi.uploadAvatar(file), updateUser);
    } catch {
      setAvatarError(FAILED);
    } finally {
      setUploading(false);
    }
  };

  return { uploading, avatarError, onFileChosen };
}
