// A stand-in for the desktop shell's presence object: records every command, answers from a
// table, and delivers events to the listeners the page registered.
import { SHELL_COMMANDS } from '../shell/commands.js';

// `answers` maps a command to its answer, or to a function of (args, options) whose result or
// throw becomes the answer or the refusal.
export function installFakeShell(answers = {}) {
  const calls = [];
  const callbacks = new Map();
  const listeners = [];
  let nextCallbackId = 1;
  let nextListenerId = 1;
  const table = { ...answers };

  const shell = {
    invoke(command, args = {}, options = {}) {
      calls.push({ command, args, options });
      const answer = table[command];
      if (typeof answer === 'function') {
        return new Promise((resolve) => resolve(answer(args, options)));
      }
      if (command === SHELL_COMMANDS.listen_event) {
        const id = nextListenerId++;
        listeners.push({ id, event: args.event, target: args.target, handler: args.handler });
        return Promise.resolve(id);
      }
      if (command === SHELL_COMMANDS.unlisten_event) {
        const at = listeners.findIndex((l) => l.id === args.id);
        if (at >= 0) listeners.splice(at, 1);
        return Promise.resolve(null);
      }
      return Promise.resolve(answer ?? null);
    },
    callback(fn) {
      const id = nextCallbackId++;
      callbacks.set(id, fn);
      return id;
    },
    dropCallback(id) {
      callbacks.delete(id);
    },
  };
  globalThis.__KELVO_SHELL__ = shell;

  return {
    calls,
    listeners,
    callbacks,
    // The command names in the order they were sent.
    commands: () => calls.map((c) => c.command),
    answer(command, value) {
      table[command] = value;
    },
    emit(event, payload) {
      for (const l of listeners.filter((x) => x.event === event)) {
        callbacks.get(l.handler)?.({ event, id: l.id, payload });
      }
    },
    uninstall() {
      delete globalThis.__KELVO_SHELL__;
    },
  };
}
