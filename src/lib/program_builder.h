#pragma once

#include "shell/builder.h"

namespace kelvo {

// The program's application as it is assembled: the ready-made command sets in their order,
// the application's own commands and the setup step. The notifier is the builder's default.
shell::ApplicationBuilder program_builder();

} // namespace kelvo
