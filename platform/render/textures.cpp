/*
 * Loads picture files from below one content folder, decodes them to RGBA and hands out the
 * decoded images by file name. Load turns a name into a normalised key and has Read decode it;
 * byFile_ then maps the name to an index into images_, or to -1 for a failure. Both outcomes are
 * remembered, so a key is read, and its failure logged, once until Forget drops it. The preload
 * functions fill this store from assets and scene trees, while the checks run the same loads and
 * turn failures into content errors. The content folder has to be set before the first load.
 */
#include "platform/render/textures.hpp"

#include <stb_image.h>

#include <fmt/format.h>

#include <functional>

#include "platform/content/content_checks.hpp"
#include "platform/content/json_file.hpp"
#include "platform/content/material.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/render/shape_renderer.hpp"
#include "platform/ui/sprite.hpp"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Spellings of one path share a key: "a/./b.png" and "a/x/../b.png" both become "a/b.png".
std::string Key(std::string_view file) {
    return fs::path(file).lexically_normal().generic_string();
}

// True when `inner` is `outer` or lies below it (both canonical).
bool Inside(const fs::path& inner, const fs::path& outer) {
    // Compares whole path components, not characters, so "/data/content2/a.png" is not taken to
    // lie inside "/data/content".
    auto i = inner.begin();
    for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
        if (o->empty() && std::next(o) == outer.end()) break;  // a trailing separator
        if (i == inner.end() || *i != *o) return false;
    }
    return true;
}

}  // namespace

// Drops nothing already recorded: pictures and failures from an earlier folder stay until Forget.
void Textures::SetContentFolder(const fs::path& dir) {
    folder_ = dir;
}

// Null means the file was never asked for; a pointer to -1 means its read failed. The pointer
// leads into byFile_, so it must not be used after its entry is erased.
const int* Textures::Lookup(std::string_view file) const {
    if (auto it = byFile_.find(file); it != byFile_.end()) return &it->second;
    if (auto it = byFile_.find(Key(file)); it != byFile_.end()) return &it->second;
    return nullptr;
}

// Never reads a file: null covers both a name not loaded yet and one that failed.
const TextureImage* Textures::Find(std::string_view file) const {
    const int* index = Lookup(file);
    return !index || *index < 0 ? nullptr : images_[*index].get();
}

// Leaves images_ alone, so images handed out earlier stay valid and the next Load of the file gets
// a new index and id.
void Textures::Forget(std::string_view file) {
    const int* known = Lookup(file);
    if (!known) return;
    // Copied because the erase below destroys the entry that `known` points to.
    const int index = *known;
    const std::string key = Key(file);
    // Every name the file was asked for goes (a failed read has no picture to tell them by).
    std::erase_if(byFile_, [&](const auto& entry) {
        // Failed files all share index -1, so matching on the index alone would forget every
        // failure at once; those are matched by key.
        return (index >= 0 && entry.second == index) || Key(entry.first) == key;
    });
    failures_.erase(key);
}

const TextureImage* Textures::Load(std::string_view file, std::string* whyNot) {
    // An empty name is no failure: nothing is logged or remembered, and `whyNot` stays as it was.
    if (file.empty()) return nullptr;
    int index = -1;
    if (const int* known = Lookup(file)) {
        index = *known;
        // A remembered failure still gives its reason, so a check that runs after a preload can
        // report it.
        if (index < 0 && whyNot)
            if (auto it = failures_.find(Key(file)); it != failures_.end()) *whyNot = it->second;
    } else {
        const std::string key = Key(file);
        auto image = std::make_unique<TextureImage>();
        std::string why;
        if (Read(key, *image, why)) {
            // Taken before the push, so the index and the id are the image's position in images_.
            index = static_cast<int>(images_.size());
            image->id = static_cast<uint32_t>(index);
            image->file = key;
            images_.push_back(std::move(image));
        } else {
            world_.GetLog().Error("texture {}: {}", key, why);
            if (whyNot) *whyNot = why;
            failures_[key] = std::move(why);
        }
        byFile_.emplace(key, index);
    }
    byFile_.emplace(std::string(file), index);  // the name as asked for, when it differs
    return index < 0 ? nullptr : images_[index].get();
}

bool Textures::Read(const std::string& file, TextureImage& image, std::string& why) const {
    if (folder_.empty()) {
        why = "there is no content folder to read it from";
        return false;
    }
    const fs::path name(file);
    if (name.is_absolute() || name.has_root_name()) {
        why = "a texture file is named relative to the content folder";
        return false;
    }
    std::error_code ec;
    const fs::path root = fs::weakly_canonical(folder_, ec);
    // Canonical paths resolve ".." and symbolic links, so the Inside test below judges where the
    // file really is. A missing file passes this step and fails at the read.
    const fs::path path = ec ? fs::path() : fs::weakly_canonical(folder_ / name, ec);
    if (ec) {
        why = fmt::format("cannot resolve {}: {}", (folder_ / name).string(), ec.message());
        return false;
    }
    if (!Inside(path, root)) {
        why = fmt::format("{} is outside the content folder {}", path.string(), root.string());
        return false;
    }
    std::string bytes, error;
    if (!content::ReadTextFile(path, kMaxFileBytes, bytes, error)) {
        why = fmt::format("cannot read {}: {}", path.string(), error);
        return false;
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    // stb_image takes the length as an int, so kMaxFileBytes must stay within int's range.
    const int size = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    // Reads only the picture's header, so an oversized one is turned down before memory for its
    // pixels is allocated.
    if (!stbi_info_from_memory(data, size, &w, &h, &channels)) {
        why = fmt::format("{} is not a picture ({})", path.string(), stbi_failure_reason());
        return false;
    }
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
        why =
            fmt::format("{} is {} x {} pixels (at most {} a side)", path.string(), w, h, kMaxSide);
        return false;
    }
    // The 4 asks for RGBA whatever the file holds; `channels` still receives the file's own count.
    stbi_uc* pixels = stbi_load_from_memory(data, size, &w, &h, &channels, 4);
    if (!pixels) {
        why = fmt::format("{} cannot be decoded ({})", path.string(), stbi_failure_reason());
        return false;
    }
    image.width = w;
    image.height = h;
    // The cast makes the product size_t, which int could overflow at large sizes; a 2 x 3 picture
    // gives 24 bytes.
    image.rgba.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
    stbi_image_free(pixels);
    return true;
}

