import { BrowserRouter } from 'react-router';
import { NotificationsProvider } from './notifications/NotificationsProvider.jsx';
import { AppRoutes } from './AppRoutes.jsx';
import { AuthProvider } from './session/AuthProvider.jsx';
import { ThemeProvider } from './theme/ThemeProvider.jsx';
import { UpdateBanner } from './update/UpdateBanner.jsx';

// The theme outlives sign-out and the banner every route change, so both sit outside the
// router; the screen area below the banner takes the rest of the window's height.
export function App() {
  return (
    <ThemeProvider>
      <UpdateBanner />
      <div className="app-screen">
        <BrowserRouter>
          <AuthProvider>
            <NotificationsProvider>
              <AppRoutes />
            </NotificationsProvider>
          </AuthProvider>
        </BrowserRouter>
      </div>
    </ThemeProvider>
  );
}
