/*
 * Lays out a scene's root canvases, turns their element trees into a draw list and routes one
 * pointer to the widgets. Drawing and hit testing walk the same trees in the same order with a
 * Frame of inherited state, so the graphic drawn last is the one hit first. Both read transforms
 * written by UpdateLayout, which therefore has to run before them; BuildDrawList and
 * ProcessPointer see to that themselves. The press and drag targets live in members between calls
 * of ProcessPointer, from the press until the release or its loss.
 */
#include "engine/ui/UISystem.h"

#include "engine/core/Scene.h"
#include "engine/ui/Layout.h"

#include <algorithm>
#include <cmath>

namespace Tolvane::Engine::UI {

// State inherited down an element tree. Each node works on its own copy, so a change reaches its
// descendants but not its siblings. Drawing uses alpha, hit testing uses blocksRaycasts, and
// clipRect has a meaning only while clip is set.
struct UISystem::Frame {
    PopulateContext context;
    float alpha = 1.0f;
    bool clip = false;
    Rect clipRect;
    bool blocksRaycasts = true;
};

UISystem& UISystem::Install(Scene& scene, Vector2 screenSize, std::shared_ptr<FontLibrary> fonts) {
    UISystem& system = scene.AddService(std::make_unique<UISystem>(scene, screenSize, std::move(fonts)));
    for (Canvas* canvas : scene.FindAll<Canvas>(true)) {
        system.RegisterCanvas(*canvas);
    }
    // The hook refers to the service itself, not to the local reference, so it stays valid after
    // Install returns for as long as the service lives.
    system.m_renderHook = scene.AddStageHook(FrameStage::Render, [&system] { system.BuildDrawList(); });
    return system;
}

void UISystem::InstallInputHook() {
    // A nonzero id means the hook is already in place; a second one would process the same pointer
    // state twice a frame.
    if (m_inputHook != 0) {
        return;
    }
    m_inputHook = m_scene.AddStageHook(FrameStage::Input, [this] {
        // Looked up on each run, so a scene without TouchInput just skips the routing. The result
        // is dropped here and stays readable through PointerConsumed().
        if (const auto* touch = m_scene.TryService<TouchInput>()) {
            ProcessPointer(touch->State());
        }
    });
}

UISystem::UISystem(Scene& scene, Vector2 screenSize, std::shared_ptr<FontLibrary> fonts)
    : m_scene(scene), m_screenSize(screenSize), m_safeArea(0, 0, screenSize.x, screenSize.y),
      m_fonts(std::move(fonts)) {}

UISystem::~UISystem() {
    // The scene destroys its services after its objects; the hooks die with it.
}

void UISystem::SetScreenSize(Vector2 pixels) {
    // Compared before the size is overwritten. A safe area equal to the old screen grows with it,
    // while one set to anything else is kept as it is.
    const bool safeWasWhole = m_safeArea == Rect(0, 0, m_screenSize.x, m_screenSize.y);
    m_screenSize = pixels;
    if (safeWasWhole) {
        m_safeArea = Rect(0, 0, pixels.x, pixels.y);
    }
}

FontLibrary& UISystem::Fonts() {
    if (!m_fonts) {
        m_fonts = FontLibrary::LoadDefault();
    }
    return *m_fonts;
}

void UISystem::RegisterCanvas(Canvas& canvas) {
    // A canvas is held once however often it is registered; a duplicate would be laid out and
    // drawn twice.
    for (const auto& c : m_canvases) {
        if (c.Get() == &canvas) {
            return;
        }
    }
    m_canvases.emplace_back(&canvas);
}

void UISystem::UnregisterCanvas(Canvas& canvas) {
    // Also drops references that have become empty, not just the given canvas.
    std::erase_if(m_canvases, [&canvas](const ObjectRef<Canvas>& c) { return !c || c.Get() == &canvas; });
}

std::vector<Canvas*> UISystem::Canvases() const {
    std::vector<Canvas*> result;
    for (const auto& c : m_canvases) {
        Canvas* canvas = c.Get();
        // Nested canvases may be registered too, but they are reached through the tree of their
        // root; listing them here would draw them twice.
        if (canvas != nullptr && canvas->GetObject().IsLive() && canvas->IsRootCanvas()) {
            result.push_back(canvas);
        }
    }
    // Stable, so canvases of equal sorting order keep their order of registration and do not swap
    // places between frames.
    std::stable_sort(result.begin(), result.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortingOrder() < b->SortingOrder(); });
    return result;
}

