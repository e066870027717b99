// The live chat channel over MQTT.
export { useRoomChat } from './useRoomChat.js';
export { toMessage, parseChatEvent, roomTopic } from './chatEvent.js';
export { connectionOptions, CHAT_CONNECTION, NOTIFY_CONNECTION } from './connectionOptions.js';
export { openConnection } from './openConnection.js';
