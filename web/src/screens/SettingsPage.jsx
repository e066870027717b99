import { Link } from 'react-router';
import { DisplayNameForm } from '../components/DisplayNameForm.jsx';
import { PasswordForm } from '../components/PasswordForm.jsx';
import { ProfilePicture } from '../components/ProfilePicture.jsx';
import { ThemeOptions } from '../components/ThemeOptions.jsx';
import { pagePaths } from '../routes/pagePaths.js';
import { useAuth } from '../session/useAuth.js';

export function SettingsPage() {
  const { user, updateUser } = useAuth();
  if (!user) return null;
  return (
    <div className="page">
      <header className="page-header">
        <Link to={pagePaths.rooms}>&lt; 목록</Link>
        <h1>환경설정</h1>
        <span />
      </header>
      <section className="settings-section">
        <h2>프로필</h2>
        <ProfilePicture user={user} updateUser={updateUser} />
        <DisplayNameForm user={user} updateUser={updateUser} />
      </section>
      <section className="settings-section">
        <h2>비밀번호 변경</h2>
        <PasswordForm />
      </section>
      <section className="settings-section">
        <h2>화면 테마</h2>
        <ThemeOptions />
      </section>
    </div>
  );
}
