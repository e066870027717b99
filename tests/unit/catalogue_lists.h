#pragma once

// The catalogue read set by set, for the tests that hold each set's manifest or rules against
// its commands.

#include "shell/core/command_catalogue.h"

#include <vector>

namespace catalogue_test {

// A set's commands in catalogue order.
inline std::vector<shell::Command> commands_of(shell::CommandSetId set)
{
    std::vector<shell::Command> out;
    for (auto const& info : shell::commands())
        if (info.set == set)
            out.push_back(info.command);
    return out;
}

} // namespace catalogue_test
