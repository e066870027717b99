/*
 * Checks choose_acceleration against a table of GPU facts: whether a render node exists and the
 * renderer's name, if known. Without a render node, compositing is off whatever the name. With
 * one, an unknown name or a hardware renderer keeps the default. Software renderer names turn it
 * off, matched regardless of case and also when nested inside another renderer's name.
 */
#include "shell/core/acceleration_policy.h"

#include <gtest/gtest.h>

namespace {

using shell::Acceleration;

struct AccelerationCase {
    const char* name;
    shell::GpuFacts facts;
    Acceleration expected;
};

const AccelerationCase kAccelerationCases[] = {
    {"no_render_node", {false, std::nullopt}, Acceleration::Off},
    {"no_render_node_even_with_a_gpu_name", {false, "AMD Radeon RX 6600"}, Acceleration::Off},
    {"render_node_renderer_unknown", {true, std::nullopt}, Acceleration::Default},
    {"real_gpu", {true, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)"}, Acceleration::Default},
    {"llvmpipe", {true, "llvmpipe (LLVM 15.0.6, 256 bits)"}, Acceleration::Off},
    {"softpipe", {true, "softpipe"}, Acceleration::Off},
    {"upper_case_name", {true, "Software Rasterizer"}, Acceleration::Off},
    {"virtual_gpu_without_3d", {true, "virgl (LLVMPIPE (LLVM 15.0.6, 256 bits))"}, Acceleration::Off},
};

class AccelerationPolicyTest : public testing::TestWithParam<AccelerationCase> {};

TEST_P(AccelerationPolicyTest, TurnsCompositingOffOnlyWithoutARealGpu)
{
    EXPECT_EQ(shell::choose_acceleration(GetParam().facts), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(All, AccelerationPolicyTest, testing::ValuesIn(kAccelerationCases),
                         [](auto const& info) { return std::string(info.param.name); });

} // namespace
