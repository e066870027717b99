import { useCallback, useEffect, useRef, useState } from 'react';
import { roomsApi } from '../api/roomsApi.js';
import { loadExpandedRoomIds, saveExpandedRoomIds } from './expandedRoomIds.js';

// A row's fold state and its member list, fetched at most once per visit unless it failed
// and the user asks again (`retry`).
export function useRoomMembers(roomId) {
  const [expanded, setExpanded] = useState(() => loadExpandedRoomIds().has(roomId));
  const [members, setMembers] = useState(null);
  const [loading, setLoading] = useState(false);
  const [failed, setFailed] = useState(false);
  const requested = useRef(false);

  const loadMembers = useCallback(() => {
    if (requested.current) return;
    requested.current = true;
    setLoading(true);
    roomsApi
      .members(roomId)
      .then((response) => setMembers(Array.isArray(response.data) ? response.data : []))
      .catch(() => {
        setMembers([]);
        setFailed(true);
      })
      .finally(() => setLoading(false));
  }, [roomId]);

  const retry = () => {
    requested.current = false;
    setFailed(false);
    setMembers(null);
    loadMembers();
  };

  // Covers a row created unfolded and every later unfold; the guard keeps it to one request.
  useEffect(() => {
    if (expanded) loadMembers();
  }, [expanded, loadMembers]);

  const toggle = (event) => {
    event.preventDefault();
    event.stopPropagation();
    const next = !expanded;
    setExpanded(next);
    const ids = loadExpandedRoomIds();
    if (next) ids.add(roomId);
    else ids.delete(roomId);
    saveExpandedRoomIds(ids);
  };

  // Until the first answer there is nothing to show but the loading line, also in the
  // render before the mount effect has started the request.
  return { expanded, members, loading: loading || members === null, failed, toggle, retry };
}
