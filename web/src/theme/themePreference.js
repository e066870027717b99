const KEY = 'themePreference';

// Storage may be blocked (private modes, policies); the theme then lives for the page only.
export function readThemePreference() {
  try {
    return window.localStorage.getItem(KEY) ?? 'system';
  } catch {
    return 'system';
  }
}

export function writeThemePreference(value) {
  try {
    window.localStorage.setItem(KEY, value);
  } catch {
    // The choice still applies to this page.
  }
}
