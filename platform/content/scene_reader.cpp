/*
 * Reads scene JSON into object descriptions and turns them into a ParsedScene, whose objects,
 * prototypes and bindings refer to each other by index. Job works in a fixed order: AddFile and
 * AddText collect objects, references and assets; Resolve matches reference paths with the
 * collected objects, so it has to wait for the last file; Finish flattens the result if there was
 * no error and moves it out. Problems go into one shared ErrorList, and reading goes on where it
 * can, so one load reports many of them. Nothing here needs a World: what only the World can
 * answer is written down for the build.
 */
#include "platform/content/scene_reader.hpp"

#include <algorithm>
#include <map>
#include <memory>
#include <unordered_map>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/content/content_path.hpp"
#include "platform/content/field_codec.hpp"
#include "platform/content/json_file.hpp"
#include "platform/content/templates.hpp"
#include "platform/core/component.hpp"

namespace engine::content {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The first number that is too high: layers 0 to 31 pass and 32 is an error.
constexpr int kLayers = 32;

struct ComponentDesc {
    const TypeInfo* type = nullptr;
    // The prototype, with its field values already read in. FlattenObject moves it into the parsed
    // scene and leaves null here.
    std::unique_ptr<Component> instance;
    std::string place;  // JSON pointer of the component in its object's file
};

// One object as read from a file, before it exists in the World.
struct ObjectDesc {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    glm::vec3 position{0.0f};
    glm::vec3 euler{0.0f};
    glm::vec3 scale{1.0f};
    std::vector<ComponentDesc> components;
    // Held by pointer so that a description keeps its address while the list grows; slot owners,
    // targets and the name index all keep raw pointers to descriptions.
    std::vector<std::unique_ptr<ObjectDesc>> children;
    std::string path;
    std::string file;  // where it was defined, for errors
    std::string place;
    uint32_t index = 0;  // in build order, once the read is done
    uint32_t firstComponent = 0;
};

// Scene and Include documents are read by the same rules. SharedTemplates differs in that
// "objects" is an unknown key there.
enum class Role { Scene, Include, SharedTemplates };

// The component and the slot in it (CollectBindingSlots order) of a reference or an asset.
struct SlotOwner {
    // Stays valid until Finish: components are read only after the last point where ReadObject
    // gives an object up, so a holder is always kept in the tree.
    const ObjectDesc* holder = nullptr;
    uint32_t part = 0;  // the component's place on its object
    uint32_t slot = 0;
};

// The file being read: its name in errors, its folder for includes, how deep in includes.
struct FileCtx {
    std::string file;
    fs::path dir;
    int includeDepth = 0;
};

// A file read once per load: its parsed text (null when it could not be read or parsed) and size.
struct Doc {
    // Null is remembered as well, so a broken file that is included twice reports its error once.
    std::unique_ptr<json> value;
    size_t bytes = 0;
};

// What a path names: an object of this load, or a path into a shared template, which the World
// holds (looked up when the scene is built).
struct Target {
    // Null together with outside == false means that the path names nothing usable.
    ObjectDesc* desc = nullptr;
    bool outside = false;
};

// Keeps long input from flooding an error message: 80 bytes are shown whole, and of 81 the first
// 80 followed by "...".
std::string Quoted(std::string_view s) {
    constexpr size_t kMax = 80;
    if (s.size() > kMax) return fmt::format("'{}...'", s.substr(0, kMax));
    return fmt::format("'{}'", s);
}

}  // namespace

// Holds the state of one load across its files. Finish moves out_ away, so a Job yields one scene.
// The cancel flag is kept as a pointer, may be null and has to outlive the Job.
class SceneReader::Job {
  public:
    Job(const LoadLimits& limits, const std::atomic<bool>* cancel)
        : limits_(limits), errors_(limits.maxErrors), cancel_(cancel) {}

    void AddFile(const fs::path& path, Role role) {
        const fs::path file = path.lexically_normal();
        // The first file sets the folder that includes must stay in; files added later do not move
        // it.
        if (root_.empty()) root_ = file.parent_path();
        const std::string label = file.generic_string();
        const std::string key = Key(file);
        // The label is passed a second time as the asking file, which tells Document that this
        // file was not included, so a read error is reported on the file itself.
        const Doc* doc = Document(label, key, file, JsonPlace{}, label);
        if (!doc) return;
        // Include searches stack_ for cycles and prints labels_ in the message. The two must be
        // pushed and popped together, or the chain shown would not match the files being read.
        stack_.push_back(key);
        labels_.push_back(label);
        ReadDocument(*doc->value, FileCtx{label, file.parent_path(), 0}, role, roots_, "", 0);
        stack_.pop_back();
        labels_.pop_back();
    }

    void AddText(std::string_view text, const std::string& label, const fs::path& baseDir,
                 Role role) {
        // An empty baseDir leaves root_ empty, and Include then refuses to include anything.
        if (root_.empty()) root_ = baseDir.lexically_normal();
        // Only the name is noted. A text has no file stamp, so nothing goes into out_.files.
        out_.filesRead.push_back(label);
        json doc;
        if (!ParseJson(text, label, limits_.maxJsonDepth, errors_, doc)) return;
        stack_.push_back(label);
        labels_.push_back(label);
        ReadDocument(doc, FileCtx{label, root_, 0}, role, roots_, "", 0);
        stack_.pop_back();
        labels_.pop_back();
    }

