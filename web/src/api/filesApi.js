import { apiClient } from './clients.js';
import { paths } from './paths.js';

export const filesApi = {
  upload: (roomId, file) => {
    const form = new FormData();
    form.append('file', file);
    return apiClient.post(paths.roomFiles(roomId), form);
  },
  // The bytes as an ArrayBuffer: what the shell's file write takes, and what a Blob wraps.
  download: (fileId) => apiClient.get(paths.file(fileId), { responseType: 'arraybuffer' }),
};
