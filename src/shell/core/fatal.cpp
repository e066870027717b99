/*
 * Writes the report and a newline to standard error, flushes it, then calls _Exit so no
 * destructors or atexit handlers run.
 */
#include "shell/core/fatal.h"

#include <cstdio>
#include <cstdlib>

namespace shell {

void fatal_exit(std::string_view report) noexcept
{
    std::fwrite(report.data(), 1, report.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
    std::_Exit(kFatalExitCode);
}

} // namespace shell
