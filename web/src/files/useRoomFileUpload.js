import { filesApi } from '../api/filesApi.js';
import { useUpload } from './useUpload.js';

const FAILED = '파일 업로드에 실패했습니다 (최대 20MB).';

// The answer is not used: the file shows up when the server's chat event for it arrives.
export function useRoomFileUpload(roomId) {
  return useUpload((file) => filesApi.upload(roomId, file), FAILED);
}
