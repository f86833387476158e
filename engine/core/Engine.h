#pragma once
// The frame driver. One frame runs, in order: input, scene-load step, Start of new components,
// fixed steps (FixedUpdate, then physics and triggers), Update, routines, tweens, LateUpdate,
// render, end-of-frame destruction.
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class Component;
class Object;
class Scene;
namespace typeids {
struct Asked;
}

class Engine {
 public:
  enum class Phase {
    Input,      // poll or inject input for this frame
    SceneLoad,  // the scene manager's load step
    Physics,    // after FixedUpdate, once per fixed step
    Tweens,
    Render,
    FrameEnd,  // after destruction
    Reset,     // Engine::Reset: subsystems drop their state
  };
  // Subsystems plug in here; returns an id for RemoveHook.
  static int AddHook(Phase phase, std::function<void()> fn);
  static void RemoveHook(int id);

  // Runs one frame of realDeltaSeconds wall time.
  static void Frame(float realDeltaSeconds);

  // Destroys every scene object (persistent ones too), routines and timers; resets Time.
  static void Reset();

  static Scene* ActiveScene();
  static Scene* PersistentScene();
  // Replaces the active scene (the old one's objects are destroyed now).
  static void ReplaceActiveScene(Scene* fresh);

  // Delivered to every active component.
  static void SendApplicationFocus(bool focus);
  static void SendApplicationPause(bool paused);
  static void SendApplicationQuit();

  // Internal bookkeeping used by Object and Component.
  static void Register(Component* c);
  static void Unregister(Component* c);
  // A component may have become startable (woken, enabled, activated).
  static void StartsDue();
  static void QueueDestroy(Object* o, double atTime);
  static void QueueDestroy(Component* c);
  // Every component that is alive, in creation order (may contain nulls).
  static const std::vector<Component*>& AllComponents();
  // The attached components of an asked type (engine/core/ComponentCast.h), in the order of
  // their objects within a scene and of the components within an object; the list is kept from
  // the first time the type is asked for on. Objects of every scene, loading ones included.
  static const std::vector<Component*>& ComponentsOfType(typeids::Asked& asked);
  // Internal: the order an object takes as it joins a scene; an object moved between scenes.
  static uint64_t NextSceneOrder();
  static void SceneOrderChanged();

 private:
  static void RunStarts();
  static void RunFixedSteps();
  static void RunUpdate(bool late);
  static void EndOfFrame();
  static void Compact();
  static void TrackAttach(Component* c);
  static void TrackDetach(Component* c);
};

}  // namespace engine
