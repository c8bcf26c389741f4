/*
 * Reads asset entries from JSON into the world's Assets service and collects problems in a list
 * instead of stopping at the first. A folder is read file by file, each file as text, and
 * ReadRegistry passes each entry to the loader of its kind. Assets are added one at a time, so the
 * order of entries and files decides which ones a later entry can name. ReadAssetRecord fills a
 * record from an entry by its schema and finds those earlier assets through a thread-local
 * pointer.
 */
#include "platform/content/asset_registry.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/content/content_path.hpp"
#include "platform/content/field_codec.hpp"
#include "platform/content/json_file.hpp"
#include "platform/core/world.hpp"
#include "platform/render/textures.hpp"

namespace engine::content {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
constexpr int kMaxDepth = 128;
// 32 MiB, applied when a file is read; text given straight to LoadAssetText is limited only in
// depth.
constexpr size_t kMaxBytes = 32u << 20;

// The assets of the registry being read, so that a record asset may name assets read before it
// (a catalogue naming its sprites). Set only while ReadRegistry runs on this thread.
thread_local const Assets* tRegistryAssets = nullptr;

// Puts the earlier pointer back on every way out, exceptions included, so a nested read on the
// same thread does not lose the outer one's assets.
struct RegistryAssetsScope {
    const Assets* saved;
    explicit RegistryAssetsScope(const Assets& assets) : saved(tRegistryAssets) {
        tRegistryAssets = &assets;
    }
    ~RegistryAssetsScope() { tRegistryAssets = saved; }
};

void ReadRegistry(World& world, const json& doc, const std::string& file,
                  const fs::path& contentDir, ErrorList& errors) {
    Assets& assets = world.Get<Assets>();
    const RegistryAssetsScope scope(assets);
    const JsonPlace top;
    auto error = [&](const JsonPlace& at, std::string message) {
        errors.Add({file, at.Pointer(), "", "", "", std::move(message)});
    };
    if (!doc.is_object()) return error(top, "expected an object {\"assets\": [...]}");
    // An unknown key is reported, but the asset list is still read.
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "assets")
            error(top.Key(it.key()),
                  fmt::format("unknown key '{}' (an asset registry has \"assets\")", it.key()));
    const auto list = doc.find("assets");
    // A document without "assets" is valid and adds nothing.
    if (list == doc.end()) return;
    const JsonPlace listAt = top.Key("assets");
    if (!list->is_array()) return error(listAt, "expected an array of asset entries");
    // A bad entry is reported and skipped, so the later ones are still checked until the error
    // list is full.
    for (size_t i = 0; i < list->size() && !errors.Full(); ++i) {
        const json& entry = (*list)[i];
        const JsonPlace at = listAt.Index(i);
        if (!entry.is_object()) {
            error(at, "expected an asset entry {\"kind\": ..., \"name\": ...}");
            continue;
        }
        const auto kindName = entry.find("kind");
        const auto name = entry.find("name");
        if (kindName == entry.end() || !kindName->is_string()) {
            error(at, "an asset entry needs its \"kind\" as a string");
            continue;
        }
        if (name == entry.end() || !name->is_string() ||
            name->get_ref<const std::string&>().empty()) {
            error(at, "an asset entry needs a non-empty \"name\"");
            continue;
        }
        const std::string& n = name->get_ref<const std::string&>();
        const AssetKind* kind =
            AssetKinds::Instance().Find(kindName->get_ref<const std::string&>());
        if (!kind) {
            std::string known;
            for (auto& k : AssetKinds::Instance().All())
                known += (known.empty() ? "" : ", ") + k.name;
            error(at.Key("kind"), fmt::format("unknown asset kind '{}' (kinds: {})",
                                              kindName->get_ref<const std::string&>(),
                                              known.empty() ? "none registered" : known));
            continue;
        }
        // The service is asked, not just this document, so a name taken by an earlier file is
        // caught too. The first asset stays, and the same name may be used for another type.
        if (assets.Has(kind->type, n)) {
            error(at.Key("name"), fmt::format("a second {} named '{}'", kind->name, n));
            continue;
        }
        // Tells a loader that reported its problem from one that only returned null; the second
        // gets a general message below, so no entry is dropped silently.
        bool failed = false;
        std::shared_ptr<void> data;
        try {
            auto report = [&](std::string message) {
                failed = true;
                error(at, fmt::format("{} '{}': {}", kind->name, n, message));
            };
            // The form that takes the content folder is preferred, since only it can resolve files
            // named by the entry.
            data = kind->loadFrom ? kind->loadFrom(entry, contentDir, report)
                                  : kind->load(entry, report);
        } catch (const std::exception& e) {
            // An exception from a loader costs only its own entry.
            failed = true;
            error(at, fmt::format("{} '{}' could not be read: {}", kind->name, n, e.what()));
        }
        if (!data) {
            if (!failed) error(at, fmt::format("{} '{}' could not be read", kind->name, n));
            continue;
        }
        // Data that came with a reported problem is thrown away, even when the loader returned
        // some.
        if (!failed) assets.AddErased(kind->type, n, std::move(data));
    }
}
}  // namespace

