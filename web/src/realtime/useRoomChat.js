import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { getMqttUrl } from '../api/index.js';
import { parseChatEvent, roomTopic, toMessage } from './chatEvent.js';
import { CHAT_CONNECTION, connectionOptions } from './connectionOptions.js';
import { openConnection } from './openConnection.js';

// The open room's live chat: the history handed in, followed by the live messages of this
// room's chat connection.
const NO_HISTORY = Object.freeze([]);

export function useRoomChat(roomId, email, token, history = NO_HISTORY) {
  // The live messages belong to the room and history they arrived with; a new room or a new
  // history list drops them (the server's history is taken to hold them).
  const [live, setLive] = useState({ roomId, history, messages: [] });
  if (live.roomId !== roomId || live.history !== history) {
    setLive({ roomId, history, messages: [] });
  }
  const [connected, setConnected] = useState(false);
  const clientRef = useRef(null);
  // Lives as long as the screen stays mounted, across room changes, so ids in one list never
  // repeat; a new mount starts again at -1.
  const nextLocalIdRef = useRef(-1);

  useEffect(() => {
    const topic = roomTopic(roomId);
    const client = openConnection(
      getMqttUrl(),
      connectionOptions(CHAT_CONNECTION, email, token),
    );
    clientRef.current = client;
    // Only the current connection object may change the state: an ended connection's late
    // close or message must neither show "connecting" nor add another room's message.
    const isCurrent = () => clientRef.current === client;

    client.on('connect', () => {
      if (!isCurrent()) return;
      setConnected(true);
      client.subscribe(topic, { qos: 0 });
    });
    client.on('close', () => {
      if (isCurrent()) setConnected(false);
    });
    client.on('message', (_topic, payload) => {
      if (!isCurrent()) return;
      const event = parseChatEvent(payload);
      if (!event) return;
      const message = toMessage(roomId, nextLocalIdRef.current, event);
      nextLocalIdRef.current -= 1;
      setLive((current) =>
        current.roomId === roomId
          ? { ...current, messages: [...current.messages, message] }
          : current,
      );
    });
    // Refusals, time-outs and lost keep-alives are left to the client's own reconnect.
    client.on('error', () => {});

    return () => {
      clientRef.current = null;
      setConnected(false);
      client.unsubscribe(topic);
      client.end(true);
    };
  }, [roomId, email, token]);

  const sendMessage = useCallback(
    (text) => {
      // No local copy: the sender sees the text when the server's event for it comes back.
      clientRef.current?.publish(roomTopic(roomId), text, { qos: 0, retain: false });
    },
    [roomId],
  );

  // A new list only when its content changes, so the screen's "scroll to the end" follows
  // messages, not every render.
  const liveMessages = live.messages;
  const messages = useMemo(
    () => (liveMessages.length === 0 ? history : [...history, ...liveMessages]),
    [history, liveMessages],
  );
  return { messages, connected, sendMessage };
}
