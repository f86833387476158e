#include "engine/nav/Module.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/nav/NavInternal.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshGeometry.h"
#include "engine/nav/PathCurve.h"

namespace engine {
void InstallNav() {
  static bool done = false;
  if (done) return;
  done = true;
  TypeRegistry::Register<NavMeshAgent>("NavMeshAgent");
  TypeRegistry::Register<NavMeshGeometry>("NavMeshGeometry");
  TypeRegistry::Register<NavMeshSurface>("NavMeshSurface");
  TypeRegistry::Register<PathCurve>("PathCurve");
  // After Update and routines, before LateUpdate: cameras following agents see this frame's
  // positions.
  Engine::AddHook(Engine::Phase::Tweens, [] { NavMesh::Step(Time::deltaTime); });
  Engine::AddHook(Engine::Phase::Reset, [] { NavMesh::Clear(); });
  // A fresh scene bakes before its first crowd step or query: the frame after the load, once
  // the scene's start has placed what it builds at run time (a level's obstacles), one bake.
  SceneManager::OnSceneLoaded([](Scene&) { NavMesh::MarkDirty(); });
}
}  // namespace engine
