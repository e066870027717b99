// The chat connection's state as the chat room screen shows it.
export const CHAT_STATUS_CONNECTED = '연결됨';
export const CHAT_STATUS_CONNECTING = '연결 중...';

export function chatStatusText(connected) {
  return connected ? CHAT_STATUS_CONNECTED : CHAT_STATUS_CONNECTING;
}
