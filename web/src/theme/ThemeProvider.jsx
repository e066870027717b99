// Minimal form until the colour theme arrives: renders its children.
export function ThemeProvider({ children }) {
  return children;
}
