#error "this layer may not use GTK: only the GTK backend (src/shell/gtk) does"
