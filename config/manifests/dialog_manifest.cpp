#include "config/manifests/set_manifests.h"

#include "config/manifests/manifest_parts.h"

namespace kelvo::manifests {

namespace {

using shell::DialogKind;

// The dialog set forms its rule pairs over kinds of dialog, not over its commands: asking a
// question and asking to confirm have no command of their own and use the message box.
struct KindRow {
    DialogKind kind;
    Command command;
};

constexpr KindRow kKinds[] = {
    {DialogKind::Ask, Command::DialogMessageBox},
    {DialogKind::Confirm, Command::DialogMessageBox},
    {DialogKind::Message, Command::DialogMessageBox},
    {DialogKind::Open, Command::DialogOpenFile},
    {DialogKind::Save, Command::DialogSaveFile},
};

constexpr DialogKind kDefaultMembers[] = {DialogKind::Message, DialogKind::Save, DialogKind::Open};

} // namespace

CommandSetManifest dialog_manifest()
{
    CommandSetManifest manifest;
    for (auto const& row : kKinds)
        add_rule(manifest, allowing_rule(shell::allow_rule_id(shell::dialog_kind_word(row.kind)),
                                         {command_name(row.command)}));
    for (auto const& row : kKinds)
        add_rule(manifest, denying_rule(shell::deny_rule_id(shell::dialog_kind_word(row.kind)),
                                        {command_name(row.command)}));

    std::vector<std::string> members;
    for (DialogKind kind : kDefaultMembers)
        members.push_back(shell::allow_rule_id(shell::dialog_kind_word(kind)));
    manifest.default_group = group(std::string(shell::kDefaultGroup), std::move(members));
    return manifest;
}

} // namespace kelvo::manifests
