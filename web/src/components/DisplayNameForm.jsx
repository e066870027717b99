import { useDisplayNameChange } from '../profile/useDisplayNameChange.js';

export function DisplayNameForm({ user, updateUser }) {
  const { displayName, setDisplayName, nameHint, canSave, submit } = useDisplayNameChange(user, updateUser);
  return (
    <>
      <form className="inline-form" onSubmit={submit}>
        <label>
          대화명
          <input type="text" required value={displayName} onChange={(e) => setDisplayName(e.target.value)} />
        </label>
        <button type="submit" disabled={!canSave}>
          저장
        </button>
      </form>
      {nameHint && <p className="settings-hint">{nameHint}</p>}
    </>
  );
}
