#pragma once

#include <string_view>

namespace shell::updater {

// Whether text is an RFC 3339 date-time: "2026-12-16T12:00:00Z", with optional fractional
// seconds and a "Z" or "+hh:mm"/"-hh:mm" offset; "T" and "Z" in either letter case. The day
// must exist in its month (leap years included); a leap second (":60") is allowed.
bool is_rfc3339_date_time(std::string_view text);

} // namespace shell::updater
