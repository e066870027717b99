// Minimal form until the updater arrives: offers nothing.
export function UpdateBanner() {
  return null;
}
