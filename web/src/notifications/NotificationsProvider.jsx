import { createContext, useContext, useEffect, useMemo, useRef } from 'react';
import { useLocation, useNavigate } from 'react-router';
import { pagePaths } from '../routes/pagePaths.js';
import { asText } from '../format/asText.js';
import { useAuth } from '../session/index.js';
import { focusWindow, isDesktopShell, showWindow } from '../shell/index.js';
import { notifyDesktop, setRoomOpener } from './desktopAttention.js';
import { previewText } from './preview.js';
import { ToastStack } from './ToastStack.jsx';
import { useNotificationConnection } from './useNotificationConnection.js';
import { useRoomMarks } from './useRoomMarks.js';
import { useToasts } from './useToasts.js';

export { TOAST_LIFETIME_MS } from './useToasts.js';

const NotificationsContext = createContext(null);

const ignore = () => {};

// The desktop bridge opens rooms through the router for as long as the provider lives.
function useRoomOpener(navigate) {
  const navigateRef = useRef(navigate);
  navigateRef.current = navigate;
  useEffect(() => {
    setRoomOpener((roomId) => navigateRef.current(pagePaths.room(roomId)));
    return () => setRoomOpener(null);
  }, []);
}

export function NotificationsProvider({ children }) {
  const { user, token } = useAuth();
  const navigate = useNavigate();
  const { pathname } = useLocation();
  const { toasts, showToast, removeToast } = useToasts();
  const { unreadRoomIds, isRoomOnScreen, markUnread } = useRoomMarks(
    pathname,
    user && token ? user.id : null,
  );
  useRoomOpener(navigate);

  useNotificationConnection(user, token, (roomId, event) => {
    const title = asText(event.senderDisplayName);
    const body = previewText(event);
    notifyDesktop(title, body, roomId);
    if (isRoomOnScreen(roomId)) return;
    markUnread(roomId);
    showToast(roomId, title, body);
  });

  const openToast = (toast) => {
    removeToast(toast.id);
    if (isDesktopShell()) {
      showWindow().catch(ignore);
      focusWindow().catch(ignore);
    }
    navigate(pagePaths.room(toast.roomId));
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
