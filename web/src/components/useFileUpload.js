import { useState } from 'react';
import { filesApi } from '../api/filesApi.js';

const FAILED = '파일 업로드에 실패했습니다 (최대 20MB).';

// The answer is not used: the file shows up when the server's chat event for it arrives.
export function useFileUpload(roomId) {
  const [uploading, setUploading] = useState(false);
  const [uploadError, setUploadError] = useState(null);

  const onFileChosen = async (event) => {
    const file = event.target.files?.[0];
    // Cleared so that choosing the same file again fires another change.
    event.target.value = '';
    if (!file) return;
    setUploadError(null);
    setUploading(true);
    try {
      await filesApi.upload(roomId, file);
    } catch {
      setUploadError(FAILED);
    } finally {
      setUploading(false);
    }
  };

  return { uploading, uploadError, onFileChosen };
}