// Climbs to the top of the hierarchy and lets later finds overwrite earlier ones, so the outermost
// canvas wins. The object's own canvas counts.
Canvas* UISystem::RootCanvasOf(const SceneObject& object) {
    Canvas* found = nullptr;
    for (const SceneObject* o = &object; o != nullptr; o = o->Parent()) {
        if (Canvas* c = o->GetComponent<Canvas>()) {
            found = c;
        }
    }
    return found;
}

namespace {

// Looks at the object's own active flag. The tree walks stop at the first object that fails, which
// is how a hidden parent hides its children.
bool Visible(const SceneObject& object) {
    return object.ActiveSelf() && !object.IsDestroyed() && object.IsLive();
}

void ApplyTree(RectTransform& rect, UISystem& system, bool first) {
    if (!Visible(rect.GetObject())) {
        return;
    }
    if (first) {
        // The fitter runs before this rectangle is written to its transform and before the
        // children are visited, so they start from the fitted area.
        if (SafeAreaFitter* fitter = rect.Node().fitter; fitter != nullptr && fitter->Enabled()) {
            fitter->Apply(system.SafeArea(), system.ScreenSize());
        }
    }
    rect.ApplyToTransform();
    for (RectTransform* child : rect.ChildRects()) {
        ApplyTree(*child, system, first);
    }
}

// Screen bounds of a local rectangle under a world matrix.
Rect ScreenBounds(const Matrix4& world, const Rect& r) {
    // Starts inside out so that the first corner replaces both limits. For a rotated rectangle the
    // result is the enclosing box: a square of 100 turned by 45 degrees gives about 141 by 141.
    Vector2 min(1e30f);
    Vector2 max(-1e30f);
    for (const Vector2 corner : {r.Min(), Vector2(r.x, r.YMax()), r.Max(), Vector2(r.XMax(), r.y)}) {
        const Vector4 p = world * Vector4(corner.x, corner.y, 0.0f, 1.0f);
        min = glm::min(min, Vector2(p.x, p.y));
        max = glm::max(max, Vector2(p.x, p.y));
    }
    return Rect::MinMax(min, max);
}

} // namespace

void UISystem::UpdateLayout() {
    for (Canvas* canvas : Canvases()) {
        if (!canvas->Enabled() || !Visible(canvas->GetObject())) {
            continue;
        }
        // The order matters: the scale factor has to be set before the context reads it, and the
        // second ApplyTree writes the rectangles again after the rebuild. Without it the
        // transforms would keep the placement from before the layout groups ran.
        canvas->UpdateScaler(m_screenSize);
        ApplyTree(canvas->Rect(), *this, true);
        PopulateContext context{canvas->ScaleFactor(), this};
        LayoutRebuilder::Rebuild(canvas->Rect(), context);
        ApplyTree(canvas->Rect(), *this, false);
    }
}

const UIDrawList& UISystem::BuildDrawList() {
    UpdateLayout();
    m_drawList.Clear();
    for (Canvas* canvas : Canvases()) {
        if (!canvas->Enabled() || !Visible(canvas->GetObject())) {
            continue;
        }
        Frame frame;
        frame.context = {canvas->ScaleFactor(), this};
        // World matrices here are products of local ones starting at the canvas. Raycast starts
        // from the same matrix, which keeps hits in line with the picture.
        DrawTree(canvas->Rect(), canvas->GetTransform().LocalMatrix(), frame, true);
    }
    // Comes after the last canvas, when this build has no more graphics to populate.
    m_atlas.Commit();
    return m_drawList;
}

