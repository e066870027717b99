#include "config/permission_table.h"
#include "shell/core/command_catalogue.h"

#include <gtest/gtest.h>

// Which commands are granted, and how many entries each has, is held against the manifests in
// manifest_grants_test.cpp; these are the facts about the table that the manifests do not say.
namespace {

class PermissionTableTest : public testing::Test {
protected:
    kelvo::PermissionTable const m_table = kelvo::build_permission_table().value();
};

TEST_F(PermissionTableTest, GrantsOnlyCatalogueCommandsEachWithAnEntry)
{
    ASSERT_FALSE(m_table.resolved_grants.empty());
    for (auto const& [identifier, list] : m_table.resolved_grants) {
        EXPECT_TRUE(shell::find_command(identifier).has_value()) << identifier << " is not in the catalogue";
        EXPECT_FALSE(list.empty()) << identifier;
    }
}

// The product's own figure: a grant lost from both the table and the manifests together
// would pass the comparison with the manifests, but not this.
TEST_F(PermissionTableTest, GrantsOneHundredAndFourCommandsWithOneHundredAndSevenEntries)
{
    std::size_t entries = 0;
    for (auto const& [identifier, list] : m_table.resolved_grants)
        entries += list.size();
    EXPECT_EQ(m_table.resolved_grants.size(), 104u);
    EXPECT_EQ(entries, 107u);
}

TEST_F(PermissionTableTest, EveryEntryIsLocalForWindowMainAlone)
{
    for (auto const& [identifier, list] : m_table.resolved_grants) {
        for (auto const& entry : list) {
            SCOPED_TRACE(identifier);
            EXPECT_TRUE(entry.context.is_local());
            ASSERT_EQ(entry.window_patterns.size(), 1u);
            EXPECT_EQ(entry.window_patterns[0].text(), "main");
            EXPECT_TRUE(entry.webview_patterns.empty());
            EXPECT_FALSE(entry.scope_key.has_value());
        }
    }
}

TEST_F(PermissionTableTest, LeavesDenialsScopesAndOwnPermissionsEmpty)
{
    EXPECT_TRUE(m_table.denied_commands.empty());
    EXPECT_TRUE(m_table.command_scopes.empty());
    EXPECT_TRUE(m_table.global_scopes.empty());
    EXPECT_FALSE(m_table.own_permissions);
}

} // namespace
