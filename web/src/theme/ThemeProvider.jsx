import { createContext, useCallback, useContext, useEffect, useMemo, useState } from 'react';
import { applyTheme } from './applyTheme.js';
import { readThemePreference, writeThemePreference } from './themePreference.js';

const ThemeContext = createContext(null);

export function ThemeProvider({ children }) {
  const [theme, setThemeState] = useState(readThemePreference);

  const setTheme = useCallback((value) => {
    writeThemePreference(value);
    setThemeState(value);
  }, []);

  useEffect(() => {
    applyTheme(theme);
  }, [theme]);

  const value = useMemo(() => ({ theme, setTheme }), [theme, setTheme]);
  return <ThemeContext.Provider value={value}>{children}</ThemeContext.Provider>;
}

export function useTheme() {
  const value = useContext(ThemeContext);
  if (!value) throw new Error('useTheme must be used within ThemeProvider');
  return value;
}
