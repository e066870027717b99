#error "this layer may not use GLib: reach it through an interface of src/shell (docs/native-layers.md)"