void UISystem::DrawTree(RectTransform& rect, const Matrix4& world, const Frame& parentFrame, bool root) {
    SceneObject& object = rect.GetObject();
    if (!Visible(object)) {
        return;
    }
    const UiNode& node = rect.Node();
    if (!root && node.canvas != nullptr && !node.canvas->Enabled()) {
        return; // a nested canvas switched off hides its subtree
    }
    Frame frame = parentFrame;
    if (node.group != nullptr && node.group->Enabled()) {
        // Nested groups multiply: 0.5 inside 0.5 draws at 0.25.
        frame.alpha *= node.group->Alpha();
    }
    if (node.mask != nullptr && node.mask->Enabled()) {
        Rect r = ScreenBounds(world, rect.GetRect());
        // Clip edges land on whole pixels: 10.4 to 110.6 becomes 10 to 111. A nested mask can then
        // narrow the inherited clip but not widen it.
        r = Rect::MinMax(glm::round(r.Min()), glm::round(r.Max()));
        frame.clipRect = frame.clip ? frame.clipRect.Intersect(r) : r;
        frame.clip = true;
    }
    if (frame.alpha > 0.0f && !node.graphics.empty()) {
        // Off the screen or outside the mask: nothing to build (shadows may
        // reach outside their graphic, so those are always built).
        bool visible = true;
        if (node.modifiers.empty()) {
            const Rect bounds = ScreenBounds(world, rect.GetRect());
            const Rect view = frame.clip ? frame.clipRect : Rect(0, 0, m_screenSize.x, m_screenSize.y);
            // An empty rectangle tells nothing about what its graphics cover, so it is not culled.
            // A graphic that draws outside its rectangle, as particles can, is culled by that
            // rectangle once it has a size.
            visible = bounds.Overlaps(view) || bounds.Empty();
        }
        for (Graphic* graphic : node.graphics) {
            if (visible && graphic->Enabled()) {
                DrawGraphic(*graphic, world, frame);
            }
        }
    }
    // Children come after the node's own graphics and so are drawn over them.
    for (RectTransform* child : rect.ChildRects()) {
        DrawTree(*child, world * child->GetTransform().LocalMatrix(), frame, false);
    }
}

