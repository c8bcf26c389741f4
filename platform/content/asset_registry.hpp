#pragma once
// Asset registry files: content/assets/*.json name the game's assets by kind.
//
//   {"assets": [
//     {"kind": "material", "name": "Wood", "color": [0.6, 0.4, 0.2, 1], "texture": "WoodGrain"},
//     {"kind": "texture", "name": "WoodGrain", "file": "textures/wood.png"}
//   ]}
//
// Each entry's "kind" picks a registered AssetKind (platform/core/assets.hpp) whose loader reads
// the entry (the whole object, "kind" and "name" included; kinds that name files also get the
// content folder) and returns the asset's data, which is
// added to the World's Assets service under the entry's name. A name is unique within its kind.
// Errors (unknown kinds, missing names, duplicates, the loader's own complaints) are collected
// with the file and the entry's JSON pointer; a broken entry is skipped, the others load.
//
// RecordAssetKind<T>("kind") makes a kind for any described record T (BOOST_DESCRIBE_STRUCT),
// read with the field codec: every key of the entry but "kind" is a field of T.
// The loaded data belongs to the Assets service (shared with every Asset<T> that names it).
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/content/content_error.hpp"
#include "platform/content/field_schema.hpp"
#include "platform/core/assets.hpp"

namespace engine {
class World;
}

namespace engine::content {

// `contentDir` is the content folder the registry belongs to: the files that entries name (a
// sound's WAV file) resolve inside it. A registry read without one can name no such files.
std::vector<ContentError> LoadAssetFolder(World& world, const std::filesystem::path& dir,
                                          const std::filesystem::path& contentDir);
std::vector<ContentError> LoadAssetFile(World& world, const std::filesystem::path& file,
                                        const std::filesystem::path& contentDir = {});
std::vector<ContentError> LoadAssetText(World& world, std::string_view text,
                                        const std::string& file = "<text>",
                                        const std::filesystem::path& contentDir = {});

// Reads a registry entry into a described record; false when there were errors (each reported).
// A record may name assets that its registry file (or an earlier one) holds.
bool ReadAssetRecord(const ValueSchema& schema, void* record, const nlohmann::json& entry,
                     const std::function<void(std::string)>& error);

template <class T>
AssetKind RecordAssetKind(std::string kindName) {
    AssetKind kind;
    kind.name = std::move(kindName);
    kind.type = typeid(T);
    kind.load = [](const nlohmann::json& entry,
                   const std::function<void(std::string)>& error) -> std::shared_ptr<void> {
        auto value = std::make_shared<T>();
        if (!ReadAssetRecord(SchemaOf<T>(), value.get(), entry, error)) return nullptr;
        return value;
    };
    return kind;
}

}  // namespace engine::content
