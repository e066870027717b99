// The shell defines this frozen object before any page script runs; a plain browser has none.
export function shellTransport() {
  return globalThis.__KELVO_SHELL__ ?? null;
}

export function isDesktopShell() {
  return Boolean(shellTransport());
}

// Resolves with the command's JSON answer, rejects with the shell's error text. Without a shell
// nothing is sent at all, and a transport that throws instead of rejecting still gives a
// rejected promise, so callers only ever handle one failure path.
export function invoke(command, args = {}, options = {}) {
  const transport = shellTransport();
  if (!transport) {
    return Promise.reject(new Error('not running inside the desktop shell'));
  }
  try {
    return Promise.resolve(transport.invoke(command, args, options));
  } catch (error) {
    return Promise.reject(error);
  }
}
