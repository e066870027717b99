import { SHELL_COMMANDS } from './commands.js';
import { invoke, shellTransport } from './transport.js';

export const ANY_SOURCE = Object.freeze({ kind: 'any' });
// The page only ever lives in window main.
export const OWN_WINDOW = Object.freeze({ kind: 'window', label: 'main' });

// The callback slot of each live listener, so that unlistening also frees the slot.
const callbackOfListener = new Map();

// Registers `handler` for the named event; it is called with the payload. Resolves with the
// listener id.
export async function listenEvent(event, handler, target = ANY_SOURCE) {
  const transport = shellTransport();
  if (!transport) throw new Error('not running inside the desktop shell');
  const callbackId = transport.callback((message) => handler(message?.payload));
  try {
    const listenerId = await invoke(SHELL_COMMANDS.listen_event, {
      event,
      target,
      handler: callbackId,
    });
    callbackOfListener.set(listenerId, callbackId);
    return listenerId;
  } catch (error) {
    transport.dropCallback(callbackId);
    throw error;
  }
}

export async function unlistenEvent(event, listenerId) {
  await invoke(SHELL_COMMANDS.unlisten_event, { event, id: listenerId });
  const callbackId = callbackOfListener.get(listenerId);
  callbackOfListener.delete(listenerId);
  if (callbackId !== undefined) shellTransport()?.dropCallback(callbackId);
}
