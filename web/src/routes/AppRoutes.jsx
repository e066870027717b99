import { Navigate, Route, Routes } from 'react-router';
import { ChatRoomPage } from '../screens/ChatRoomPage.jsx';
import { LoginPage } from '../screens/LoginPage.jsx';
import { RoomListPage } from '../screens/RoomListPage.jsx';
import { SettingsPage } from '../screens/SettingsPage.jsx';
import { RequireAuth } from './RequireAuth.jsx';
import { RequireRoomId } from './RequireRoomId.jsx';

export function AppRoutes() {
  return (
    <Routes>
      <Route path="/login" element={<LoginPage />} />
      <Route
        path="/rooms"
        element={
          <RequireAuth>
            <RoomListPage />
          </RequireAuth>
        }
      />
      <Route
        path="/rooms/:roomId"
        element={
          <RequireAuth>
            <RequireRoomId>
              <ChatRoomPage />
            </RequireRoomId>
          </RequireAuth>
        }
      />
      <Route
        path="/settings"
        element={
          <RequireAuth>
            <SettingsPage />
          </RequireAuth>
        }
      />
      <Route path="/" element={<Navigate to="/rooms" replace />} />
      <Route path="*" element={<Navigate to="/rooms" replace />} />
    </Routes>
  );
}
