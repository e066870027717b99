import { downloadFile } from '../files/downloadFile.js';
import { asText } from '../format/asText.js';
import { formatFileSize } from '../format/fileSize.js';

export function FileBubble({ file }) {
  const size = formatFileSize(file.fileSize);
  return (
    <button type="button" className="file-bubble" onClick={() => downloadFile(file.id, file.fileName)}>
      <span className="file-icon">📎</span>
      <span className="file-info">
        <span className="file-name">{asText(file.fileName)}</span>
        {size && <span className="file-size">{size}</span>}
      </span>
    </button>
  );
}
