/*
 * Lays out the canvases and turns their graphics into one list of screen-space quads. Layout walks
 * each root canvas from parent to child, storing rectangles on the RectTransforms and collecting
 * enabled graphics with their inherited clip and alpha. BuildOnce then asks each graphic for its
 * mesh and transforms, tints and culls the quads. All passes share the single State behind S(),
 * and its frame numbers let DrawList and OnRenderPhase reuse a list already built in the same
 * frame.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"

namespace engine::ui {
namespace {

// Clips are stored as min x, min y, max x, max y. These bounds are wide enough that intersecting
// with a real clip leaves that clip.
constexpr Vec4 kNoClip{-1e9f, -1e9f, 1e9f, 1e9f};

struct State {
  DrawList2D list;
  long long builtFrame = -1;
  long long askedFrame = -1;  // the last frame whose draw list was asked for
  std::vector<UiSystem::Entry> order;
  std::vector<float> scales;  // per entry: the root canvas's scale
  UiMesh mesh;
  // Used as a stack by the recursive Visit: each call appends its object's graphics and cuts the
  // vector back to its old length before visiting children.
  std::vector<Graphic*> graphics;
};

State& S() {
  static State s;
  return s;
}

// The interface parts of one object, found in one pass over its components.
struct Parts {
  RectTransform* rt = nullptr;
  Canvas* canvas = nullptr;
  CanvasGroup* group = nullptr;
  RectMask2D* mask = nullptr;
  SafeAreaFitter* safe = nullptr;
  ContentSizeFitter* fitter = nullptr;
  LayoutGroup* layout = nullptr;
};

// Appends the object's graphics in component order, disabled ones included; callers that need only
// layout parts pass null. If an object has several components of one other kind, the last is kept,
// but for RectTransform the first.
Parts Scan(Object* o, std::vector<Graphic*>* graphics) {
  Parts p;
  for (auto& up : o->components()) {
    Component* c = up.get();
    if (!p.rt)
      if (auto* x = ComponentCast<RectTransform>(c)) {
        p.rt = x;
        continue;
      }
    if (auto* g = ComponentCast<Graphic>(c)) {
      if (graphics) graphics->push_back(g);
      continue;
    }
    if (auto* x = ComponentCast<Canvas>(c))
      p.canvas = x;
    else if (auto* x = ComponentCast<CanvasGroup>(c))
      p.group = x;
    else if (auto* x = ComponentCast<RectMask2D>(c))
      p.mask = x;
    else if (auto* x = ComponentCast<SafeAreaFitter>(c))
      p.safe = x;
    else if (auto* x = ComponentCast<ContentSizeFitter>(c))
      p.fitter = x;
    else if (auto* x = ComponentCast<LayoutGroup>(c))
      p.layout = x;
  }
  return p;
}

Vec2 Apply(const Mat4& m, Vec2 p) {
  // Treats p as (x, y, 0, 1); glm matrices are indexed by column first, so m[3] holds the
  // translation.
  return {m[0][0] * p.x + m[1][0] * p.y + m[3][0], m[0][1] * p.x + m[1][1] * p.y + m[3][1]};
}

Vec4 Intersect(const Vec4& a, const Vec4& b) {
  return {std::max(a.x, b.x), std::max(a.y, b.y), std::min(a.z, b.z), std::min(a.w, b.w)};
}

// Places one object's rectangle inside its parent's. Without a RectTransform an object keeps its
// parent's rectangle, moved by its Transform.
void Place(Object* o, const Parts& p, const Rect& parentRect, const Mat4& parentM, Rect& rect,
           Mat4& m) {
  if (!p.rt) {
    const Transform& t = o->transform;
    Vec3 lp = t.localPosition();
    m = glm::translate(parentM, Vec3(lp.x, lp.y, 0)) * glm::mat4_cast(t.localRotation());
    m = glm::scale(m, Vec3(t.localScale().x, t.localScale().y, 1));
    // Subtracting the position cancels the translation in m. With a parent x of -50 and a local x
    // of 10, the rectangle starts at -60 and, unrotated and unscaled, still lands on the parent's
    // -50, while the origin that rotation and scale turn about has moved.
    rect = {parentRect.x - lp.x, parentRect.y - lp.y, parentRect.width, parentRect.height};
    return;
  }
  if (p.safe && p.safe->enabled() && parentRect.width > 0 && parentRect.height > 0) {
    // The safe area in the parent's units, as anchors.
    Mat4 inv = glm::inverse(parentM);
    Rect s = SafeArea::Current();
    Vec2 lo = Apply(inv, s.min()), hi = Apply(inv, s.max());
    // Anchors are fractions of the parent: if it spans -500 to 500 and the safe area starts at
    // -450, the minimum is 50 / 1000 = 0.05. This division is why empty parents are excluded
    // above. With zero offsets, the anchors alone define the rectangle.
    p.rt->anchorMin = (glm::min(lo, hi) - parentRect.min()) / parentRect.size();
    p.rt->anchorMax = (glm::max(lo, hi) - parentRect.min()) / parentRect.size();
    p.rt->anchoredPosition = {0, 0};
    p.rt->sizeDelta = {0, 0};
  }
  p.rt->ApplyLayout(parentRect, parentM);
  if (p.fitter && p.fitter->enabled()) {
    Vec2 before = p.rt->sizeDelta;
    p.fitter->Fit();
    // A changed sizeDelta makes the rectangle just computed stale, so it is laid out again before
    // being read below.
    if (p.rt->sizeDelta != before) p.rt->ApplyLayout(parentRect, parentM);
  }
  rect = p.rt->laidOutRect();
  m = p.rt->laidOutMatrix();
}

struct Ctx {
  Vec4 clip;
  float alpha;
  bool blocks;
  float scale;
};

// Adds an object's own graphics before those of its children, so parents come first in the draw
// order. ctx is passed by value: what a group or mask changes reaches descendants but not
// siblings.
void Visit(Object* o, const Rect& parentRect, const Mat4& parentM, Ctx ctx, bool root) {
  State& st = S();
  size_t first = st.graphics.size();
  Parts p = Scan(o, &st.graphics);
  // A disabled nested canvas hides its whole subtree. Root canvases were already filtered by
  // Roots.
  if (!root && p.canvas && !p.canvas->enabled()) {
    st.graphics.resize(first);
    return;
  }
  Rect rect;
  Mat4 m;
  if (root) {
    rect = parentRect;
    m = parentM;
    if (p.rt) p.rt->ApplyRoot(rect, m);
  } else {
    Place(o, p, parentRect, parentM, rect, m);
  }
  if (p.group && p.group->enabled()) {
    if (p.group->ignoreParentGroups) {
      ctx.alpha = p.group->alpha;
      ctx.blocks = p.group->blocksRaycasts;
    } else {
      // Nested alphas multiply, so 0.5 inside 0.5 gives 0.25. Once an outer group stops blocking
      // raycasts, an inner one cannot turn it back on unless it ignores its parents.
      ctx.alpha *= p.group->alpha;
      ctx.blocks = ctx.blocks && p.group->blocksRaycasts;
    }
  }
  if (p.mask && p.mask->enabled() && p.rt) {
    Vec2 c[4];
    p.rt->LaidOutCorners(c);
    // The clip is an upright box, so a rotated mask clips to the bounds of its corners. It is set
    // before the entries are added and so also cuts the object's own graphics.
    Vec2 lo = c[0], hi = c[0];
    for (auto& q : c) {
      lo = glm::min(lo, q);
      hi = glm::max(hi, q);
    }
    const Vec4& pad = p.mask->padding;
    ctx.clip = Intersect(ctx.clip, {lo.x + pad.x, lo.y + pad.y, hi.x - pad.z, hi.y - pad.w});
  }
  for (size_t i = first; i < st.graphics.size(); ++i) {
    Graphic* g = st.graphics[i];
    if (g->enabled()) {
      if (p.rt) st.order.push_back({g, p.rt, ctx.clip, ctx.alpha, ctx.blocks});
      st.scales.push_back(ctx.scale);
    }
  }
  st.graphics.resize(first);
  // Must run before the children are visited, since their placement reads what the group sets on
  // them.
  if (p.layout && p.layout->enabled()) p.layout->Arrange(rect);
  for (Transform* ch : o->transform.children()) {
    Object* c = ch->gameObject();
    if (c->activeInHierarchy() && !c->IsDestroying()) Visit(c, rect, m, ctx, false);
  }
}

void RootFrame(Canvas* c, Rect& rect, Mat4& m, float& scale) {
  Vec2 screen = Input::screenSize();
  scale = c->ScaleFor(screen);
  Vec2 size = screen / scale;
  // The root rectangle is centred on its origin, in canvas units. A 1920 by 1080 screen at scale
  // 1.5 gives 1280 by 720 starting at (-640, -360), and m takes that corner to pixel (0, 0).
  rect = {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
  m = glm::scale(glm::translate(Mat4(1.0f), Vec3(screen * 0.5f, 0)), Vec3(scale, scale, 1));
}

std::vector<Canvas*> Roots() {
  std::vector<Canvas*> roots;
  for (Canvas* c : Canvas::All()) {
    Object* o = c->gameObject();
    if (!o || !c->enabled() || !o->activeInHierarchy() || o->IsDestroying()) continue;
    if (c->isRootCanvas()) roots.push_back(c);
  }
  std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    // Canvases with equal sorting orders fall back to their serial numbers, which keeps the draw
    // order independent of the order in Canvas::All.
    return a->serial() < b->serial();
  });
  return roots;
}

}  // namespace

void UiSystem::Layout() {
  State& st = S();
  st.order.clear();
  st.scales.clear();
  for (Canvas* c : Roots()) {
    Rect rect;
    Mat4 m;
    float scale;
    RootFrame(c, rect, m, scale);
    Visit(c->gameObject(), rect, m, Ctx{kNoClip, 1.0f, true, scale}, true);
  }
}

// Brings one rectangle up to date by placing just its ancestors and itself, without touching the
// draw order. The chain is gathered upwards, with the target at index 0, and then placed
// downwards.
void UiSystem::LayoutChain(const RectTransform* target) {
  if (!target || !target->gameObject()) return;
  std::vector<Object*> chain;
  Canvas* root = nullptr;
  size_t rootAt = 0;
  for (Object* o = target->gameObject(); o;
       o = o->transform.parent() ? o->transform.parent()->gameObject() : nullptr) {
    chain.push_back(o);
    if (auto* c = o->GetComponent<Canvas>()) {
      // Overwritten at each canvas on the way up, so the outermost one ends as the root.
      root = c;
      rootAt = chain.size() - 1;
    }
  }
  Rect rect;
  Mat4 m;
  float scale = 1;
  size_t start;
  if (root) {
    RootFrame(root, rect, m, scale);
    if (auto* rt = root->gameObject()->GetComponent<RectTransform>()) rt->ApplyRoot(rect, m);
    start = rootAt;
  } else {
    // Outside any canvas: the screen in pixels is the parent.
    Vec2 screen = Input::screenSize();
    rect = {0, 0, screen.x, screen.y};
    m = Mat4(1.0f);
    // The topmost object is placed here because the loop below only places objects under the
    // starting one.
    Parts p = Scan(chain.back(), nullptr);
    Rect r;
    Mat4 mm;
    Place(chain.back(), p, rect, m, r, mm);
    rect = r;
    m = mm;
    start = chain.size() - 1;
  }
  // Down from the root: each parent's layout group places the next object.
  for (size_t i = start + 1; i-- > 1;) {
    Parts parent = Scan(chain[i], nullptr);
    if (parent.layout && parent.layout->enabled()) parent.layout->Arrange(rect);
    Object* o = chain[i - 1];
    Parts p = Scan(o, nullptr);
    Rect r;
    Mat4 mm;
    Place(o, p, rect, m, r, mm);
    rect = r;
    m = mm;
  }
  (void)scale;
}

const std::vector<UiSystem::Entry>& UiSystem::DrawOrder() { return S().order; }

void UiSystem::Build() {
  // Glyphs drawn during the pass may grow a font atlas and shift the uvs of texts already
  // emitted: then build once more.
  unsigned long long changes = Font::atlasChanges();
  BuildOnce();
  // There is no third pass: the second result is kept even if the counter moves again.
  if (Font::atlasChanges() != changes) BuildOnce();
}

void UiSystem::BuildOnce() {
  State& st = S();
  st.list.Clear();
  Layout();
  for (size_t i = 0; i < st.order.size(); ++i) {
    const Entry& e = st.order[i];
    Graphic* g = e.graphic;
    RectTransform* rt = e.rect;
    float alpha = e.alpha * g->fadeAlpha();
    // Invisible graphics are skipped before PopulateMesh, so they cost no mesh work.
    if (alpha <= 0.0f) continue;
    const Rect& rect = rt->laidOutRect();
    st.mesh.Clear();
    g->PopulateMesh(st.mesh, rect, MeshContext{st.scales[i]});
    if (st.mesh.quads.empty()) continue;
    // Modifiers see the mesh in local units, before the canvas matrix and tint are applied, so
    // their offsets scale with the canvas.
    for (auto& [mod, c] : g->meshModifiers())
      if (c->enabled()) mod->ModifyMesh(st.mesh, rect);
    Color k = g->tint();
    k.a *= alpha;
    const Mat4& m = rt->laidOutMatrix();
    for (const UiQuad& q : st.mesh.quads) {
      Quad2D& out = st.list.quads.emplace_back();
      Vec2 lo(1e30f), hi(-1e30f);
      for (int j = 0; j < 4; ++j) {
        out.corners[j] = Apply(m, q.pos[j]);
        lo = glm::min(lo, out.corners[j]);
        hi = glm::max(hi, out.corners[j]);
        out.uvs[j] = q.uv[j];
        out.colors[j] = Mul(q.color[j], k);
      }
      // Wholly clipped away.
      if (hi.x <= e.clip.x || hi.y <= e.clip.y || lo.x >= e.clip.z || lo.y >= e.clip.w) {
        st.list.quads.pop_back();
        continue;
      }
      out.texture = q.texture;
      out.alphaMask = q.alphaMask;
      out.clip = e.clip;
    }
  }
  st.builtFrame = Time::frameCount;
}

const DrawList2D& UiSystem::DrawList() {
  State& st = S();
  st.askedFrame = Time::frameCount;
  if (st.builtFrame != Time::frameCount) Build();
  return st.list;
}

void UiSystem::OnRenderPhase() {
  State& st = S();
  if (st.builtFrame == Time::frameCount) return;
  // Drawn every frame (the renderer asked for the last one): build as it will.
  if (st.askedFrame >= 0 && st.askedFrame + 1 >= Time::frameCount) {
    Build();
    return;
  }
  // Nothing draws (headless without GL): the layout and what the shown graphics load (a missing
  // font or sprite is reported as when drawn), but no quads.
  Layout();
  // This path leaves builtFrame alone, so a DrawList call later in the same frame still builds the
  // quads.
  for (const Entry& e : st.order)
    if (e.alpha * e.graphic->fadeAlpha() > 0.0f) e.graphic->LoadResources();
}

void UiSystem::Reset() {
  State& st = S();
  st.list.Clear();
  st.order.clear();
  st.scales.clear();
  // No frame matches -1, so the next DrawList call builds again even within the current frame.
  st.builtFrame = -1;
}

}  // namespace engine::ui
