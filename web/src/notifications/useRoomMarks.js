import { useCallback, useEffect, useRef, useState } from 'react';
import { roomIdFromPath } from '../routes/pagePaths.js';
import { clearPendingRoom } from './desktopAttention.js';

function without(set, roomId) {
  if (!set.has(roomId)) return set;
  const next = new Set(set);
  next.delete(roomId);
  return next;
}

// The room on screen (from the page path) and the unread marks of the other rooms. `owner`
// names whose session the marks belong to (null without a session): the marks and the pending
// room of the desktop bridge go when the session ends and when another user signs in over a
// held session, so that no one sees the marks or opens the room of someone else's messages.
export function useRoomMarks(pathname, owner) {
  const [unreadRoomIds, setUnreadRoomIds] = useState(() => new Set());
  const currentRoomIdRef = useRef(null);

  useEffect(() => {
    const roomId = roomIdFromPath(pathname);
    currentRoomIdRef.current = roomId;
    if (roomId !== null) setUnreadRoomIds((set) => without(set, roomId));
  }, [pathname]);

  useEffect(() => {
    setUnreadRoomIds((set) => (set.size === 0 ? set : new Set()));
    clearPendingRoom();
  }, [owner]);

  const isRoomOnScreen = useCallback((roomId) => roomId === currentRoomIdRef.current, []);
  const markUnread = useCallback((roomId) => {
    setUnreadRoomIds((set) => (set.has(roomId) ? set : new Set(set).add(roomId)));
  }, []);

  return { unreadRoomIds, isRoomOnScreen, markUnread };
}
