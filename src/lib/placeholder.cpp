// Replaced by the native host.
