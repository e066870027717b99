#error "this layer may not use GDK: only the GTK backend (src/shell/gtk) does"
