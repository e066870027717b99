import { apiClient } from './clients.js';
import { paths } from './paths.js';

export const profileApi = {
  updateProfile: (displayName) => apiClient.put(paths.me(), { displayName }),
  uploadAvatar: (file) => {
    const form = new FormData();
    form.append('file', file);
    return apiClient.post(paths.myAvatar(), form);
  },
  // A Blob, ready for URL.createObjectURL.
  avatarBlob: (userId) => apiClient.get(paths.userAvatar(userId), { responseType: 'blob' }),
  changePassword: (currentPassword, newPassword) =>
    apiClient.put(paths.myPassword(), { currentPassword, newPassword }),
};
