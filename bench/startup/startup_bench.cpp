// The host's own start-up work, each step timed alone, beside a reference timed in the same
// run: decoding every embedded file of the page straight with the Brotli library into a
// buffer that is reused, the least any host serving these bytes must spend.

#include "config/build_app_context.h"
#include "config/manifests/manifest_map.h"
#include "config/permission_table.h"
#include "lib/embedded_assets.h"
#include "shell/platform/asset_table.h"

#include <benchmark/benchmark.h>
#include <brotli/decode.h>

#include <vector>

namespace {

void reference_brotli_decode(benchmark::State& state)
{
    auto const table = kelvo::embedded_asset_table();
    std::vector<std::uint8_t> buffer(64 << 20);
    for (auto _ : state) {
        for (auto const& [path, asset] : table.files) {
            size_t size = buffer.size();
            BrotliDecoderDecompress(asset.data.size(), asset.data.data(), &size, buffer.data());
            benchmark::DoNotOptimize(size);
        }
    }
}
BENCHMARK(reference_brotli_decode)->Unit(benchmark::kMicrosecond);

void asset_decoding(benchmark::State& state)
{
    auto const table = kelvo::embedded_asset_table();
    for (auto _ : state)
        for (auto const& [path, asset] : table.files)
            benchmark::DoNotOptimize(shell::decompress_asset(asset));
}
BENCHMARK(asset_decoding)->Unit(benchmark::kMicrosecond);

void asset_table(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(kelvo::embedded_asset_table());
}
BENCHMARK(asset_table)->Unit(benchmark::kMicrosecond);

void permission_data(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(kelvo::build_manifest_map());
}
BENCHMARK(permission_data)->Unit(benchmark::kMicrosecond);

void permission_table(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(kelvo::build_permission_table());
}
BENCHMARK(permission_table)->Unit(benchmark::kMicrosecond);

void app_context(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(kelvo::build_app_context(kelvo::embedded_asset_table()));
}
BENCHMARK(app_context)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
