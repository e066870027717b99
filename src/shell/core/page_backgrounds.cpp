/*
 * Converts colours between a web view's computed-style text, CSS hex and a JSON object keyed by
 * window label, and keeps each label's newest reported colour in a file. read_page_backgrounds
 * accepts only the hex form that write_page_backgrounds produces through css_hex, so the file
 * reads back what was written. KeptBackgrounds gathers reports under one lock and runs each write
 * under a second lock, which lets the writes take turns.
 */
#include "shell/core/page_backgrounds.h"

#include <nlohmann/json.hpp>

#include <array>
#include <charconv>
#include <cstdio>
#include <utility>

namespace shell {

namespace {

// Skips only leading spaces and then reads decimal digits. A sign, an empty field or a value above
// 255 gives nothing; on success `rest` starts just past the digits.
std::optional<std::uint8_t> read_channel(std::string_view& rest)
{
    while (!rest.empty() && rest.front() == ' ')
        rest.remove_prefix(1);
    unsigned value = 0;
    auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    if (error != std::errc() || value > 255)
        return std::nullopt;
    rest.remove_prefix(std::size_t(end - rest.data()));
    return std::uint8_t(value);
}

std::optional<Rgb> parse_hex(std::string_view text)
{
    if (text.size() != 7 || text.front() != '#')
        return std::nullopt;
    std::array<std::uint8_t, 3> channels{};
    for (std::size_t i = 0; i < 3; ++i) {
        auto const digits = text.substr(1 + 2 * i, 2);
        unsigned value = 0;
        // Two hex digits in either case always fit a byte. Checking `end` refuses a field such as
        // "1g", where only one digit parses.
        auto [end, error] = std::from_chars(digits.data(), digits.data() + 2, value, 16);
        if (error != std::errc() || end != digits.data() + 2)
            return std::nullopt;
        channels[i] = std::uint8_t(value);
    }
    return Rgb{channels[0], channels[1], channels[2]};
}

} // namespace

std::optional<Rgb> parse_computed_colour(std::string_view text)
{
    constexpr std::string_view kOpen = "rgb(";
    if (!text.starts_with(kOpen) || !text.ends_with(')'))
        return std::nullopt;
    // For "rgb(22, 23, 29)" the inner text is "22, 23, 29". Each comma is consumed before the next
    // channel's spaces and digits. A space before a comma or before ")" stays in `rest`, so the
    // text is refused. "rgba(" already fails the prefix check.
    std::string_view rest = text.substr(kOpen.size(), text.size() - kOpen.size() - 1);
    std::array<std::uint8_t, 3> channels{};
    for (std::size_t i = 0; i < channels.size(); ++i) {
        if (i > 0) {
            if (rest.empty() || rest.front() != ',')
                return std::nullopt;
            rest.remove_prefix(1);
        }
        auto channel = read_channel(rest);
        if (!channel)
            return std::nullopt;
        channels[i] = *channel;
    }
    if (!rest.empty())
        return std::nullopt;
    return Rgb{channels[0], channels[1], channels[2]};
}

std::string css_hex(Rgb colour)
{
    std::array<char, 8> text{};
    std::snprintf(text.data(), text.size(), "#%02x%02x%02x", colour.red, colour.green, colour.blue);
    return text.data();
}

PageBackgrounds read_page_backgrounds(std::string_view text)
{
    PageBackgrounds backgrounds;
    // Parses without exceptions, so empty or malformed text gives a discarded value that is not an
    // object and reads as no backgrounds.
    auto const parsed = nlohmann::json::parse(text, nullptr, false);
    if (!parsed.is_object())
        return backgrounds;
    for (auto const& [label, value] : parsed.items()) {
        if (!value.is_string())
            continue;
        if (auto colour = parse_hex(value.get<std::string>()))
            backgrounds.emplace(label, *colour);
    }
    return backgrounds;
}

std::string write_page_backgrounds(PageBackgrounds const& backgrounds)
{
    nlohmann::json object = nlohmann::json::object();
    for (auto const& [label, colour] : backgrounds)
        object[label] = css_hex(colour);
    return object.dump();
}

KeptBackgrounds::KeptBackgrounds(Read read, Replace replace)
    : m_read(std::move(read)), m_replace(std::move(replace))
{
}

PageBackgrounds KeptBackgrounds::read() const
{
    return read_page_backgrounds(m_read());
}

void KeptBackgrounds::report(std::string const& label, Rgb colour)
{
    std::lock_guard hold(m_newest_lock);
    m_newest[label] = colour;
}

void KeptBackgrounds::write()
{
    std::lock_guard writing(m_write_lock);
    PageBackgrounds newest;
    {
        std::lock_guard hold(m_newest_lock);
        newest = m_newest;
    }
    // Reading the file again on every write keeps the entries of labels that no window reported in
    // this run.
    auto kept = read();
    for (auto const& [label, colour] : newest)
        kept[label] = colour;
    m_replace(write_page_backgrounds(kept));
}

} // namespace shell
