/*
 * Redraws the minimap in each LateUpdate from pools of child images. Visibility is settled first,
 * then come the plan rectangles, the tracked object's icon and the markers. Plan and markers both
 * go through MapPoint, so they share one scale and one turn. Images are taken by index, added on
 * demand and switched off beyond the last one used. The roots and images are held as weak
 * references in rt_, so a lost root is looked up by name or created again.
 */
#include "game/minimap/map_canvas_controller.hpp"

#include <algorithm>
#include <cmath>

#include "game/flow/anim_params.hpp"
#include "game/minimap/map_marker.hpp"
#include "game/minimap/map_plan.hpp"
#include "platform/anim/animation_controller.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/rect_transform.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(MapCanvasController);

namespace {
constexpr const char* kIconRootName = "Icons";
constexpr const char* kPlanRootName = "Plan";

// A direction on the panel (x right, y up) as a heading: 0 up, 90 right.
float HeadingOf(glm::vec2 d) {
    // The arguments are swapped from the usual atan2(y, x) so that the angle is measured clockwise
    // from up: (1, 0) gives 90 and (-1, 0) gives -90.
    return glm::degrees(std::atan2(d.x, d.y));
}
}  // namespace

bool MapCanvasController::Shown() const {
    const engine::SceneObject& panel = Object();
    const bool animated = panel.GetComponent<engine::AnimationController>() ||
                          panel.GetComponentInChildren<engine::AnimationController>(true);
    // A panel without its animation controller has no way to be hidden: it always shows.
    return !animated || GetAnimatorBool(panel, "on");
}

float MapCanvasController::PanelHalfSize() const {
    const auto* rect = Object().GetComponent<engine::RectTransform>();
    if (!rect) return 0.0f;
    const glm::vec2 size = rect->Size();
    // The shorter side decides, so the map circle fits inside the panel: 200 by 120 gives 60.
    return std::max(0.0f, std::min(size.x, size.y) * 0.5f);
}

float MapCanvasController::ViewTurn() const {
    const engine::SceneObject* tracked = trackedObject.Get();
    return rotateWithTarget && tracked ? tracked->GetTransform().EulerAngles().y : 0.0f;
}

glm::vec2 MapCanvasController::MapPoint(const glm::vec3& world) const {
    const engine::SceneObject* tracked = trackedObject.Get();
    if (!tracked || mapRadius <= 0.0f) return glm::vec2(0.0f);
    const glm::vec3 centre = tracked->GetTransform().Position();
    // Height is dropped; world x and z become the panel's x and y.
    glm::vec2 d(world.x - centre.x, world.z - centre.z);
    if (rotateWithTarget) {
        // Turn the view so that the tracked object's heading points up the panel.
        const float yaw = glm::radians(ViewTurn());
        const float c = std::cos(yaw), s = std::sin(yaw);
        // With a yaw of 90 the tracked object faces +X, and a point 10 units ahead, (10, 0),
        // becomes (0, 10), straight up.
        d = glm::vec2(d.x * c - d.y * s, d.x * s + d.y * c);
    }
    // With a half size of 60 and a radius of 30, one world unit is 2 canvas units. The result is
    // not limited to the panel; LateUpdate and DrawPlan decide what to do with points outside it.
    return d * (PanelHalfSize() / mapRadius);
}

float MapCanvasController::MapHeading(const glm::vec3& world) const {
    return HeadingOf(MapPoint(world));
}

engine::SceneObject* MapCanvasController::Root(const char* name,
                                               engine::Ref<engine::SceneObject>& ref,
                                               std::vector<engine::Ref<engine::Image>>& images) {
    if (engine::SceneObject* root = ref.Get()) return root;
    // An existing child of this name is adopted before a new one is made, so a cloned panel does
    // not end up with two sets of images.
    engine::SceneObject* root = Object().Find(name);
    if (!root) {
        root = &GetWorld().CreateObject(name, &Object());
        auto* rect = root->AddComponent<engine::RectTransform>();
        // Anchors at opposite corners with no extra size make the root cover the whole panel, so
        // an image anchored at its middle is placed from the panel's centre.
        rect->SetAnchors(glm::vec2(0.0f), glm::vec2(1.0f));
        rect->SetSizeDelta(glm::vec2(0.0f));
        rect->SetAnchoredPosition(glm::vec2(0.0f));
    }
    ref = root;
    // The list must match the root just taken, so it is refilled from that root's children, whose
    // order gives each image its index.
    images.clear();
    for (auto& child : root->Children())
        if (auto* image = child->GetComponent<engine::Image>()) images.emplace_back(image);
    return root;
}

