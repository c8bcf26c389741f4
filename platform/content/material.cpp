/*
 * Registers the record kinds "material" and "texture" with AssetKinds during static
 * initialization, through the initializer of an otherwise unread constant.
 */
#include "platform/content/material.hpp"

#include "platform/content/asset_registry.hpp"

namespace engine {

namespace {
[[maybe_unused]] const bool kRegistered = [] {
    AssetKinds::Instance().Add(content::RecordAssetKind<Material>("material"));
    AssetKinds::Instance().Add(content::RecordAssetKind<Texture>("texture"));
    return true;
}();
}  // namespace

}  // namespace engine
