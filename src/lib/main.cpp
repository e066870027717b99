#include "lib/embedded_assets.h"

#include <cstdio>

int main()
{
    auto table = kelvo::embedded_asset_table();
    std::printf("Kelvo Messenger: %zu embedded files\n", table.files.size());
    return 0;
}
