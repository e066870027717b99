// The benchmark's eye and hand: grabs the whole X screen as fast as the server hands it over
// (XShm) and tells when a change first showed on it, so every host is timed to the same pixels;
// it also presses keys as a keyboard would (XTest), so key echo starts where the user's does.
//
//   kelvo-screen-watch            (the display from DISPLAY)
//
// Requests on standard input, one a line; one JSON answer a line on standard output:
//   record       starts grabbing, each grab kept as a hash per tile of the screen
//   settle MS    stops grabbing and compares the last grab (the settled picture) with the last
//                one taken before MS (epoch ms): of the tiles that differ, each is timed at the
//                first grab from MS on that already shows its settled content, and the answer
//                is the latest of those, {"at":ms,"tiles":n,"grabs":n,"pictures":n,"gap":ms}
//                ("pictures": how many different pictures followed each other; "gap": the
//                median time between grabs), or "at":null when nothing changed. Before comparing it goes on grabbing until the screen has
//                been still for a moment (or a few seconds have passed).
//   keys K...    moves the pointer to the middle of the screen (where the window under test
//                is, and so its keyboard focus) and presses and releases each key, named as X
//                names them ("a", "Return"); answers {"sent":ms} (epoch ms before the first)
// End of input ends it.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kTile = 32;
// Half a minute of grabs at their fastest (90 MB of tiles); a longer recording keeps its first.
constexpr size_t kMaxGrabs = 30000;
// The settled picture: no tile changed for this long, or the wait gave up.
constexpr double kStillMs = 250;
constexpr double kMaxSettleMs = 4000;

double now_ms()
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return double(ts.tv_sec) * 1000.0 + double(ts.tv_nsec) / 1e6;
}

struct Grab {
    double at;    // halfway through the request: when its picture was taken, give or take
    double done;  // the answer's arrival: its picture was surely taken before
    std::vector<uint32_t> tiles;
};

class ScreenGrabber {
public:
    explicit ScreenGrabber(Display* display)
        : m_display(display)
    {
        int const screen = DefaultScreen(display);
        m_width = DisplayWidth(display, screen);
        m_height = DisplayHeight(display, screen);
        m_image = XShmCreateImage(display, DefaultVisual(display, screen), unsigned(DefaultDepth(display, screen)),
                                  ZPixmap, nullptr, &m_shm, unsigned(m_width), unsigned(m_height));
        m_shm.shmid = shmget(IPC_PRIVATE, size_t(m_image->bytes_per_line) * size_t(m_height), IPC_CREAT | 0600);
        m_shm.shmaddr = m_image->data = static_cast<char*>(shmat(m_shm.shmid, nullptr, 0));
        m_shm.readOnly = False;
        XShmAttach(display, &m_shm);
        XSync(display, False);
        shmctl(m_shm.shmid, IPC_RMID, nullptr);  // goes once both ends have detached
    }

    ~ScreenGrabber()
    {
        XShmDetach(m_display, &m_shm);
        XDestroyImage(m_image);
        shmdt(m_shm.shmaddr);
    }

    Grab grab()
    {
        double const before = now_ms();
        XShmGetImage(m_display, DefaultRootWindow(m_display), m_image, 0, 0, AllPlanes);
        double const after = now_ms();
        int const columns = (m_width + kTile - 1) / kTile;
        int const rows = (m_height + kTile - 1) / kTile;
        std::vector<uint64_t> hashes(size_t(columns * rows), 1469598103934665603ull);
        int const bytes_per_pixel = m_image->bits_per_pixel / 8;
        for (int y = 0; y < m_height; ++y) {
            auto const* line = reinterpret_cast<unsigned char const*>(m_image->data + size_t(y) * size_t(m_image->bytes_per_line));
            uint64_t* row_hashes = &hashes[size_t((y / kTile) * columns)];
            for (int column = 0; column < columns; ++column) {
                int const from = column * kTile * bytes_per_pixel;
                int const to = std::min(m_width, (column + 1) * kTile) * bytes_per_pixel;
                uint64_t h = row_hashes[column];
                for (int i = from; i + 4 <= to; i += 4) {
                    uint32_t word;
                    __builtin_memcpy(&word, line + i, 4);
                    h = (h ^ word) * 1099511628211ull;
                }
                row_hashes[column] = h;
            }
        }
        Grab grab{(before + after) / 2, after, std::vector<uint32_t>(hashes.size())};
        for (size_t i = 0; i < hashes.size(); ++i)
            grab.tiles[i] = uint32_t(hashes[i] ^ (hashes[i] >> 32));
        return grab;
    }

private:
    Display* m_display;
    int m_width = 0;
    int m_height = 0;
    XImage* m_image = nullptr;
    XShmSegmentInfo m_shm{};
};

