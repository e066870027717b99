// Replaced by the GTK shell.