// Returns true only if the record was read with no error and no scene reference. On failure the
// record may be partly filled, so the caller should drop it.
bool ReadAssetRecord(const ValueSchema& schema, void* record, const json& entry,
                     const std::function<void(std::string)>& error) {
    ErrorList errors;
    std::vector<PendingRef> refs;
    // The assets pointer is null when this runs outside ReadRegistry.
    FieldReader reader(errors, tRegistryAssets, refs);
    // "kind" chose the loader and is not a field of the record, so it is taken out of a copy; the
    // entry itself is const. "name" stays in.
    json fields = entry;
    if (fields.is_object()) fields.erase("kind");
    JsonPlace root;
    root.fieldsRoot = true;
    reader.ReadRecord(schema, record, fields, root, ReadContext{});
    for (const ContentError& e : errors.All())
        error(e.field.empty() ? e.message : "field " + e.field + ": " + e.message);
    // References to scene objects are collected for resolving later, but an asset has no scene to
    // resolve them in, so even one makes the read fail.
    if (!refs.empty()) error("an asset cannot refer to scene objects");
    return errors.Empty() && refs.empty();
}

std::vector<ContentError> LoadAssetText(World& world, std::string_view text,
                                        const std::string& file, const fs::path& contentDir) {
    ErrorList errors;
    json doc;
    // Text that does not parse leaves only its errors, and no asset is added.
    if (ParseJson(text, file, kMaxDepth, errors, doc))
        ReadRegistry(world, doc, file, contentDir, errors);
    return errors.Take();
}

std::vector<ContentError> LoadAssetFile(World& world, const fs::path& file,
                                        const fs::path& contentDir) {
    // Messages name the file in one form on every platform: "content/./assets/a.json" becomes
    // "content/assets/a.json".
    const std::string label = file.lexically_normal().generic_string();
    std::string text, why;
    // A file that cannot be read gives a single error with no place inside the document.
    if (!ReadTextFile(file, kMaxBytes, text, why)) return {{label, "", "", "", "", why}};
    return LoadAssetText(world, text, label, contentDir);
}

std::vector<ContentError> LoadAssetFolder(World& world, const fs::path& dir,
                                          const fs::path& contentDir) {
    ErrorList errors;
    // A file with errors does not keep the next ones from being read.
    for (const fs::path& f : JsonFilesIn(dir, errors))
        errors.Append(LoadAssetFile(world, f, contentDir));
    // Runs once after the last file, when the folder's readable assets are all in the service.
    // Loading a single file or text does not do this step.
    PreloadAssetTextures(world, contentDir);
    return errors.Take();
}

}  // namespace engine::content
