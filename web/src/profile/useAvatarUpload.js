import { profileApi } from '../api/profileApi.js';
import { useUpload } from '../files/useUpload.js';
import { storeAnsweredUser } from './profileUpdate.js';

const FAILED = '이미지 업로드에 실패했습니다 (이미지 파일만, 최대 5MB).';

export function useAvatarUpload(updateUser) {
  return useUpload((file) => storeAnsweredUser(profileApi.uploadAvatar(file), updateUser), FAILED);
}