std::string settle(std::vector<Grab> const& grabs, double since)
{
    if (grabs.empty())
        return R"({"at":null,"tiles":0,"grabs":0,"gap":null})";
    // The picture before: the last one surely taken before `since` (on a loaded machine one
    // request may wait long in the X server, and its picture may already show the change).
    size_t base = 0;
    while (base + 1 < grabs.size() && grabs[base + 1].done < since)
        ++base;
    Grab const& last = grabs.back();
    size_t changed = 0;
    double at = -1;
    for (size_t tile = 0; tile < last.tiles.size(); ++tile) {
        if (grabs[base].tiles[tile] == last.tiles[tile])
            continue;
        ++changed;
        for (Grab const& grab : grabs) {
            if (grab.at >= since && grab.tiles[tile] == last.tiles[tile]) {
                at = std::max(at, grab.at);
                break;
            }
        }
    }
    std::vector<double> gaps;
    size_t pictures = 1;
    for (size_t i = 1; i < grabs.size(); ++i) {
        gaps.push_back(grabs[i].at - grabs[i - 1].at);
        if (grabs[i].tiles != grabs[i - 1].tiles)
            ++pictures;
    }
    std::sort(gaps.begin(), gaps.end());
    double const gap = gaps.empty() ? 0 : gaps[gaps.size() / 2];
    char text[200];
    if (changed == 0)
        std::snprintf(text, sizeof text, R"({"at":null,"tiles":0,"grabs":%zu,"pictures":%zu,"gap":%.2f})",
                      grabs.size(), pictures, gap);
    else
        std::snprintf(text, sizeof text, R"({"at":%.2f,"tiles":%zu,"grabs":%zu,"pictures":%zu,"gap":%.2f})", at,
                      changed, grabs.size(), pictures, gap);
    return text;
}

double press_keys(Display* display, std::string const& names)
{
    int const screen = DefaultScreen(display);
    XTestFakeMotionEvent(display, screen, DisplayWidth(display, screen) / 2, DisplayHeight(display, screen) / 2, 0);
    // Without a window manager the focus may still name a window of a host that has ended;
    // following the pointer it is the window under test.
    XSetInputFocus(display, PointerRoot, RevertToPointerRoot, CurrentTime);
    XSync(display, False);
    std::vector<KeyCode> codes;
    std::istringstream words(names);
    for (std::string name; words >> name;) {
        KeySym const sym = XStringToKeysym(name.c_str());
        if (sym != NoSymbol)
            codes.push_back(XKeysymToKeycode(display, sym));
    }
    double const sent = now_ms();
    for (KeyCode code : codes) {
        XTestFakeKeyEvent(display, code, True, 0);
        XTestFakeKeyEvent(display, code, False, 0);
    }
    XFlush(display);
    return sent;
}

bool input_waiting(bool block)
{
    pollfd fd{STDIN_FILENO, POLLIN, 0};
    return poll(&fd, 1, block ? -1 : 0) > 0;
}

} // namespace

int main()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display || !XShmQueryExtension(display)) {
        std::fprintf(stderr, "kelvo-screen-watch: no X display with the shared-memory extension\n");
        return 1;
    }
    std::vector<Grab> grabs;
    bool recording = false;
    {
        ScreenGrabber screen(display);
        for (;;) {
            if (recording && !input_waiting(false)) {
                if (grabs.size() < kMaxGrabs)
                    grabs.push_back(screen.grab());
                else
                    recording = false;
                continue;
            }
            if (!recording)
                input_waiting(true);
            std::string line;
            if (!std::getline(std::cin, line))
                break;
            if (line == "record") {
                grabs.clear();
                grabs.push_back(screen.grab());
                recording = true;
                std::cout << R"({"ok":true})" << std::endl;
            } else if (line.rfind("settle ", 0) == 0) {
                grabs.push_back(screen.grab());
                double const give_up = now_ms() + kMaxSettleMs;
                double still_since = grabs.back().at;
                while (grabs.size() < kMaxGrabs && grabs.back().at - still_since < kStillMs && now_ms() < give_up) {
                    grabs.push_back(screen.grab());
                    if (grabs.back().tiles != grabs[grabs.size() - 2].tiles)
                        still_since = grabs.back().at;
                }
                recording = false;
                std::cout << settle(grabs, std::stod(line.substr(7))) << std::endl;
                grabs.clear();
            } else if (line.rfind("keys ", 0) == 0) {
                std::cout << R"({"sent":)" << std::fixed << press_keys(display, line.substr(5)) << "}" << std::endl;
            } else {
                std::cout << R"({"error":"unknown request"})" << std::endl;
            }
        }
    }
    XCloseDisplay(display);
    return 0;
}
