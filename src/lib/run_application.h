#pragma once

namespace kelvo {

// Assembles the shell's application and runs its event loop; never returns. Every fatal
// start-up failure ends the process with exit code 101 and a report on standard error.
[[noreturn]] void run_application();

} // namespace kelvo
