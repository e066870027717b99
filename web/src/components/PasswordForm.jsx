import { usePasswordChange } from '../profile/usePasswordChange.js';

const FIELDS = [
  { key: 'currentPassword', label: '현재 비밀번호', minLength: undefined, autoComplete: 'current-password' },
  { key: 'newPassword', label: '새 비밀번호', minLength: 4, autoComplete: 'new-password' },
  { key: 'confirmPassword', label: '새 비밀번호 확인', minLength: 4, autoComplete: 'new-password' },
];

export function PasswordForm() {
  const { fields, setters, changingPassword, passwordSuccess, passwordError, submit } = usePasswordChange();
  return (
    <>
      <form className="password-form" onSubmit={submit}>
        {FIELDS.map(({ key, label, minLength, autoComplete }) => (
          <label key={key}>
            {label}
            <input
              type="password"
              required
              minLength={minLength}
              autoComplete={autoComplete}
              value={fields[key]}
              onChange={(e) => setters[key](e.target.value)}
            />
          </label>
        ))}
        <button type="submit" disabled={changingPassword}>
          변경
        </button>
      </form>
      {passwordError && <p className="error">{passwordError}</p>}
      {passwordSuccess && <p className="settings-hint">{passwordSuccess}</p>}
    </>
  );
}
