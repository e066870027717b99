#pragma once

#include <string>
#include <string_view>

namespace shell::updater {

// What the placeholders of an update endpoint stand for on this machine.
struct EndpointValues {
    std::string current_version;  // the running version
    std::string target;           // the system word, "linux"
    std::string arch;             // the processor word, "x86_64", "aarch64", ...
    std::string bundle_type;      // the installer kind; empty when none is recorded
};

// The endpoint with "{{current_version}}", "{{target}}", "{{arch}}" and "{{bundle_type}}"
// replaced, also where the braces are percent-encoded ("%7B%7Btarget%7D%7D", either letter
// case). The values are percent-encoded except for unreserved characters, so that a "+" of a
// build part cannot turn into a space in a query.
std::string fill_endpoint(std::string_view endpoint, EndpointValues const& values);

} // namespace shell::updater
