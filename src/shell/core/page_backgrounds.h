#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace shell {

struct Rgb {
    std::uint8_t red = 0, green = 0, blue = 0;
    bool operator==(Rgb const&) const = default;
};

// A colour as a web view's computed style writes it: "rgb(22, 23, 29)". A colour with an
// alpha ("rgba(…)") lets what is behind it show, so it is no background of its own: nothing.
std::optional<Rgb> parse_computed_colour(std::string_view text);

// "#16171d": the form both GTK's style sheets and GdkRGBA read.
std::string css_hex(Rgb colour);

// The background each window's page painted last, by window label, kept between runs so that
// the next start shows it before the page's first paint. Text that is not what
// write_page_backgrounds wrote reads as none; an entry that is not a colour is left out.
using PageBackgrounds = std::map<std::string, Rgb>;
PageBackgrounds read_page_backgrounds(std::string_view text);
std::string write_page_backgrounds(PageBackgrounds const& backgrounds);

} // namespace shell
