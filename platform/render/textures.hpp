#pragma once
// Textures: the decoded pictures of the game's textures. Image files (PNG, JPEG, BMP, TGA) are
// named relative to the content folder and read when their asset list or scene loads — every
// texture asset and sprite picture with the asset folder, the files that a scene's shapes name
// with the scene — so no frame waits for a disk read when a shape first shows a texture (the
// first dress change does not stall). A picture asked for that was not read yet is read then.
//
// A file is read only from inside the content folder (after following links), only when it is a
// regular file of at most kMaxFileBytes, and only a picture of at most kMaxSide pixels a side.
// A file that cannot be read is logged once, naming the file and why, and then reads as null:
// the shape is drawn in its colour alone.
//
// Lifecycle: a World service made on first use (world.Get<engine::Textures>()); it owns the
// pixels of every picture it read until the World ends, and never moves them. Renderers keep
// their own GPU copies, keyed by TextureImage::id (ids count up from 0 in reading order).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/content/content_error.hpp"
#include "platform/core/service.hpp"

namespace engine {

class SceneObject;
class World;

struct TextureImage {
    uint32_t id = 0;
    std::string file;  // as named, relative to the content folder
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // rows top-down, 4 bytes a pixel
};

class Textures : public Service {
  public:
    static constexpr int kMaxSide = 8192;
    static constexpr size_t kMaxFileBytes = 64u << 20;

    explicit Textures(World& world) : world_(world) {}

    // The folder that texture files are named relative to.
    void SetContentFolder(const std::filesystem::path& dir);
    const std::filesystem::path& ContentFolder() const { return folder_; }

    // The picture of `file`, read and decoded now unless that was done before; null when it
    // cannot be read (logged the first time, and said in `why` when given).
    const TextureImage* Load(std::string_view file, std::string* why = nullptr);
    // The picture of `file` if it was read, without reading anything.
    const TextureImage* Find(std::string_view file) const;
    // Forgets that `file` was read (a live reload saw it change), so the next Load reads it
    // again as a new picture with a new id. The old picture stays, as renderers may hold it.
    void Forget(std::string_view file);

    // Pictures read so far; Get(id) for id below Count().
    size_t Count() const { return images_.size(); }
    const TextureImage& Get(uint32_t id) const { return *images_[id]; }

  private:
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    // Index into images_ (-1: the file failed) by normalised name, and by each name it was asked
    // for, so that a renderer's lookups every frame are one hash probe.
    using Index = std::unordered_map<std::string, int, NameHash, std::equal_to<>>;

    const int* Lookup(std::string_view file) const;
    bool Read(const std::string& file, TextureImage& image, std::string& why) const;

    World& world_;
    std::filesystem::path folder_;
    std::vector<std::unique_ptr<TextureImage>> images_;
    Index byFile_;
    std::unordered_map<std::string, std::string> failures_;  // why, by normalised name
};

// Reads the pictures of every texture asset and every sprite of the World's Assets. Called when
// the asset folder has loaded; texture files are named relative to `contentDir`, which becomes
// the Textures' content folder.
void PreloadAssetTextures(World& world, const std::filesystem::path& contentDir);

// Reads the texture files that the shapes of these trees name, inactive objects included. Called
// when a scene's objects and templates are built, before any of their components runs.
void PreloadSceneTextures(World& world, const std::vector<SceneObject*>& roots,
                          const std::vector<SceneObject*>& templates);

// The content check's look at pictures: every picture that a texture asset, a sprite or a shape
// of these trees names is read, and each one that cannot be read (missing, truncated, not a
// picture, too large) is an error naming the picture, who names it and why. A scene's shapes
// are looked at by a check of every scene (content_checks.hpp) under --check-content; the run
// of the game only logs such a picture and draws the shape in its colour.
std::vector<content::ContentError> CheckAssetPictures(World& world);
// `label` names the trees' files in the errors (the shared templates' folder).
std::vector<content::ContentError> CheckTreePictures(World& world, const std::string& label,
                                                     const std::vector<SceneObject*>& trees);

}  // namespace engine
