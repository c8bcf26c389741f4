/*
 * Turns a field name into a FieldAccess once, then writes animated values through it. ResolveField
 * does the checking: it accepts only float, int, bool and vector fields and elements that exist.
 * Write relies on that and just blends by kind, reading the current value through the schema and
 * storing the result.
 */
#include "platform/anim/field_track.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <glm/common.hpp>

#include "platform/content/field_schema.hpp"
#include "platform/core/component.hpp"

namespace engine {

namespace {

// Both spellings give the same positions, so "z" and "b" are 2. The caller checks the index
// against the vector's size.
int ElementIndex(std::string_view suffix) {
    constexpr std::string_view kXyzw = "xyzw", kRgba = "rgba";
    if (suffix.size() != 1) return -1;
    if (size_t i = kXyzw.find(suffix[0]); i != std::string_view::npos) return static_cast<int>(i);
    if (size_t i = kRgba.find(suffix[0]); i != std::string_view::npos) return static_cast<int>(i);
    return -1;
}

// At full weight the target is returned as it is, so neither rounding nor the old value can affect
// it.
float Blend(float current, float target, float weight) {
    return weight >= 1.0f ? target : current + (target - current) * weight;
}

}  // namespace

int FieldAccess::Width() const {
    return schema && schema->kind == FieldKind::Vector && element < 0 ? schema->size : 1;
}

void FieldAccess::Write(Component& component, const glm::vec4& value, float weight) const {
    if (!field || !schema || weight <= 0.0f) return;
    void* at = field->address(component.Type().record(component));
    switch (schema->kind) {
        case FieldKind::Float:
            schema->setFloat(at, Blend(static_cast<float>(schema->getFloat(at)), value.x, weight));
            break;
        case FieldKind::Int: {
            // Blended as a number and then rounded: from 10 towards 13 at weight 0.5 gives 11.5,
            // stored as 12. The clamp keeps the result within the field's own range.
            const double v =
                std::round(Blend(static_cast<float>(schema->getInt(at)), value.x, weight));
            schema->setInt(at,
                           static_cast<int64_t>(std::clamp(v, static_cast<double>(schema->minInt),
                                                           static_cast<double>(schema->maxInt))));
            break;
        }
        case FieldKind::Bool:
            // A bool cannot be partly set, so it takes the key's value from half weight upwards
            // and otherwise stays unchanged.
            if (weight >= 0.5f) *static_cast<bool*>(at) = value.x >= 0.5f;
            break;
        case FieldKind::Vector:
            if (element >= 0) {
                schema->setComponent(at, element,
                                     Blend(schema->getComponent(at, element), value.x, weight));
            } else {
                for (int i = 0; i < schema->size; ++i)
                    schema->setComponent(at, i,
                                         Blend(schema->getComponent(at, i), value[i], weight));
            }
            break;
        default:
            break;
    }
}

std::optional<FieldAccess> ResolveField(const TypeInfo& type, std::string_view name,
                                        std::string& why) {
    if (!type.schema) {
        why = fmt::format("{} has no described fields", type.name);
        return std::nullopt;
    }
    std::string_view base = name, suffix;
    // Splits at the first dot: "color.a" gives the field "color" and the suffix "a". Without a
    // suffix the whole field is animated.
    if (size_t dot = name.find('.'); dot != std::string_view::npos) {
        base = name.substr(0, dot);
        suffix = name.substr(dot + 1);
    }
    const FieldSchema* field = type.schema().FindField(base);
    if (!field) {
        why = fmt::format("{} has no field '{}'", type.name, base);
        return std::nullopt;
    }
    FieldAccess access;
    access.field = field;
    access.schema = &field->type();
    const FieldKind kind = access.schema->kind;
    if (kind != FieldKind::Float && kind != FieldKind::Int && kind != FieldKind::Bool &&
        kind != FieldKind::Vector) {
        why = fmt::format("{}.{} is a {}: only numbers, bools and vectors can be animated",
                          type.name, base, access.schema->typeName);
        return std::nullopt;
    }
    if (!suffix.empty()) {
        // A suffix on a field that is not a vector gives -1 and is refused, as is "z" on a
        // two-element vector, where index 2 is not below size 2.
        access.element = kind == FieldKind::Vector ? ElementIndex(suffix) : -1;
        if (access.element < 0 || access.element >= access.schema->size) {
            why = fmt::format("{}.{} has no element '{}'", type.name, base, suffix);
            return std::nullopt;
        }
    }
    return access;
}

}  // namespace engine
