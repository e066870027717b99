// Answers stored bytes that came from users. Nothing stored is ever rendered as a document of
// this origin: no sniffing, a sandbox policy, and for files an attachment disposition.
export function sendBytes(res, bytes, { contentType, downloadName } = {}) {
  const headers = {
    'Content-Type': contentType || 'application/octet-stream',
    'Content-Length': bytes.length,
    'X-Content-Type-Options': 'nosniff',
    'Content-Security-Policy': "default-src 'none'; sandbox",
    'Cache-Control': 'private, no-cache',
  };
  if (downloadName !== undefined) headers['Content-Disposition'] = contentDisposition(downloadName);
  res.writeHead(200, headers);
  res.end(res.req.method === 'HEAD' ? undefined : bytes);
}

// An ASCII fallback name plus the exact UTF-8 name (RFC 6266 / RFC 5987).
export function contentDisposition(name) {
  const fallback = name.replace(/[^\x20-\x7e]/g, '_').replace(/["\\]/g, '_') || 'file';
  const encoded = encodeURIComponent(name).replace(/['()*]/g, (c) => `%${c.charCodeAt(0).toString(16).toUpperCase()}`);
  return `attachment; filename="${fallback}"; filename*=UTF-8''${encoded}`;
}
