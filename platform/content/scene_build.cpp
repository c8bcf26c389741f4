/*
 * Turns a ParsedScene into live objects of a World, either in one batch or a few objects at a time
 * under an inactive staging root. Both ways go through BuildObject, which takes the parsed objects
 * by rising index and then calls Bind for the references and assets that have become ready. The
 * two cursors next_ and nextBinding_ only move forward, so a SceneBuild makes its scene once.
 * Check has to run before the build, because Bind reads the shared-template objects that Check
 * puts into outside_. A staged build ends with Activate or Discard.
 */
#include "platform/content/scene_build.hpp"
#include "platform/render/textures.hpp"

#include <algorithm>

#include "platform/content/field_codec.hpp"
#include "platform/content/templates.hpp"
#include "platform/core/assets.hpp"
#include "platform/core/world.hpp"

namespace engine::content {

SceneBuild::SceneBuild(World& world, std::shared_ptr<ParsedScene> scene)
    : world_(world), scene_(std::move(scene)) {
    // Sized up front so that an index in the parsed scene is also the index here. An entry stays
    // null when its object or component was not built, and later steps test for that.
    objects_.resize(scene_->objects.size());
    parts_.resize(scene_->parts.size());
}

SceneBuild::~SceneBuild() = default;

void SceneBuild::Check(ErrorList& errors, bool staged) {
    // A World without a Templates service has no names to clash with. The message is already in
    // t.where, written when the scene was read.
    if (Templates* templates = world_.Find<Templates>())
        for (const auto& t : scene_->templateNames)
            if (staged ? templates->FindShared(t.name) : templates->Find(t.name))
                errors.Add(t.where);
    // Starts with null handles, one for each parsed entry, so a failed lookup keeps its place and
    // the indexes in the bindings stay right.
    outside_.assign(scene_->outside.size(), {});
    for (size_t i = 0; i < scene_->outside.size(); ++i) {
        const ParsedScene::Outside& o = scene_->outside[i];
        SceneObject* found = FindOutside(o, staged);
        // Copied, because the parsed scene may be shared with the cache and checked again by a
        // later build.
        ContentError e = o.where;
        if (!found) {
            e.message = o.why;
            errors.Add(std::move(e));
        } else if (o.required && !found->GetComponent(*o.required)) {
            e.message = o.lacks;
            errors.Add(std::move(e));
        } else {
            outside_[i] = found;
        }
    }
    const Assets& assets = world_.Get<Assets>();
    // An empty name is not looked up and gives no error here; Bind still passes it on to setAsset.
    for (const auto& a : scene_->assets)
        if (!a.name.empty() && !assets.Has(a.schema->assetType, a.name)) {
            ContentError e = a.where;
            e.message = UnknownAssetMessage(*a.schema, a.name);
            errors.Add(std::move(e));
        }
}

// "/[Templates]/Name/Child...": the template by name (only a shared one when the templates of
// the scene playing are about to go), then the path below it.
SceneObject* SceneBuild::FindOutside(const ParsedScene::Outside& o, bool staged) const {
    Templates* templates = world_.Find<Templates>();
    if (!templates) return nullptr;
    std::string_view rest(o.path);
    const std::string_view folder = Templates::kFolderName;
    // The 2 stands for the slashes around the folder name. "/[Templates]/Coin/Rim" loses 13
    // characters and leaves "Coin/Rim": the template is "Coin" and "Rim" is searched for below it.
    // A path too short to hold both slashes is refused before anything is cut off.
    if (rest.size() < folder.size() + 2 || rest.substr(1, folder.size()) != folder) return nullptr;
    rest.remove_prefix(folder.size() + 2);
    const auto slash = rest.find('/');
    const std::string_view name = rest.substr(0, slash);
    SceneObject* t = staged ? templates->FindShared(name) : templates->Find(name);
    if (!t || slash == std::string_view::npos) return t;
    return t->Find(rest.substr(slash + 1));
}

void SceneBuild::BuildNow(LoadResult& result, const BuiltSceneCheck& check) {
    world_.BeginBatch();
    while (next_ < Total())
        BuildObject(static_cast<uint32_t>(next_++), &result);
    // The slot addresses point into components, which may be gone or changed after this call.
    slotsOf_ = ParsedScene::kNone;
    if (check) {
        check(Contents(), result);
        // Looks at the whole list, so result must come in without errors, as BuildParsedScene
        // makes sure; an older error would also throw the new scene away.
        if (!result.errors.empty()) {
            // Switched off and marked for destruction inside the batch: none of it is created
            // or enabled when the batch ends.
            for (auto* list : {&result.roots, &result.templates})
                for (SceneObject* o : *list) {
                    o->SetActive(false);
                    world_.Destroy(*o);
                }
            result.roots.clear();
            result.templates.clear();
            world_.EndBatch();
            return;
        }
    }
    // Comes before EndBatch, so the textures are asked for before any OnCreate or OnEnable of
    // these objects runs.
    PreloadSceneTextures(world_, result.roots, result.templates);
    world_.EndBatch();
}

BuiltScene SceneBuild::Contents() const {
    BuiltScene b;
    b.scene = scene_.get();
    b.file = scene_->filesRead.empty() ? std::string() : scene_->filesRead.front();
    b.objects.reserve(objects_.size());
    // Nulls are kept in objects and parts, to hold the indexes of the parsed scene, but left out
    // of roots and templates, which are plain lists.
    for (const Ref<SceneObject>& o : objects_)
        b.objects.push_back(o.Get());
    b.parts.reserve(parts_.size());
    for (const Ref<Component>& c : parts_)
        b.parts.push_back(c.Get());
    for (const Ref<SceneObject>& r : roots_)
        if (SceneObject* o = r.Get()) b.roots.push_back(o);
    for (const Ref<SceneObject>& r : templates_)
        if (SceneObject* o = r.Get()) b.templates.push_back(o);
    return b;
}

size_t SceneBuild::BuildSome(size_t budget) {
    staged_ = true;
    Staging();
    // A budget of 0 counts as 1, so repeated calls come to an end. With 10 objects, 8 built and a
    // budget of 5, end is 10 and the call returns 2. Skipped objects count too.
    const size_t end = std::min(Total(), next_ + std::max<size_t>(budget, 1));
    const size_t from = next_;
    while (next_ < end)
        BuildObject(static_cast<uint32_t>(next_++), nullptr);
    slotsOf_ = ParsedScene::kNone;  // no addresses are kept from one frame to the next
    return next_ - from;
}

void SceneBuild::Staging() {
    if (stagingMade_) return;  // when someone destroyed it, what is left is not built
    stagingMade_ = true;
    SceneObject& root = world_.CreateObject(std::string(kStagingName));
    root.SetActive(false);
    // Without this the load that removes the playing scene would take the half-built one with it.
    world_.KeepAcrossLoads(root);
    staging_ = &root;
    stagingTemplates_ = &world_.CreateObject(std::string(Templates::kFolderName), &root);
}

void SceneBuild::BuildObject(uint32_t index, LoadResult* result) {
    const ParsedScene::Object& desc = scene_->objects[index];
    SceneObject* parent = nullptr;
    // The reader numbers parents before their children, so this entry has been dealt with already;
    // it is null when the parent was skipped or has been destroyed since.
    if (desc.parent != ParsedScene::kNone)
        parent = objects_[desc.parent].Get();
    else if (staged_)
        parent = desc.templateRoot ? stagingTemplates_.Get() : staging_.Get();
    else if (desc.templateRoot)
        parent = &world_.Get<Templates>().Folder();
    // A staged object whose parent was destroyed meanwhile is not built, nor is its subtree.
    const bool orphan = (desc.parent != ParsedScene::kNone || staged_) && !parent;
    // Skipping leaves objects_[index] null, and that is how the children of this object come to be
    // skipped in their turn.
    if (!orphan) {
        SceneObject& o = world_.CreateObject(desc.name, parent);
        o.SetTag(desc.tag);
        o.SetLayer(desc.layer);
        if (!desc.active) o.SetActive(false);
        Transform& t = o.GetTransform();
        t.SetLocalPosition(desc.position);
        t.SetLocalEulerAngles(desc.euler);
        t.SetLocalScale(desc.scale);
        for (uint32_t i = desc.firstComponent; i < desc.firstComponent + desc.componentCount; ++i) {
            ParsedScene::Part& part = scene_->parts[i];
            if (!part.prototype) continue;  // a one-use prototype, used already
            // Without clone the prototype itself moves into the object, which leaves the parsed
            // scene unable to supply it a second time; the reader marks such a scene as not
            // reusable.
            std::unique_ptr<Component> c =
                part.type->clone ? part.type->clone(*part.prototype) : std::move(part.prototype);
            parts_[i] = o.AddComponent(std::move(c), *part.type);
        }
        objects_[index] = &o;
        if (desc.parent == ParsedScene::kNone) {
            if (desc.templateRoot) {
                templates_.push_back(&o);
                if (!staged_) {
                    world_.Get<Templates>().Add(o, scene_->sharedTemplates);
                    // result is null in a staged build, so it may be touched only when staged_ is
                    // false. Activate fills the lists of a staged build from roots_ and
                    // templates_.
                    result->templates.push_back(&o);
                }
            } else {
                roots_.push_back(&o);
                if (!staged_) result->roots.push_back(&o);
            }
        }
    }
    // Stands outside the orphan test on purpose. Bindings are sorted by ready, and if those of a
    // skipped object were left in place, the cursor would stop there and no later binding would be
    // filled. With ready values 2, 2, 5, object 2 takes two and object 5 the third.
    while (nextBinding_ < scene_->bindings.size() && scene_->bindings[nextBinding_].ready == index)
        Bind(scene_->bindings[nextBinding_++]);
}

void SceneBuild::Bind(const ParsedScene::Binding& b) {
    Component* c = parts_[b.component].Get();
    if (!c) return;
    // Neighbouring bindings often fill the same component, so its slots are collected again only
    // when the component changes.
    if (slotsOf_ != b.component) {
        const TypeInfo& type = *scene_->parts[b.component].type;
        slots_.clear();
        CollectBindingSlots(type.schema(), type.record(*c), slots_);
        slotsOf_ = b.component;
    }
    if (b.slot >= slots_.size()) return;
    void* slot = slots_[b.slot];
    if (b.kind == ParsedScene::BindKind::Asset) {
        b.schema->setAsset(slot, world_.Get<Assets>(), scene_->assets[b.target].name);
        return;
    }
    SceneObject* target = b.kind == ParsedScene::BindKind::SceneObject ? objects_[b.target].Get()
                                                                       : outside_[b.target].Get();
    // The target was destroyed or not built, so the slot keeps what the copied prototype holds.
    if (!target) return;
    if (b.schema->kind == FieldKind::ComponentRef)
        b.schema->setRef(slot, target->GetComponent(*b.required));
    else
        b.schema->setRef(slot, target);
}

void SceneBuild::Activate(LoadResult& result) {
    Templates& templates = world_.Get<Templates>();
    SceneObject& folder = templates.Folder();
    world_.BeginBatch();
    // All of them join the batch before the first one leaves the inactive staging root, roots
    // first and then templates, which is their build order.
    for (auto* list : {&roots_, &templates_})
        for (const Ref<SceneObject>& r : *list)
            if (SceneObject* o = r.Get()) world_.JoinBatch(*o);
    for (const Ref<SceneObject>& r : roots_)
        if (SceneObject* o = r.Get()) {
            o->SetParent(nullptr, false);
            result.roots.push_back(o);
        }
    for (const Ref<SceneObject>& r : templates_)
        if (SceneObject* o = r.Get()) {
            o->SetParent(&folder, false);
            templates.Add(*o, scene_->sharedTemplates);
            result.templates.push_back(o);
        }
    PreloadSceneTextures(world_, result.roots, result.templates);
    world_.EndBatch();
    // By now the surviving roots and templates have new parents, so destroying the staging root
    // does not take them along.
    Discard();
}

void SceneBuild::Discard() {
    // Null when nothing was staged or someone destroyed the root. stagingMade_ stays set, so a
    // later BuildSome makes no new root and skips what is left.
    if (SceneObject* s = staging_.Get()) world_.Destroy(*s);
    staging_ = nullptr;
    stagingTemplates_ = nullptr;
    roots_.clear();
    templates_.clear();
}

}  // namespace engine::content