void UISystem::DrawGraphic(Graphic& graphic, const Matrix4& world, const Frame& frame) {
    if (frame.clip && frame.clipRect.Empty()) {
        return;
    }
    // One scratch mesh serves all graphics, so its contents last until the next DrawGraphic.
    // Modifiers run in node order, each on the result of the one before.
    m_scratch.Clear();
    graphic.Populate(m_scratch, frame.context);
    for (const auto& modifier : graphic.Rect().Node().modifiers) {
        if (modifier.component->Enabled()) {
            modifier.item->ModifyMesh(m_scratch);
        }
    }
    if (m_scratch.Empty()) {
        return;
    }
    const Color tint = graphic.Tint();
    const Color multiplier{tint.r, tint.g, tint.b, tint.a * frame.alpha};

    // Whole-pixel placement for text: shift the mesh so its origin lands on a
    // pixel corner when the element is neither rotated nor scaled.
    Vector2 snap(0.0f);
    if (m_scratch.pixelSnap) {
        const float ppu = frame.context.pixelsPerUnit;
        const bool axisAligned = std::abs(world[0][1]) < 1e-5f && std::abs(world[1][0]) < 1e-5f;
        // The scale must match the canvas's pixels per unit, sign included, so an element turned
        // by 180 degrees is not snapped either.
        const bool unscaled =
            std::abs(world[0][0] - ppu) < 1e-3f * ppu && std::abs(world[1][1] - ppu) < 1e-3f * ppu;
        if (axisAligned && unscaled) {
            const Vector4 o = world * Vector4(m_scratch.snapOrigin.x, m_scratch.snapOrigin.y, 0.0f, 1.0f);
            // An origin at x 100.3 shifts the mesh by -0.3.
            snap = Vector2(std::round(o.x) - o.x, std::round(o.y) - o.y);
        }
    }

    UIDrawState state;
    state.clip = frame.clip;
    state.clipRect = frame.clipRect;
    if (const auto& material = graphic.Material(); material && material->Shader() == UIShader::CircleHole) {
        const UI::Rect r = graphic.Rect().GetRect();
        const Vector4 offset = material->GetVector(UIMaterial::kCircleOffset);
        const Vector2 centre = r.Center() + Vector2(offset.x * r.width, offset.y * r.height);
        const Vector4 c = world * Vector4(centre.x, centre.y, 0.0f, 1.0f);
        // The element's height in pixels, the unit of the radius: 0.25 on an element 400 units
        // high at 2 pixels per unit gives 200 pixels. The offset is a fraction of the rectangle's
        // own width and height.
        const float scale = glm::length(Vector2(world[1][0], world[1][1])) * r.height;
        const float softness = material->HasProperty(UIMaterial::kCircleSoftness)
                                   ? material->GetFloat(UIMaterial::kCircleSoftness)
                                   : 1.5f;
        state.shader = UIShader::CircleHole;
        state.params = {c.x, c.y, std::max(0.0f, material->GetFloat(UIMaterial::kCircleRadius) * scale),
                        softness};
    }

    // Kept between calls to reuse their memory. The next part overwrites them, so the pointers
    // given to AddTriangles hold this part's data only until then.
    static thread_local std::vector<UIDrawVertex> vertices;
    static thread_local std::vector<std::uint32_t> indices;
    const auto& source = m_scratch.Vertices();
    // UI elements are flat: the 2D part of the world matrix is enough.
    const float m00 = world[0][0], m01 = world[0][1], m10 = world[1][0], m11 = world[1][1];
    const float tx = world[3][0] + snap.x, ty = world[3][1] + snap.y;
    const bool plainColor = multiplier == Color::White();
    for (const auto& part : m_scratch.Parts()) {
        if (part.indexCount == 0) {
            continue;
        }
        // Finds the span of vertices this part uses and rebases its indices to it. Indices 4 5 6 6
        // 7 4 give lo 4 and hi 7: four vertices are copied and the indices become 0 1 2 2 3 0.
        std::uint32_t lo = UINT32_MAX;
        std::uint32_t hi = 0;
        const auto& allIndices = m_scratch.Indices();
        for (std::uint32_t k = 0; k < part.indexCount; ++k) {
            lo = std::min(lo, allIndices[part.firstIndex + k]);
            hi = std::max(hi, allIndices[part.firstIndex + k]);
        }
        vertices.clear();
        for (std::uint32_t v = lo; v <= hi; ++v) {
            const UIVertex& in = source[v];
            const Vector2 p(m00 * in.position.x + m10 * in.position.y + tx,
                            m01 * in.position.x + m11 * in.position.y + ty);
            vertices.push_back(
                {p, in.uv, ToRgba8(plainColor ? in.color : MultiplyColor(in.color, multiplier))});
        }
        indices.clear();
        for (std::uint32_t k = 0; k < part.indexCount; ++k) {
            indices.push_back(allIndices[part.firstIndex + k] - lo);
        }
        state.texture = part.texture;
        m_drawList.SetState(state);
        m_drawList.AddTriangles(vertices.data(), vertices.size(), indices.data(), indices.size());
    }
}

