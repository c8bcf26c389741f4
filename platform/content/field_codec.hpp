#pragma once
// The field codec: reads the authored fields of a described record from JSON and writes them
// back, through the record's ValueSchema (field_schema.hpp). Used for component fields in scene
// files and for asset records in registry files.
//
// Reading never stops at the first problem: each wrong value becomes a ContentError (file, JSON
// pointer, object, component, field) in the ErrorList and the reader goes on with the next
// value. References cannot be bound while a file is read (their targets may not exist yet): the
// reader records each one as a PendingRef, and the loader binds them once every object exists.
// Assets are looked up at once in the Assets service it is given, or, for a scene read off the
// main thread, recorded as a PendingAsset and looked up when the scene is built.
//
// JSON forms: bool true/false; integers as JSON integers (in the field type's range); floats as
// numbers; strings; vectors as [x, y, z(, w)]; rotations as Euler angles [x, y, z] in degrees;
// enums by name; records as objects; arrays as arrays; references as absolute object paths
// ("/Canvas/Win") or null; assets by name or null; events as
//   [{"object": "/Manager", "component": "GameManager", "method": "StartOk", "argument": 3}]
// where "argument" is present exactly when the method takes one.
//
// Writing gives the canonical form: a field is written only when its value differs from the
// value a reader starts from (the field's value in a default-made owner; array elements start
// from a default-made element), arrays and events are written whole, floats as the shortest
// decimal that reads back as the same float, rotations as Euler angles rounded to 0.001 degree
// in [0, 360). FieldReader and FieldWriter are short-lived helpers that own nothing but caches.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/content/content_error.hpp"
#include "platform/content/field_schema.hpp"

namespace engine {
class Assets;
struct TypeInfo;
}  // namespace engine

namespace engine::content {

// One step of the JSON pointer to the value being read, kept on the stack while a document is
// walked; the text is made only when an error needs it.
struct JsonPlace {
    const JsonPlace* parent = nullptr;
    std::string_view key;
    size_t index = 0;
    bool isIndex = false;
    bool fieldsRoot = false;  // the "fields" object of a component: field names start below it

    JsonPlace Key(std::string_view k) const { return {this, k, 0, false, false}; }
    JsonPlace Index(size_t i) const { return {this, {}, i, true, false}; }
    std::string Pointer() const;    // "/objects/0/components/1/fields/speed"
    std::string FieldName() const;  // "tasks[2].target": the part below the fields root
};

// The file, object and component that the values being read belong to.
struct ReadContext {
    std::string_view file;
    std::string_view object;
    std::string_view component;
};

// A reference read from a file and bound once every object of the load exists.
struct PendingRef {
    void* ref = nullptr;                  // the Ref<...> inside a component (or an event call)
    const ValueSchema* schema = nullptr;  // ObjectRef or ComponentRef: how to set it
    const TypeInfo* required = nullptr;   // the component the object must carry; null: any object
    std::string path;
    ContentError where;  // file, place, object, component and field, for errors when binding
};

// An asset named by a field, looked up when the scene is built.
struct PendingAsset {
    void* asset = nullptr;                // the Asset<...> inside a component
    const ValueSchema* schema = nullptr;  // its Asset schema
    std::string name;                     // empty: the field is set to none
    ContentError where;
};

class FieldReader {
  public:
    // `assets` may be null; then every asset name is unknown, unless `deferredAssets` is given:
    // then asset names are recorded there and not looked up.
    FieldReader(ErrorList& errors, const Assets* assets, std::vector<PendingRef>& refs,
                std::vector<PendingAsset>* deferredAssets = nullptr)
        : errors_(errors), assets_(assets), refs_(refs), deferredAssets_(deferredAssets) {}

    // Reads a JSON object of fields into `record`, a value of the described `schema`.
    void ReadRecord(const ValueSchema& schema, void* record, const nlohmann::json& fields,
                    const JsonPlace& place, const ReadContext& ctx);
    // Reads one value of any kind.
    void ReadValue(const ValueSchema& schema, void* value, const nlohmann::json& j,
                   const JsonPlace& place, const ReadContext& ctx);

    void Error(const JsonPlace& place, const ReadContext& ctx, std::string message);

  private:
    void ReadEvent(void* value, const nlohmann::json& j, const JsonPlace& place,
                   const ReadContext& ctx, ArgKind valueArg);
    void AddRef(void* ref, const ValueSchema& schema, const TypeInfo* required, std::string path,
                const JsonPlace& place, const ReadContext& ctx);
    bool ReadNumberArray(const nlohmann::json& j, int n, float* out, const JsonPlace& place,
                         const ReadContext& ctx, const char* what);

    ErrorList& errors_;
    const Assets* assets_;
    std::vector<PendingRef>& refs_;
    std::vector<PendingAsset>* deferredAssets_;
};

// The message for an asset name that names no asset of the field's kind.
std::string UnknownAssetMessage(const ValueSchema& schema, std::string_view name);

// The addresses of the slots of `record` that a scene fills when it is built: every reference
// (those of event calls too) and every asset, in a fixed order that is the same for a record and
// for its copy. Appended to `out`.
void CollectBindingSlots(const ValueSchema& schema, void* record, std::vector<void*>& out);

// Gives every Ref inside `record` the name of the field that holds it, so a missing one names
// its field when it is used.
void LabelRefs(const ValueSchema& schema, void* record);

class FieldWriter {
  public:
    FieldWriter();
    ~FieldWriter();
    // A record relative to the value a reader starts from: `base`, or when null a default-made
    // record of the schema (when the type has no default, every field is written).
    nlohmann::json WriteRecord(const ValueSchema& schema, const void* record,
                               const void* base = nullptr);
    nlohmann::json WriteValue(const ValueSchema& schema, const void* value);

  private:
    const void* DefaultOf(const ValueSchema& schema);
    std::unordered_map<const ValueSchema*, std::shared_ptr<void>> defaults_;
};

// The path by which a file names an object or a component's object; empty for none.
std::string PathOf(const EngineObject* target);

// The shortest decimal that reads back as `f`, as a double.
double CanonicalFloat(float f);
// An Euler angle as written: rounded to 0.001 degree, in [0, 360).
double CanonicalAngle(float degrees);

}  // namespace engine::content
