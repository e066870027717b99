import { useState } from 'react';
import { profileApi } from '../api/profileApi.js';

const MIN_LENGTH = 4;

export function usePasswordChange() {
  const [currentPassword, setCurrentPassword] = useState('');
  const [newPassword, setNewPassword] = useState('');
  const [confirmPassword, setConfirmPassword] = useState('');
  const [changingPassword, setChangingPassword] = useState(false);
  const [passwordSuccess, setPasswordSuccess] = useState(null);
  const [passwordError, setPasswordError] = useState(null);

  const submit = async (event) => {
    event.preventDefault();
    setPasswordError(null);
    setPasswordSuccess(null);
    if (newPassword.length < MIN_LENGTH) {
      setPasswordError('새 비밀번호는 4자 이상이어야 합니다.');
      return;
    }
    if (newPassword !== confirmPassword) {
      setPasswordError('새 비밀번호가 일치하지 않습니다.');
      return;
    }
    setChangingPassword(true);
    try {
      await profileApi.changePassword(currentPassword, newPassword);
      setPasswordSuccess('비밀번호가 변경되었습니다.');
      setCurrentPassword('');
      setNewPassword('');
      setConfirmPassword('');
    } catch (error) {
      // The server's verdict on the current password; the session stays.
      setPasswordError(
        error?.response?.status === 401 ? '현재 비밀번호가 일치하지 않습니다.' : '비밀번호 변경에 실패했습니다.',
      );
    } finally {
      setChangingPassword(false);
    }
  };

  return {
    fields: { currentPassword, newPassword, confirmPassword },
    setters: { currentPassword: setCurrentPassword, newPassword: setNewPassword, confirmPassword: setConfirmPassword },
    changingPassword,
    passwordSuccess,
    passwordError,
    submit,
  };
}