// Visits nodes in drawing order and lets a later hit replace best, so the topmost graphic remains.
// best is handed through unchanged where nothing is hit.
Graphic* UISystem::RaycastTree(RectTransform& rect, const Matrix4& world, Vector2 point,
                               const Frame& parentFrame, Graphic* best, bool root) {
    SceneObject& object = rect.GetObject();
    if (!Visible(object)) {
        return best;
    }
    const UiNode& node = rect.Node();
    if (!root && node.canvas != nullptr && !node.canvas->Enabled()) {
        return best;
    }
    Frame frame = parentFrame;
    if (node.group != nullptr && node.group->Enabled()) {
        // Once a group turns hits off, no group below can turn them on again. Alpha is not read
        // here, so a group faded to 0 still takes hits unless it stops blocking them.
        frame.blocksRaycasts = frame.blocksRaycasts && node.group->BlocksRaycasts();
    }
    const Rect local = rect.GetRect();
    if (node.mask != nullptr && node.mask->Enabled()) {
        const Rect screen = ScreenBounds(world, local);
        frame.clipRect = frame.clip ? frame.clipRect.Intersect(screen) : screen;
        frame.clip = true;
    }
    const bool insideClip = !frame.clip || frame.clipRect.Contains(point);
    if (frame.blocksRaycasts && insideClip) {
        for (Graphic* graphic : node.graphics) {
            if (!graphic->Enabled() || !graphic->RaycastTarget()) {
                continue;
            }
            // The cheap test first, then the exact one in the element's own space.
            if (ScreenBounds(world, local).Contains(point)) {
                const Vector4 p = glm::inverse(world) * Vector4(point.x, point.y, 0.0f, 1.0f);
                // The inverse of a matrix scaled to zero is not finite; the check turns that into
                // a miss.
                if (std::isfinite(p.x) && std::isfinite(p.y) && local.Contains({p.x, p.y})) {
                    best = graphic;
                }
            }
            // The first enabled raycast target speaks for the node, since its other graphics share
            // the same rectangle.
            break;
        }
    }
    for (RectTransform* child : rect.ChildRects()) {
        best = RaycastTree(*child, world * child->GetTransform().LocalMatrix(), point, frame, best, false);
    }
    return best;
}

Graphic* UISystem::Raycast(Vector2 screenPoint) {
    const auto canvases = Canvases();
    // Back to front of the drawing order: the canvas drawn last is asked first, and its hit ends
    // the search.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas* canvas = *it;
        if (!canvas->Enabled() || !Visible(canvas->GetObject())) {
            continue;
        }
        Frame frame;
        frame.context = {canvas->ScaleFactor(), this};
        if (Graphic* hit = RaycastTree(canvas->Rect(), canvas->GetTransform().LocalMatrix(), screenPoint,
                                       frame, nullptr, true)) {
            return hit;
        }
    }
    return nullptr;
}

// Forgets the press without calling any handler. The pointer's last position and m_consumed are
// left alone.
void UISystem::ResetPointer() {
    m_press.Reset();
    m_drag.Reset();
    m_pressActive = false;
    m_pressOnUi = false;
    m_pointer.dragging = false;
    m_pointer.eligibleForClick = false;
}

