// "system" leaves the choice to the colour-scheme media rule; any other value is written as
// is, so an unknown stored value matches no colour rule and the system still decides.
export function applyTheme(value) {
  const root = document.documentElement;
  if (value === 'system') root.removeAttribute('data-theme');
  else root.setAttribute('data-theme', value);
}
