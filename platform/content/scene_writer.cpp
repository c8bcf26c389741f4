/*
 * Turns live scene objects into JSON by walking the tree depth first. The three public functions
 * share WriteObject, which calls itself for children, and one FieldWriter serves a whole call.
 * Each value is built first and added only if it differs from its default. Roots, components and
 * children that are being destroyed are passed over, and scene templates go into a list of their
 * own.
 */
#include "platform/content/scene_writer.hpp"

#include <nlohmann/json.hpp>

#include "platform/content/field_codec.hpp"
#include "platform/content/scene_build.hpp"
#include "platform/content/templates.hpp"
#include "platform/core/world.hpp"

namespace engine::content {

using nlohmann::json;

namespace {

// Rounds before the caller compares with the default, so a component that rounds to the default
// counts as the default: an angle of 0.0002 degrees becomes 0.
json Vec3(const glm::vec3& v, bool angles) {
    if (angles) return json::array({CanonicalAngle(v.x), CanonicalAngle(v.y), CanonicalAngle(v.z)});
    return json::array({CanonicalFloat(v.x), CanonicalFloat(v.y), CanonicalFloat(v.z)});
}

// Does not test whether `o` itself is being destroyed; the loops that call it filter first.
json WriteObject(const SceneObject& o, FieldWriter& writer) {
    json out = json::object();
    out["name"] = o.Name();
    if (o.Tag() != "Untagged") out["tag"] = o.Tag();
    if (o.Layer() != 0) out["layer"] = o.Layer();
    if (!o.ActiveSelf()) out["active"] = false;
    const Transform& t = o.GetTransform();
    json transform = json::object();
    json position = Vec3(t.LocalPosition(), false);
    json rotation = Vec3(t.LocalEulerAngles(), true);
    json scale = Vec3(t.LocalScale(), false);
    // The library compares integers and floats by value, so 0.0 equals 0 here. One differing axis
    // keeps the whole vector: position (0, 2, 0) is written with all three numbers.
    if (position != json::array({0, 0, 0})) transform["position"] = std::move(position);
    if (rotation != json::array({0, 0, 0})) transform["rotation"] = std::move(rotation);
    if (scale != json::array({1, 1, 1})) transform["scale"] = std::move(scale);
    if (!transform.empty()) out["transform"] = std::move(transform);
    json components = json::array();
    for (const auto& c : o.Components()) {
        if (c->IsDestroying()) continue;
        json entry = json::object();
        entry["type"] = c->TypeName();
        if (!c->Enabled()) entry["enabled"] = false;
        const TypeInfo& type = c->Type();
        // A type lacking either function still gets an entry, with its type name and enabled flag
        // but no fields.
        if (type.schema && type.record) {
            json fields = writer.WriteRecord(type.schema(), type.record(*c));
            if (!fields.empty()) entry["fields"] = std::move(fields);
        }
        components.push_back(std::move(entry));
    }
    if (!components.empty()) out["components"] = std::move(components);
    json children = json::array();
    for (const auto& ch : o.Children())
        if (!ch->IsDestroying()) children.push_back(WriteObject(*ch, writer));
    if (!children.empty()) out["children"] = std::move(children);
    return out;
}

}  // namespace

json WriteObjectJson(const SceneObject& object) {
    FieldWriter writer;
    return WriteObject(object, writer);
}

json WriteSceneJson(World& world) {
    FieldWriter writer;
    json objects = json::array();
    for (const auto& r : world.Roots()) {
        if (r->IsDestroying()) continue;
        // Templates are written under "templates" below, so their folder must not appear as a root
        // too. An active root with the same name is an ordinary object and is written.
        if (r->Name() == Templates::kFolderName && !r->ActiveSelf()) continue;
        // A scene being loaded in the background is not part of this one.
        if (r->Name() == SceneBuild::kStagingName && !r->ActiveSelf() && r->KeptAcrossLoads())
            continue;
        objects.push_back(WriteObject(*r, writer));
    }
    json out = json::object();
    out["objects"] = std::move(objects);
    if (Templates* templates = world.Find<Templates>()) {
        json list = json::array();
        // Shared templates are absent from this list, as they outlive the scene.
        for (SceneObject* t : templates->SceneTemplates())
            list.push_back(WriteObject(*t, writer));
        if (!list.empty()) out["templates"] = std::move(list);
    }
    return out;
}

std::string WriteSceneText(World& world) {
    // dump throws if a string is not valid UTF-8.
    return WriteSceneJson(world).dump(2) + "\n";
}

}  // namespace engine::content
