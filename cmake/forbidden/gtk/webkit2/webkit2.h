#error "this layer may not use WebKitGTK: only the GTK backend (src/shell/gtk) does"
