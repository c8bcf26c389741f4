/*
 * Polls a file watcher at the end of each frame and turns the changes it hands over into a checked
 * reload of the running scene. Changed files gather in one set, and a refused batch is kept in a
 * second set that joins the next batch. The reload spans several callbacks: Reload checks and
 * swaps the content and asks for the scene, OnSceneUnloaded reads the templates again, and
 * SceneLoaded puts player and camera back. Two flags carry the state between these steps, so scene
 * loads asked for by the game pass through untouched.
 */
#include "app/content_watch.hpp"

#include <algorithm>
#include <chrono>
#include <set>
#include <utility>

#include <fmt/format.h>

#include "platform/content/asset_registry.hpp"
#include "platform/content/content_checks.hpp"
#include "platform/content/content_path.hpp"
#include "platform/content/material.hpp"
#include "platform/content/scene_loader.hpp"
#include "platform/content/templates.hpp"
#include "platform/core/assets.hpp"
#include "platform/core/world.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/materials.hpp"
#include "platform/render/textures.hpp"

namespace app {

namespace fs = std::filesystem;
using engine::content::ContentError;
using engine::content::ErrorList;

namespace {

// Needs a slash right after the folder name: "templates/door.json" is under "templates",
// "templates2/door.json" is not.
bool Under(const std::string& file, std::string_view folder) {
    return file.size() > folder.size() && file.compare(0, folder.size(), folder) == 0 &&
           file[folder.size()] == '/';
}

// "scenes/Sandbox.json, assets/art.json and 3 more"
std::string Describe(const std::vector<std::string>& files) {
    constexpr size_t kNamed = 3;
    std::string out;
    for (size_t i = 0; i < files.size() && i < kNamed; ++i)
        out += (i == 0 ? "" : ", ") + files[i];
    if (files.size() > kNamed) out += fmt::format(" and {} more", files.size() - kNamed);
    return out;
}

// Names from both sides, so that an asset added or removed by the change is compared too.
std::set<std::string> Union(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    std::set<std::string> out(a.begin(), a.end());
    out.insert(b.begin(), b.end());
    return out;
}

bool SameLook(const engine::Material& a, const engine::Material& b) {
    return a.color == b.color && a.texture == b.texture && a.emissionMap == b.emissionMap &&
           a.emission == b.emission;
}

// Gives null for an object that is missing, being destroyed or inactive, so the caller can fall
// back to another one.
engine::SceneObject* ActiveAt(engine::World& world, const std::string& path) {
    engine::SceneObject* o = world.FindByPath(path);
    return o && !o->IsDestroying() && o->ActiveInHierarchy() ? o : nullptr;
}

}  // namespace

ContentWatch::ContentWatch(engine::World& world) : world_(world) {}

ContentWatch::~ContentWatch() = default;

bool ContentWatch::Start(const fs::path& contentDir, ContentWatchSettings settings,
                         std::string* error) {
    std::string why;
    auto watcher = ContentWatcher::Open(contentDir, settings.timing, &why, settings.maxFolders);
    if (!watcher) {
        if (error)
            *error = why;
        else
            world_.GetLog().Error("{}", why);
        return false;
    }
    // The service lives as long as the World, so its scene manager never calls a dead one.
    if (!watcher_) world_.Scenes().OnSceneLoaded([this](const std::string&) { SceneLoaded(); });
    // Set after the handler is registered, because a null watcher is what marks the first start; a
    // second Start swaps the watcher without registering the handler twice. A failed Start returns
    // earlier and leaves a running watcher in place.
    watcher_ = std::move(watcher);
    contentDir_ = contentDir;
    settings_ = std::move(settings);
    ready_.clear();
    world_.GetLog().Info("watching {}: the running scene reloads when a content file changes",
                         contentDir_.string());
    LogNotice();
    return true;
}

double ContentWatch::Now() const {
    if (settings_.clock) return settings_.clock();
    using namespace std::chrono;
    // The steady clock doesn't jump when the system time is changed, and its arbitrary zero is
    // fine for measuring intervals.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Safe to call repeatedly between frames: polled files stay in the set until OnPhase takes them,
// and a file reported twice is held once.
bool ContentWatch::ChangeWaiting() {
    if (!watcher_) return false;
    for (std::string& file : watcher_->Poll(Now()))
        ready_.insert(std::move(file));
    LogNotice();
    return !ready_.empty();
}

void ContentWatch::LogNotice() {
    if (const std::string notice = watcher_->TakeNotice(); !notice.empty())
        world_.GetLog().Warning("--watch: {}", notice);
}

// ChangeWaiting is evaluated first, so the watcher is still polled while a load is pending, and
// what it reports waits in the set.
void ContentWatch::OnPhase(engine::FramePhase phase) {
    if (phase != engine::FramePhase::EndOfFrame || !watcher_) return;
    // A load the game asked for goes first; the reload follows in a later frame.
    if (!ChangeWaiting() || reloading_ || world_.Scenes().LoadPending()) return;
    // Reached when something new has changed, so a refused batch isn't checked again every frame.
    // merge leaves names that are in both sets behind in the source, hence the clear.
    ready_.merge(refused_);
    refused_.clear();
    std::vector<std::string> changed(ready_.begin(), ready_.end());
    // Emptied before Reload, which may put the same files into the refused set.
    ready_.clear();
    Reload(std::move(changed));
}

void ContentWatch::Reload(std::vector<std::string> changed) {
    const std::string scene = world_.Scenes().ActiveSceneName();
    if (scene.empty()) {
        world_.GetLog().Warning("content changed ({}), but no scene is running to reload",
                                Describe(changed));
        return;
    }
    const bool templates = std::any_of(changed.begin(), changed.end(),
                                       [](const std::string& f) { return Under(f, "templates"); });
    // Whatever is not a scene, a template or build.json counts as an asset, pictures and sounds
    // included.
    const bool assets = std::any_of(changed.begin(), changed.end(), [](const std::string& f) {
        return !Under(f, "scenes") && !Under(f, "templates") && f != "build.json";
    });

    // 1. Check the new content without touching the running game.
    ErrorList errors;
    // Stays empty when neither assets nor templates changed; TakeOverAssets may dereference it
    // because it runs under the assets flag, which also fills it.
    std::optional<engine::World> staged;
    engine::World* against = &world_;
    // Either kind of change reads both folders, since the scratch World starts without the running
    // one's content and the scene is checked against both.
    if (assets || templates) {
        engine::WorldOptions options;
        options.logToStderr = false;
        staged.emplace(options);
        errors.Append(
            engine::content::LoadAssetFolder(*staged, contentDir_ / "assets", contentDir_));
        errors.Append(engine::content::SceneLoader(*staged)
                          .LoadTemplateFolder(contentDir_ / "templates")
                          .errors);
        against = &*staged;
    }
    const fs::path scenes = contentDir_ / "scenes";
    const fs::path file = scenes / (scene + ".json");
    if (!engine::content::LiesInside(scenes, file))
        errors.Add({file.lexically_normal().generic_string(), "", "", "", "",
                    fmt::format("a link that leads out of the folder {}",
                                scenes.lexically_normal().generic_string())});
    else
        errors.Append(engine::content::CheckSceneFile(*against, file, false).errors);

    // 2. Errors: the scene runs on as it was.
    if (!errors.Empty()) {
        // Kept so that the next change checks these files again, even if it touches a different
        // file.
        refused_.insert(changed.begin(), changed.end());
        return Refuse(scene, errors.Take());
    }

    // 3. Take the new content over and let the scene manager reload the scene.
    if (assets) TakeOverAssets(*staged, changed);
    if (assets || templates) {
        // Templates hold the assets they were read with: they are read again in any case, once
        // the destruction of this frame has taken the old ones away.
        for (engine::SceneObject* t : world_.Get<engine::content::Templates>().SharedTemplates())
            world_.Destroy(*t);
        rebuildTemplates_ = true;
    }
    // Has to come before the reload is asked for, while the old player and camera still exist to
    // be read.
    RememberPlaces();
    errors_.clear();
    errorScene_.clear();
    // Tells SceneLoaded that the coming load is this reload and not one the game asked for.
    reloading_ = true;
    world_.GetLog().Info("content changed ({}): reloading scene \"{}\"", Describe(changed), scene);
    world_.Scenes().ReloadActiveScene();
}

void ContentWatch::Refuse(const std::string& scene, std::vector<ContentError> errors) {
    errors_ = std::move(errors);
    errorScene_ = scene;
    engine::Log& log = world_.GetLog();
    log.Error(
        "scene \"{}\" was not reloaded: {} error{} in the saved content; it runs on as it "
        "was until a save fixes {}",
        scene, errors_.size(), errors_.size() == 1 ? "" : "s", errors_.size() == 1 ? "it" : "them");
    for (const ContentError& e : errors_)
        log.Error("{}", e.ToString());
}

// Compares running and staged assets first, then replaces the running ones, then refreshes the
// pictures. The comparison needs the old records, so it can't move below ReplaceWith.
void ContentWatch::TakeOverAssets(engine::World& staged, const std::vector<std::string>& changed) {
    engine::Assets& running = world_.Get<engine::Assets>();
    engine::Assets& read = staged.Get<engine::Assets>();
    // The shared instance of a material stays for the run (what code did to it stays too),
    // unless its record, or a texture it names, was changed.
    if (engine::Materials* materials = world_.Find<engine::Materials>()) {
        std::set<std::string> textures;
        for (const std::string& name :
             Union(running.Names<engine::Texture>(), read.Names<engine::Texture>())) {
            const auto before = running.Find<engine::Texture>(name);
            const auto after = read.Find<engine::Texture>(name);
            // A texture counts as changed when it exists on one side only or points to another
            // file. Materials naming it are then forgotten even if their own records are equal.
            if (!before || !after || before->file != after->file) textures.insert(name);
        }
        for (const std::string& name :
             Union(running.Names<engine::Material>(), read.Names<engine::Material>())) {
            const auto before = running.Find<engine::Material>(name);
            const auto after = read.Find<engine::Material>(name);
            // The null checks come first, so both records exist by the time their fields and
            // texture names are read.
            if (!before || !after || !SameLook(*before.Get(), *after.Get()) ||
                textures.count(after->texture) || textures.count(after->emissionMap))
                materials->Forget(name);
        }
    }
    running.ReplaceWith(read);
    // Pictures that changed on disk are read again as new pictures.
    engine::Textures& pictures = world_.Get<engine::Textures>();
    // Forgetting comes before the preload below, so that the preload doesn't meet the old
    // pictures.
    for (const std::string& file : changed)
        pictures.Forget(file);
    engine::PreloadAssetTextures(world_, contentDir_);
}

void ContentWatch::RememberPlaces() {
    // Cleared first, so a scene without a player or camera doesn't inherit a pose from an earlier
    // call.
    player_.reset();
    camera_.reset();
    if (engine::SceneObject* p = world_.FindWithTag("Player"))
        player_ = Pose{p->Path(), p->GetTransform().Position(), p->GetTransform().Rotation()};
    if (engine::Camera* c = engine::Camera::Active(world_)) {
        const engine::Transform& t = c->Object().GetTransform();
        camera_ = Pose{c->Object().Path(), t.Position(), t.Rotation()};
    }
}

// Does nothing for an unload that no asset or template change preceded. By now the running World
// holds the new assets, so the templates are read against those.
void ContentWatch::OnSceneUnloaded() {
    if (!rebuildTemplates_) return;
    rebuildTemplates_ = false;
    auto result =
        engine::content::SceneLoader(world_).LoadTemplateFolder(contentDir_ / "templates");
    // Only when a file changed again between the check and now.
    if (!result.Ok()) Refuse(world_.Scenes().ActiveSceneName(), std::move(result.errors));
}

// Called for each loaded scene, but acts on the one Reload asked for. Poses are moved out of the
// members, so they are applied at most once.
void ContentWatch::SceneLoaded() {
    if (!reloading_) return;
    reloading_ = false;
    ++reloads_;
    const std::optional<Pose> player = std::exchange(player_, std::nullopt);
    const std::optional<Pose> camera = std::exchange(camera_, std::nullopt);
    // Without a remembered player the camera isn't moved either, and both start where the scene
    // puts them.
    if (!player) return;
    engine::SceneObject* p = ActiveAt(world_, player->path);
    if (!p) p = world_.FindWithTag("Player");
    if (!p) {
        world_.GetLog().Info("the reloaded scene has no player: it starts where the scene says");
        return;
    }
    p->GetTransform().SetPositionAndRotation(player->position, player->rotation);
    if (!camera) return;
    engine::SceneObject* c = ActiveAt(world_, camera->path);
    // The object at the old path is preferred; if it is gone or inactive, the pose goes to
    // whichever camera is active now.
    if (!c)
        if (engine::Camera* active = engine::Camera::Active(world_)) c = &active->Object();
    if (c) c->GetTransform().SetPositionAndRotation(camera->position, camera->rotation);
}

}  // namespace app