    // Checks template names, then finds what every reference names. A path into a shared
    // template is left for the build, which finds it in the World.
    void Resolve() {
        // Stopping here leaves targets_ without the entries Flatten reads. That works because
        // Finish flattens only without errors: a full list has some, and a cancelled load gets one
        // there.
        if (errors_.Full() || Cancelled()) return;
        // Maps each name to its first template, so the error for a second one can say where the
        // first is.
        std::map<std::string, const ObjectDesc*> seen;
        for (auto& t : templates_) {
            if (auto [it, fresh] = seen.emplace(t->name, t.get()); !fresh)
                Error(t->file, t->place, t->path, "", "",
                      fmt::format("a second template named {} (the first is in {} at {})",
                                  Quoted(t->name), it->second->file, it->second->place));
            else
                out_.templateNames.push_back(
                    {t->name,
                     {t->file, t->place, t->path, "", "",
                      fmt::format("a template named {} exists already", Quoted(t->name))}});
        }
        // One entry for each reference at the same index, also for those that fail, because
        // Flatten reads both lists side by side.
        targets_.resize(refs_.size());
        for (size_t i = 0; i < refs_.size(); ++i) {
            if (errors_.Full()) return;
            const PendingRef& r = refs_[i];
            // Many references share a path (every task naming its manager): find each once.
            auto [cached, fresh] = found_.try_emplace(r.path);
            // The reason is kept with the result, so a bad path used by five references gives five
            // errors with the same text from one search.
            if (fresh) cached->second.target = Find(r.path, cached->second.why);
            const Target t = cached->second.target;
            const std::string& why = cached->second.why;
            // Has to be asked before the test for a null desc: an outside target has no desc
            // either and would be reported as missing.
            if (t.outside) {
                ParsedScene::Outside o;
                o.path = r.path;
                o.why = why;
                o.required = r.required;
                if (r.required)
                    o.lacks =
                        fmt::format("{} has no {} component", Quoted(r.path), r.required->name);
                o.where = r.where;
                targets_[i] = t;
                // The size before the push is the index of the new entry: if reference 4 is the
                // first outside one, it maps to entry 0.
                outsideOf_.emplace(i, static_cast<uint32_t>(out_.outside.size()));
                out_.outside.push_back(std::move(o));
                continue;
            }
            if (!t.desc) {
                RefError(r, why);
                continue;
            }
            // A null required means that the object alone is enough.
            if (r.required && !Carries(*t.desc, *r.required)) {
                RefError(r,
                         fmt::format("{} has no {} component", Quoted(r.path), r.required->name));
                continue;
            }
            targets_[i] = t;
        }
    }

    // Hands over what was read: with no errors, the objects in build order with their
    // prototypes and bindings; the World checks and the errors in any case.
    std::shared_ptr<ParsedScene> Finish(bool shared) {
        // Turns a cancelled read into a failed one; otherwise the part read so far would pass for
        // a whole scene.
        if (Cancelled()) Error("", "", "", "", "", "the load was cancelled");
        // Keeps the order of assets_, since Flatten uses an index in that list as the target in
        // out_.assets.
        for (const PendingAsset& a : assets_)
            out_.assets.push_back({a.name, a.schema, a.where});
        if (errors_.Empty()) Flatten();
        out_.errors = errors_.Take();
        out_.maxErrors = limits_.maxErrors;
        out_.sharedTemplates = shared;
        return std::make_shared<ParsedScene>(std::move(out_));
    }

    ErrorList& Errors() { return errors_; }

  private:
    // Relaxed order is enough, because the flag is the only thing read here and no other data is
    // handed over with it.
    bool Cancelled() const { return cancel_ && cancel_->load(std::memory_order_relaxed); }

    // The objects in build order: each root followed by its subtree in pre-order, then the
    // templates; each reference and asset bound once both of its ends are built.
    void Flatten() {
        for (auto& r : roots_)
            FlattenObject(*r, ParsedScene::kNone, false);
        for (auto& t : templates_)
            FlattenObject(*t, ParsedScene::kNone, true);
        // Bindings wait until all objects are flattened: index and firstComponent are set there,
        // and a reference may point to an object that comes later in the scene.
        for (size_t i = 0; i < refs_.size(); ++i) {
            const PendingRef& r = refs_[i];
            const SlotOwner& owner = refOwners_[i];
            ParsedScene::Binding b;
            // Turns a place on the object into an index in the whole scene: if the holder's
            // components start at 5, its part 2 is component 7.
            b.component = owner.holder->firstComponent + owner.part;
            b.slot = owner.slot;
            b.schema = r.schema;
            b.required = r.required;
            b.ready = owner.holder->index;
            if (targets_[i].outside) {
                b.kind = ParsedScene::BindKind::SharedTemplate;
                b.target = outsideOf_.at(i);
            } else {
                b.kind = ParsedScene::BindKind::SceneObject;
                b.target = targets_[i].desc->index;
                // The later of the two ends decides. A holder at index 3 that points to object 7
                // is bound after object 7, and so is a holder at 7 that points to 3. For an
                // outside target or an asset only the holder has to be built.
                b.ready = std::max(b.ready, b.target);
            }
            out_.bindings.push_back(b);
        }
        for (size_t i = 0; i < assets_.size(); ++i) {
            const SlotOwner& owner = assetOwners_[i];
            ParsedScene::Binding b;
            b.component = owner.holder->firstComponent + owner.part;
            b.slot = owner.slot;
            b.schema = assets_[i].schema;
            b.kind = ParsedScene::BindKind::Asset;
            b.target = static_cast<uint32_t>(i);
            b.ready = owner.holder->index;
            out_.bindings.push_back(b);
        }
        // BuildObject goes through the bindings with one forward cursor, so they must rise by
        // ready. The stable sort keeps bindings that share a ready value in the order they were
        // added, references before assets.
        std::stable_sort(out_.bindings.begin(), out_.bindings.end(),
                         [](const auto& a, const auto& b) { return a.ready < b.ready; });
    }

