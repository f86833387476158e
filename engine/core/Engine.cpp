#include "engine/core/Engine.h"

#include <algorithm>
#include <map>
#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
namespace {

// The components of one asked type, in scene order (see Engine::ComponentsOfType).
struct TypeList {
  typeids::Asked* asked = nullptr;
  std::vector<Component*> items;
  bool sorted = true;
  bool stale = false;  // rebuilt from every component at the next ask
};

struct PendingDestroy {
  Object* object;
  Life life;
  double atTime;  // < 0: this frame
};

struct World {
  std::unique_ptr<Scene> active = std::make_unique<Scene>("Untitled", -1);
  std::unique_ptr<Scene> persistent = std::make_unique<Scene>("DontDestroyOnLoad", -1);
  std::vector<Component*> components;  // creation order; null slots compacted at frame end
  size_t nullSlots = 0;
  // The components with a per-frame hook, in creation order (null slots as above).
  std::vector<Component*> ticking;
  size_t nullTickSlots = 0;
  std::vector<PendingDestroy> pendingObjects;
  std::vector<std::pair<Component*, Life>> pendingComponents;
  std::map<int, std::pair<Engine::Phase, std::function<void()>>> hooks;
  int nextHook = 1;
  double fixedAccumulator = 0;
  // The components still to Start, in creation order (null slots as above): a component on an
  // inactive object waits here without costing every frame a scan of all.
  std::vector<Component*> unstarted;
  // Looked at again only when something may have made one of them startable: a wake (an
  // attach to an active object, a construction's end, an activation) or an enable.
  bool startsDue = false;
  uint64_t nextAttach = 1;
  uint64_t nextSceneOrder = 1;
  std::vector<std::unique_ptr<TypeList>> typeLists;  // by asked id; null until asked
  std::vector<TypeList*> tracked;                    // the asked ones
  int bulk = 0;  // inside a whole scene's destruction: lists go stale instead
  // A program that ends without Reset still has objects: they unregister from the lists above,
  // so the scenes go first.
  ~World() {
    persistent.reset();
    active.reset();
  }
};

World& W() {
  static World w;
  return w;
}

void RunHooks(Engine::Phase phase) {
  // Ids first: a hook may add or remove hooks.
  std::vector<int> ids;
  for (auto& [id, h] : W().hooks)
    if (h.first == phase) ids.push_back(id);
  for (int id : ids) {
    auto it = W().hooks.find(id);
    if (it != W().hooks.end()) it->second.second();
  }
}

constexpr int kMaxFixedSteps = 8;

// Scene order: the object's turn in its scene, then the component's within the object.
bool Before(const Component* a, const Component* b) {
  uint64_t oa = a->gameObject()->sceneOrder(), ob = b->gameObject()->sceneOrder();
  if (oa != ob) return oa < ob;
  return a->attachOrder() < b->attachOrder();
}

void Rebuild(TypeList& l) {
  l.items.clear();
  for (Component* c : W().components)
    if (c && typeids::OffsetIn(*l.asked, c) != typeids::kNone) l.items.push_back(c);
  std::sort(l.items.begin(), l.items.end(), Before);
  l.sorted = true;
  l.stale = false;
}

void EnsureSorted(TypeList& l) {
  if (l.stale) {
    Rebuild(l);
  } else if (!l.sorted) {
    std::sort(l.items.begin(), l.items.end(), Before);
    l.sorted = true;
  }
}

// Whole scenes go at once: their lists are rebuilt at the next ask rather than edited one
// component at a time.
struct BulkDestroy {
  BulkDestroy() { ++W().bulk; }
  ~BulkDestroy() { --W().bulk; }
};

}  // namespace

int Engine::AddHook(Phase phase, std::function<void()> fn) {
  int id = W().nextHook++;
  W().hooks[id] = {phase, std::move(fn)};
  return id;
}

void Engine::RemoveHook(int id) { W().hooks.erase(id); }

Scene* Engine::ActiveScene() { return W().active.get(); }
Scene* Engine::PersistentScene() { return W().persistent.get(); }

std::vector<Scene*> LoadedScenes() { return {Engine::ActiveScene(), Engine::PersistentScene()}; }

void Engine::ReplaceActiveScene(Scene* fresh) {
  auto old = std::move(W().active);
  W().active.reset(fresh);
  // Pending destroys of the old scene's objects die with it.
  BulkDestroy bulk;
  old->DestroyAllNow();
}

const std::vector<Component*>& Engine::AllComponents() { return W().components; }

