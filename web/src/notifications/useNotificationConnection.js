import { useEffect, useRef } from 'react';
import { getMqttUrl, roomsApi } from '../api/index.js';
import { parseChatEvent, roomIdFromTopic, roomTopic } from '../realtime/chatEvent.js';
import { NOTIFY_CONNECTION, connectionOptions } from '../realtime/connectionOptions.js';
import { openConnection } from '../realtime/openConnection.js';
import { isRoomId } from '../api/roomId.js';

const ignore = () => {};

// The notification connection to all of the user's rooms, while the session has a user and a
// token. `onEvent(roomId, event)` hears every chat event of another user; the latest handler
// given is the one called.
export function useNotificationConnection(user, token, onEvent) {
  const onEventRef = useRef(onEvent);
  onEventRef.current = onEvent;

  useEffect(() => {
    if (!user || !token) return undefined;

    const client = openConnection(
      getMqttUrl(),
      connectionOptions(NOTIFY_CONNECTION, user.email, token),
    );
    // Cleared when the connection is replaced: its late events and its room-list answers
    // that are still on the way are obsolete then.
    let current = true;

    client.on('connect', () => {
      if (!current) return;
      roomsApi
        .myRooms()
        .then(({ data }) => {
          if (!current || !Array.isArray(data)) return;
          // An id that is no room id would make a topic of the server's choosing.
          for (const room of data) {
            if (isRoomId(room?.id)) client.subscribe(roomTopic(room.id), { qos: 0 });
          }
        })
        .catch(ignore);
    });
    client.on('message', (topic, payload) => {
      if (!current) return;
      const roomId = roomIdFromTopic(topic);
      if (roomId === null) return;
      const event = parseChatEvent(payload);
      if (!event || event.senderUserId === user.id) return;
      onEventRef.current(roomId, event);
    });
    // Left to the client's own reconnect.
    client.on('error', ignore);

    return () => {
      current = false;
      client.end(true);
    };
  }, [user, token]);
}
