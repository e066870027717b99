import { Navigate } from 'react-router';
import { useAuth } from '../session/useAuth.js';
import { pagePaths } from './pagePaths.js';

// The user alone decides: a stored user without a token still passes, and the screens' requests
// then go without a token until a 401 ends the session.
export function RequireAuth({ children }) {
  const { user } = useAuth();
  return user ? children : <Navigate to={pagePaths.login} replace />;
}
