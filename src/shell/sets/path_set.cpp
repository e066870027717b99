/*
 * Answers the path commands with text work on paths. handle claims a message of the Path set,
 * reads its arguments or answers their failure, and hands them to run. run picks the operation by
 * command and returns the JSON value that reply_result sends back. Only the known-folder lookup
 * consults anything beyond the text: it resolves a folder word through the application's folder
 * sources and joins the optional "path" onto the folder.
 */
#include "shell/sets/path_set.h"

#include "shell/core/arg_readers.h"
#include "shell/core/command_args.h"
#include "shell/core/known_folders.h"
#include "shell/core/path_arithmetic.h"
#include "shell/known_folder_sources.h"
#include "shell/sets/reply_helpers.h"
#include "shell/sets/set_commands.h"
#include "shell/working_folder.h"

namespace shell {

namespace {

// Fails, in this order, on an unreadable "folder", a word that names no folder, an unreadable
// "path" and a folder that cannot be resolved.
Result<nlohmann::json> resolve_known(CommandMessage const& message, nlohmann::json const& args)
{
    auto const& name = message.command();
    auto word = read_string_arg(args, name, "folder");
    if (!word)
        return word.failure();
    auto folder = base_folder_by_word(*word);
    if (!folder)
        return Failure{invalid_args_text(name, "folder", "no well-known folder is called \""
                                                            + *word + "\"")};
    auto rest = read_optional_string_arg(args, name, "path");
    if (!rest)
        return rest.failure();
    auto base = known_folder(*folder, folder_sources_of(message.app()));
    if (!base)
        return base.failure();
    // An absent "path" joins as an empty part, so the answer is the folder as path_text::join
    // leaves it.
    std::string const parts[] = {*base, rest->value_or("")};
    return nlohmann::json(path_text::join(parts));
}

Result<nlohmann::json> run(CommandMessage const& message, Command command,
                           nlohmann::json const& args)
{
    auto const& name = message.command();
    if (command == Command::PathResolveKnownFolder)
        return resolve_known(message, args);
    // Join and resolve both take a list under "parts" rather than a single "path".
    if (command == Command::PathJoin || command == Command::PathResolveSequence) {
        auto parts = read_string_list_arg(args, name, "parts");
        if (!parts)
            return parts.failure();
        if (command == Command::PathJoin)
            return nlohmann::json(path_text::join(*parts));
        // Resolution starts from the process's working folder, so relative parts land beneath it.
        return nlohmann::json(path_text::resolve(*parts, working_folder()));
    }
    auto path = read_string_arg(args, name, "path");
    if (!path)
        return path.failure();
    switch (command) {
    case Command::PathLastComponent: {
        auto suffix = read_optional_string_arg(args, name, "suffix");
        if (!suffix)
            return suffix.failure();
        // Without "suffix", an empty suffix is passed.
        return nlohmann::json(path_text::last_component(*path, suffix->value_or("")));
    }
    case Command::PathFolderPart: return nlohmann::json(path_text::folder_part(*path));
    case Command::PathExtension: return nlohmann::json(path_text::extension(*path));
    case Command::PathIsAbsolute: return nlohmann::json(path_text::is_absolute(*path));
    case Command::PathNormalise: return nlohmann::json(path_text::normalise(*path));
    default: break;
    }
    // Reached by any command of the Path set that has no case above.
    return Failure{not_supported_text(name)};
}

bool handle(CommandMessage& message)
{
    auto command = command_of(message, CommandSetId::Path);
    // Returning false lets the router try other sets. Every Path command returns true, because by
    // then it has been answered.
    if (!command)
        return false;
    auto const* args = args_or_reply(message);
    if (!args)
        return true;
    reply_result(message, run(message, *command, *args));
    return true;
}

} // namespace

CommandSet path_command_set()
{
    return CommandSet{std::string(command_set_info(CommandSetId::Path).name), handle};
}

} // namespace shell
