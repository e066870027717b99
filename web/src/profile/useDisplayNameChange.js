import { useState } from 'react';
import { profileApi } from '../api/profileApi.js';
import { storeAnsweredUser } from './profileUpdate.js';

export function useDisplayNameChange(user, updateUser) {
  const [displayName, setDisplayName] = useState(user.displayName ?? '');
  const [savingName, setSavingName] = useState(false);
  const [nameHint, setNameHint] = useState(null);

  const unchanged = displayName.trim() === user.displayName;

  const submit = async (event) => {
    event.preventDefault();
    const trimmed = displayName.trim();
    if (trimmed === '') return;
    setSavingName(true);
    setNameHint(null);
    try {
      await storeAnsweredUser(profileApi.updateProfile(trimmed), updateUser);
      setNameHint('대화명이 변경되었습니다.');
    } catch {
      setNameHint('대화명 변경에 실패했습니다.');
    } finally {
      setSavingName(false);
    }
  };

  return { displayName, setDisplayName, savingName, nameHint, canSave: !savingName && !unchanged, submit };
}
