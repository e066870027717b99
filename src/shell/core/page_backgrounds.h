#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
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

// The colours the windows reported last, and the writes that keep them. The writes run on a
// pool of several threads and may run in any order, so none writes the colour it was posted
// with: each one writes what is newest when its turn comes, one at a time. Whichever write
// runs last so leaves every window's newest colour, and none undoes another window's.
class KeptBackgrounds {
public:
    // The file's text as it is now (empty when there is none), and a way to replace it.
    using Read = std::function<std::string()>;
    using Replace = std::function<void(std::string const&)>;
    KeptBackgrounds(Read read, Replace replace);

    // What the file holds now.
    PageBackgrounds read() const;
    // Any thread; quick: it never waits for a write.
    void report(std::string const& label, Rgb colour);
    // On a worker: merges the newest colours into the file's entries and replaces it.
    void write();

private:
    Read const m_read;
    Replace const m_replace;
    std::mutex m_newest_lock;
    PageBackgrounds m_newest;
    std::mutex m_write_lock;
};

} // namespace shell
