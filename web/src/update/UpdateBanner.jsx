import { useEffect, useRef, useState } from 'react';
import { checkForUpdate, installUpdate, isDesktopShell, restartApp } from '../shell/index.js';

// How long the download may go without a word before the banner gives up on it (the shell
// itself fails a download that stays below its minimum rate for 30 s).
export const UPDATE_STALL_MS = 60_000;

// Offers a newer signed version of the program and installs it on request. It checks once per
// page load, and only inside the desktop shell: a plain browser has no updater.
export function UpdateBanner() {
  const [update, setUpdate] = useState(null);
  const [status, setStatus] = useState('idle');
  // Strict mode runs a mount's effect twice; the check still goes out once.
  const checked = useRef(false);

  useEffect(() => {
    if (checked.current || !isDesktopShell()) return;
    checked.current = true;
    checkForUpdate()
      .then((found) => {
        if (!found) return;
        setUpdate(found);
        setStatus('available');
      })
      // A failed check is silent: the banner stays hidden.
      .catch(() => {});
  }, []);

  async function install() {
    setStatus('installing');
    try {
      await installUpdate(update, undefined, { stallMs: UPDATE_STALL_MS });
      // Where the updater returns after installing, the new version starts with the restart.
      await restartApp();
    } catch {
      setStatus('error');
    }
  }

  if (status === 'idle' || !update) return null;
  if (status === 'error') {
    return (
      <div className="update-banner">
        <span>업데이트 설치에 실패했습니다.</span>
      </div>
    );
  }
  const installing = status === 'installing';
  return (
    <div className="update-banner">
      <span>새 버전 {update.version}이(가) 있습니다.</span>
      <button type="button" onClick={install} disabled={installing}>
        {installing ? '설치 중...' : '지금 업데이트'}
      </button>
    </div>
  );
}
