#error "this layer may not use Brotli: the asset table (src/shell/platform) decodes"
