/*
 * Turns the laid-out UI items of a World into ImGui draw commands. Draw() fetches the item list
 * from Canvases, tints a graphic by the state of its control, then sends images to a plain quad or
 * to DrawFilled() and texts to AddText(). Items have their origin bottom-left and ImGui has its
 * own top-left, so heights are flipped on the way out. Textures load on first use and stay cached
 * by name until ForgetPictures(), which needs their GL context to be current.
 */
#include "app/canvas_renderer.hpp"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <imgui.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>

#include "platform/core/world.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/canvases.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/selectable.hpp"
#include "platform/ui/text.hpp"

namespace app {

namespace {

// Clamping comes first, so a value above 1 cannot spill into the next channel of the packed
// colour. Adding 0.5 rounds to nearest: 0.6 gives 153.
ImU32 ToColor(glm::vec4 c) {
    auto byte = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

// Screen pixels (origin bottom-left) to ImGui's top-left pixels.
ImVec2 Flip(glm::vec2 p, float height) {
    return {p.x, height - p.y};
}

glm::vec2 Lerp(glm::vec2 a, glm::vec2 b, float t) {
    return a + (b - a) * t;
}

// The part of an image quad that a horizontal or vertical fill leaves, or the fan of a radial one.
void DrawFilled(ImDrawList& list, const engine::Image& image, const std::array<glm::vec2, 4>& c,
                float h, ImU32 color, ImTextureID tex) {
    using M = engine::Image::FillMethod;
    const float f = image.FillAmount();
    // An empty fill adds nothing to the list, yet Draw() still counts the image.
    if (f <= 0.0f) return;
    // Corners: 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right.
    glm::vec2 bl = c[0], tl = c[1], tr = c[2], br = c[3];
    // v runs downwards, as stb_image hands over the top row first. The branches cut the texture by
    // the same share as the quad, so the picture is cropped and not squeezed: a vertical fill of
    // 0.25 from origin 0 keeps the bottom quarter, v 0.75 to 1.
    glm::vec2 uvMin{0, 0}, uvMax{1, 1};
    if (image.fillMethod == M::Horizontal || image.fillMethod == M::Vertical) {
        if (image.fillMethod == M::Horizontal) {
            if (image.fillOrigin == 0) {
                tr = Lerp(tl, tr, f), br = Lerp(bl, br, f), uvMax.x = f;
            } else {
                tl = Lerp(tr, tl, f), bl = Lerp(br, bl, f), uvMin.x = 1 - f;
            }
        } else if (image.fillOrigin == 0) {
            tl = Lerp(bl, tl, f), tr = Lerp(br, tr, f), uvMin.y = 1 - f;
        } else {
            bl = Lerp(tl, bl, f), br = Lerp(tr, br, f), uvMax.y = f;
        }
        if (tex)
            list.AddImageQuad(tex, Flip(bl, h), Flip(tl, h), Flip(tr, h), Flip(br, h),
                              {uvMin.x, uvMax.y}, {uvMin.x, uvMin.y}, {uvMax.x, uvMin.y},
                              {uvMax.x, uvMax.y}, color);
        else
            list.AddQuadFilled(Flip(bl, h), Flip(tl, h), Flip(tr, h), Flip(br, h), color);
        return;
    }
    // Radial fills: a fan from the centre, swept from the origin edge.
    const glm::vec2 centre = (bl + tr) * 0.5f;
    const glm::vec2 right = (br - bl) * 0.5f, up = (tl - bl) * 0.5f;
    const float sweep = image.fillMethod == M::Radial90    ? glm::half_pi<float>()
                        : image.fillMethod == M::Radial180 ? glm::pi<float>()
                                                           : glm::two_pi<float>();
    // With y up, origin 0 starts at -90 degrees, the middle of the bottom edge; 1 is right, 2 top
    // and 3 left.
    const float start = -glm::half_pi<float>() + glm::half_pi<float>() * image.fillOrigin;
    // A full circle gets 48 triangles and a smaller sweep its share, but at least 4: half of a
    // Radial180 gives 48 * 0.5 * 0.5 = 12.
    const int steps = std::max(4, static_cast<int>(48 * f * sweep / glm::two_pi<float>()));
    const float dir = image.fillClockwise ? -1.0f : 1.0f;
    for (int i = 0; i < steps; ++i) {
        auto at = [&](int k) {
            const float a = start + dir * sweep * f * static_cast<float>(k) / steps;
            // Points on the ellipse through the rectangle's edge midpoints, pushed to the edge.
            const glm::vec2 d{std::cos(a), std::sin(a)};
            // Stretches the unit direction until its larger component is 1, which puts the point
            // on the rectangle's edge: at 45 degrees s is about 1.414 and the point is the corner.
            // A unit vector's larger component is at least 0.707, so the divisor cannot be 0.
            const float s = 1.0f / std::max(std::abs(d.x), std::abs(d.y));
            return centre + right * d.x * s + up * d.y * s;
        };
        list.AddTriangleFilled(Flip(centre, h), Flip(at(i), h), Flip(at(i + 1), h), color);
    }
}

// Limits drawing to a clipped item's clip rectangle while it lives.
class ClipScope {
  public:
    // list_ stays null for an unclipped item, so the destructor pops only what was pushed.
    // Flipping swaps the vertical bounds: max.y becomes the upper edge. The last argument
    // intersects with the clip already in force.
    ClipScope(ImDrawList& list, const engine::UiDrawItem& item, float h)
        : list_(item.clipped ? &list : nullptr) {
        if (list_)
            list_->PushClipRect({item.clip.min.x, h - item.clip.max.y},
                                {item.clip.max.x, h - item.clip.min.y}, true);
    }
    ~ClipScope() {
        if (list_) list_->PopClipRect();
    }
    ClipScope(const ClipScope&) = delete;
    ClipScope& operator=(const ClipScope&) = delete;

  private:
    ImDrawList* list_;
};

}  // namespace

CanvasRenderer::CanvasRenderer(std::filesystem::path contentDir)
    : contentDir_(std::move(contentDir)) {}

CanvasRenderer::~CanvasRenderer() {
    ForgetPictures();
}

// A draw list refers to these textures until it is rendered, so this must not run between Draw()
// and the rendering of its list.
void CanvasRenderer::ForgetPictures() {
    for (auto& [name, tex] : textures_)
        if (tex) glDeleteTextures(1, &tex);
    textures_.clear();
}

// Gives 0 for an empty name or an unreadable picture. The 0 is cached too, so a missing file is
// not tried again on later frames until ForgetPictures() clears it.
unsigned CanvasRenderer::Texture(const std::string& name) {
    if (name.empty()) return 0;
    auto it = textures_.find(name);
    if (it != textures_.end()) return it->second;
    unsigned tex = 0;
    int w = 0, h = 0, channels = 0;
    if (unsigned char* pixels = stbi_load((contentDir_ / name).c_str(), &w, &h, &channels, 4)) {
        glGenTextures(1, &tex);
        glBindTexture(GL_TEXTURE_2D, tex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        // GL's default minifying filter expects mipmaps; none are made here, so without this line
        // the texture would be incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        stbi_image_free(pixels);
    }
    textures_[name] = tex;
    return tex;
}

int CanvasRenderer::Draw(engine::World& world, glm::ivec2 size, ImDrawList& list) {
    const float h = static_cast<float>(size.y);
    engine::Input& input = world.GetInput();
    world.Get<engine::Canvases>().BuildDrawList(items_);
    int drawn = 0;
    for (const engine::UiDrawItem& item : items_) {
        // A graphic clipped away entirely (a list item scrolled out of view) is not drawn.
        if (item.clipped &&
            (item.clip.max.x <= item.clip.min.x || item.clip.max.y <= item.clip.min.y))
            continue;
        const ClipScope clip(list, item, h);
        engine::Graphic* g = item.graphic;
        // The Selectable is looked up on the graphic's own object. Being disabled is tested first,
        // so such a control does not darken under the mouse. Pressed means the button is down with
        // the pointer over the rectangle now, wherever the press began.
        glm::vec4 tint(1.0f);
        // A control shows its state on its target graphic.
        if (auto* control = g->Object().GetComponent<engine::Selectable>();
            control && (control->targetGraphic.Get() == g || !control->targetGraphic)) {
            if (!control->IsInteractable()) {
                tint = {0.6f, 0.6f, 0.6f, 0.6f};
            } else if (input.GetMouseButton(0) && g->GetRectTransform() &&
                       g->GetRectTransform()->ContainsScreenPoint(input.MousePosition())) {
                tint = {0.75f, 0.75f, 0.75f, 1.0f};
            }
        }
        if (auto* image = dynamic_cast<engine::Image*>(g)) {
            glm::vec4 c = image->FinalColor() * tint;
            // This replaces the alpha from FinalColor(), so the sprite's alpha is multiplied in
            // again: item alpha 0.5 on a disabled control with an opaque sprite gives 0.3.
            c.a = item.alpha * tint.a * (image->sprite ? image->sprite->color.a : 1.0f);
            const unsigned tex = image->sprite ? Texture(image->sprite->texture) : 0;
            const ImTextureID id =
                tex ? reinterpret_cast<ImTextureID>(static_cast<intptr_t>(tex)) : nullptr;
            const auto& k = item.corners;
            if (image->type == engine::Image::Type::Filled) {
                DrawFilled(list, *image, k, h, ToColor(c), id);
            } else if (id) {
                list.AddImageQuad(id, Flip(k[0], h), Flip(k[1], h), Flip(k[2], h), Flip(k[3], h),
                                  {0, 1}, {0, 0}, {1, 0}, {1, 1}, ToColor(c));
            } else {
                list.AddQuadFilled(Flip(k[0], h), Flip(k[1], h), Flip(k[2], h), Flip(k[3], h),
                                   ToColor(c));
            }
            ++drawn;
        } else if (auto* text = dynamic_cast<engine::Text*>(g)) {
            if (text->text.empty()) continue;
            glm::vec4 c = text->color * tint;
            c.a = item.alpha * tint.a;
            const float scale = item.canvas ? item.canvas->ScaleFactor() : 1.0f;
            const float px = std::max(1.0f, static_cast<float>(text->fontSize) * scale);
            ImFont* font = ImGui::GetFont();
            // Text is laid out in the upright box around the four corners, so it stays level even
            // if they are rotated.
            const glm::vec2 lo = glm::min(glm::min(item.corners[0], item.corners[1]),
                                          glm::min(item.corners[2], item.corners[3]));
            const glm::vec2 hi = glm::max(glm::max(item.corners[0], item.corners[1]),
                                          glm::max(item.corners[2], item.corners[3]));
            const float width = hi.x - lo.x;
            const ImVec2 extent = font->CalcTextSizeA(px, FLT_MAX, width, text->text.c_str());
            // The division relies on alignments numbered row by row, three to a row: 5 gives
            // column 2 and row 1, so right and middle.
            const int a = static_cast<int>(text->alignment);
            const float col = static_cast<float>(a % 3) * 0.5f;  // 0 left, 0.5 centre, 1 right
            const float row = static_cast<float>(a / 3) * 0.5f;  // 0 upper, 0.5 middle, 1 lower
            const ImVec2 at{lo.x + (width - extent.x) * col,
                            (h - hi.y) + ((hi.y - lo.y) - extent.y) * row};
            list.AddText(font, px, at, ToColor(c), text->text.c_str(), nullptr, width);
            ++drawn;
        }
    }
    return drawn;
}

}  // namespace app
