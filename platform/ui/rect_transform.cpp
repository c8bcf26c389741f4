/*
 * Computes a UI rectangle from its parent's size and pivot, and keeps anchoredPosition and the
 * Transform's local x and y describing the same place. Sync() gathers the parent's geometry for
 * SyncWithParent(), which either reads a moved Transform back or calls Push() to write it;
 * written_ and synced_ tell the two cases apart. World and screen queries run SyncChain() first,
 * because their result depends on the Transforms of the ancestors too.
 */
#include "platform/ui/rect_transform.hpp"

#include <cmath>
#include <vector>

#include <glm/mat2x2.hpp>

#include "platform/core/scene_object.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/canvases.hpp"

namespace engine {

ENGINE_REGISTER_COMPONENT(RectTransform);

namespace {
const glm::vec2 kCentre{0.5f};
}

void RectTransform::OnCreate() {
    Sync();
}

// The draw list holds the rectangles it drew; one that comes or goes changes it.
void RectTransform::OnEnable() {
    Canvases::MarkChanged(GetWorld());
}

void RectTransform::OnDisable() {
    Canvases::MarkChanged(GetWorld());
}

// --- layout -----------------------------------------------------------------------------------

Canvas* RectTransform::RootCanvas() const {
    Canvas* root = nullptr;
    // The climb does not stop at the first canvas; the last one found is the outermost.
    for (SceneObject* o = &Object(); o; o = o->Parent())
        if (Canvas* c = o->GetComponent<Canvas>()) root = c;
    return root;
}

bool RectTransform::IsDrivenByCanvas() const {
    const Canvas* c = Object().GetComponent<Canvas>();
    return c && c->IsRootCanvas();
}

glm::vec2 RectTransform::EffectivePivot() const {
    return IsDrivenByCanvas() ? kCentre : pivot;
}

glm::vec2 RectTransform::SizeIn(glm::vec2 parentSize) const {
    // Anchors 0 and 1 in a parent 800 wide with sizeDelta -20 give 800 * 1 - 20 = 780.
    return parentSize * (anchorMax - anchorMin) + sizeDelta;
}

void RectTransform::ParentGeometry(glm::vec2& size, glm::vec2& parentPivot) const {
    // These defaults stand when the parent gives no rectangle: the anchor terms become zero,
    // leaving sizeDelta as the size and anchoredPosition as the local position.
    size = glm::vec2(0.0f);
    parentPivot = kCentre;
    const SceneObject* p = Object().Parent();
    if (!p) return;
    if (const RectTransform* rt = p->GetComponent<RectTransform>()) {
        // Size() calls back into ParentGeometry() on the parent, so sizes come from the fields up
        // the hierarchy and do not need synced Transforms.
        size = rt->Size();
        parentPivot = rt->EffectivePivot();
    } else if (const Canvas* c = p->GetComponent<Canvas>(); c && c->IsRootCanvas()) {
        size = c->Size();
    }
}

glm::vec2 RectTransform::Size() const {
    if (IsDrivenByCanvas()) return Object().GetComponent<Canvas>()->Size();
    glm::vec2 parentSize, parentPivot;
    ParentGeometry(parentSize, parentPivot);
    return SizeIn(parentSize);
}

void RectTransform::SetSize(glm::vec2 size) {
    glm::vec2 parentSize, parentPivot;
    ParentGeometry(parentSize, parentPivot);
    // The inverse of SizeIn(): 300 wide in a parent 800 wide with anchors 0.25 and 0.75 gives 300
    // - 400 = -100.
    sizeDelta = size - parentSize * (anchorMax - anchorMin);
    Sync();
    Canvases::MarkChanged(GetWorld());
}

Rect RectTransform::GetRect() const {
    const glm::vec2 size = Size();
    const glm::vec2 p = EffectivePivot();
    // A width of 200 with pivot 0.25 spans -50 to 150.
    return {-p * size, (glm::vec2(1.0f) - p) * size};
}

glm::vec2 RectTransform::AnchorReference(glm::vec2 parentSize, glm::vec2 parentPivot) const {
    // With anchors 0 and 1, pivot 0.25 and a parent 800 wide whose pivot is 0.5, the reference is
    // 800 * (0.25 - 0.5) = -200.
    const glm::vec2 anchor = anchorMin + (anchorMax - anchorMin) * pivot;
    return parentSize * (anchor - parentPivot);
}

// --- keeping the Transform in step --------------------------------------------------------------

void RectTransform::Push(glm::vec2 parentSize, glm::vec2 parentPivot) {
    Transform& t = GetTransform();
    const glm::vec3 local = t.LocalPosition();
    const glm::vec2 want = AnchorReference(parentSize, parentPivot) + anchoredPosition;
    if (want.x != local.x || want.y != local.y) t.SetLocalPosition({want, local.z});
    // Recorded even when the write was skipped, so that the next sync has a baseline: a local x or
    // y that differs from it counts as an outside move.
    written_ = want;
    synced_ = true;
}

void RectTransform::SyncWithParent(glm::vec2 parentSize, glm::vec2 parentPivot) {
    if (IsDrivenByCanvas()) return;
    const glm::vec3 local = GetTransform().LocalPosition();
    // Until the first Push() there is no baseline, so the authored fields win over whatever the
    // Transform holds.
    if (synced_ && (local.x != written_.x || local.y != written_.y)) {
        // Moved through the Transform since the last sync: the layout follows.
        anchoredPosition = glm::vec2(local) - AnchorReference(parentSize, parentPivot);
        written_ = glm::vec2(local);
        return;
    }
    Push(parentSize, parentPivot);
}

void RectTransform::Sync() {
    glm::vec2 parentSize, parentPivot;
    ParentGeometry(parentSize, parentPivot);
    SyncWithParent(parentSize, parentPivot);
}

void RectTransform::SyncChain() {
    std::vector<SceneObject*> chain;
    for (SceneObject* o = &Object(); o; o = o->Parent())
        chain.push_back(o);
    // Goes from the outermost ancestor down, so a root canvas has driven its Transform before the
    // elements below it are synced.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        SceneObject* o = *it;
        if (Canvas* c = o->GetComponent<Canvas>(); c && c->IsRootCanvas()) c->DriveTransform();
        if (RectTransform* rt = o->GetComponent<RectTransform>()) rt->Sync();
    }
}