    // Takes its index before it descends, so a parent's index is always lower than its children's.
    // It also adds all its own components before any child adds one, which lets firstComponent and
    // componentCount describe them as one unbroken range.
    void FlattenObject(ObjectDesc& desc, uint32_t parent, bool templateRoot) {
        desc.index = static_cast<uint32_t>(out_.objects.size());
        desc.firstComponent = static_cast<uint32_t>(out_.parts.size());
        ParsedScene::Object o;
        o.name = desc.name;
        o.file = desc.file;
        o.place = desc.place;
        o.tag = desc.tag;
        o.layer = desc.layer;
        o.active = desc.active;
        o.templateRoot = templateRoot;
        o.position = desc.position;
        o.euler = desc.euler;
        o.scale = desc.scale;
        o.parent = parent;
        o.firstComponent = desc.firstComponent;
        o.componentCount = static_cast<uint32_t>(desc.components.size());
        out_.objects.push_back(std::move(o));
        for (auto& c : desc.components) {
            // One component type that cannot be cloned makes the whole scene one-use, because the
            // build then moves that prototype out. SceneCache does not keep such a scene.
            if (!c.type->clone) out_.reusable = false;
            out_.parts.push_back({c.type, std::move(c.instance), desc.file, std::move(c.place)});
        }
        // Only the top of a template is marked as a template root; the objects below it are placed
        // by their parent index.
        for (auto& child : desc.children)
            FlattenObject(*child, desc.index, false);
    }

    void Error(std::string file, std::string place, std::string object, std::string component,
               std::string field, std::string message) {
        errors_.Add({std::move(file), std::move(place), std::move(object), std::move(component),
                     std::move(field), std::move(message)});
    }
    void Error(const FileCtx& f, const JsonPlace& place, const std::string& object,
               std::string message) {
        Error(f.file, place.Pointer(), object, "", "", std::move(message));
    }
    // Uses the place noted when the reference was read, since by now the JSON around it is no
    // longer being walked.
    void RefError(const PendingRef& r, std::string message) {
        ContentError e = r.where;
        e.message = std::move(message);
        errors_.Add(std::move(e));
    }

    // What identifies a file: its path with links followed, so that two spellings of one
    // file are one file (for cycles and for reading it once).
    static std::string Key(const fs::path& file) {
        std::error_code ec;
        // The weak form also accepts a path whose last parts do not exist, so a missing file still
        // gets a key and fails later with a proper read error. If resolving fails, the path as
        // written serves as the key.
        const fs::path resolved = fs::weakly_canonical(file, ec);
        return (ec ? file : resolved).generic_string();
    }

    // Reads and parses a file once per load; null when it cannot be read (the error is added).
    const Doc* Document(const std::string& label, const std::string& key, const fs::path& file,
                        const JsonPlace& from, const std::string& fromFile) {
        // Found before, with or without success. A null value gives null at once, and its error is
        // already in the list.
        if (auto it = docs_.find(key); it != docs_.end())
            return it->second.value ? &it->second : nullptr;
        if (Cancelled()) return nullptr;
        // Noted before the read, so filesRead also names a file that could not be read, while
        // files lists just those that were.
        out_.filesRead.push_back(label);
        std::string text, why;
        Doc doc;
        FileStamp stamp;
        if (!ReadTextFile(file, limits_.maxFileBytes, text, why, &stamp)) {
            // A file added directly reports on itself. An included file reports at the include
            // entry that asked for it, because that is where a wrong path can be corrected.
            if (fromFile == label)
                Error(label, "", "", "", "", why);
            else
                Error(fromFile, from.Pointer(), "", "", "",
                      fmt::format("cannot include {}: {}", label, why));
        } else {
            // SceneCache later compares this stamp with the file on disk. It is filled by the read
            // itself, so it belongs to the text that was parsed.
            out_.files.push_back({label, stamp});
            doc.value = std::make_unique<json>();
            doc.bytes = text.size();
            // A failed parse drops the half-made value but still stores the entry, so the file is
            // not tried again in this load.
            if (!ParseJson(text, label, limits_.maxJsonDepth, errors_, *doc.value))
                doc.value.reset();
        }
        // The caller walks this document while nested includes add more of them. A std::map does
        // not move its entries on insertion, so the returned pointer stays good.
        const auto [it, fresh] = docs_.emplace(key, std::move(doc));
        return it->second.value ? &it->second : nullptr;
    }

