import { useState } from 'react';

// A file chosen in a file input, handed to `send` (which answers a promise), with a busy flag
// while it runs and `failedText` as the error when it fails. The error stays until the next
// upload starts.
export function useUpload(send, failedText) {
  const [uploading, setUploading] = useState(false);
  const [error, setError] = useState(null);

  const onFileChosen = async (event) => {
    const file = event.target.files?.[0];
    // Cleared so that choosing the same file again fires another change.
    event.target.value = '';
    if (!file) return;
    setError(null);
    setUploading(true);
    try {
      await send(file);
    } catch {
      setError(failedText);
    } finally {
      setUploading(false);
    }
  };

  return { uploading, error, onFileChosen };
}
