#error "this layer may not use GIO: reach it through an interface of src/shell (docs/native-layers.md)"
