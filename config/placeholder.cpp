// Replaced by the built-in configuration.
