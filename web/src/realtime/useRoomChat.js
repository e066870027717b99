import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { getMqttUrl } from '../api/index.js';
import { isRoomId } from '../api/roomId.js';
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
  if (!Object.is(live.roomId, roomId) || live.history !== history) {
    setLive({ roomId, history, messages: [] });
  }
  const [connected, setConnected] = useState(false);
  // The current connection's way to send a text; nothing once the connection has ended.
  const sendRef = useRef(null);
  // Lives as long as the screen stays mounted, across room changes, so ids in one list never
  // repeat; a new mount starts again at -1.
  const nextLocalIdRef = useRef(-1);

  useEffect(() => {
    // A topic is made only of a checked room id; the chat screen passes what the route guard
    // let through, anything else opens nothing.
    if (!isRoomId(roomId)) return undefined;
    const topic = roomTopic(roomId);
    const client = openConnection(
      getMqttUrl(),
      connectionOptions(CHAT_CONNECTION, email, token),
    );
    const publish = (text) => client.publish(topic, text, { qos: 0, retain: false });
    // Texts typed while the room is not subscribed on a live connect wait here. Sent before
    // the broker has confirmed the subscription, the server's echo of a text would reach
    // every member but its sender.
    const held = [];
    // The connect whose subscription is confirmed, or null; a later connect or a close
    // makes an earlier confirmation worthless.
    let liveConnect = null;
    let subscribedConnect = null;
    const send = (text) => {
      if (subscribedConnect !== null && subscribedConnect === liveConnect) publish(text);
      else held.push(text);
    };
    sendRef.current = send;
    // Only the current connection object may change the state: an ended connection's late
    // close or message must neither show "connecting" nor add another room's message.
    const isCurrent = () => sendRef.current === send;

    client.on('connect', () => {
      if (!isCurrent()) return;
      const thisConnect = {};
      liveConnect = thisConnect;
      setConnected(true);
      client.subscribe(topic, { qos: 0 }, (error) => {
        if (error || !isCurrent() || liveConnect !== thisConnect) return;
        subscribedConnect = thisConnect;
        for (const text of held.splice(0)) publish(text);
      });
    });
    client.on('close', () => {
      liveConnect = null;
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
      // Texts still held go with the connection.
      sendRef.current = null;
      held.length = 0;
      setConnected(false);
      client.unsubscribe(topic);
      client.end(true);
    };
  }, [roomId, email, token]);

  const sendMessage = useCallback((text) => {
    // No local copy: the sender sees the text when the server's event for it comes back.
    sendRef.current?.(text);
  }, []);

  // A new list only when its content changes, so the screen's "scroll to the end" follows
  // messages, not every render.
  const liveMessages = live.messages;
  const messages = useMemo(
    () => (liveMessages.length === 0 ? history : [...history, ...liveMessages]),
    [history, liveMessages],
  );
  return { messages, connected, sendMessage };
}
