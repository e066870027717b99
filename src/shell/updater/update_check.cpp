/*
 * Builds the request address from the configuration, fetches the update description, and turns the
 * answer into no offer, a failure, or an offer with the package for this machine. check_for_update
 * does the fetch and hands the answer to read_check_answer, which makes all the decisions.
 */
#include "shell/updater/update_check.h"

#include "shell/updater/body_budget.h"
#include "shell/updater/endpoint_placeholders.h"
#include "shell/updater/update_description.h"

namespace shell::updater {

Result<std::optional<UpdateOffer>> read_check_answer(TextAnswer const& answer,
                                                     UpdaterConfig const& config)
{
    if (answer.status == 204)
        return std::optional<UpdateOffer>();
    if (answer.status < 200 || answer.status > 299)
        return Failure{"the update server answered with status " + std::to_string(answer.status)};
    auto description = parse_update_description(answer.body);
    if (!description)
        return description.failure();
    // The package is chosen before the versions are compared, so a description without a package
    // for this machine fails even when it offers nothing newer.
    auto keys = candidate_keys(system_word(), processor_word(), config.installer_kind);
    auto package = choose_package(*description, keys);
    if (!package)
        return package.failure();
    // An equal or older version gives no offer, not a failure.
    if (compare_precedence(description->version, config.current_version) <= 0)
        return std::optional<UpdateOffer>();
    return std::optional<UpdateOffer>(UpdateOffer{
        config.current_version.to_string(), description->version_text, description->pub_date,
        description->notes, description->raw, std::move(package).value()});
}

Result<std::optional<UpdateOffer>> check_for_update(UpdaterConfig const& config)
{
    // An absent installer kind fills its placeholder with empty text.
    std::string const url =
        fill_endpoint(config.endpoint, EndpointValues{config.current_version.to_string(),
                                                      std::string(system_word()),
                                                      std::string(processor_word()),
                                                      config.installer_kind.value_or("")});
    auto answer = get_text(url, "application/json", config.https, kDescriptionCeiling);
    if (!answer)
        return answer.failure();
    return read_check_answer(*answer, config);
}

} // namespace shell::updater
