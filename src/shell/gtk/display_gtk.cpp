/*
 * Reads the monitors and the pointer from GDK's default display and converts every coordinate
 * before handing it out. Each query looks the display up again and returns an empty list or no
 * value when there is none. monitor_at searches the list that monitors() builds, so it tests
 * against the same converted rectangles. Nothing is cached between calls.
 */
#include "shell/application.h"

#include <gtk/gtk.h>

#include <cmath>

// The display's monitors and pointer for the page. GDK speaks in logical pixels; the page is
// told physical ones, each monitor's by its own scale.
namespace shell {

namespace {

// Multiplies by GDK's integer scale factor, so no rounding happens; for example, logical 1280 at
// scale 2 gives 2560.
int physical(int logical, int scale)
{
    return logical * scale;
}

// Position and size are both scaled by this monitor's own factor, so a monitor at logical x 1920
// with scale 2 reports x 3840 even if its neighbour has scale 1. A null model gives an empty name.
MonitorInfo monitor_info(GdkMonitor* monitor)
{
    int const scale = gdk_monitor_get_scale_factor(monitor);
    GdkRectangle area{}, work{};
    gdk_monitor_get_geometry(monitor, &area);
    gdk_monitor_get_workarea(monitor, &work);
    char const* model = gdk_monitor_get_model(monitor);
    MonitorInfo info;
    info.name = model ? model : "";
    info.position = {physical(area.x, scale), physical(area.y, scale)};
    info.size = {physical(area.width, scale), physical(area.height, scale)};
    info.work_position = {physical(work.x, scale), physical(work.y, scale)};
    info.work_size = {physical(work.width, scale), physical(work.height, scale)};
    info.scale_factor = scale;
    return info;
}

// The edges are half-open, so a point on a shared border matches only one monitor: a monitor at x
// 0 that is 2560 wide contains 2559 but not 2560.
bool contains(MonitorInfo const& m, ScreenPoint p)
{
    return p.x >= m.position.x && p.y >= m.position.y && p.x < m.position.x + m.size.width
           && p.y < m.position.y + m.size.height;
}

} // namespace

std::vector<MonitorInfo> Application::monitors() const
{
    std::vector<MonitorInfo> all;
    GdkDisplay* display = gdk_display_get_default();
    if (!display)
        return all;
    for (int i = 0, n = gdk_display_get_n_monitors(display); i < n; ++i)
        if (GdkMonitor* monitor = gdk_display_get_monitor(display, i))
            all.push_back(monitor_info(monitor));
    return all;
}

std::optional<MonitorInfo> Application::primary_monitor() const
{
    GdkDisplay* display = gdk_display_get_default();
    if (!display)
        return std::nullopt;
    if (GdkMonitor* monitor = gdk_display_get_primary_monitor(display))
        return monitor_info(monitor);
    return std::nullopt;
}

std::optional<MonitorInfo> Application::monitor_at(ScreenPoint point) const
{
    // GDK answers the nearest monitor for any point; a point off every monitor is on none.
    for (auto const& monitor : monitors())
        if (contains(monitor, point))
            return monitor;
    return std::nullopt;
}

std::optional<ScreenPoint> Application::cursor_position() const
{
    GdkDisplay* display = gdk_display_get_default();
    GdkSeat* seat = display ? gdk_display_get_default_seat(display) : nullptr;
    GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
    if (!pointer)
        return std::nullopt;
    int x = 0, y = 0;
    gdk_device_get_position(pointer, nullptr, &x, &y);
    // The monitor under the pointer supplies the scale, falling back to 1 when GDK finds none.
    GdkMonitor* monitor = gdk_display_get_monitor_at_point(display, x, y);
    int const scale = monitor ? gdk_monitor_get_scale_factor(monitor) : 1;
    return ScreenPoint{physical(x, scale), physical(y, scale)};
}

} // namespace shell
