import { beforeEach, describe, expect, test, vi } from 'vitest';
import { filesApi } from '../api/filesApi.js';
import { isDesktopShell, loadFileWrite, loadSaveDialog } from '../shell/index.js';
import { downloadFile } from './downloadFile.js';

vi.mock('../api/filesApi.js', () => ({ filesApi: { download: vi.fn() } }));
vi.mock('../shell/index.js', () => ({
  isDesktopShell: vi.fn(),
  loadSaveDialog: vi.fn(),
  loadFileWrite: vi.fn(),
}));

const bytes = new Uint8Array([0, 1, 2, 250, 255]).buffer;
let pickSavePath;
let writeFileBytes;

beforeEach(() => {
  vi.clearAllMocks();
  filesApi.download.mockResolvedValue({ data: bytes });
  pickSavePath = vi.fn();
  writeFileBytes = vi.fn().mockResolvedValue(null);
  loadSaveDialog.mockResolvedValue({ pickSavePath });
  loadFileWrite.mockResolvedValue({ writeFileBytes });
});

describe('inside the desktop shell', () => {
  beforeEach(() => isDesktopShell.mockReturnValue(true));

  test('asks for a path under the safe name and writes exactly the fetched bytes there', async () => {
    pickSavePath.mockResolvedValue('/home/u/Downloads/passwd');
    await downloadFile(42, '../../etc/passwd');
    expect(filesApi.download).toHaveBeenCalledWith(42);
    expect(pickSavePath).toHaveBeenCalledWith('passwd');
    expect(writeFileBytes).toHaveBeenCalledWith('/home/u/Downloads/passwd', bytes);
  });

  test('a cancelled dialog writes nothing', async () => {
    pickSavePath.mockResolvedValue(null);
    await downloadFile(42, 'a.txt');
    expect(filesApi.download).toHaveBeenCalled();
    expect(writeFileBytes).not.toHaveBeenCalled();
  });

  test.each([
    ['the download', () => filesApi.download.mockRejectedValue(new Error('404'))],
    ['the chunk load', () => loadSaveDialog.mockRejectedValue(new Error('chunk'))],
    ['the dialog', () => pickSavePath.mockRejectedValue('dialog failed')],
    ['the write', () => writeFileBytes.mockRejectedValue('forbidden path')],
  ])('a failure of %s is silent', async (_, fail) => {
    pickSavePath.mockResolvedValue('/tmp/a.txt');
    fail();
    await expect(downloadFile(1, 'a.txt')).resolves.toBeUndefined();
  });
});

describe('in a browser', () => {
  beforeEach(() => isDesktopShell.mockReturnValue(false));

  test('clicks a detached link with the safe name and revokes its address at once', async () => {
    const created = [];
    URL.createObjectURL = vi.fn((blob) => {
      created.push(blob);
      return 'blob:file-1';
    });
    URL.revokeObjectURL = vi.fn();
    const clicks = [];
    const click = vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function record() {
      clicks.push({
        connected: this.isConnected,
        download: this.download,
        href: this.href,
        revokedBefore: URL.revokeObjectURL.mock.calls.length > 0,
      });
    });
    await downloadFile(7, 'CON.txt');
    expect(clicks).toEqual([{ connected: false, download: '_CON.txt', href: 'blob:file-1', revokedBefore: false }]);
    expect(URL.revokeObjectURL).toHaveBeenCalledWith('blob:file-1');
    expect(new Uint8Array(await created[0].arrayBuffer())).toEqual(new Uint8Array(bytes));
    expect(loadSaveDialog).not.toHaveBeenCalled();
    click.mockRestore();
  });
});
