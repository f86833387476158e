#include "engine/render/Module.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace engine {
void InstallRender() {
  static bool done = false;
  if (done) return;
  done = true;
  TypeRegistry::Register<Camera>("Camera");
  TypeRegistry::Register<VirtualCamera>("VirtualCamera");
  TypeRegistry::Register<CameraBrain>("CameraBrain");
  TypeRegistry::Register<LineRenderer>("LineRenderer");
  TypeRegistry::Register<ParticleSystem>("ParticleSystem");
}
}  // namespace engine
