#pragma once
// Builds UI trees in code for the UI tests: a 1920 x 1080 screen and canvases authored for it, so
// canvas units are screen pixels and a centred element at anchored position (x, y) has its
// centre at (960 + x, 540 + y).
#include <string>

#include <gtest/gtest.h>

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "support/world_fixture.hpp"

namespace ui_testing {

class UiTest : public testing_support::WorldTest {
  protected:
    engine::SceneObject& MakeCanvas(const std::string& name, int sortOrder = 0) {
        engine::SceneObject& o = world.CreateObject(name);
        engine::Canvas* c = o.AddComponent<engine::Canvas>();
        c->sortOrder = sortOrder;
        o.AddComponent<engine::RectTransform>();
        return o;
    }

    // A rectangle of `size` centred `offset` from its parent's centre.
    engine::SceneObject& MakeRect(const std::string& name, engine::SceneObject& parent,
                                  glm::vec2 offset, glm::vec2 size) {
        engine::SceneObject& o = world.CreateObject(name, &parent);
        auto* rt = o.AddComponent<engine::RectTransform>();
        rt->sizeDelta = size;
        rt->SetAnchoredPosition(offset);
        return o;
    }

    // A rectangle with an image that takes pointer hits.
    engine::SceneObject& MakeImage(const std::string& name, engine::SceneObject& parent,
                                   glm::vec2 offset, glm::vec2 size) {
        engine::SceneObject& o = MakeRect(name, parent, offset, size);
        o.AddComponent<engine::Image>();
        return o;
    }

    static engine::RectTransform& RectOf(engine::SceneObject& o) {
        return *o.GetComponent<engine::RectTransform>();
    }

    static constexpr glm::vec2 kCentre{960.0f, 540.0f};
};

}  // namespace ui_testing
