// Every command and event name the page sends to or hears from the native side. They live in
// commands.json so that the native tests can read the same list and check that each "granted"
// identifier is allowed for window main, and that nothing here drifts from the shell.
import catalogue from './commands.json';

export const APP_COMMANDS = Object.freeze({ ...catalogue.application });
export const SHELL_COMMANDS = Object.freeze({ ...catalogue.granted });
export const SHELL_EVENTS = Object.freeze({ ...catalogue.events });
