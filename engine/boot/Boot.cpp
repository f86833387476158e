#include "engine/boot/Boot.h"

#include "engine/anim/Module.h"
#include "engine/audio/Module.h"
#include "engine/content/Module.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Module.h"
#include "engine/nav/Module.h"
#include "engine/net/Module.h"
#include "engine/physics/Module.h"
#include "engine/platform/Application.h"
#include "engine/platform/Module.h"
#include "engine/render/Module.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Module.h"
#include "engine/ui/Module.h"
#include "engine/ui/SceneErrorScreen.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Boot(const BootOptions& options) {
  SceneManager::Install();
  InstallContent();
  InstallInput();
  InstallTween();
  InstallPhysics();
  InstallNav();
  InstallAnim();
  // The UI builds its draw list in the Render phase before the renderer draws it.
  InstallUi();
  InstallRender();
  Renderer::SetUiSource([] { return &ui::UiSystem::DrawList(); });
  InstallAudio();
  InstallNet();
  InstallPlatform();
  if (!options.assetsDir.empty()) Resources::SetRoot(options.assetsDir);
  InstallSceneLoader();
  // A scene that cannot be built shows what failed and a way back, never an empty world.
  ui::SceneErrorScreen::Install([] { Application::Quit(); });
}

}  // namespace engine
