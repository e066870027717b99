import { useCallback, useMemo, useState } from 'react';
import { clearStoredSession, loadStoredToken, loadStoredUser, storeUser } from '../api/storedSession.js';
import { AuthContext } from './AuthContext.js';
import { signIn } from './signIn.js';

const signedOut = { user: null, token: null };

export function AuthProvider({ children }) {
  const [session, setSession] = useState(() => ({
    user: loadStoredUser(),
    token: loadStoredToken(),
  }));

  const login = useCallback(async (email, password) => {
    const signedIn = await signIn(email, password);
    setSession(signedIn);
  }, []);

  const logout = useCallback(() => {
    clearStoredSession();
    setSession(signedOut);
  }, []);

  const updateUser = useCallback((user) => {
    storeUser(user);
    setSession((current) => ({ ...current, user }));
  }, []);

  const value = useMemo(
    () => ({ user: session.user, token: session.token, login, logout, updateUser }),
    [session, login, logout, updateUser],
  );
  return <AuthContext.Provider value={value}>{children}</AuthContext.Provider>;
}