// Prepares both roots, not just the one it returns: DrawPlan only reads rt_.planRoot and relies on
// this having run earlier in the frame.
engine::SceneObject* MapCanvasController::IconRoot() {
    engine::SceneObject* plan = Root(kPlanRootName, rt_.planRoot, rt_.plan);
    engine::SceneObject* icons = Root(kIconRootName, rt_.iconRoot, rt_.icons);
    // The plan draws under the icons: it must come first among the panel's children.
    if (plan->Parent() == &Object() && icons->Parent() == &Object() &&
        plan->GetSiblingIndex() > icons->GetSiblingIndex())
        plan->SetSiblingIndex(icons->GetSiblingIndex());
    return icons;
}

engine::Image* MapCanvasController::Image(engine::SceneObject* root,
                                          std::vector<engine::Ref<engine::Image>>& images,
                                          size_t index, const char* prefix) {
    while (images.size() <= index) {
        // The number in the name is the image's index in the pool, so the first marker, after the
        // tracked icon at 0, is "Marker1".
        engine::SceneObject& o =
            GetWorld().CreateObject(prefix + std::to_string(images.size()), root);
        o.AddComponent<engine::RectTransform>();
        auto* image = o.AddComponent<engine::Image>();
        image->raycastTarget = false;  // the map never takes a tap meant for the game
        images.emplace_back(image);
    }
    engine::Image* image = images[index].Get();
    if (!image) {  // destroyed by someone else: make them again on the next frame
        // Forgetting both roots sends the next IconRoot call through the lookup in Root, which
        // rebuilds the lists without the dead reference.
        rt_.iconRoot = nullptr;
        rt_.planRoot = nullptr;
        return nullptr;
    }
    return image;
}

engine::Image* MapCanvasController::Icon(size_t index) {
    engine::SceneObject* root = IconRoot();
    // Slot 0 belongs to the tracked object, so it is filled here under its own name before Image
    // can add a "Marker" there.
    if (index == 0 && rt_.icons.empty()) {
        engine::SceneObject& o = GetWorld().CreateObject("Tracked", root);
        o.AddComponent<engine::RectTransform>();
        auto* image = o.AddComponent<engine::Image>();
        image->raycastTarget = false;
        rt_.icons.emplace_back(image);
    }
    return Image(root, rt_.icons, index, "Marker");
}

// Sets every visible property again on each call, since a pooled image may have had another role
// in the last frame, such as a rim arrow that is now a plain square.
void MapCanvasController::Place(engine::Image& icon, glm::vec2 at, glm::vec2 size, float degrees,
                                const glm::vec4& color, bool arrow) {
    icon.Object().SetActive(true);
    icon.SetColor(color);
    icon.SetSprite(arrow ? arrowSprite : engine::Asset<engine::Sprite>());
    if (auto* rect = icon.GetComponent<engine::RectTransform>()) {
        rect->SetAnchors(glm::vec2(0.5f), glm::vec2(0.5f));
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(at);
        // A heading turns clockwise on the screen; a UI rotation turns counter-clockwise.
        rect->SetZRotation(-degrees);
    }
}

