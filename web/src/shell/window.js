import { SHELL_COMMANDS } from './commands.js';
import { invoke } from './transport.js';

// Operations on the page's own window (window main).

export function queryWindowFocused() {
  return invoke(SHELL_COMMANDS.query_window_focused, {});
}

export function queryWindowVisible() {
  return invoke(SHELL_COMMANDS.query_window_visible, {});
}

export function requestWindowAttention() {
  return invoke(SHELL_COMMANDS.request_window_attention, { kind: 'informational' });
}

export function showWindow() {
  return invoke(SHELL_COMMANDS.show_window, {});
}

export function focusWindow() {
  return invoke(SHELL_COMMANDS.focus_window, {});
}
