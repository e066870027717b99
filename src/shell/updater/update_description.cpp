/*
 * Parses an update server's JSON body into an UpdateDescription, checking each member's type and
 * format, and fails with a message naming the first problem found. Missing or wrong required
 * members fail; optional text members may be null or absent. The package members are stored for
 * package_choice to interpret.
 */
#include "shell/updater/update_description.h"

#include "shell/updater/rfc3339.h"

namespace shell::updater {

namespace {

Failure refuse(std::string const& why)
{
    return Failure{"the update description is not readable: " + why};
}

// A member that may be a string, null or absent; a failure names it when it is anything else.
Result<std::optional<std::string>> optional_text(nlohmann::json const& object, char const* key)
{
    auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return std::optional<std::string>();
    if (!it->is_string())
        return refuse(std::string("`") + key + "` is neither text nor null");
    return std::optional<std::string>(it->get<std::string>());
}

} // namespace

Result<UpdateDescription> parse_update_description(std::string_view body)
{
    // Parsing without exceptions marks bad input as discarded instead of throwing.
    auto raw = nlohmann::json::parse(body, nullptr, false);
    if (raw.is_discarded())
        return refuse("not JSON");
    if (!raw.is_object())
        return refuse("not a JSON object");

    UpdateDescription description;
    auto version = raw.find("version");
    if (version == raw.end() || !version->is_string())
        return refuse("`version` is missing or not text");
    description.version_text = version->get<std::string>();
    // The text stays as sent in version_text, while the parsed form is used for ranking.
    auto parsed = parse_semantic_version(description.version_text);
    if (!parsed)
        return refuse(parsed.error());
    description.version = std::move(parsed).value();

    auto notes = optional_text(raw, "notes");
    if (!notes)
        return notes.failure();
    description.notes = std::move(notes).value();

    auto date = optional_text(raw, "pub_date");
    if (!date)
        return date.failure();
    // A null or absent pub_date skips the format check, so only text that is present must be RFC
    // 3339.
    if (*date && !is_rfc3339_date_time(**date))
        return refuse("`pub_date` '" + **date + "' is not an RFC 3339 date-time");
    description.pub_date = std::move(date).value();

    // When absent, platforms keeps its default-constructed null value, which choose_package reads
    // as "use the top-level url and signature".
    if (auto platforms = raw.find("platforms"); platforms != raw.end()) {
        if (!platforms->is_object())
            return refuse("`platforms` is not an object");
        description.platforms = *platforms;
    }
    // Without platforms these name the one package; an entry of another type simply yields
    // no package, as an absent one does.
    if (auto url = raw.find("url"); url != raw.end() && url->is_string())
        description.url = url->get<std::string>();
    if (auto signature = raw.find("signature"); signature != raw.end() && signature->is_string())
        description.signature = signature->get<std::string>();

    // Moved last, once every lookup into it is done.
    description.raw = std::move(raw);
    return description;
}

} // namespace shell::updater