const std::vector<Component*>& Engine::ComponentsOfType(typeids::Asked& asked) {
  auto& w = W();
  size_t id = static_cast<size_t>(asked.id);
  if (id >= w.typeLists.size()) w.typeLists.resize(id + 1);
  auto& l = w.typeLists[id];
  if (!l) {
    l = std::make_unique<TypeList>();
    l->asked = &asked;
    l->stale = true;
    w.tracked.push_back(l.get());
  }
  EnsureSorted(*l);
  return l->items;
}

uint64_t Engine::NextSceneOrder() { return W().nextSceneOrder++; }

void Engine::SceneOrderChanged() {
  for (TypeList* l : W().tracked) l->sorted = false;
}

void Engine::TrackAttach(Component* c) {
  for (TypeList* l : W().tracked) {
    if (l->stale || typeids::OffsetIn(*l->asked, c) == typeids::kNone) continue;
    if (l->sorted && !l->items.empty() && Before(c, l->items.back())) l->sorted = false;
    l->items.push_back(c);
  }
}

void Engine::TrackDetach(Component* c) {
  for (TypeList* l : W().tracked) {
    if (l->stale || typeids::OffsetIn(*l->asked, c) == typeids::kNone) continue;
    if (W().bulk) {
      l->stale = true;
      continue;
    }
    EnsureSorted(*l);
    auto it = std::lower_bound(l->items.begin(), l->items.end(), c, Before);
    if (it != l->items.end() && *it == c)
      l->items.erase(it);
    else
      l->stale = true;  // not where its order says: start again
  }
}

void Engine::Register(Component* c) {
  auto& w = W();
  c->slot_ = w.components.size();
  c->attachOrder_ = w.nextAttach++;
  c->typeSlot_ = TypeRegistry::SlotOf(typeid(*c));
  w.components.push_back(c);
  if (c->frameHooks_) {
    c->tickSlot_ = w.ticking.size();
    w.ticking.push_back(c);
  }
  c->startSlot_ = w.unstarted.size();
  w.unstarted.push_back(c);
  TrackAttach(c);
}

void Engine::StartsDue() { W().startsDue = true; }

void Engine::Unregister(Component* c) {
  auto& list = W().components;
  if (c->slot_ < list.size() && list[c->slot_] == c) {
    list[c->slot_] = nullptr;
    ++W().nullSlots;
    TrackDetach(c);
  }
  c->slot_ = static_cast<size_t>(-1);
  auto& ticking = W().ticking;
  if (c->tickSlot_ < ticking.size() && ticking[c->tickSlot_] == c) {
    ticking[c->tickSlot_] = nullptr;
    ++W().nullTickSlots;
  }
  c->tickSlot_ = static_cast<size_t>(-1);
  auto& unstarted = W().unstarted;
  if (c->startSlot_ < unstarted.size() && unstarted[c->startSlot_] == c)
    unstarted[c->startSlot_] = nullptr;
  c->startSlot_ = static_cast<size_t>(-1);
}

void Engine::QueueDestroy(Object* o, double atTime) {
  W().pendingObjects.push_back({o, o->life(), atTime});
  if (atTime < 0) o->destroying_ = true;
}

void Engine::QueueDestroy(Component* c) { W().pendingComponents.push_back({c, c->life()}); }

void Engine::RunStarts() {
  auto& w = W();
  if (!w.startsDue) return;
  w.startsDue = false;
  auto& list = w.unstarted;
  // Index loop: Start may add components, which start in this pass too.
  for (size_t i = 0; i < list.size(); ++i) {
    Component* c = list[i];
    if (!c) continue;
    if (c->started_) {
      list[i] = nullptr;
      continue;
    }
    if (c->awoken_ && c->isActiveAndEnabled()) {
      c->started_ = true;
      list[i] = nullptr;
      c->startSlot_ = static_cast<size_t>(-1);
      c->Start();
    }
  }
  // Those still waiting (inactive, disabled) keep their order.
  size_t j = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    Component* c = list[i];
    if (!c) continue;
    c->startSlot_ = j;
    list[j++] = c;
  }
  list.resize(j);
}

