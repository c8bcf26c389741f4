#pragma once
// ParsedScene: a scene file (or text, or a folder of shared templates) read and checked, ready
// to be built any number of times. It is made by SceneReader, which touches no World and may run
// off the main thread, and built by SceneBuild on the main thread.
//
// The objects are kept in build order (the roots in file order, each followed by its subtree in
// pre-order, then the templates the same way) with their components as prototypes: created
// detached, their fields set, their references and assets left empty. A build copies each
// prototype and fills its slots (the references and assets inside it, numbered in the order of
// CollectBindingSlots) from the bindings. Checks that need the World (template names that exist
// already, references into shared templates, asset names) are kept as lists for SceneBuild.
//
// A ParsedScene owns its prototypes. Once made it is only read, so one parsed scene may be kept
// (SceneCache) and built again and again; the one exception is a scene with a component type
// that cannot be copied (`reusable` false), whose prototypes are moved into its single build.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/content/content_error.hpp"
#include "platform/content/content_path.hpp"

namespace engine {
class Component;
class SceneObject;
struct TypeInfo;
struct ValueSchema;
}  // namespace engine

namespace engine::content {

struct LoadLimits {
    int maxJsonDepth = 128;      // nesting of arrays and objects in one file
    int maxIncludeDepth = 16;    // files including files
    size_t maxIncludes = 10000;  // includes followed in one load, each time one is met
    size_t maxIncludedBytes =
        64u << 20;               // bytes of the files those includes read, counted each time
    int maxObjectDepth = 256;    // parents above an object
    size_t maxObjects = 200000;  // objects and templates of one load
    size_t maxFileBytes = 32u << 20;
    size_t maxErrors = ErrorList::kDefaultLimit;
};

// What a load made: its new roots and templates, or its errors (and then nothing was made).
struct LoadResult {
    std::vector<ContentError> errors;
    std::vector<SceneObject*> roots;      // the new root objects, in file order
    std::vector<SceneObject*> templates;  // the new templates
    bool Ok() const { return errors.empty(); }
    std::string Report() const { return FormatErrors(errors); }
};

struct ParsedScene {
    static constexpr uint32_t kNone = UINT32_MAX;

    struct Object {
        std::string name;
        std::string tag = "Untagged";
        int layer = 0;
        bool active = true;
        bool templateRoot = false;  // a root of a templates list
        glm::vec3 position{0.0f};
        glm::vec3 euler{0.0f};
        glm::vec3 scale{1.0f};
        uint32_t parent = kNone;  // index of the parent object; kNone for roots and templates
        uint32_t firstComponent = 0;
        uint32_t componentCount = 0;
        std::string file;   // where the object is written (the checks name it)
        std::string place;  // its JSON pointer there
    };
    struct Part {
        const TypeInfo* type = nullptr;
        std::unique_ptr<Component> prototype;
        std::string file;   // where the component is written, for the checks of its type
        std::string place;  // its JSON pointer there
    };
    enum class BindKind : uint8_t {
        SceneObject,     // `target` is an object of this scene
        SharedTemplate,  // `target` indexes `outside`: an object inside a shared template
        Asset,           // `target` indexes `assets`
    };
    struct Binding {
        uint32_t ready = 0;  // the object after whose build both ends exist
        uint32_t component = 0;
        uint32_t slot = 0;
        BindKind kind = BindKind::SceneObject;
        uint32_t target = 0;
        const ValueSchema* schema = nullptr;  // ObjectRef, ComponentRef or Asset: how to set it
        const TypeInfo* required = nullptr;   // the component the target object must carry
    };
    // A path into a shared template, which exists in the World, not in the file.
    struct Outside {
        std::string path;
        std::string why;    // the message when the World has no such object
        std::string lacks;  // the message when it lacks `required`
        const TypeInfo* required = nullptr;
        ContentError where;
    };
    struct AssetName {
        std::string name;  // empty: none
        const ValueSchema* schema = nullptr;
        ContentError where;
    };
    struct TemplateName {
        std::string name;
        ContentError where;
    };
    struct File {
        std::string path;  // as opened
        FileStamp stamp;
    };

    // Filled only when the scene read without errors.
    std::vector<Object> objects;
    std::vector<Part> parts;
    std::vector<Binding> bindings;  // ordered by `ready`
    bool reusable = true;           // every component type can be copied

    // The World checks; filled also when there are errors, so that every error is reported.
    std::vector<Outside> outside;
    std::vector<AssetName> assets;
    std::vector<TemplateName> templateNames;

    std::vector<ContentError> errors;  // the reading errors, up to maxErrors (then one more)
    size_t maxErrors = ErrorList::kDefaultLimit;
    std::vector<std::string> filesRead;  // every file read, includes too, as named in errors
    std::vector<File> files;             // the same files with what they were when read
    bool sharedTemplates = false;        // read as a folder of shared templates

    bool Ok() const { return errors.empty(); }
};

}  // namespace engine::content
