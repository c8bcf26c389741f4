/*
 * Holds the process-wide list of asset kinds, searched linearly by name or C++ type.
 */
#include "platform/core/assets.hpp"

namespace engine {

AssetKinds& AssetKinds::Instance() {
    static AssetKinds kinds;
    return kinds;
}

// A known name is replaced in place. Pointers from Find point into this vector, so growth here
// invalidates them.
void AssetKinds::Add(AssetKind kind) {
    for (auto& k : kinds_)
        if (k.name == kind.name) {
            k = std::move(kind);
            return;
        }
    kinds_.push_back(std::move(kind));
}

const AssetKind* AssetKinds::Find(std::string_view name) const {
    for (auto& k : kinds_)
        if (k.name == name) return &k;
    return nullptr;
}

const AssetKind* AssetKinds::Find(std::type_index type) const {
    for (auto& k : kinds_)
        if (k.type == type) return &k;
    return nullptr;
}

}  // namespace engine