void Engine::RunFixedSteps() {
  auto& w = W();
  w.fixedAccumulator += Time::deltaTime;
  int steps = 0;
  while (w.fixedAccumulator + 1e-7 >= Time::fixedDeltaTime && steps < kMaxFixedSteps) {
    w.fixedAccumulator -= Time::fixedDeltaTime;
    ++steps;
    auto& list = w.ticking;
    size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
      Component* c = list[i];
      // Like Update: an object marked for destruction gets no more steps.
      if (c && (c->frameHooks_ & Component::kFixedUpdate) && c->started_ &&
          c->isActiveAndEnabled() && !c->object_->destroying_)
        c->FixedUpdate();
    }
    RunHooks(Phase::Physics);
  }
  if (steps == kMaxFixedSteps) w.fixedAccumulator = 0;  // never spiral after a stall
}

void Engine::RunUpdate(bool late) {
  auto& list = W().ticking;
  size_t n = list.size();  // components added during the pass wait for their Start
  const unsigned char hook = late ? Component::kLateUpdate : Component::kUpdate;
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (!c || !(c->frameHooks_ & hook) || !c->started_ || !c->enabled_ || c->destroying_) continue;
    if (!c->object_->activeInHierarchy() || c->object_->destroying_) continue;
    if (late)
      c->LateUpdate();
    else
      c->Update();
  }
}

void Engine::EndOfFrame() {
  auto& w = W();
  // Components first, then objects whose time has come.
  auto comps = std::move(w.pendingComponents);
  w.pendingComponents.clear();
  for (auto& [c, life] : comps)
    if (life->alive) c->gameObject()->RemoveComponent(c);

  std::vector<PendingDestroy> keep;
  auto pending = std::move(w.pendingObjects);
  w.pendingObjects.clear();
  for (auto& p : pending) {
    if (!p.life->alive) continue;
    if (p.atTime < 0 || Time::time + 1e-6 >= p.atTime)
      p.object->DestroyNow();
    else
      keep.push_back(p);
  }
  // Destroys queued by OnDestroy handlers run next frame.
  for (auto& p : w.pendingObjects) keep.push_back(p);
  w.pendingObjects = std::move(keep);
  Compact();
}

void Engine::Compact() {
  auto& w = W();
  if (w.nullSlots > 0) {
    size_t j = 0;
    for (size_t i = 0; i < w.components.size(); ++i) {
      Component* c = w.components[i];
      if (!c) continue;
      c->slot_ = j;
      w.components[j++] = c;
    }
    w.components.resize(j);
    w.nullSlots = 0;
  }
  if (w.nullTickSlots > 0) {
    size_t j = 0;
    for (size_t i = 0; i < w.ticking.size(); ++i) {
      Component* c = w.ticking[i];
      if (!c) continue;
      c->tickSlot_ = j;
      w.ticking[j++] = c;
    }
    w.ticking.resize(j);
    w.nullTickSlots = 0;
  }
}

void Engine::Frame(float realDelta) {
  if (realDelta < 0) realDelta = 0;
  Time::unscaledDeltaTime = std::min(realDelta, Time::maximumDeltaTime);
  Time::deltaTime = Time::unscaledDeltaTime * Time::timeScale;
  Time::time += Time::deltaTime;
  Time::unscaledTime += Time::unscaledDeltaTime;
  ++Time::frameCount;

  RunHooks(Phase::Input);
  RunHooks(Phase::SceneLoad);
  RunStarts();
  RunFixedSteps();
  RunUpdate(false);
  Routines::Tick();
  RunHooks(Phase::Tweens);
  RunUpdate(true);
  RunHooks(Phase::Render);
  EndOfFrame();
  RunHooks(Phase::FrameEnd);
}

void Engine::Reset() {
  auto& w = W();
  {
    BulkDestroy bulk;
    w.active->DestroyAllNow();
    w.persistent->DestroyAllNow();
  }
  w.active = std::make_unique<Scene>("Untitled", -1);
  w.pendingObjects.clear();
  w.pendingComponents.clear();
  Compact();
  w.fixedAccumulator = 0;
  Routines::Clear();
  Time::Reset();
  RunHooks(Phase::Reset);
}

void Engine::SendApplicationFocus(bool focus) {
  auto list = W().components;
  for (Component* c : list)
    if (c && c->isActiveAndEnabled()) c->OnApplicationFocus(focus);
}

void Engine::SendApplicationPause(bool paused) {
  auto list = W().components;
  for (Component* c : list)
    if (c && c->isActiveAndEnabled()) c->OnApplicationPause(paused);
}

void Engine::SendApplicationQuit() {
  auto list = W().components;
  for (Component* c : list)
    if (c && c->isActiveAndEnabled()) c->OnApplicationQuit();
}

}  // namespace engine
