import { Link, useNavigate } from 'react-router';
import { Avatar } from '../components/Avatar.jsx';
import { LoadFailure } from '../components/LoadFailure.jsx';
import { RoomRow } from '../components/RoomRow.jsx';
import { useMyRooms } from '../rooms/useMyRooms.js';
import { useNotifications } from '../notifications/NotificationsProvider.jsx';
import { pagePaths } from '../routes/pagePaths.js';
import { useAuth } from '../session/useAuth.js';

export function RoomListPage() {
  const { user, logout } = useAuth();
  const { unreadRoomIds } = useNotifications();
  const { rooms, loading, failed, retry } = useMyRooms();
  const navigate = useNavigate();

  const signOut = () => {
    logout();
    navigate(pagePaths.login);
  };

  return (
    <div className="page">
      <header className="page-header">
        <h1>{user.displayName}님의 대화방</h1>
        <div className="header-actions">
          <Link className="settings-link" to={pagePaths.settings} title="환경설정">
            <Avatar userId={user.id} avatarUrl={user.avatarUrl} displayName={user.displayName} size={28} />
          </Link>
          <button type="button" onClick={signOut}>
            로그아웃
          </button>
        </div>
      </header>
      {failed && <LoadFailure text="대화방 목록을 불러오지 못했습니다." onRetry={retry} />}
      {!loading && !failed && rooms.length === 0 && <p className="empty">참여 중인 대화방이 없습니다.</p>}
      <ul className="room-list">
        {rooms.map((room) => (
          <RoomRow key={room.id} room={room} unread={unreadRoomIds.has(room.id)} />
        ))}
      </ul>
    </div>
  );
}
