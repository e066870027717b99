import { filesApi } from '../api/filesApi.js';
import { isDesktopShell, loadFileWrite, loadSaveDialog } from '../shell/index.js';
import { safeFileName } from './safeFileName.js';

function saveThroughBrowser(bytes, fileName) {
  const url = URL.createObjectURL(new Blob([bytes]));
  const link = document.createElement('a');
  link.href = url;
  link.download = fileName;
  link.click();
  URL.revokeObjectURL(url);
}

async function saveThroughShell(bytes, fileName) {
  const [{ pickSavePath }, { writeFileBytes }] = await Promise.all([loadSaveDialog(), loadFileWrite()]);
  const path = await pickSavePath(fileName);
  if (!path) return;
  await writeFileBytes(path, bytes);
}

// The file is fetched by id through the session's client; the server's own download address
// is never followed. Failures stay silent, as the screen shows nothing for them.
export async function downloadFile(fileId, fileName) {
  try {
    const response = await filesApi.download(fileId);
    const name = safeFileName(fileName);
    if (isDesktopShell()) await saveThroughShell(response.data, name);
    else saveThroughBrowser(response.data, name);
  } catch {
    // Nothing to show and nothing to retry.
  }
}
