import { createContext, useContext, useEffect, useMemo, useRef, useState } from 'react';
import { useLocation, useNavigate } from 'react-router';
import { getMqttUrl, roomsApi } from '../api/index.js';
import { parseChatEvent, roomTopic } from '../realtime/chatEvent.js';
import { NOTIFY_CONNECTION, connectionOptions } from '../realtime/connectionOptions.js';
import { openConnection } from '../realtime/openConnection.js';
import { useAuth } from '../session/index.js';
import { focusWindow, isDesktopShell, showWindow } from '../shell/index.js';
import { clearPendingRoom, notifyDesktop, setRoomOpener } from './desktopAttention.js';
import { asText, previewText } from './preview.js';
import { roomIdFromPath, roomIdFromTopic } from './roomId.js';
import { ToastStack } from './ToastStack.jsx';

export const TOAST_LIFETIME_MS = 5000;

const NotificationsContext = createContext(null);

// Toast ids grow for the page's life, not the provider's.
let toastCounter = 0;

const ignore = () => {};

function without(set, roomId) {
  if (!set.has(roomId)) return set;
  const next = new Set(set);
  next.delete(roomId);
  return next;
}

export function NotificationsProvider({ children }) {
  const { user, token } = useAuth();
  const navigate = useNavigate();
  const { pathname } = useLocation();
  const [unreadRoomIds, setUnreadRoomIds] = useState(() => new Set());
  const [toasts, setToasts] = useState([]);
  const currentRoomIdRef = useRef(null);
  const navigateRef = useRef(navigate);
  navigateRef.current = navigate;
  const timersRef = useRef(new Set());

  useEffect(() => {
    const opener = (roomId) => navigateRef.current(`/rooms/${roomId}`);
    setRoomOpener(opener);
    const timers = timersRef.current;
    return () => {
      setRoomOpener(null);
      for (const timer of timers) clearTimeout(timer);
      timers.clear();
    };
  }, []);

  useEffect(() => {
    const roomId = roomIdFromPath(pathname);
    currentRoomIdRef.current = roomId;
    if (roomId !== null) setUnreadRoomIds((set) => without(set, roomId));
  }, [pathname]);

  useEffect(() => {
    if (!user || !token) {
      setUnreadRoomIds((set) => (set.size === 0 ? set : new Set()));
      clearPendingRoom();
      return undefined;
    }

    const client = openConnection(
      getMqttUrl(),
      connectionOptions(NOTIFY_CONNECTION, user.email, token),
    );
    // Cleared when the connection is replaced: its late events and its room-list answers
    // that are still on the way are obsolete then.
    let current = true;

    const showToast = (roomId, title, body) => {
      const id = toastCounter++;
      setToasts((list) => [...list, { id, roomId, title, body }]);
      const timer = setTimeout(() => {
        timersRef.current.delete(timer);
        setToasts((list) => list.filter((t) => t.id !== id));
      }, TOAST_LIFETIME_MS);
      timersRef.current.add(timer);
    };

    client.on('connect', () => {
      if (!current) return;
      roomsApi
        .myRooms()
        .then(({ data }) => {
          if (!current) return;
          for (const room of data) client.subscribe(roomTopic(room.id), { qos: 0 });
        })
        .catch(ignore);
    });
    client.on('message', (topic, payload) => {
      if (!current) return;
      const roomId = roomIdFromTopic(topic);
      if (roomId === null) return;
      const event = parseChatEvent(payload);
      if (!event || event.senderUserId === user.id) return;
      const title = asText(event.senderDisplayName);
      const body = previewText(event);
      notifyDesktop(title, body, roomId);
      if (roomId === currentRoomIdRef.current) return;
      setUnreadRoomIds((set) => (set.has(roomId) ? set : new Set(set).add(roomId)));
      showToast(roomId, title, body);
    });
    // Left to the client's own reconnect.
    client.on('error', ignore);

    return () => {
      current = false;
      client.end(true);
    };
  }, [user, token]);

  const openToast = (toast) => {
    setToasts((list) => list.filter((t) => t.id !== toast.id));
    if (isDesktopShell()) {
      showWindow().catch(ignore);
      focusWindow().catch(ignore);
    }
    navigate(`/rooms/${toast.roomId}`);
  };

  const value = useMemo(() => ({ unreadRoomIds }), [unreadRoomIds]);
  return (
    <NotificationsContext.Provider value={value}>
      {children}
      <ToastStack toasts={toasts} onOpen={openToast} />
    </NotificationsContext.Provider>
  );
}

export function useNotifications() {
  const value = useContext(NotificationsContext);
  if (!value) throw new Error('useNotifications must be used within NotificationsProvider');
  return value;
}
