/*
 * Redraws the minimap each frame in LateUpdate from a pool of reusable icon images. It first
 * applies the panel's visibility, then places the tracked object's icon in slot 0 and the listed
 * markers in the slots after it, and finally hides the slots left over. MapPoint turns world
 * positions into panel offsets, while IconRoot and Icon find or create the images on demand.
 */
#include "game/minimap/map_canvas_controller.hpp"

#include <algorithm>
#include <cmath>

#include "game/flow/anim_params.hpp"
#include "game/minimap/map_marker.hpp"
#include "platform/anim/animation_controller.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/rect_transform.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(MapCanvasController);

namespace {
constexpr const char* kIconRootName = "Icons";
}

bool MapCanvasController::Shown() const {
    const engine::SceneObject& panel = Object();
    const bool animated = panel.GetComponent<engine::AnimationController>() ||
                          panel.GetComponentInChildren<engine::AnimationController>(true);
    // A panel without its animation controller has no way to be hidden: it always shows.
    return !animated || GetAnimatorBool(panel, "on");
}

// Half the shorter side, so the round view fits inside an oblong panel: 200 by 120 gives 60.
float MapCanvasController::PanelHalfSize() const {
    const auto* rect = Object().GetComponent<engine::RectTransform>();
    if (!rect) return 0.0f;
    const glm::vec2 size = rect->Size();
    return std::max(0.0f, std::min(size.x, size.y) * 0.5f);
}

// Height is ignored. With a half size of 60 and a mapRadius of 30 the scale is 2, so a point 10
// units along +X and 5 along +Z of the tracked object falls at (20, 10).
glm::vec2 MapCanvasController::MapPoint(const glm::vec3& world) const {
    const engine::SceneObject* tracked = trackedObject.Get();
    if (!tracked || mapRadius <= 0.0f) return glm::vec2(0.0f);
    const glm::vec3 centre = tracked->GetTransform().Position();
    glm::vec2 d(world.x - centre.x, world.z - centre.z);
    if (rotateWithTarget) {
        // Turn the view so that the tracked object's heading points up the panel.
        const float yaw = glm::radians(tracked->GetTransform().EulerAngles().y);
        const float c = std::cos(yaw), s = std::sin(yaw);
        // At a yaw of 90 degrees c is 0 and s is 1, so an offset of (10, 0) becomes (0, 10),
        // straight up the panel.
        d = glm::vec2(d.x * c - d.y * s, d.x * s + d.y * c);
    }
    return d * (PanelHalfSize() / mapRadius);
}

engine::SceneObject* MapCanvasController::IconRoot() {
    if (engine::SceneObject* root = rt_.iconRoot.Get()) return root;
    engine::SceneObject* root = Object().Find(kIconRootName);
    if (!root) {
        root = &GetWorld().CreateObject(kIconRootName, &Object());
        auto* rect = root->AddComponent<engine::RectTransform>();
        // Anchored to the panel's corners with no size delta, the root covers the whole panel and
        // its centre is the panel's centre.
        rect->SetAnchors(glm::vec2(0.0f), glm::vec2(1.0f));
        rect->SetSizeDelta(glm::vec2(0.0f));
        rect->SetAnchoredPosition(glm::vec2(0.0f));
    }
    rt_.iconRoot = root;
    // The list is rebuilt from the children that carry an image, in child order, so existing icons
    // are reused instead of doubled.
    rt_.icons.clear();
    for (auto& child : root->Children())
        if (auto* image = child->GetComponent<engine::Image>()) rt_.icons.emplace_back(image);
    return root;
}

engine::Image* MapCanvasController::Icon(size_t index) {
    engine::SceneObject* root = IconRoot();
    while (rt_.icons.size() <= index) {
        engine::SceneObject& o =
            GetWorld().CreateObject(rt_.icons.empty() ? std::string("Tracked")
                                                      : "Marker" + std::to_string(rt_.icons.size()),
                                    root);
        o.AddComponent<engine::RectTransform>();
        auto* image = o.AddComponent<engine::Image>();
        image->raycastTarget = false;  // the map never takes a tap meant for the game
        rt_.icons.emplace_back(image);
    }
    engine::Image* icon = rt_.icons[index].Get();
    if (!icon) {  // destroyed by someone else: make it again on the next frame
        // Dropping the root makes the next IconRoot call rebuild the list, which leaves the dead
        // entry out. Callers must accept null until then.
        rt_.iconRoot = nullptr;
        return nullptr;
    }
    return icon;
}

void MapCanvasController::Place(engine::Image& icon, glm::vec2 at, float size,
                                const glm::vec4& color) {
    icon.Object().SetActive(true);
    icon.SetColor(color);
    if (auto* rect = icon.GetComponent<engine::RectTransform>()) {
        // Anchored to the centre, so `at` is the same centre-based offset that MapPoint returns.
        rect->SetAnchors(glm::vec2(0.5f), glm::vec2(0.5f));
        rect->SetSizeDelta(glm::vec2(size));
        rect->SetAnchoredPosition(at);
    }
}

void MapCanvasController::LateUpdate() {
    const bool shown = Shown();
    if (auto* group = GetComponent<engine::CanvasGroup>()) {
        group->SetAlpha(shown ? 1.0f : 0.0f);
        group->blocksRaycasts = shown;
    }
    visibleMarkers_ = 0;
    if (!GetComponent<engine::RectTransform>()) return;
    engine::SceneObject* root = IconRoot();
    const engine::SceneObject* tracked = trackedObject.Get();
    // Switching the root off hides all the icons together, so the early return below need not
    // touch them one by one.
    root->SetActive(shown && tracked);
    if (!shown || !tracked) return;

    const float half = PanelHalfSize();
    size_t used = 0;
    // Slot 0 is used up even when its icon is null, which keeps markers from slot 1 on.
    if (engine::Image* icon = Icon(used++)) Place(*icon, glm::vec2(0.0f), iconSize, trackedColor);
    const auto* markers = GetWorld().Find<MapMarkers>();
    if (markers) {
        for (const auto& ref : markers->Shown()) {
            const MapMarker* marker = ref.Get();
            if (!marker || &marker->Object() == tracked) continue;
            glm::vec2 at = MapPoint(marker->GetTransform().Position());
            const float length = glm::length(at);
            // The limit is a circle, not the panel's rectangle. With half at 60, a point at (80,
            // 60) has length 100 and is either skipped or scaled by 0.6 to (48, 36). The length is
            // above zero here, so the division holds.
            if (length > half) {
                if (!clampToEdge) continue;
                at *= half / length;
            }
            engine::Image* icon = Icon(used++);
            if (!icon) break;
            Place(*icon, at, marker->iconSize > 0.0f ? marker->iconSize : iconSize, marker->color);
            ++visibleMarkers_;
        }
    }
    // If three markers showed last frame and one does now, `used` is 2 and slots 2 and 3 are
    // switched off, kept for later.
    for (size_t i = used; i < rt_.icons.size(); ++i)
        if (engine::Image* icon = rt_.icons[i].Get()) icon->Object().SetActive(false);
}

}  // namespace game
