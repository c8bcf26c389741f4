// The UI's draw list is kept between reads: every change that moves, shows, hides, re-colours or
// reorders a graphic is in the next draw list and the next hit test, and reading it again when
// nothing changed builds nothing.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/input/input.hpp"
#include "platform/render/screen.hpp"
#include "platform/tween/tweens.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/canvases.hpp"
#include "ui_fixture.hpp"

namespace engine {
namespace {

class DrawListChanges : public ui_testing::UiTest {
  protected:
    // Panel > Back, Front (two images in the same place, Front on top), and Side elsewhere.
    DrawListChanges() {
        SceneObject& canvas = MakeCanvas("Canvas");
        panel = &MakeRect("Panel", canvas, {0, 0}, {800, 600});
        back = &MakeImage("Back", *panel, {0, 0}, {100, 100});
        front = &MakeImage("Front", *panel, {0, 0}, {100, 100});
        MakeImage("Side", canvas, {-600, 0}, {100, 100});
        Step();
    }
    Canvases& canvases = world.Get<Canvases>();

    // The name of the frontmost graphic's object at the point, or "".
    std::string HitAt(glm::vec2 point) {
        const std::optional<UiHit> hit = canvases.Raycast(point);
        return hit ? hit->object->Name() : "";
    }
    // The draw list's names, back to front, and the drawn item of one object.
    std::string Drawn() {
        std::string names;
        for (const UiDrawItem& d : canvases.DrawList())
            names += (names.empty() ? "" : " ") + d.graphic->Object().Name();
        return names;
    }
    UiDrawItem ItemOf(const SceneObject& o) {
        for (const UiDrawItem& d : canvases.DrawList())
            if (&d.graphic->Object() == &o) return d;
        ADD_FAILURE() << o.Name() << " is not drawn";
        return {};
    }

    SceneObject* panel;
    SceneObject* back;
    SceneObject* front;
};

TEST_F(DrawListChanges, EveryChangeIsInTheNextDrawListAndHitTest) {
    Image& frontImage = *front->GetComponent<Image>();
    struct Case {
        const char* what;
        std::function<void()> change;
        std::string atCentre;  // what a hit at the screen's centre takes
        std::string drawn;
    };
    const Case cases[] = {
        {"as built", [] {}, "Front", "Back Front Side"},
        {"the front one moved by its Transform",
         [&] {
             front->GetTransform().SetLocalPosition({300, 0, 0});
         },
         "Back", "Back Front Side"},
        {"and back by its RectTransform",
         [&] {
             RectOf(*front).SetAnchoredPosition({0, 0});
         },
         "Front", "Back Front Side"},
        {"disabled", [&] { frontImage.SetEnabled(false); }, "Back", "Back Side"},
        {"enabled again", [&] { frontImage.SetEnabled(true); }, "Front", "Back Front Side"},
        {"the back one put last among its siblings", [&] { back->SetAsLastSibling(); }, "Back",
         "Front Back Side"},
        {"its object deactivated", [&] { back->SetActive(false); }, "Front", "Front Side"},
        {"and activated", [&] { back->SetActive(true); }, "Back", "Front Back Side"},
        {"its raycastTarget switched off by a field write",
         [&] { back->GetComponent<Image>()->raycastTarget = false; }, "Front", "Front Back Side"},
        {"a canvas group above lets the pointer through (a field write)",
         [&] { panel->AddComponent<CanvasGroup>()->blocksRaycasts = false; }, "",
         "Front Back Side"},
        {"the group is disabled", [&] { panel->GetComponent<CanvasGroup>()->SetEnabled(false); },
         "Front", "Front Back Side"},
        {"the panel moves away",
         [&] {
             panel->GetTransform().SetLocalPosition({0, 400, 0});
         },
         "", "Front Back Side"},
        {"a tween brings it back",
         [&] {
             world.Get<Tweens>().LocalMove(*panel, {0, 0, 0}, 0.1f);
             StepFor(0.2);
         },
         "Front", "Front Back Side"},
        {"the front one is destroyed", [&] { world.Destroy(*front); }, "", "Back Side"},
        {"the back one is cloned",
         [&] {
             SceneObject& copy = world.Clone(*back, panel);
             copy.SetName("Copy");
             copy.GetComponent<Image>()->raycastTarget = true;
         },
         "Copy", "Back Copy Side"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_EQ(HitAt(kCentre), c.atCentre);
        EXPECT_EQ(Drawn(), c.drawn);
    }
}

TEST_F(DrawListChanges, ColoursFieldsAndTheScreenReachTheDrawListAtOnce) {
    Image& image = *front->GetComponent<Image>();
    image.SetColor({1, 0, 0, 0.5f});
    EXPECT_FLOAT_EQ(ItemOf(*front).alpha, 0.5f);
    image.color.a = 0.25f;
    EXPECT_FLOAT_EQ(ItemOf(*front).alpha, 0.25f);
    panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
    EXPECT_FLOAT_EQ(ItemOf(*front).alpha, 0.125f);

    // A layout field written directly is laid out by the next draw list.
    RectOf(*front).anchoredPosition = {200, 0};
    EXPECT_EQ(ItemOf(*front).corners[0], kCentre + glm::vec2(150, -50));
    // A screen of half the size halves the canvas's scale.
    world.Get<Screen>().SetSize({960, 540});
    EXPECT_EQ(ItemOf(*front).corners[0], kCentre * 0.5f + glm::vec2(75, -25));
    EXPECT_EQ(HitAt(kCentre * 0.5f), "Back");
}

TEST_F(DrawListChanges, ReadingItAgainWhenNothingChangedBuildsNothing) {
    const uint64_t built = canvases.BuildCount();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(HitAt(kCentre), "Front");
        canvases.DrawList();
        Step();
    }
    EXPECT_EQ(canvases.BuildCount(), built);
    // The pointer's own hit tests at the start of every frame build nothing either.
    world.GetInput().SetMousePosition(kCentre);
    world.GetInput().SetMouseButton(0, true);
    Step(3);
    world.GetInput().SetMouseButton(0, false);
    Step();
    EXPECT_EQ(canvases.BuildCount(), built);

    front->GetTransform().SetLocalPosition({0, 1, 0});
    EXPECT_EQ(HitAt(kCentre), "Front");
    EXPECT_EQ(canvases.BuildCount(), built + 1);
}

}  // namespace
}  // namespace engine