// --- position ---------------------------------------------------------------------------------

glm::vec2 RectTransform::AnchoredPosition() {
    Sync();
    return anchoredPosition;
}

void RectTransform::SetAnchoredPosition(glm::vec2 position) {
    if (IsDrivenByCanvas()) return;
    anchoredPosition = position;
    glm::vec2 parentSize, parentPivot;
    ParentGeometry(parentSize, parentPivot);
    // Push() rather than Sync(): a pending move of the Transform would otherwise be read back over
    // the position just set.
    Push(parentSize, parentPivot);
    Canvases::MarkChanged(GetWorld());
}

glm::vec3 RectTransform::AnchoredPosition3D() {
    Sync();
    return {anchoredPosition, GetTransform().LocalPosition().z};
}

void RectTransform::SetAnchoredPosition3D(glm::vec3 position) {
    if (IsDrivenByCanvas()) return;
    Transform& t = GetTransform();
    glm::vec3 local = t.LocalPosition();
    local.z = position.z;
    // Only the depth changes here; x and y are left for SetAnchoredPosition(), whose Push() also
    // records them in written_.
    t.SetLocalPosition(local);
    SetAnchoredPosition(glm::vec2(position));
}

glm::vec3 RectTransform::LocalPosition() {
    Sync();
    return GetTransform().LocalPosition();
}

void RectTransform::SetLocalPosition(glm::vec3 position) {
    GetTransform().SetLocalPosition(position);
    Sync();
}

glm::vec3 RectTransform::WorldPosition() {
    SyncChain();
    return GetTransform().Position();
}

