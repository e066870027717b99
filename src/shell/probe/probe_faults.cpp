/*
 * Reports a fault for a step only when KELVO_PROBE_FAULT names exactly that step; if the variable
 * is unset or empty, no step faults.
 */
#include "shell/test_faults.h"

#include "shell/probe/probe_setting.h"

namespace shell {

bool fault_injected(std::string_view step)
{
    auto const fault = probe::probe_setting("KELVO_PROBE_FAULT");
    return fault && step == *fault;
}

} // namespace shell
