import { useEffect, useState } from 'react';
import { useNavigate } from 'react-router';
import { preloadMqtt } from '../realtime/openConnection.js';
import { pagePaths } from '../routes/pagePaths.js';
import { isServerUnreachable } from '../session/signIn.js';
import { useAuth } from '../session/useAuth.js';

export const LOGIN_FAILED_TEXT = '로그인에 실패했습니다. 이메일/비밀번호를 확인하세요.';
export const SERVER_UNREACHABLE_TEXT = '서버에 연결할 수 없습니다. 잠시 후 다시 시도하세요.';

// The password is blamed unless the server could not be reached or failed on its own side.
const failureText = (error) => (isServerUnreachable(error) ? SERVER_UNREACHABLE_TEXT : LOGIN_FAILED_TEXT);

export function LoginPage() {
  const { login } = useAuth();
  const navigate = useNavigate();
  const [email, setEmail] = useState('');
  const [password, setPassword] = useState('');
  const [error, setError] = useState(null);
  const [busy, setBusy] = useState(false);
  useEffect(preloadMqtt, []);

  async function handleSubmit(event) {
    event.preventDefault();
    setError(null);
    setBusy(true);
    try {
      await login(email, password);
      navigate(pagePaths.rooms);
    } catch (failure) {
      setError(failureText(failure));
    } finally {
      setBusy(false);
    }
  }

  return (
    <div className="center-page">
      <form className="card" onSubmit={handleSubmit}>
        <h1>Kelvo Messenger</h1>
        <label>
          이메일
          <input type="email" required value={email} onChange={(event) => setEmail(event.target.value)} />
        </label>
        <label>
          비밀번호
          <input
            type="password"
            required
            value={password}
            onChange={(event) => setPassword(event.target.value)}
          />
        </label>
        {error && <p className="error">{error}</p>}
        <button type="submit" disabled={busy}>
          {busy ? '로그인 중...' : '로그인'}
        </button>
      </form>
    </div>
  );
}
