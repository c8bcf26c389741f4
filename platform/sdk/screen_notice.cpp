/*
 * Shows a line of text on an overlay panel until its time runs out. Show gets the panel from
 * Panel, which builds it when there is none, then sets the text and the hide time. At the end of
 * each frame OnPhase compares that time with the unscaled clock and deactivates the panel, which
 * is kept for the next notice.
 */
#include "platform/sdk/screen_notice.hpp"

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"

namespace engine {

namespace {

constexpr int kNoticeSortOrder = 90;  // above the game's panels, below nothing it must cover

}  // namespace

SceneObject& ScreenNotice::Panel() {
    if (SceneObject* panel = panel_.Get()) return *panel;
    SceneObject& root = world_.CreateObject("[Notice]");
    // Built inactive; Show activates it once the text and the hide time are set.
    root.SetActive(false);
    root.AddComponent<RectTransform>();
    root.AddComponent<Canvas>()->sortOrder = kNoticeSortOrder;
    SceneObject& box = world_.CreateObject("Box", &root);
    auto* rect = box.AddComponent<RectTransform>();
    rect->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    rect->pivot = {0.5f, 0.0f};
    rect->SetAnchoredPosition({0.0f, 60.0f});
    rect->sizeDelta = {1400.0f, 110.0f};
    auto* shade = box.AddComponent<Image>();
    shade->color = {0.05f, 0.05f, 0.08f, 0.85f};
    shade->raycastTarget = false;
    SceneObject& label = world_.CreateObject("Text", &box);
    auto* labelRect = label.AddComponent<RectTransform>();
    labelRect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    // The anchors span the whole box, so this is relative to its size: 1400 - 40 leaves 1360 for
    // the text.
    labelRect->sizeDelta = {-40.0f, 0.0f};
    auto* text = label.AddComponent<Text>();
    text->fontSize = 46;
    text->alignment = Text::Alignment::MiddleCenter;
    text->raycastTarget = false;
    world_.KeepAcrossLoads(root);
    panel_ = &root;
    return root;
}

void ScreenNotice::Show(std::string text, float seconds) {
    SceneObject& panel = Panel();
    text_ = std::move(text);
    if (SceneObject* label = world_.FindByPath("/[Notice]/Box/Text"))
        if (Text* t = label->GetComponent<Text>()) t->SetText(text_);
    // A new notice replaces the text and the time of the one before: shown at 10 for 3 seconds and
    // again at 12, the panel hides at 15.
    hideAt_ = world_.GetTime().unscaledTime + seconds;
    panel.SetActive(true);
}

std::string ScreenNotice::Current() const {
    const SceneObject* panel = panel_.Get();
    // text_ still holds the last notice after the panel is hidden, so the panel's state decides.
    return panel && panel->ActiveSelf() ? text_ : std::string();
}

void ScreenNotice::OnPhase(FramePhase phase) {
    if (phase != FramePhase::EndOfFrame) return;
    SceneObject* panel = panel_.Get();
    if (panel && panel->ActiveSelf() && world_.GetTime().unscaledTime >= hideAt_)
        panel->SetActive(false);
}

}  // namespace engine
