import { Navigate, Route, Routes } from 'react-router';
import { ChatRoomPage } from './screens/ChatRoomPage.jsx';
import { LoginPage } from './screens/LoginPage.jsx';
import { RoomListPage } from './screens/RoomListPage.jsx';
import { SettingsPage } from './screens/SettingsPage.jsx';
import { pagePaths } from './routes/pagePaths.js';
import { RequireAuth } from './routes/RequireAuth.jsx';
import { RequireRoomId } from './routes/RequireRoomId.jsx';

export function AppRoutes() {
  return (
    <Routes>
      <Route path={pagePaths.login} element={<LoginPage />} />
      <Route
        path={pagePaths.rooms}
        element={
          <RequireAuth>
            <RoomListPage />
          </RequireAuth>
        }
      />
      <Route
        path={pagePaths.roomRoute}
        element={
          <RequireAuth>
            <RequireRoomId>
              <ChatRoomPage />
            </RequireRoomId>
          </RequireAuth>
        }
      />
      <Route
        path={pagePaths.settings}
        element={
          <RequireAuth>
            <SettingsPage />
          </RequireAuth>
        }
      />
      <Route path="/" element={<Navigate to={pagePaths.rooms} replace />} />
      <Route path="*" element={<Navigate to={pagePaths.rooms} replace />} />
    </Routes>
  );
}
