const KIB = 1024;
const MIB = 1024 * 1024;

// Sizes stop at MB on purpose: a room's files are capped far below a gigabyte. A record
// without a readable size shows none.
export function formatFileSize(size) {
  if (!Number.isFinite(size) || size < 0) return '';
  if (size < KIB) return `${size} B`;
  if (size < MIB) return `${(size / KIB).toFixed(1)} KB`;
  return `${(size / MIB).toFixed(1)} MB`;
}
