/*
 * Carries a scene from a background read to a set of inactive objects waiting for the switch. The
 * constructor settles where the parsed scene comes from: nowhere when there is a problem, the
 * cache, or a job on the worker. Repeated Advance calls then take the result, check it, build it
 * in slices and look at what was built; true means nothing is left to do, after a failure as well
 * as a success. The worker and the main thread meet only in the Shared block.
 */
#include "platform/content/async_scene_load.hpp"

#include <exception>

#include "platform/content/content_checks.hpp"
#include "platform/content/content_worker.hpp"
#include "platform/content/scene_build.hpp"
#include "platform/content/scene_cache.hpp"
#include "platform/content/scene_reader.hpp"
#include "platform/core/world.hpp"

namespace engine::content {

namespace fs = std::filesystem;

AsyncSceneLoad::AsyncSceneLoad(World& world, fs::path file, std::string problem)
    : world_(world), file_(std::move(file)) {
    if (!problem.empty()) {
        Fail(file_.lexically_normal().generic_string() + ": " + problem);
        return;
    }
    scene_ = world_.Get<SceneCache>().Find(file_);
    if (scene_) return;
    readFiles_ = true;
    shared_ = std::make_shared<Shared>();
    // The job holds its own reference to the shared block and a copy of the path, never `this`, so
    // it can run on after the load has been destroyed.
    world_.Get<ContentWorker>().Post([shared = shared_, file = file_] {
        std::shared_ptr<ParsedScene> scene;
        try {
            SceneReader reader({}, &shared->cancel);
            reader.AddFile(file);
            scene = reader.Finish();
        } catch (const std::exception& e) {
            // An exception becomes a parsed scene whose one error Advance reports like any other;
            // `done` is still set, so nobody waits for ever.
            scene = std::make_shared<ParsedScene>();
            scene->errors.push_back({file.lexically_normal().generic_string(), "", "", "", "",
                                     std::string("the scene could not be read: ") + e.what()});
        }
        {
            const std::lock_guard<std::mutex> lock(shared->mutex);
            shared->result = std::move(scene);
            shared->done = true;
        }
        shared->finished.notify_all();
    });
}

void AsyncSceneLoad::WaitOffThread() {
    if (!shared_) return;
    std::unique_lock<std::mutex> lock(shared_->mutex);
    // The predicate covers a job that finished before the wait began as well as spurious wakeups.
    shared_->finished.wait(lock, [&] { return shared_->done; });
}

// The worker may still be reading: it drops its result when it is done.
AsyncSceneLoad::~AsyncSceneLoad() {
    if (shared_) shared_->cancel = true;
}

void AsyncSceneLoad::Fail(const std::string& error) {
    Report(error);
    failed_ = true;
    build_.reset();
}

void AsyncSceneLoad::Report(const std::string& error) {
    world_.GetLog().Error("{}", error);
    world_.Scenes().NoteLoadError(error);
}

// The worker's scene, once it is done; it goes into the cache.
bool AsyncSceneLoad::TakeResult() {
    {
        const std::lock_guard<std::mutex> lock(shared_->mutex);
        if (!shared_->done) return false;
        scene_ = std::move(shared_->result);
    }
    world_.Get<SceneCache>().Store(file_, scene_);
    return true;
}

bool AsyncSceneLoad::Advance(size_t budget) {
    // This test has to come first: a load refused in the constructor has neither a scene nor a
    // shared block for TakeResult to lock.
    if (failed_) return true;
    if (!scene_ && !TakeResult()) return false;
    if (!build_) {
        build_ = std::make_unique<SceneBuild>(world_, scene_);
        ErrorList errors(scene_->maxErrors);
        errors.Append(scene_->errors);
        build_->Check(errors, true);
        if (!errors.Empty()) {
            for (const ContentError& e : errors.All())
                Report(e.ToString());
            failed_ = true;
            build_.reset();
            return true;
        }
    }
    build_->BuildSome(budget);
    if (!build_->Done()) return false;
    if (!checked_) {
        // Set before the checks run, so a further Advance on a finished load does not log the same
        // warnings again.
        checked_ = true;
        LoadResult checks;
        CheckAtLoad(world_, build_->Contents(), checks);
        if (!checks.Ok()) {
            for (const ContentError& e : checks.errors)
                Report(e.ToString());
            failed_ = true;
            build_->Discard();
            build_.reset();
        }
    }
    return true;
}

// With 40 objects of which 10 are built, a scene read from files stands at (40 + 10) / 80 = 0.625,
// one from the cache at 10 / 40 = 0.25.
float AsyncSceneLoad::Progress() const {
    if (failed_) return 1.0f;
    if (!scene_) return 0.0f;
    const double objects = static_cast<double>(scene_->objects.size());
    const double read = readFiles_ ? objects : 0.0;
    const double built = build_ ? static_cast<double>(build_->Built()) : 0.0;
    const double total = read + objects;
    return total == 0.0 ? 1.0f : static_cast<float>((read + built) / total);
}

bool AsyncSceneLoad::Activate() {
    if (failed_ || !build_) return false;
    LoadResult result;
    build_->Activate(result);
    return true;
}

void AsyncSceneLoad::Cancel() {
    if (shared_) shared_->cancel = true;
    if (build_) build_->Discard();
}

}  // namespace engine::content
