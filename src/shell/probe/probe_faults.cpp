#include "shell/test_faults.h"

#include <cstdlib>

namespace shell {

bool fault_injected(std::string_view step)
{
    char const* fault = std::getenv("KELVO_PROBE_FAULT");
    return fault && step == fault;
}

} // namespace shell