void RectTransform::SetWorldPosition(glm::vec3 position) {
    // The ancestors must be in place first, because the world position is converted to a local one
    // through them. The Sync() at the end then takes that local position into anchoredPosition.
    SyncChain();
    GetTransform().SetPosition(position);
    Sync();
}

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    // Absorbs a pending Transform move while the old anchors still apply; read back against the
    // new ones, it would give a different anchoredPosition. The second Sync() then moves the
    // Transform: in a parent 800 wide with pivot 0.5, going from anchors 0.5 to 0 at
    // anchoredPosition 10 takes local x from 10 to -390.
    Sync();
    anchorMin = min;
    anchorMax = max;
    Sync();
    Canvases::MarkChanged(GetWorld());
}

void RectTransform::SetPivot(glm::vec2 newPivot) {
    // Syncs before the change for the same reason as SetAnchors(). When both anchors are equal the
    // reference does not depend on the pivot, so the Transform stays put and GetRect() shifts
    // around it.
    Sync();
    pivot = newPivot;
    Sync();
    Canvases::MarkChanged(GetWorld());
}

void RectTransform::SetSizeDelta(glm::vec2 delta) {
    Sync();
    sizeDelta = delta;
    // No second Sync() is needed, as an element's own size does not enter its local position.
    Canvases::MarkChanged(GetWorld());
}

// --- scale and rotation -----------------------------------------------------------------------

glm::vec3 RectTransform::LocalScale() const {
    return GetTransform().LocalScale();
}

void RectTransform::SetLocalScale(glm::vec3 scale) {
    GetTransform().SetLocalScale(scale);
}

float RectTransform::ZRotation() const {
    return GetTransform().LocalEulerAngles().z;
}

void RectTransform::SetZRotation(float degrees) {
    Transform& t = GetTransform();
    glm::vec3 e = t.LocalEulerAngles();
    e.z = degrees;
    t.SetLocalEulerAngles(e);
}

// --- screen space -----------------------------------------------------------------------------

glm::mat4 RectTransform::LocalToScreenMatrix() {
    SyncChain();
    Canvas* canvas = RootCanvas();
    if (!canvas) return GetTransform().LocalToWorldMatrix();
    std::vector<const SceneObject*> chain;
    // Stops short of the canvas's object, whose placement the canvas matrix below supplies.
    for (const SceneObject* o = &Object(); o && o != &canvas->Object(); o = o->Parent())
        chain.push_back(o);
    glm::mat4 m = canvas->LocalToScreenMatrix();
    // Multiplies from the outermost parent inward, so the element's own matrix is the first to act
    // on a point.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        m *= (*it)->GetTransform().LocalMatrix();
    return m;
}

std::array<glm::vec2, 4> RectTransform::ScreenCorners() {
    const glm::mat4 m = LocalToScreenMatrix();
    const Rect r = GetRect();
    const glm::vec2 local[4] = {r.min, {r.min.x, r.max.y}, r.max, {r.max.x, r.min.y}};
    std::array<glm::vec2, 4> out;
    for (int i = 0; i < 4; ++i)
        out[i] = glm::vec2(m * glm::vec4(local[i], 0.0f, 1.0f));
    return out;
}

glm::vec2 RectTransform::ScreenCenter() {
    const glm::mat4 m = LocalToScreenMatrix();
    // The middle of the rectangle, not the pivot: at width 200 and pivot 0 it lies at local x 100.
    return glm::vec2(m * glm::vec4(GetRect().Center(), 0.0f, 1.0f));
}

std::optional<glm::vec2> RectTransform::ScreenToLocalPoint(glm::vec2 screen) {
    const glm::mat4 m = LocalToScreenMatrix();
    // The rectangle lies in its local z = 0 plane; the screen sees it straight on.
    const glm::mat2 a{glm::vec2(m[0]), glm::vec2(m[1])};
    const float det = glm::determinant(a);
    // A zero scale on x or y makes the determinant 0, leaving nothing to invert. The finite check
    // is needed for NaN, which would pass the comparison.
    if (!std::isfinite(det) || std::abs(det) < 1e-12f) return std::nullopt;
    return glm::inverse(a) * (screen - glm::vec2(m[3]));
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screen) {
    // Testing in local space follows a turned rectangle exactly, where the box around its corners
    // would take in extra area.
    const std::optional<glm::vec2> p = ScreenToLocalPoint(screen);
    return p && GetRect().Contains(*p);
}

}  // namespace engine
