// What the update server answers: the description (a status, or a JSON body) and the
// published packages. Set through the test controls (docs/devserver.md).
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { streamFrom } from './streams.js';

const kNameRe = /^[A-Za-z0-9][A-Za-z0-9._-]{0,99}$/;

export class UpdateFeed {
  constructor() {
    this.baseUrl = null;
    this.clear();
  }

  clear() {
    // No update until a test offers one.
    this.description = { status: 204, body: null, location: null };
    this.packages = new Map();
    this.streams = new Map();
    this.requests = [];
  }

  setDescription({ status, json, body, location }) {
    if (location !== undefined && typeof location !== 'string') throw new Error('location must be text');
    if (json !== undefined) {
      this.description = { status: status ?? 200, body: JSON.stringify(json) };
    } else if (typeof body === 'string') {
      this.description = { status: status ?? 200, body };
    } else if (Number.isInteger(status) && status >= 200 && status <= 599) {
      this.description = { status, body: null };
    } else {
      throw new Error('give status, json or body');
    }
    if (!Number.isInteger(this.description.status) || this.description.status < 200 || this.description.status > 599) {
      throw new Error('status must be an HTTP status');
    }
    this.description.location = location ?? null;
  }

  // Stores a package; signs it with minisign when given a secret key file without password.
  publish({ name, base64, signature, secretKeyFile }) {
    if (typeof name !== 'string' || !kNameRe.test(name)) throw new Error('name must be a plain file name');
    if (typeof base64 !== 'string') throw new Error('base64 is required');
    const bytes = Buffer.from(base64, 'base64');
    let signatureText = typeof signature === 'string' ? signature : null;
    if (typeof secretKeyFile === 'string') signatureText = sign(bytes, secretKeyFile);
    this.packages.set(name, bytes);
    return { url: `${this.baseUrl}/updates/packages/${name}`, signature: signatureText };
  }

  // A hostile answer (streams.js), served at /updates/streams/<name>.
  addStream(body) {
    const stream = streamFrom(body);
    this.streams.set(stream.name, stream);
    return { url: `${this.baseUrl}/updates/streams/${stream.name}` };
  }

  record(req) {
    this.requests.push({
      path: req.url,
      accept: req.headers.accept ?? null,
      userAgent: req.headers['user-agent'] ?? null,
    });
  }
}

// The base64 text of the minisign signature file, as an update description carries it.
function sign(bytes, secretKeyFile) {
  const dir = mkdtempSync(path.join(tmpdir(), 'kelvo-sign-'));
  try {
    const file = path.join(dir, 'package');
    writeFileSync(file, bytes);
    execFileSync('minisign', ['-S', '-s', secretKeyFile, '-m', file, '-x', `${file}.minisig`], {
      stdio: ['ignore', 'ignore', 'pipe'],
    });
    return readFileSync(`${file}.minisig`).toString('base64');
  } catch (error) {
    throw new Error(`cannot sign the package: ${error.stderr ?? error.message}`);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}