void MapCanvasController::DrawPlan(float half) {
    engine::SceneObject* root = rt_.planRoot.Get();
    size_t used = 0;
    if (const auto* plans = GetWorld().Find<MapPlans>(); plans && root) {
        // The division relies on LateUpdate having returned already when mapRadius is 0 or less.
        const float scale = half / mapRadius;
        const float turn = ViewTurn();
        for (const auto& ref : plans->Shown()) {
            const MapPlan* plan = ref.Get();
            if (!plan) continue;
            for (const MapPlan::MapShape& shape : plan->shapes) {
                const glm::vec2 at = MapPoint({shape.center.x, 0.0f, shape.center.y});
                const glm::vec2 size = shape.size * scale;
                // Leave out what lies wholly outside the panel (the panel's mask clips the rest).
                if (glm::length(at) - glm::length(size) * 0.5f > half * 1.5f) continue;
                engine::Image* image = Image(root, rt_.plan, used, "Shape");
                if (!image) return;
                ++used;
                // MapPoint has already turned the position, so the shape's own yaw must lose the
                // same turn, or walls would no longer meet when the view rotates.
                Place(*image, at, size, shape.yaw - turn, shape.color, false);
            }
        }
    }
    visiblePlan_ = static_cast<int>(used);
    // Surplus images are switched off rather than destroyed, ready for a frame that needs more.
    for (size_t i = used; i < rt_.plan.size(); ++i)
        if (engine::Image* image = rt_.plan[i].Get()) image->Object().SetActive(false);
}

void MapCanvasController::LateUpdate() {
    const bool shown = Shown();
    if (auto* group = GetComponent<engine::CanvasGroup>()) {
        group->SetAlpha(shown ? 1.0f : 0.0f);
        group->blocksRaycasts = shown;
    }
    // Reset before the early returns, so that a hidden or undrawable map reports 0 for both
    // counts.
    visibleMarkers_ = 0;
    visiblePlan_ = 0;
    if (!GetComponent<engine::RectTransform>()) return;
    // Must come before DrawPlan, which draws nothing without the plan root that this call sets up.
    engine::SceneObject* root = IconRoot();
    const engine::SceneObject* tracked = trackedObject.Get();
    const bool drawing = shown && tracked && mapRadius > 0.0f;
    root->SetActive(drawing);
    if (engine::SceneObject* plan = rt_.planRoot.Get()) plan->SetActive(drawing);
    if (!drawing) return;

    const float half = PanelHalfSize();
    DrawPlan(half);
    size_t used = 0;
    if (engine::Image* icon = Icon(used++)) {
        // The tracked object's arrow points where it faces (up, when the view turns with it).
        const float heading = tracked->GetTransform().EulerAngles().y - ViewTurn();
        const bool arrow = static_cast<bool>(arrowSprite);
        Place(*icon, glm::vec2(0.0f), glm::vec2(iconSize * (arrow ? 1.6f : 1.0f)),
              arrow ? heading : 0.0f, trackedColor, arrow);
    }
    const auto* markers = GetWorld().Find<MapMarkers>();
    if (markers) {
        for (const auto& ref : markers->Shown()) {
            const MapMarker* marker = ref.Get();
            // The tracked object is already drawn at the centre, so a marker on it would cover its
            // arrow.
            if (!marker || &marker->Object() == tracked) continue;
            glm::vec2 at = MapPoint(marker->GetTransform().Position());
            const float size = marker->iconSize > 0.0f ? marker->iconSize : iconSize;
            const float length = glm::length(at);
            bool rim = false;
            // The test is against a circle, so a marker in a corner of the panel counts as off the
            // map. Passing it also means length is above 0, which the division below needs.
            if (length > half) {
                if (!clampToEdge) continue;
                // Off the map: an arrow just inside the rim, pointing its way.
                at *= std::max(0.0f, half - size * 0.75f) / length;
                rim = true;
            }
            engine::Image* icon = Icon(used++);
            if (!icon) break;
            const bool arrow = rim && static_cast<bool>(arrowSprite);
            // Pulling the point inwards keeps its direction, so the heading can be taken from the
            // moved point.
            Place(*icon, at, glm::vec2(size * (arrow ? 1.4f : 1.0f)), arrow ? HeadingOf(at) : 0.0f,
                  marker->color, arrow);
            ++visibleMarkers_;
        }
    }
    // Icons left over from a frame with more markers would otherwise stay at their old places.
    for (size_t i = used; i < rt_.icons.size(); ++i)
        if (engine::Image* icon = rt_.icons[i].Get()) icon->Object().SetActive(false);
}

}  // namespace game
