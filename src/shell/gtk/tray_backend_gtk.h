#pragma once

// The two ways the Linux shell shows a tray icon: the XEmbed tray (tray_gtk.cpp) and a status
// notifier item on the session bus (tray_sni_item_gtk.cpp). The tray chooser
// (tray_chooser_gtk.cpp) owns one of them at a time for each icon and moves the icon between
// them as the desktop's trays come and go. Glue only: include it from backend files.

#include "shell/core/result.h"
#include "shell/core/rgba_image.h"
#include "shell/tray.h"

#include <gio/gio.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace shell::gtk {

// What a backend reports to its owner. Called on the main thread, never from inside the
// backend's constructor or destructor.
struct TrayBackendEvents {
    std::function<void(TrayEvent const&)> on_event;
    std::function<void(std::string const& item_id)> on_menu;
    // The backend can no longer show the icon (the status notifier watcher refused it).
    std::function<void()> on_refused;
};

// What an icon shows besides its image and menu; the owner hands it to every backend it makes
// and again on every change.
struct TrayPresentation {
    std::optional<std::string> tooltip;
    std::optional<std::string> title;
    bool visible = true;
    bool menu_on_left_click = true;  // where the backend decides (the XEmbed tray)
};

class TrayBackend {
public:
    virtual ~TrayBackend() = default;
    virtual void present(TrayPresentation const& presentation) = 0;
    // The image was checked by the owner (argb32_network_order accepts it).
    virtual Result<void> set_image(RgbaImage const& image) = 0;
    // Whether a tray host shows the icon now.
    virtual bool shown() const = 0;
};

Result<std::unique_ptr<TrayBackend>> make_xembed_tray(RgbaImage const& image,
                                                      std::optional<MenuOptions> const& menu,
                                                      TrayBackendEvents events);

struct StatusNotifierOptions {
    std::string id;  // the item's Id: the same for every run of the program
    RgbaImage image;
    std::optional<MenuOptions> menu;
};

// Exports the item on `bus`, owns a name for it and registers that name with the watcher.
Result<std::unique_ptr<TrayBackend>> make_status_notifier_tray(GDBusConnection* bus,
                                                               StatusNotifierOptions options,
                                                               TrayBackendEvents events);

} // namespace shell::gtk
