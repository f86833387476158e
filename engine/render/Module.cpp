/*
 * Connects rendering to the rest of the engine. InstallRender registers the component types by
 * name, the loaders that turn a resource path into an Image or a Material, and the hooks that draw
 * a frame and restore settings on reset. The loaders log a failure and return null, so their
 * callers need a fallback of their own.
 */
#include "engine/render/Module.h"

#include "engine/content/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"
#include "engine/render/ImageIO.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PosedFigure.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

// "builtin/Name" is a generated picture; anything else a PNG under assets/.
std::shared_ptr<Image> LoadImageResource(const std::string& path) {
  // rfind with position 0 matches only at the start, so this is a prefix test. The prefix is 8
  // characters long, so "builtin/Name" passes "Name" on.
  if (path.rfind("builtin/", 0) == 0) {
    auto img = GenerateTexture(path.substr(8));
    if (!img) Log::Error("Texture '" + path + "': no such generated texture");
    return img;
  }
  std::string file = Resources::FindFile(path, {".png"});
  if (file.empty()) {
    Log::Error("Texture '" + path + "' not found under " + Resources::Root());
    return nullptr;
  }
  auto img = std::make_shared<Image>();
  if (!LoadImageFile(file, *img)) {
    Log::Error("Texture '" + file + "' is not a readable image");
    return nullptr;
  }
  return img;
}

std::shared_ptr<Material> LoadMaterialResource(const std::string& path) {
  if (path == "builtin/Sky") return Material::CreateSky();
  std::string file = Resources::FindFile(path, {".json"});
  std::string text;
  // A file that is missing and one that cannot be read end in the same message; a file that reads
  // but does not parse is reported below with the parser's own text.
  if (file.empty() || !Resources::ReadText(file, text)) {
    Log::Error("Material '" + path + "' not found under " + Resources::Root());
    return nullptr;
  }
  std::string error;
  auto m = Material::Parse(path, text, error);
  if (!m) Log::Error("Material " + error);
  return m;
}

}  // namespace

void InstallRender() {
  // A second run would add the hooks again and draw each frame twice.
  static bool done = false;
  if (done) return;
  done = true;
  TypeRegistry::Register<Camera>("Camera");
  TypeRegistry::Register<VirtualCamera>("VirtualCamera");
  TypeRegistry::Register<CameraBrain>("CameraBrain");
  TypeRegistry::Register<LineRenderer>("LineRenderer");
  TypeRegistry::Register<ParticleSystem>("ParticleSystem");
  TypeRegistry::Register<MeshRenderer>("MeshRenderer");
  TypeRegistry::Register<Light>("Light");
  TypeRegistry::Register<SceneRenderSettings>("SceneRenderSettings");
  TypeRegistry::Register<PosedFigure>("PosedFigure");
  Resources::RegisterLoader<Image>(LoadImageResource);
  Resources::RegisterLoader<Material>(LoadMaterialResource);
  // Draws only when the app (or a test) made a GL context; headless runs without one skip it.
  Engine::AddHook(Engine::Phase::Render, [] {
    // An app that wants to call Renderer::Render itself can turn autoRender off, and this hook
    // then draws nothing.
    if (Renderer::autoRender && Renderer::IsReady()) Renderer::Render();
  });
  Engine::AddHook(Engine::Phase::Reset, [] {
    RenderSettings::Reset();
    // Input forgets the screen on reset; a live target still has its size.
    if (Renderer::IsReady()) InputInjector::SetScreenSize(Renderer::size());
  });
}

}  // namespace engine
