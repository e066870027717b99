// A certificate for the update server, made at start-up with the openssl tool: self-signed,
// valid for 127.0.0.1, ::1 and localhost, so that a test can trust exactly this file.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';

export function makeCertificate() {
  const dir = mkdtempSync(path.join(tmpdir(), 'kelvo-update-tls-'));
  const keyFile = path.join(dir, 'key.pem');
  const certFile = path.join(dir, 'cert.pem');
  try {
    execFileSync('openssl', [
      'req', '-x509', '-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:prime256v1', '-nodes',
      '-days', '2', '-subj', '/CN=Kelvo development update server',
      '-addext', 'subjectAltName=IP:127.0.0.1,IP:::1,DNS:localhost',
      '-addext', 'basicConstraints=critical,CA:TRUE',
      '-keyout', keyFile, '-out', certFile,
    ], { stdio: ['ignore', 'ignore', 'pipe'] });
  } catch (error) {
    rmSync(dir, { recursive: true, force: true });
    throw new Error(`cannot make the update server's certificate: ${error.stderr ?? error.message}`);
  }
  return {
    certFile,
    key: readFileSync(keyFile),
    cert: readFileSync(certFile),
    cleanup: () => rmSync(dir, { recursive: true, force: true }),
  };
}
