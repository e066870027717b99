#pragma once

#include <string>
#include <string_view>

namespace shell {

// The name of the script message handler the page posts its commands to.
inline constexpr std::string_view kBridgeHandlerName = "kvbridge";

// The page's half of the command bridge, injected into the main frame before any page script.
// It defines the frozen presence flag window.__KELVO_SHELL__ (invoke, callback, dropCallback,
// and __deliver for events). Every message carries `token`, which only this script knows: a
// frame that did not get the script (a sub-frame, say) cannot pass for the page.
std::string bridge_page_script(std::string_view token);

} // namespace shell
