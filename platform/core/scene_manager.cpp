#include "platform/core/scene_manager.hpp"

#include <algorithm>
#include <cctype>

#include "platform/core/world.hpp"

namespace engine {

namespace {
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}
constexpr float kReady = 0.9f;  // the progress of a load that only waits for its switch
}  // namespace

SceneManager::SceneManager(World& world) : world_(world) {}

// A load still under way when the World ends is dropped with it (its objects went with the
// World's roots).
SceneManager::~SceneManager() = default;

int SceneManager::Register(std::string name, SceneBuilder builder, SceneLoadStarter staged) {
    const int existing = IndexOf(name);
    if (existing >= 0) {
        scenes_[existing].builder = std::move(builder);
        scenes_[existing].staged = std::move(staged);
        return existing;
    }
    scenes_.push_back({std::move(name), std::move(builder), std::move(staged)});
    return static_cast<int>(scenes_.size()) - 1;
}

int SceneManager::IndexOf(std::string_view name) const {
    for (size_t i = 0; i < scenes_.size(); ++i)
        if (SameName(scenes_[i].name, name)) return static_cast<int>(i);
    return -1;
}

void SceneManager::NoteLoadError(std::string line) {
    if (loadErrors_.size() < kMaxLoadErrors) loadErrors_.push_back(std::move(line));
    ++loadErrorCount_;
}

void SceneManager::ClearLoadErrors() {
    loadErrors_.clear();
    loadErrorCount_ = 0;
}

bool SceneManager::LoadScene(std::string_view name) {
    const int index = IndexOf(name);
    if (index < 0) {
        world_.GetLog().Error("scene '{}' is not in the build", name);
        return false;
    }
    pending_ = index;
    return true;
}

bool SceneManager::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= SceneCount()) {
        world_.GetLog().Error("scene build index {} is out of range (0..{})", buildIndex,
                              SceneCount() - 1);
        return false;
    }
    pending_ = buildIndex;
    return true;
}

std::shared_ptr<AsyncLoad> SceneManager::LoadSceneAsyncMutable(std::string_view name) {
    const int index = IndexOf(name);
    if (index < 0) {
        world_.GetLog().Error("scene '{}' is not in the build", name);
        return nullptr;
    }
    CancelAsync();  // a newer asynchronous load replaces one under way
    ClearLoadErrors();
    async_ = std::make_shared<AsyncLoad>();
    async_->scene = scenes_[index].name;
    asyncIndex_ = index;
    if (scenes_[index].staged) job_ = scenes_[index].staged(world_);
    return async_;
}

void SceneManager::CancelAsync() {
    std::unique_ptr<SceneLoad> job = std::move(job_);
    async_.reset();
    if (job) job->Cancel();
}

std::shared_ptr<const AsyncLoad> SceneManager::LoadSceneAsync(std::string_view name) {
    return LoadSceneAsyncMutable(name);
}

void SceneManager::ReloadActiveScene() {
    if (activeIndex_ >= 0) pending_ = activeIndex_;
}

bool SceneManager::LoadSceneNow(std::string_view name) {
    const int index = IndexOf(name);
    if (index < 0) {
        world_.GetLog().Error("scene '{}' is not in the build", name);
        return false;
    }
    return Switch(index);
}

bool SceneManager::Switch(int index, SceneLoad* staged) {
    // A staged load noted its errors before its switch; a direct load notes them now.
    if (!staged) ClearLoadErrors();
    world_.UnloadSceneObjects();
    activeIndex_ = index;
    activeName_ = scenes_[index].name;
    bool ok = false;
    if (staged) {
        ok = staged->Activate();
    } else {
        world_.BeginBatch();
        // Copies: a builder or callback may register more scenes or callbacks.
        const SceneBuilder builder = scenes_[index].builder;
        world_.GetContainment().Run([&] { return "building scene '" + activeName_ + "'"; },
                                    [&] { ok = builder(world_); });
        world_.EndBatch();
    }
    activeLoaded_ = ok;
    if (!ok) world_.GetLog().Error("scene '{}' did not load", activeName_);
    const std::string name = activeName_;
    for (size_t i = 0; i < loaded_.size(); ++i) {
        const auto fn = loaded_[i];
        world_.GetContainment().Run("a scene-loaded callback", [&] { fn(name); });
    }
    return ok;
}

void SceneManager::ProcessFrame() {
    if (pending_) {
        const int index = *pending_;
        pending_.reset();
        CancelAsync();  // a direct load wins over an asynchronous one in progress
        Switch(index);
        return;
    }
    if (!async_) return;
    bool ready = true;
    if (job_) {
        ready = job_->Advance(budget_);
        async_->progress = ready ? kReady : std::min(kReady, kReady * job_->Progress());
    } else {
        async_->progress = kReady;  // a scene built in code has no work to do before its switch
    }
    if (!ready || !async_->allowSceneActivation) return;
    // Taken out first: the new scene's hooks may start the next load.
    std::shared_ptr<AsyncLoad> done = std::move(async_);
    std::unique_ptr<SceneLoad> job = std::move(job_);
    Switch(asyncIndex_, job.get());
    done->progress = 1.0f;
    done->isDone = true;
}

}  // namespace engine
