/*
 * Wraps the plain string readers with a byte ceiling and checks a decoded picture's sides, turning
 * any overflow into an invalid-argument failure that names both the size found and the limit.
 */
#include "shell/core/held_limits.h"

#include "shell/core/arg_readers.h"
#include "shell/core/command_args.h"

namespace shell {

namespace {

// Measures bytes, not characters, and the limit itself is allowed: 512 bytes pass under
// kMaxLabelBytes, 513 do not.
Result<void> check_text(std::string_view command, std::string_view key, std::string const& text,
                        std::size_t max_bytes)
{
    if (text.size() <= max_bytes)
        return {};
    // For a 600-byte label the reason reads "it is 600 bytes, more than the 512 it may hold".
    return Failure{invalid_args_text(command, key,
                                     "it is " + std::to_string(text.size())
                                         + " bytes, more than the " + std::to_string(max_bytes)
                                         + " it may hold")};
}

} // namespace

Result<std::optional<std::string>> read_optional_text_arg(nlohmann::json const& args,
                                                          std::string_view command,
                                                          std::string_view key,
                                                          std::size_t max_bytes)
{
    auto text = read_optional_string_arg(args, command, key);
    // A read failure, or an absent or null value, passes through unchanged; only a present string
    // is measured.
    if (!text || !text->has_value())
        return text;
    if (auto fits = check_text(command, key, **text, max_bytes); !fits)
        return fits.failure();
    return text;
}

Result<std::string> read_text_arg(nlohmann::json const& args, std::string_view command,
                                  std::string_view key, std::size_t max_bytes)
{
    // The read failure (missing key, wrong type) is returned as it is, before any length check.
    auto text = read_string_arg(args, command, key);
    if (!text)
        return text;
    if (auto fits = check_text(command, key, *text, max_bytes); !fits)
        return fits.failure();
    return text;
}

// Each side is compared on its own and inclusively: with max_side 128 a 128x128 image passes,
// while a 129x1 image fails as "129x1 pixels, more than 128x128".
Result<void> check_picture_side(std::string_view command, std::string_view key,
                                RgbaImage const& image, std::uint32_t max_side)
{
    if (image.width <= max_side && image.height <= max_side)
        return {};
    return Failure{invalid_args_text(command, key,
                                     "the image is " + std::to_string(image.width) + "x"
                                         + std::to_string(image.height) + " pixels, more than "
                                         + std::to_string(max_side) + "x"
                                         + std::to_string(max_side))};
}

} // namespace shell