// Sets the folder before any load. A picture that fails is logged by Load and the loop goes on.
void PreloadAssetTextures(World& world, const fs::path& contentDir) {
    Textures& textures = world.Get<Textures>();
    textures.SetContentFolder(contentDir);
    const Assets& assets = world.Get<Assets>();
    for (const std::string& name : assets.Names<Texture>())
        textures.Load(assets.Find<Texture>(name)->file);
    for (const std::string& name : assets.Names<Sprite>())
        textures.Load(assets.Find<Sprite>(name)->texture);
}

namespace {
// A slot that names a material asset is skipped, as its own texture field is unused.
void PreloadTree(Textures& textures, const SceneObject& o) {
    for (ShapeRenderer* r : o.GetComponents<ShapeRenderer>())
        for (const MaterialSlot& slot : r->materials)
            if (!slot.material) textures.Load(slot.texture);
    for (const auto& child : o.Children())
        PreloadTree(textures, *child);
}
}  // namespace

// Relies on the content folder being set already, as PreloadAssetTextures does.
void PreloadSceneTextures(World& world, const std::vector<SceneObject*>& roots,
                          const std::vector<SceneObject*>& templates) {
    Textures& textures = world.Get<Textures>();
    for (const auto* list : {&roots, &templates})
        for (const SceneObject* o : *list)
            PreloadTree(textures, *o);
}

}  // namespace engine

namespace engine {

namespace {

using BadPicture =
    std::function<void(const ShapeRenderer&, std::string field, std::string message)>;

// Covers the same slots as PreloadTree, but calls `bad` for each failing one, so a picture named
// by two slots is reported twice.
void CheckShapes(Textures& textures, const SceneObject& o, const BadPicture& bad) {
    for (ShapeRenderer* r : o.GetComponents<ShapeRenderer>())
        for (size_t i = 0; i < r->materials.size(); ++i) {
            const MaterialSlot& slot = r->materials[i];
            std::string why;
            // The empty name is tested before Load, which returns null for it as well and would
            // make an untextured slot look broken.
            if (slot.material || slot.texture.empty() || textures.Load(slot.texture, &why))
                continue;
            bad(*r, fmt::format("materials[{}].texture", i),
                fmt::format("the picture {} cannot be shown: {}", slot.texture, why));
        }
    for (const auto& child : o.Children())
        CheckShapes(textures, *child, bad);
}

}  // namespace

std::vector<content::ContentError> CheckAssetPictures(World& world) {
    std::vector<content::ContentError> out;
    Textures& textures = world.Get<Textures>();
    const Assets& assets = world.Get<Assets>();
    auto check = [&](const char* kind, const std::string& name, const std::string& file) {
        std::string why;
        if (file.empty() || textures.Load(file, &why)) return;
        // The error's place is the picture's own path under the content folder.
        out.push_back({(textures.ContentFolder() / file).lexically_normal().generic_string(), "",
                       "", "", "",
                       fmt::format("the picture of {} '{}' cannot be shown: {}", kind, name, why)});
    };
    for (const std::string& name : assets.Names<Texture>())
        check("texture", name, assets.Find<Texture>(name)->file);
    for (const std::string& name : assets.Names<Sprite>())
        check("sprite", name, assets.Find<Sprite>(name)->texture);
    return out;
}

std::vector<content::ContentError> CheckTreePictures(World& world, const std::string& label,
                                                     const std::vector<SceneObject*>& trees) {
    std::vector<content::ContentError> out;
    Textures& textures = world.Get<Textures>();
    for (const SceneObject* t : trees)
        CheckShapes(textures, *t, [&](const ShapeRenderer& r, std::string field, std::string why) {
            // These errors carry the caller's `label` first, then the object's path, the component
            // type and a field such as "materials[2].texture" for the third slot.
            out.push_back(
                {label, "", r.Object().Path(), r.TypeName(), std::move(field), std::move(why)});
        });
    return out;
}

// Under the content check, every picture that a scene's shapes (and its templates') name.
ENGINE_REGISTER_SCENE_CHECK([](content::Check& check) {
    // Short of a full check, no picture is loaded here.
    if (!check.Full()) return;
    Textures& textures = check.GetWorld().Get<Textures>();
    const BadPicture bad = [&](const ShapeRenderer& r, std::string field, std::string why) {
        check.ErrorAt(r, field, std::move(why));
    };
    for (const auto* list : {&check.Scene().Roots(), &check.Scene().TemplateRoots()})
        for (const SceneObject* o : *list)
            CheckShapes(textures, *o, bad);
});

}  // namespace engine
