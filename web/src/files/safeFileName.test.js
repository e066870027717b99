import { expect, test } from 'vitest';
import { safeFileName } from './safeFileName.js';

test.each([
  ['plain name stays', 'report.pdf', 'report.pdf'],
  ['Hangul and spaces stay', '회의 자료 (최종).pptx', '회의 자료 (최종).pptx'],
  ['unix path keeps the last component', '../../etc/passwd', 'passwd'],
  ['windows path keeps the last component', 'C:\\Users\\a\\evil.bat', 'evil.bat'],
  ['trailing separator leaves nothing', 'folder/', 'download'],
  ['reserved characters are replaced', 'a<b>c:d"e|f?g*h.txt', 'a_b_c_d_e_f_g_h.txt'],
  ['control characters are removed', 'li\nne\u0000\u007f\u0085.txt', 'line.txt'],
  ['bidirectional overrides are removed', 'invoice\u202Efdp.exe', 'invoicefdp.exe'],
  ['trailing dots and spaces are removed', 'notes.txt. . ', 'notes.txt'],
  ['dot-dot alone leaves nothing', '..', 'download'],
  ['a leading dot is removed', '.bashrc', 'bashrc'],
  ['leading dots are removed', '...profile.txt', 'profile.txt'],
  ['dots only leave nothing', '. . .', 'download'],
  ['a leading dot after a path is removed', 'a/.ssh', 'ssh'],
  ['a dot inside stays', 'a.b.c', 'a.b.c'],
  ['device name', 'CON', '_CON'],
  ['device name with extension', 'nul.txt', '_nul.txt'],
  ['numbered device name', 'Com1.tar.gz', '_Com1.tar.gz'],
  ['device name with trailing space before extension', 'aux .log', '_aux .log'],
  ['longer name that starts like a device', 'console.log', 'console.log'],
  ['empty', '', 'download'],
  ['only forbidden characters', '\u0001\u0002', 'download'],
  ['not a string', undefined, 'download'],
])('%s', (_, name, safe) => {
  expect(safeFileName(name)).toBe(safe);
});
