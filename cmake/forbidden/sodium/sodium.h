#error "this layer may not use libsodium: see src/shell/platform and src/shell/updater"
