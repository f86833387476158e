// Interface pass over a HUD-sized screen: 100 images (plain, sliced, radial fills) and 20 texts
// (English and Farsi, some best-fit) in nested panels.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/boot/Boot.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Pointers to Text components that belong to the scene's objects, so they are not to be used after
// Engine::Reset. Each panel adds its score first and its Farsi text second, which leaves scores at
// even indices and Farsi at odd ones.
struct Hud {
  std::vector<Text*> texts;
};

// Makes a child of parent tied to a single anchor point, with pos as the offset from it and size
// as its sizeDelta.
RectTransform* Rect(Object* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
  Object* o = Object::Create("r", &parent->transform);
  RectTransform* rt = RectTransform::Of(o);
  rt->anchorMin = rt->anchorMax = anchor;
  rt->anchoredPosition = pos;
  rt->sizeDelta = size;
  return rt;
}

// The engine is booted once per process, but the scene is made anew on each call, after a reset
// that clears what an earlier benchmark left.
Hud Build() {
  static bool booted = false;
  if (!booted) {
    Log::SetConsole(false);
    BootOptions o;
    o.assetsDir = IRONPOST_ASSETS_DIR;
    o.headless = true;
    Boot(o);
    booted = true;
  }
  Engine::Reset();
  InputInjector::SetScreenSize({1280, 720});
  Object* canvas = Object::Create("Canvas");
  canvas->AddComponent<Canvas>();
  Hud hud;
  // Ten panels of ten images; two texts per panel.
  for (int p = 0; p < 10; ++p) {
    // Five columns by two rows, as fractions of the canvas: panel 7 is in column 2 of the second
    // row, anchored at (0.5, 0.25).
    RectTransform* panel =
        Rect(canvas, {(p % 5) / 5.0f + 0.1f, p < 5 ? 0.75f : 0.25f}, {0, 0}, {300, 400});
    for (int i = 0; i < 10; ++i) {
      // Three columns 90 apart, so ten images fill three rows and put one in a fourth. Image 5
      // sits at (90, -45), image 9 at (-90, 135).
      RectTransform* r = Rect(panel->gameObject(), {0.5f, 0.5f},
                              {(i % 3) * 90.0f - 90, (i / 3) * 90.0f - 135}, {80, 80});
      auto* img = r->gameObject()->AddComponent<UiImage>();
      img->color = {0.2f + 0.05f * i, 0.5f, 0.8f, 0.9f};
      // The remainder picks the kind: images 0, 3, 6 and 9 stay plain, 1, 4 and 7 are sliced, 2, 5
      // and 8 are filled.
      if (i % 3 == 1) {
        img->sprite.SetPath("Shapes/RoundedRect");
        img->type = UiImage::Type::Sliced;
      } else if (i % 3 == 2) {
        img->sprite.SetPath("Shapes/Circle");
        img->type = UiImage::Type::Filled;
        // Gives fills of 0.44, 0.65 and 0.86 for images 2, 5 and 8, so none is empty or full.
        img->fillAmount = 0.3f + 0.07f * i;
      }
    }
    for (int k = 0; k < 2; ++k) {
      RectTransform* r = Rect(panel->gameObject(), {0.5f, 1}, {0, -30.0f - 50 * k}, {280, 44});
      auto* t = r->gameObject()->AddComponent<Text>();
      t->fontSize = 28;
      if (k == 0) {
        t->text = "Score " + std::to_string(p * 1000);
      } else {
        t->font.SetPath("AssetFont/SARBAZ");
        t->text = "\uFEB7\uFEAE\uFEED\uFEC9 \uFB58\uFB90\uFBFE";
        // Best fit may go up to 40, above the fontSize of 28 set for both texts.
        t->resizeTextForBestFit = true;
        t->resizeTextMaxSize = 40;
      }
      hud.texts.push_back(t);
    }
  }
  UiSystem::Build();  // warm the glyph atlases
  return hud;
}

void BM_Layout(benchmark::State& state) {
  Build();
  for (auto _ : state) UiSystem::Layout();
  Engine::Reset();
}
BENCHMARK(BM_Layout)->Unit(benchmark::kMicrosecond);

void BM_LayoutAndDrawList(benchmark::State& state) {
  Build();
  size_t quads = 0;
  for (auto _ : state) {
    UiSystem::Build();
    // Read on each pass, but only the last pass's count is reported.
    quads = UiSystem::DrawList().quads.size();
  }
  state.counters["quads"] = static_cast<double>(quads);
  Engine::Reset();
}
BENCHMARK(BM_LayoutAndDrawList)->Unit(benchmark::kMicrosecond);

// Every text changes every frame (counters, timers): layouts rebuild.
void BM_LayoutAndDrawListChangingTexts(benchmark::State& state) {
  Hud hud = Build();
  int n = 0;
  for (auto _ : state) {
    ++n;
    // Scores get a new string on every pass, since n has grown by one: in pass 5 the text at index
    // 2 reads "Score 7".
    for (size_t i = 0; i < hud.texts.size(); i += 2)
      hud.texts[i]->text = "Score " + std::to_string(n + static_cast<int>(i));
    // The Farsi strings stay the same; their width flips between 281 on odd passes and 280 on even
    // ones, so the box always differs from the pass before.
    for (size_t i = 1; i < hud.texts.size(); i += 2)
      hud.texts[i]->rectTransform()->sizeDelta.x = 280.0f + (n % 2);
    UiSystem::Build();
  }
  Engine::Reset();
}
BENCHMARK(BM_LayoutAndDrawListChangingTexts)->Unit(benchmark::kMicrosecond);

// The event pass with the pointer held over the panels.
void BM_EventPass(benchmark::State& state) {
  Build();
  // The press is injected and latched once, after Build has laid out the screen. Nothing in the
  // loop changes the input, so each pass handles the same held pointer.
  InputInjector::PointerDown({300, 500});
  InputInjector::Latch();
  for (auto _ : state) EventSystem::Process();
  Engine::Reset();
}
BENCHMARK(BM_EventPass)->Unit(benchmark::kMicrosecond);

}  // namespace
