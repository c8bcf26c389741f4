/*
 * Keeps the extras of a share intent as a small list searched by key, and turns a chooser request
 * into one log line followed by a call to the handler, if one is set.
 */
#include "platform/sdk/share.hpp"

#include <algorithm>

#include "platform/core/world.hpp"

namespace engine {

void ShareIntent::PutExtra(std::string_view key, std::string value) {
    auto it = std::find_if(extras.begin(), extras.end(),
                           [key](const auto& extra) { return extra.first == key; });
    if (it != extras.end())
        it->second = std::move(value);
    else
        extras.emplace_back(std::string(key), std::move(value));
}

std::string ShareIntent::Extra(std::string_view key) const {
    for (const auto& [k, v] : extras)
        if (k == key) return v;
    return {};
}

void ShareService::StartChooser(const ShareIntent& intent, std::string chooserTitle) {
    ShareRequest request{intent, std::move(chooserTitle)};
    world_.GetLog().Info("[Share] \"{}\": {} ({}) \"{}\"", request.chooserTitle, intent.action,
                         intent.type, intent.Text());
    // Calling an empty std::function throws, so the headless case ends at the log line.
    if (handler_) handler_(request);
}

}  // namespace engine