bool UISystem::ProcessPointer(const PointerState& pointer) {
    m_consumed = false;
    // m_pressActive keeps a press in play when the state shows neither held nor released, so that
    // the lost release is noticed at the end.
    const bool active = pointer.pressed || pointer.held || pointer.released || m_pressActive;
    if (!active) {
        return false;
    }
    m_pointer.system = this;
    if (pointer.pressed || pointer.released) {
        // Hit tests read the layout as it is now.
        UpdateLayout();
    }
    m_pointer.delta = pointer.position - m_pointer.position;
    m_pointer.position = pointer.position;

    if (pointer.pressed) {
        // Must come first, because it clears the flags set just below.
        ResetPointer();
        Graphic* hit = Raycast(pointer.position);
        SceneObject* hitObject = hit != nullptr ? &hit->GetObject() : nullptr;
        m_pressActive = true;
        m_pressOnUi = hitObject != nullptr;
        m_pointer.pressPosition = pointer.position;
        // The stored position may date from an earlier touch, so the difference would be a jump
        // and not a movement.
        m_pointer.delta = Vector2(0.0f);
        m_pointer.eligibleForClick = true;
        if (hitObject != nullptr) {
            SceneObject* owner = nullptr;
            if (auto* down = FindEventHandler<IPointerDownHandler>(hitObject, &owner)) {
                down->OnPointerDown(m_pointer);
                m_press = owner;
            } else if (FindEventHandler<IPointerClickHandler>(hitObject, &owner) != nullptr) {
                m_press = owner;
            }
            SceneObject* dragOwner = nullptr;
            // Found separately from the press, so a button inside a scrolling list can own the
            // press while the list owns the drag. The drag itself begins at the threshold.
            if (FindEventHandler<IDragHandler>(hitObject, &dragOwner) != nullptr) {
                m_drag = dragOwner;
                if (auto* init = FindEventHandler<IInitializePotentialDragHandler>(dragOwner)) {
                    init->OnInitializePotentialDrag(m_pointer);
                }
            }
        }
    }

    // Release frames are included, so a quick flick whose whole movement arrives with the release
    // still drags. The distance counts from the press position: (6, 8) is 10 pixels and meets a
    // threshold of 10.
    if (m_pressActive && (pointer.held || pointer.released)) {
        SceneObject* drag = m_drag.Get();
        if (drag != nullptr && !m_pointer.dragging &&
            glm::length(m_pointer.position - m_pointer.pressPosition) >= m_dragThreshold) {
            m_pointer.dragging = true;
            if (auto* begin = FindEventHandler<IBeginDragHandler>(drag)) {
                begin->OnBeginDrag(m_pointer);
            }
            // A drag taken by another object cancels the press of the one under the finger.
            SceneObject* press = m_press.Get();
            if (press != nullptr && press != drag) {
                if (auto* up = FindEventHandler<IPointerUpHandler>(press)) {
                    up->OnPointerUp(m_pointer);
                }
                m_press.Reset();
                m_pointer.eligibleForClick = false;
            }
        }
        // Runs in the frame the drag begins too, with that frame's movement and not the whole
        // distance since the press. A resting pointer sends nothing.
        if (m_pointer.dragging && drag != nullptr && m_pointer.delta != Vector2(0.0f)) {
            if (auto* handler = FindEventHandler<IDragHandler>(drag)) {
                handler->OnDrag(m_pointer);
            }
        }
    }

    bool releasedOverUi = false;
    if (pointer.released && m_pressActive) {
        // Tested anew because the finger may have left the pressed widget. Up goes out in either
        // case, click only if the same object owns both ends, and the end of a drag comes last.
        Graphic* hit = Raycast(pointer.position);
        SceneObject* hitObject = hit != nullptr ? &hit->GetObject() : nullptr;
        releasedOverUi = hitObject != nullptr;
        SceneObject* press = m_press.Get();
        if (press != nullptr) {
            if (auto* up = FindEventHandler<IPointerUpHandler>(press)) {
                up->OnPointerUp(m_pointer);
            }
            SceneObject* clickOwner = nullptr;
            auto* click = hitObject != nullptr
                              ? FindEventHandler<IPointerClickHandler>(hitObject, &clickOwner)
                              : nullptr;
            if (click != nullptr && clickOwner == press && m_pointer.eligibleForClick) {
                click->OnPointerClick(m_pointer);
            }
        }
        if (m_pointer.dragging) {
            if (SceneObject* drag = m_drag.Get()) {
                if (auto* end = FindEventHandler<IEndDragHandler>(drag)) {
                    end->OnEndDrag(m_pointer);
                }
            }
        }
        // Read before ResetPointer, which clears m_pressOnUi. Either end of the gesture lying on
        // the UI is enough.
        m_consumed = m_pressOnUi || releasedOverUi;
        ResetPointer();
        return m_consumed;
    }
    if (!pointer.held && !pointer.pressed) {
        // The platform lost the release (focus change): end the press quietly.
        ResetPointer();
        return false;
    }
    // While held, the place of the press decides: a drag begun in the world stays with the world
    // even when it passes over a panel.
    m_consumed = m_pressOnUi;
    return m_consumed;
}

} // namespace Tolvane::Engine::UI
