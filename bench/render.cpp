// One rendered frame at 1280x720 on the headless GL context: 200 lit meshes under a sky, 100
// HUD quads and 20 text-sized alpha-mask quads.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "engine/boot/Boot.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

// Both benchmarks draw this one scene. The renderer is given the address of ui, and the quads in
// ui hold the addresses of sprite and glyphs, so a World must stay where it was built. ok stays
// false when the headless context can't be made, and each benchmark checks it before drawing.
struct World {
  DrawList2D ui;
  Image sprite, glyphs;
  bool ok = false;

  World() {
    Log::SetConsole(false);
    BootOptions o;
    o.assetsDir = IRONPOST_ASSETS_DIR;
    Boot(o);
    Engine::Reset();
    if (!Renderer::CreateHeadless(1280, 720)) return;
    Renderer::autoRender = false;
    Object* cam = Object::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    cam->transform.SetPosition({0, 9, -16});
    cam->transform.LookAt(Vec3(0, 0, 6));
    Object* sun = Object::Create("Sun");
    sun->AddComponent<Light>();
    sun->transform.SetEulerAngles({50, -30, 0});
    const Mesh::Primitive kinds[] = {Mesh::Primitive::Cube, Mesh::Primitive::Sphere,
                                     Mesh::Primitive::Cylinder, Mesh::Primitive::Capsule};
    for (int i = 0; i < 200; ++i) {
      Object* m = Object::Create("Prop");
      auto* r = m->AddComponent<MeshRenderer>();
      r->primitive = kinds[i % 4];
      // Red climbs from 0.3 to 0.897 while blue falls from 0.8 to 0.203, so each prop has its own
      // colour and the channels stay within 0 to 1.
      r->color = Color(0.3f + 0.003f * i, 0.5f, 0.8f - 0.003f * i, 1);
      // Twenty columns by ten rows, centred on x = 0; i / 20 is an integer division. Prop 45 is in
      // column 5, row 2, at x = -7.2, z = 3.2.
      m->transform.SetPosition({(i % 20 - 9.5f) * 1.6f, 0.5f, (i / 20) * 1.6f});
      m->transform.SetEulerAngles({0, i * 17.0f, 0});
    }
    sprite.Resize(64, 64);
    for (size_t p = 0; p < sprite.pixels.size(); p += 4) {
      sprite.pixels[p] = sprite.pixels[p + 1] = sprite.pixels[p + 2] = 255;
      sprite.pixels[p + 3] = 160;
    }
    glyphs.Resize(256, 64);
    // p / 4 is the pixel's index, and every third pixel gets alpha 0. A row is 256 pixels, one
    // more than a multiple of three, so the gaps shift by one from row to row.
    for (size_t p = 0; p < glyphs.pixels.size(); p += 4)
      glyphs.pixels[p + 3] = (p / 4) % 3 ? 255 : 0;
    auto quad = [this](float x, float y, float w, float h, const Image* t, bool mask) {
      Quad2D q;
      q.corners[0] = {x, y};
      q.corners[1] = {x + w, y};
      q.corners[2] = {x + w, y + h};
      q.corners[3] = {x, y + h};
      for (auto& c : q.colors) c = Color(1, 1, 1, 0.9f);
      q.texture = t;
      q.alphaMask = mask;
      ui.quads.push_back(q);
    };
    for (int i = 0; i < 100; ++i)
      quad(20.0f + (i % 10) * 120.0f, 20.0f + (i / 10) * 68.0f, 96, 56, &sprite, false);
    // Four columns by five rows, appended after the sprites and lying over the lower rows of their
    // grid.
    for (int i = 0; i < 20; ++i)
      quad(40.0f + (i % 4) * 300.0f, 500.0f + (i / 4) * 40.0f, 240, 32, &glyphs, true);
    Renderer::SetUiDrawList(&ui);
    Engine::Frame(1.0f / 60);
    ok = true;
  }
};

// Built on the first call, inside whichever benchmark runs first, and kept until the process ends.
World& TheWorld() {
  static World w;
  return w;
}

void BM_RenderFrame(benchmark::State& state) {
  World& w = TheWorld();
  if (!w.ok) {
    state.SkipWithError("no GL context");
    return;
  }
  // One frame is drawn and finished before the loop, so work done only on the first draw is not
  // timed.
  Renderer::Render();
  Renderer::Finish();
  for (auto _ : state) {
    Renderer::Render();
    Renderer::Finish();
  }
  state.counters["draws"] = Renderer::stats().drawCalls;
  state.counters["meshes"] = Renderer::stats().meshes;
  state.counters["uiQuads"] = Renderer::stats().uiQuads;
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same frame without the UI: what the HUD costs.
void BM_RenderFrameNoUi(benchmark::State& state) {
  World& w = TheWorld();
  if (!w.ok) {
    state.SkipWithError("no GL context");
    return;
  }
  // The list is detached only for this loop. It must be put back, as the world is shared and a
  // later BM_RenderFrame would otherwise draw no HUD.
  Renderer::SetUiDrawList(nullptr);
  for (auto _ : state) {
    Renderer::Render();
    Renderer::Finish();
  }
  Renderer::SetUiDrawList(&w.ui);
}
BENCHMARK(BM_RenderFrameNoUi)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
