import { Link } from 'react-router';
import { pagePaths } from '../routes/pagePaths.js';
import { LoadFailure } from './LoadFailure.jsx';
import { useRoomMembers } from '../rooms/useRoomMembers.js';

function MemberList({ members, loading, failed, retry }) {
  let items;
  if (loading) items = <li className="empty">불러오는 중...</li>;
  else if (failed) items = <LoadFailure as="li" text="참여 회원 목록을 불러오지 못했습니다." onRetry={retry} />;
  else if (members.length === 0) items = <li className="empty">참여 회원이 없습니다.</li>;
  else items = members.map((member) => <li key={member.userId}>{member.displayName}</li>);
  return <ul className="room-members">{items}</ul>;
}

export function RoomRow({ room, unread }) {
  const { expanded, members, loading, failed, toggle, retry } = useRoomMembers(room.id);
  return (
    <li>
      <div className="room-row">
        <Link className="room-row-main" to={pagePaths.room(room.id)}>
          {/* The dot lives inside the name's line so that it stands right of the name. */}
          <span className="room-name">
            {room.name}
            {unread && <span className="unread-dot" />}
          </span>
          {room.description && <span className="room-desc">{room.description}</span>}
        </Link>
        <button
          type="button"
          className="room-toggle"
          title="참여 회원 보기"
          aria-expanded={expanded}
          onClick={toggle}
        >
          {expanded ? '▲' : '▼'}
        </button>
      </div>
      {expanded && <MemberList members={members} loading={loading} failed={failed} retry={retry} />}
    </li>
  );
}
