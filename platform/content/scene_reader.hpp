#pragma once
// SceneReader: the first step of every scene load. It reads scene files with their includes (or
// scene text, or a folder of shared templates) into a ParsedScene and checks everything that
// needs no World: malformed JSON, unknown keys, types, fields, enum values and methods, wrong
// value types, paths that name no object of the load (or more than one), referenced objects
// without the component the field needs, include cycles, and the limits on nesting, include
// depth, the number of includes and the bytes they read, and object counts. Every error is
// collected. Paths into shared templates and asset names are left for SceneBuild, which checks
// them against the World.
//
// The reader touches no World and no service, so a load may run it off the main thread: the
// only code of the game it runs is the constructors of the components it creates and the
// setting of their fields, which touch nothing but the component. A cancel flag, when given,
// is looked at between objects and files; a cancelled read ends with an error and is never
// built.
//
// One reader serves one read: add the files, then Finish. The ParsedScene it hands over is the
// caller's.
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/content/parsed_scene.hpp"

namespace engine::content {

enum class ReadRole {
    Scene,            // {"objects": [...], "templates": [...]}
    SharedTemplates,  // {"templates": [...]}: templates that live as long as the World
};

class SceneReader {
  public:
    explicit SceneReader(LoadLimits limits = {}, const std::atomic<bool>* cancel = nullptr);
    ~SceneReader();
    SceneReader(const SceneReader&) = delete;
    SceneReader& operator=(const SceneReader&) = delete;

    void AddFile(const std::filesystem::path& file, ReadRole role = ReadRole::Scene);
    // Scene text: `label` names it in errors; includes resolve from `baseDir` (no includes when
    // it is empty).
    void AddText(std::string_view text, const std::string& label,
                 const std::filesystem::path& baseDir = {});
    // The errors so far, for problems found around the read (a folder that cannot be listed).
    ErrorList& Errors();

    // Resolves the references and hands over the scene.
    std::shared_ptr<ParsedScene> Finish();

  private:
    class Job;
    std::unique_ptr<Job> job_;
    bool shared_ = false;
};

}  // namespace engine::content
