// Minimal form until the notification connection arrives: renders its children.
export function NotificationsProvider({ children }) {
  return children;
}

export function useNotifications() {
  return { unreadRoomIds: new Set(), clearUnread() {} };
}