    // The objects go into a list the caller chooses, under the caller's path and depth. This is
    // how an included file's objects end up exactly where the include entry stands.
    void ReadDocument(const json& doc, const FileCtx& f, Role role,
                      std::vector<std::unique_ptr<ObjectDesc>>& into, const std::string& parentPath,
                      int depth) {
        const JsonPlace top;
        if (!doc.is_object()) {
            Error(f, top, "",
                  fmt::format("expected a file object with {}, got {}",
                              role == Role::SharedTemplates ? "\"templates\""
                                                            : "\"objects\" and \"templates\"",
                              JsonTypeName(doc)));
            return;
        }
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            const std::string& key = it.key();
            const JsonPlace at = top.Key(key);
            if (key == "objects" && role != Role::SharedTemplates) {
                if (!it->is_array()) {
                    Error(f, at, "",
                          fmt::format("expected an array of objects, got {}", JsonTypeName(*it)));
                    continue;
                }
                ReadList(*it, at, f, parentPath, into, depth, false);
            } else if (key == "templates") {
                if (!it->is_array()) {
                    Error(f, at, "",
                          fmt::format("expected an array of templates, got {}", JsonTypeName(*it)));
                    continue;
                }
                // Templates go to one common list, whichever file they come from and however deep
                // it was included, so their paths start at the templates folder and their depth
                // starts again at 0.
                ReadList(*it, at, f, std::string("/") + std::string(Templates::kFolderName),
                         templates_, 0, true);
            } else {
                Error(f, at, "",
                      fmt::format("unknown key {} (a {} file has {})", Quoted(key),
                                  role == Role::SharedTemplates ? "templates" : "scene",
                                  role == Role::SharedTemplates ? "\"templates\""
                                                                : "\"objects\" and \"templates\""));
            }
        }
    }

    void ReadList(const json& list, const JsonPlace& place, const FileCtx& f,
                  const std::string& parentPath, std::vector<std::unique_ptr<ObjectDesc>>& into,
                  int depth, bool templateList) {
        for (size_t i = 0; i < list.size(); ++i) {
            // Tested before each entry, so a spent limit or a cancelled load also ends the lists
            // around this one as the calls return.
            if (errors_.Full() || tooMany_ || Cancelled()) return;
            const json& e = list[i];
            const JsonPlace at = place.Index(i);
            // The key alone decides. An entry with both "include" and "name" is taken as an
            // include, and Include then refuses the extra key.
            if (e.is_object() && e.contains("include")) {
                if (templateList) {
                    Error(f, at, "",
                          "a templates list cannot include files; include them in an "
                          "\"objects\" or \"children\" list, or put the templates in "
                          "the included file's own \"templates\"");
                    continue;
                }
                Include(e, at, f, parentPath, into, depth);
                continue;
            }
            if (auto o = ReadObject(e, at, f, parentPath, depth)) into.push_back(std::move(o));
        }
    }

    // Checks the entry and its path before it counts or reads anything, so a refused path opens no
    // file and uses up none of the include limit.
    void Include(const json& entry, const JsonPlace& at, const FileCtx& f,
                 const std::string& parentPath, std::vector<std::unique_ptr<ObjectDesc>>& into,
                 int depth) {
        const JsonPlace incAt = at.Key("include");
        if (entry.size() != 1) {
            Error(f, at, parentPath, "an include entry has only the key \"include\"");
            return;
        }
        // The const operator[] needs the key to exist; ReadList made sure of it.
        const json& inc = entry["include"];
        if (!inc.is_string() || inc.get_ref<const std::string&>().empty()) {
            Error(f, incAt, parentPath,
                  fmt::format("expected the path of a file to include, got {}", JsonTypeName(inc)));
            return;
        }
        const std::string& name = inc.get_ref<const std::string&>();
        if (root_.empty()) {
            Error(f, incAt, parentPath,
                  fmt::format("cannot include {}: this text was loaded without a folder",
                              Quoted(name)));
            return;
        }
        const fs::path rel(name);
        // has_root_name also catches a Windows path such as "C:a.json", which names a drive
        // without being absolute.
        if (rel.is_absolute() || rel.has_root_name()) {
            Error(f, incAt, parentPath,
                  fmt::format("include paths are relative to the including file, not {}",
                              Quoted(name)));
            return;
        }
        // With root "scenes" and an including file in "scenes/levels", "../props.json" becomes
        // "scenes/props.json", which is "props.json" seen from the root and passes. "../../x.json"
        // becomes "x.json", seen from the root as "../x.json", and is refused for its first part.
        const fs::path file = (f.dir / rel).lexically_normal();
        const fs::path inside = file.lexically_relative(root_);
        // Checked on the text and again with links followed: a link inside the folder that
        // points elsewhere leads out of it just the same.
        if (inside.empty() || *inside.begin() == ".." || file.filename().empty() ||
            !LiesInside(root_, file)) {
            Error(f, incAt, parentPath,
                  fmt::format("include {} leaves the scene's folder {}", Quoted(name),
                              root_.generic_string()));
            return;
        }
        const std::string label = file.generic_string();
        const std::string key = Key(file);
        // Only files still being read count, so including one file twice side by side is allowed.
        // Without this test two files that include each other would recurse until the depth limit.
        if (std::find(stack_.begin(), stack_.end(), key) != stack_.end()) {
            // If a.json includes b.json and that includes a.json again, the message shows "a.json
            // -> b.json -> a.json".
            std::string chain;
            for (auto& s : labels_)
                chain += s + " -> ";
            Error(f, incAt, parentPath, fmt::format("include cycle: {}{}", chain, label));
            return;
        }
        // The file added first has depth 0. With a limit of 2, a file at depth 1 may still include
        // another, and one at depth 2 may not.
        if (f.includeDepth + 1 > limits_.maxIncludeDepth) {
            Error(f, incAt, parentPath,
                  fmt::format("includes nested deeper than {} files", limits_.maxIncludeDepth));
            return;
        }
        // Every include reads its file again, so a few files that include each other many
        // times would multiply: the includes of one load and the bytes they read are bounded.
        if (++includes_ > limits_.maxIncludes) {
            // Makes every list being read stop at its next entry, so the spent limit is reported
            // once and not for each include that follows.
            tooMany_ = true;
            Error(f, incAt, parentPath,
                  fmt::format("more than {} includes in one load (including {} once more)",
                              limits_.maxIncludes, Quoted(name)));
            return;
        }
        const Doc* doc = Document(label, key, file, incAt, f.file);
        if (!doc) return;
        // Document parses a file once, but its size counts at each include, because its objects
        // are made anew each time: 1000 bytes included three times add 3000.
        includedBytes_ += doc->bytes;
        if (includedBytes_ > limits_.maxIncludedBytes) {
            tooMany_ = true;
            Error(f, incAt, parentPath,
                  fmt::format("includes read more than {} bytes in one load (including {} once "
                              "more)",
                              limits_.maxIncludedBytes, Quoted(name)));
            return;
        }
        stack_.push_back(key);
        labels_.push_back(label);
        // The included file's own folder becomes the base for its includes, while into, parentPath
        // and depth pass through unchanged.
        ReadDocument(*doc->value, FileCtx{label, file.parent_path(), f.includeDepth + 1},
                     Role::Include, into, parentPath, depth);
        stack_.pop_back();
        labels_.pop_back();
    }

    // Gives up with null only when the entry is no object, a limit is passed or the name is
    // unusable. After any other error the object is kept, so its children are still checked and
    // paths to it do not produce follow-up errors.
    std::unique_ptr<ObjectDesc> ReadObject(const json& j, const JsonPlace& at, const FileCtx& f,
                                           const std::string& parentPath, int depth) {
        if (!j.is_object()) {
            Error(f, at, parentPath,
                  fmt::format("expected an object (or an include), got {}", JsonTypeName(j)));
            return nullptr;
        }
        // Counts entries over all files of the load, including ones that turn out to be faulty.
        // With a limit of 100, entry 101 stops the reading.
        if (++objectCount_ > limits_.maxObjects) {
            tooMany_ = true;
            Error(f, at, parentPath,
                  fmt::format("more than {} objects in one load", limits_.maxObjects));
            return nullptr;
        }
        // Roots have depth 0, so a limit of 2 allows a root, its children and their children. This
        // refuses one object and does not stop the load; its siblings are still looked at.
        if (depth > limits_.maxObjectDepth) {
            Error(f, at, parentPath,
                  fmt::format("objects nested deeper than {} levels", limits_.maxObjectDepth));
            return nullptr;
        }
        auto desc = std::make_unique<ObjectDesc>();
        desc->file = f.file;
        // The place is a pointer within the file named in desc->file, which for an included object
        // is the included file.
        desc->place = at.Pointer();
        const auto name = j.find("name");
        if (name == j.end()) {
            Error(f, at, parentPath, "an object needs a \"name\"");
            return nullptr;
        }
        if (!name->is_string()) {
            Error(
                f, at.Key("name"), parentPath,
                fmt::format("expected the object's name as a string, got {}", JsonTypeName(*name)));
            return nullptr;
        }
        desc->name = name->get<std::string>();
        // The slash separates the parts of a path, and Find refuses empty parts, so no reference
        // could reach an object with such a name.
        if (desc->name.empty() || desc->name.find('/') != std::string::npos) {
            Error(f, at.Key("name"), parentPath,
                  fmt::format("an object name must be non-empty and without '/', not {}",
                              Quoted(desc->name)));
            return nullptr;
        }
        // A root has an empty parent path, so "Start" becomes "/Start", and under "/Levels" it
        // becomes "/Levels/Start".
        desc->path = parentPath + "/" + desc->name;
        const std::string& path = desc->path;
        // Concerns roots alone, since templates and children come with a parent path. The object
        // is kept so that the rest of it is checked too.
        if (parentPath.empty() && desc->name == Templates::kFolderName)
            Error(f, at.Key("name"), path,
                  fmt::format("the root name {} is kept for templates", Quoted(desc->name)));

        // nlohmann::json gives the keys in sorted order, so "children" comes before "components"
        // whatever the file says. Both need the object's path, which is why the name is read ahead
        // of this loop.
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            const json& v = *it;
            const JsonPlace kat = at.Key(key);
            if (key == "name") {
            } else if (key == "tag") {
                if (v.is_string())
                    desc->tag = v.get<std::string>();
                else
                    Error(f, kat, path,
                          fmt::format("expected a tag string, got {}", JsonTypeName(v)));
            } else if (key == "layer") {
                // Unsigned and signed values are compared in their own type: 31 passes, 32 and -1
                // do not. 3.0 is refused as well, because it is stored as a floating-point number.
                const bool fits = v.is_number_unsigned() ? v.get<uint64_t>() < kLayers
                                  : v.is_number_integer()
                                      ? v.get<int64_t>() >= 0 && v.get<int64_t>() < kLayers
                                      : false;
                if (fits)
                    desc->layer = static_cast<int>(v.get<int64_t>());
                else
                    Error(f, kat, path,
                          fmt::format("expected a layer 0..{}, got {}", kLayers - 1,
                                      v.is_number() ? v.dump() : JsonTypeName(v)));
            } else if (key == "active") {
                if (v.is_boolean())
                    desc->active = v.get<bool>();
                else
                    Error(f, kat, path,
                          fmt::format("expected true or false, got {}", JsonTypeName(v)));
            } else if (key == "transform") {
                ReadTransform(v, kat, f, *desc);
            } else if (key == "components") {
                if (!v.is_array()) {
                    Error(f, kat, path,
                          fmt::format("expected an array of components, got {}", JsonTypeName(v)));
                    continue;
                }
                // Stops once the error list is full, since further errors could not be added.
                for (size_t i = 0; i < v.size() && !errors_.Full(); ++i)
                    ReadComponent(v[i], kat.Index(i), f, *desc);
            } else if (key == "children") {
                if (!v.is_array()) {
                    Error(
                        f, kat, path,
                        fmt::format("expected an array of child objects, got {}", JsonTypeName(v)));
                    continue;
                }
                ReadList(v, kat, f, path, desc->children, depth + 1, false);
            } else {
                Error(f, kat, path,
                      fmt::format("unknown key {} of an object (name, tag, layer, active, "
                                  "transform, components, children)",
                                  Quoted(key)));
            }
        }
        return desc;
    }

    // Writes each element as soon as it passes, so [1, "a", 3] leaves x set to 1. The half-filled
    // vector goes no further, because the error keeps the scene from being flattened.
    bool ReadVec3(const json& v, const JsonPlace& at, const FileCtx& f, const std::string& path,
                  glm::vec3& out) {
        if (!v.is_array() || v.size() != 3) {
            Error(
                f, at, path,
                fmt::format("expected [x, y, z], got {}",
                            v.is_array() ? fmt::format("{} elements", v.size()) : JsonTypeName(v)));
            return false;
        }
        for (size_t i = 0; i < 3; ++i) {
            if (!v[i].is_number()) {
                Error(f, at.Index(i), path,
                      fmt::format("expected a number, got {}", JsonTypeName(v[i])));
                return false;
            }
            const double d = v[i].get<double>();
            // Ends a little below the largest float, about 3.4e38, so the cast to float stays in
            // range: 1e39 is refused.
            if (!std::isfinite(d) || std::fabs(d) > 3.0e38) {
                Error(f, at.Index(i), path, fmt::format("{} is out of range for a float", d));
                return false;
            }
            out[static_cast<int>(i)] = static_cast<float>(d);
        }
        return true;
    }

    // A key that is missing leaves the description's default, so {"position": [0, 1, 0]} keeps
    // zero rotation and scale 1.
    void ReadTransform(const json& v, const JsonPlace& at, const FileCtx& f, ObjectDesc& desc) {
        if (!v.is_object()) {
            Error(f, at, desc.path,
                  fmt::format("expected a transform object {{\"position\", \"rotation\", "
                              "\"scale\"}}, got {}",
                              JsonTypeName(v)));
            return;
        }
        for (auto it = v.begin(); it != v.end(); ++it) {
            const JsonPlace kat = at.Key(it.key());
            if (it.key() == "position")
                ReadVec3(*it, kat, f, desc.path, desc.position);
            else if (it.key() == "rotation")
                ReadVec3(*it, kat, f, desc.path, desc.euler);
            else if (it.key() == "scale")
                ReadVec3(*it, kat, f, desc.path, desc.scale);
            else
                Error(f, kat, desc.path,
                      fmt::format("unknown key {} of a transform (position, rotation, scale)",
                                  Quoted(it.key())));
        }
    }

    // Makes the prototype and reads the fields straight into it, so that values are checked by the
    // component's own schema. If it returns early, the object simply lacks the component, and the
    // error already added fails the load.
    void ReadComponent(const json& j, const JsonPlace& at, const FileCtx& f, ObjectDesc& desc) {
        if (!j.is_object()) {
            Error(f, at, desc.path,
                  fmt::format("expected a component {{\"type\", \"enabled\", \"fields\"}}, got {}",
                              JsonTypeName(j)));
            return;
        }
        const auto typeName = j.find("type");
        if (typeName == j.end() || !typeName->is_string()) {
            Error(f, typeName == j.end() ? at : at.Key("type"), desc.path,
                  "a component needs its \"type\" name as a string");
            return;
        }
        const std::string& name = typeName->get_ref<const std::string&>();
        const TypeInfo* type = TypeRegistry::Instance().Find(name);
        bool enabled = true;
        const json* fields = nullptr;
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() == "type") continue;
            if (it.key() == "enabled") {
                if (it->is_boolean())
                    enabled = it->get<bool>();
                else
                    Error(f.file, at.Key("enabled").Pointer(), desc.path, name, "",
                          fmt::format("expected true or false, got {}", JsonTypeName(*it)));
            } else if (it.key() == "fields") {
                // Only noted here; the values can be read once there is an instance to write them
                // into.
                fields = &*it;
            } else {
                Error(f.file, at.Key(it.key()).Pointer(), desc.path, name, "",
                      fmt::format("unknown key {} of a component (type, enabled, fields)",
                                  Quoted(it.key())));
            }
        }
        // Reported after the loop, so wrong keys of the same component appear in the error list
        // too.
        if (!type) {
            Error(f.file, at.Key("type").Pointer(), desc.path, "", "",
                  fmt::format("unknown component type {}", Quoted(name)));
            return;
        }
        // These three are needed to make an instance and reach its fields. A missing clone is no
        // error: it only makes the scene one-use.
        if (!type->create || !type->schema || !type->record) {
            Error(f.file, at.Key("type").Pointer(), desc.path, name, "",
                  fmt::format("{} cannot be created from content", name));
            return;
        }
        ComponentDesc c;
        c.type = type;
        c.place = at.Pointer();
        c.instance = type->create();
        c.instance->SetEnabled(enabled);
        const ValueSchema& schema = type->schema();
        void* record = type->record(*c.instance);
        // The lists are shared by the whole load, so these marks tell which entries the component
        // about to be read adds.
        const size_t firstRef = refs_.size(), firstAsset = assets_.size();
        if (fields) {
            FieldReader reader(errors_, nullptr, refs_, &assets_);
            JsonPlace fat = at.Key("fields");
            fat.fieldsRoot = true;
            reader.ReadRecord(schema, record, *fields, fat,
                              ReadContext{f.file, desc.path, type->name});
        }
        LabelRefs(schema, record);
        if (refs_.size() > firstRef || assets_.size() > firstAsset)
            PlaceSlots(schema, record, desc, firstRef, firstAsset);
        // Must come after PlaceSlots, which takes the current number of components as this one's
        // place: with two there already, it is part 2. The instance lives on the heap, so moving
        // its owner does not change the addresses noted in refs_ and assets_.
        desc.components.push_back(std::move(c));
    }

    // Finds the slot of each reference and asset that the component just read recorded, so a
    // copy of the component can have the same slot filled.
    void PlaceSlots(const ValueSchema& schema, void* record, const ObjectDesc& desc,
                    size_t firstRef, size_t firstAsset) {
        // The reader noted addresses inside this prototype, which mean nothing in a copy. The
        // position in the CollectBindingSlots list does, because SceneBuild::Bind collects the
        // list from the copy with the same schema and takes the same position.
        std::vector<void*> slots;
        CollectBindingSlots(schema, record, slots);
        std::vector<std::pair<void*, uint32_t>> byAddress;
        for (size_t i = 0; i < slots.size(); ++i)
            byAddress.emplace_back(slots[i], static_cast<uint32_t>(i));
        std::sort(byAddress.begin(), byAddress.end());
        const auto part = static_cast<uint32_t>(desc.components.size());
        auto slotOf = [&](void* address) {
            // A pair with slot 0 sorts before or equal to any other pair with that address, so the
            // search lands on the lowest slot number held for it, if there is one.
            const auto it = std::lower_bound(byAddress.begin(), byAddress.end(),
                                             std::pair<void*, uint32_t>(address, 0));
            return it != byAddress.end() && it->first == address ? it->second : ParsedScene::kNone;
        };
        auto place = [&](void* address, const ContentError& where, std::vector<SlotOwner>& owners) {
            const uint32_t slot = slotOf(address);
            if (slot == ParsedScene::kNone) {
                ContentError e = where;
                e.message = "this value has no place the loader can fill when it builds";
                errors_.Add(std::move(e));
            }
            // Added even after an error, so that the owners stay parallel to refs_ and assets_.
            owners.push_back({&desc, part, slot});
        };
        for (size_t i = firstRef; i < refs_.size(); ++i)
            place(refs_[i].ref, refs_[i].where, refOwners_);
        for (size_t i = firstAsset; i < assets_.size(); ++i)
            place(assets_[i].asset, assets_[i].where, assetOwners_);
    }

    // --- paths ---

    ObjectDesc* Child(std::vector<std::unique_ptr<ObjectDesc>>& list, std::string_view name,
                      std::string_view parent, std::string& why) {
        // An index of each list by name, made when a path first goes through it.
        auto [index, fresh] = names_.try_emplace(&list);
        // The index is filled once and not updated, which is enough because paths are searched
        // only after all files have been read.
        if (fresh)
            for (auto& o : list) {
                // A new entry starts as null and 0. Two children named "Coin" give the first one
                // with a count of 2, which is reported as ambiguous below.
                auto& [first, n] = index->second[o->name];
                if (!first) first = o.get();
                ++n;
            }
        const auto it = index->second.find(name);
        ObjectDesc* hit = it == index->second.end() ? nullptr : it->second.first;
        const int count = it == index->second.end() ? 0 : it->second.second;
        if (count == 0)
            why = parent.empty() ? fmt::format("there is no root object {}", Quoted(name))
                                 : fmt::format("{} has no child {}", Quoted(parent), Quoted(name));
        else if (count > 1)
            why = fmt::format(
                "the path is ambiguous: {} objects are named {}{}", count, Quoted(name),
                parent.empty() ? std::string(" at the root") : " under " + Quoted(parent));
        // A name that occurs twice gives null as well, so a reference is not bound to whichever
        // object came first.
        return count == 1 ? hit : nullptr;
    }

    // Follows a path from the roots or the templates down, one name at a time. The result is an
    // object of this load, a mark that the World has to be asked, or neither; in the last two
    // cases why holds the message.
    Target Find(const std::string& path, std::string& why) {
        std::vector<std::string_view> parts;
        std::string_view rest(path);
        rest.remove_prefix(1);  // the reader made sure of the leading '/'
        while (true) {
            const auto slash = rest.find('/');
            // "/Levels/Start" gives "Levels" and "Start". A trailing or doubled slash gives an
            // empty part, which is an error.
            parts.push_back(rest.substr(0, slash));
            if (parts.back().empty()) {
                why = fmt::format("malformed path {}: empty object name", Quoted(path));
                return {};
            }
            if (slash == std::string_view::npos) break;
            rest.remove_prefix(slash + 1);
        }
        std::vector<std::unique_ptr<ObjectDesc>>* list = &roots_;
        size_t first = 0;
        std::string parent;
        // For "/[Templates]/Coin/Rim" the search starts in the template list at part 1, "Coin",
        // because the folder has no description of its own.
        if (parts[0] == Templates::kFolderName) {
            if (parts.size() == 1) {
                why = "the templates folder itself is not an object to refer to";
                return {};
            }
            parent = "/" + std::string(Templates::kFolderName);
            list = &templates_;
            first = 1;
            // A template of an earlier load (a shared one) exists in the World: the build finds
            // it there, and `why` says what to report when it does not.
            const bool here = std::any_of(templates_.begin(), templates_.end(),
                                          [&](auto& t) { return t->name == parts[1]; });
            if (!here) {
                // Called for its message alone: no template here has this name, so it fills why
                // with the "has no child" text, which SceneBuild::Check uses if the World does not
                // know the template either.
                Child(*list, parts[1], parent, why);
                return {nullptr, true};
            }
        }
        ObjectDesc* node = nullptr;
        // Each hit supplies the list and the parent path for the next part; a miss ends the search
        // with the reason Child wrote.
        for (size_t i = first; i < parts.size(); ++i) {
            node = Child(*list, parts[i], parent, why);
            if (!node) return {};
            parent = node->path;
            list = &node->children;
        }
        return {node, false};
    }

    // Asks the type's own isInstance about the prototypes. It must run before Flatten, which moves
    // them out and would leave no instance to ask.
    static bool Carries(const ObjectDesc& desc, const TypeInfo& type) {
        for (auto& c : desc.components)
            if (c.instance && type.isInstance(*c.instance)) return true;
        return false;
    }

    const LoadLimits limits_;
    ErrorList errors_;
    const std::atomic<bool>* cancel_;
    ParsedScene out_;
    fs::path root_;
    std::vector<std::string> stack_;   // files being read (by Key), for include cycles
    std::vector<std::string> labels_;  // the same files as named in errors
    std::map<std::string, Doc> docs_;  // by Key
    std::vector<std::unique_ptr<ObjectDesc>> roots_;
    std::vector<std::unique_ptr<ObjectDesc>> templates_;
    std::vector<PendingRef> refs_;
    std::vector<PendingAsset> assets_;
    std::vector<SlotOwner> refOwners_;    // parallel to refs_
    std::vector<SlotOwner> assetOwners_;  // parallel to assets_
    // Parallel to refs_ once Resolve has run. A reference that failed keeps an empty entry, and
    // the error that came with it stops Flatten from reading it.
    std::vector<Target> targets_;
    std::unordered_map<size_t, uint32_t> outsideOf_;  // ref -> its entry in out_.outside
    struct Found {
        Target target;
        std::string why;
    };
    // By path. A failed search is kept too, with its reason.
    std::unordered_map<std::string, Found> found_;
    // Keyed by the address of a child list, with names that are views into the descriptions. Both
    // hold only while no list or name changes, so no file may be added after Resolve.
    std::unordered_map<const std::vector<std::unique_ptr<ObjectDesc>>*,
                       std::unordered_map<std::string_view, std::pair<ObjectDesc*, int>>>
        names_;
    size_t objectCount_ = 0;
    size_t includes_ = 0;
    size_t includedBytes_ = 0;
    bool tooMany_ = false;  // a limit on the work of the load is spent: read nothing more
};

SceneReader::SceneReader(LoadLimits limits, const std::atomic<bool>* cancel)
    : job_(std::make_unique<Job>(limits, cancel)) {}

SceneReader::~SceneReader() = default;

void SceneReader::AddFile(const fs::path& file, ReadRole role) {
    // One file of shared templates marks the whole load as shared, and the build passes that mark
    // to Templates::Add with each template.
    if (role == ReadRole::SharedTemplates) shared_ = true;
    job_->AddFile(file, role == ReadRole::SharedTemplates ? Role::SharedTemplates : Role::Scene);
}

void SceneReader::AddText(std::string_view text, const std::string& label,
                          const fs::path& baseDir) {
    job_->AddText(text, label, baseDir, Role::Scene);
}

// Also open to the caller, who can add errors of its own, such as those from listing a folder; any
// of them keeps Finish from producing objects.
ErrorList& SceneReader::Errors() {
    return job_->Errors();
}

// Resolve goes first, because Finish builds the bindings from the targets it found. The scene is
// moved out of the job, so this is the last call on a reader.
std::shared_ptr<ParsedScene> SceneReader::Finish() {
    job_->Resolve();
    return job_->Finish(shared_);
}

}  // namespace engine::content
