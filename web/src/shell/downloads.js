// The save dialog and the file write sit in their own chunks, fetched at the first download;
// the module loader keeps them for every later one.
export function loadSaveDialog() {
  return import('./saveDialog.js');
}

export function loadFileWrite() {
  return import('./fileWrite.js');
}
