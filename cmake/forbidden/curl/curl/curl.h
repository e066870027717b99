#error "this layer may not use libcurl: URLs are read by src/shell/platform, HTTPS is the updater's"
