import { THEME_OPTIONS } from '../theme/themeOptions.js';
import { useTheme } from '../theme/ThemeProvider.jsx';

export function ThemeOptions() {
  const { theme, setTheme } = useTheme();
  return (
    <div className="theme-options">
      {THEME_OPTIONS.map(({ value, label }) => (
        <button
          key={value}
          type="button"
          className={value === theme ? 'theme-option active' : 'theme-option'}
          onClick={() => setTheme(value)}
        >
          {label}
        </button>
      ))}
    </div>
  );
}
