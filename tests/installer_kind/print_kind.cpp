// Prints the installer kind recorded in this executable ("" when none), for the marker test.
#include "shell/updater/installer_kind.h"

#include <cstdio>

int main()
{
    std::printf("[%s]\n", shell::updater::recorded_installer_kind().value_or("").c_str());
}
