// Placeholder until the settings screen arrives.
export function SettingsPage() {
  return <div className="page" />;
}
