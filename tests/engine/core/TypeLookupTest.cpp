// Components found by type id: casts agree with dynamic_cast, and the engine's per-type lists
// give what a walk over the scenes' objects gives, in the same order, through every change.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/ComponentCast.h"
#include "engine/core/Engine.h"
#include "engine/core/Messages.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

struct IPing {
  virtual ~IPing() = default;
  virtual void Ping() = 0;
};
struct IPong {
  virtual ~IPong() = default;
  int pongs = 0;
  virtual void Pong() { ++pongs; }
};

class Base : public Component {};
class Leaf : public Base {};
class Pinger : public Base, public IPing {
 public:
  int pings = 0;
  void Ping() override { ++pings; }
};
// Interfaces ahead of the component base: the component lies at an offset inside the object.
class Both : public IPong, public IPing, public Component {
 public:
  int pings = 0;
  void Ping() override { ++pings; }
};
class Other : public Component {};

class TypeLookupTest : public testing_support::EngineTest {};

std::vector<std::string> g_calls;
class Ticks : public Component {
 public:
  std::string id;
  void Update() override { g_calls.push_back(id + ".Update"); }
};
class TicksToo : public Ticks {};  // inherits the override
class Late : public Component {
 public:
  std::string id;
  void LateUpdate() override { g_calls.push_back(id + ".LateUpdate"); }
};
class Fixed : public Component {
 public:
  std::string id;
  void FixedUpdate() override { g_calls.push_back(id + ".FixedUpdate"); }
};

// What the engine walked before it kept lists: every loaded scene's objects in order, each
// object's components in order, cast one by one.
template <class T>
std::vector<T*> Walk(bool includeInactive) {
  std::vector<T*> out;
  for (Scene* s : {Engine::ActiveScene(), Engine::PersistentScene()})
    for (auto& o : s->objects())
      if (!o->IsDestroying() && (includeInactive || o->activeInHierarchy()))
        for (auto& c : o->components())
          if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <class T>
void ExpectSameAsWalk(const std::string& when) {
  EXPECT_EQ(Object::FindObjectsOfType<T>(), Walk<T>(false)) << when;
  EXPECT_EQ(Object::FindObjectsOfType<T>(true), Walk<T>(true)) << when;
  auto first = Walk<T>(false);
  EXPECT_EQ(Object::FindObjectOfType<T>(), first.empty() ? nullptr : first.front()) << when;
}

void ExpectAllSameAsWalk(const std::string& when) {
  ExpectSameAsWalk<Base>(when);
  ExpectSameAsWalk<Leaf>(when);
  ExpectSameAsWalk<IPing>(when);
  ExpectSameAsWalk<IPong>(when);
  ExpectSameAsWalk<Both>(when);
  ExpectSameAsWalk<Component>(when);
}

}  // namespace

TEST_F(TypeLookupTest, CastsAgreeWithDynamicCast) {
  Object* o = Object::Create("o");
  std::vector<Component*> comps = {o->AddComponent<Base>(), o->AddComponent<Leaf>(),
                                   o->AddComponent<Pinger>(), o->AddComponent<Both>(),
                                   o->AddComponent<Other>()};
  // Twice: the first cast of a pair probes, the second reads the table.
  for (int pass = 0; pass < 2; ++pass)
    for (Component* c : comps) {
      EXPECT_EQ(ComponentCast<Base>(c), dynamic_cast<Base*>(c));
      EXPECT_EQ(ComponentCast<Leaf>(c), dynamic_cast<Leaf*>(c));
      EXPECT_EQ(ComponentCast<Pinger>(c), dynamic_cast<Pinger*>(c));
      EXPECT_EQ(ComponentCast<IPing>(c), dynamic_cast<IPing*>(c));
      EXPECT_EQ(ComponentCast<IPong>(c), dynamic_cast<IPong*>(c));
      EXPECT_EQ(ComponentCast<Both>(c), dynamic_cast<Both*>(c));
      EXPECT_EQ(ComponentCast<Other>(c), dynamic_cast<Other*>(c));
      EXPECT_EQ(IsA<IPing>(c), dynamic_cast<IPing*>(c) != nullptr);
    }
  EXPECT_EQ(ComponentCast<Base>(nullptr), nullptr);
  // The interface sits at an offset: a message through it reaches the right object.
  auto* both = o->GetComponent<Both>();
  EXPECT_EQ(SendMessage(o, &IPing::Ping), 2);
  EXPECT_EQ(both->pings, 1);
  EXPECT_EQ(o->GetComponent<Pinger>()->pings, 1);
  EXPECT_EQ(o->GetComponent<IPong>(), static_cast<IPong*>(both));
  EXPECT_EQ(o->GetComponents<Base>().size(), 3u);
}

// A seeded run of creations, additions to old objects, removals, deactivations, moves to the
// surviving scene and reparenting; after each step the lists must match the walk.
TEST_F(TypeLookupTest, ListsFollowEveryChangeInSceneOrder) {
  Random::Seed(7);
  std::vector<Ref<Object>> objects;
  auto pick = [&]() -> Object* {
    std::erase_if(objects, [](const Ref<Object>& r) { return !r; });
    if (objects.empty()) return nullptr;
    return objects[static_cast<size_t>(Random::Range(0, static_cast<int>(objects.size())))].get();
  };
  auto addSome = [](Object* o) {
    switch (Random::Range(0, 5)) {
      case 0:
        o->AddComponent<Base>();
        break;
      case 1:
        o->AddComponent<Leaf>();
        break;
      case 2:
        o->AddComponent<Pinger>();
        break;
      case 3:
        o->AddComponent<Both>();
        break;
      default:
        o->AddComponent<Other>();
        break;
    }
  };
  // Asked before anything exists, so the lists are kept from the start.
  ExpectAllSameAsWalk("empty");
  for (int step = 0; step < 400; ++step) {
    Object* o = pick();
    std::string what;
    switch (o ? Random::Range(0, 9) : 0) {
      case 0: {
        Object* parent = o && Random::Range(0, 2) ? o : nullptr;
        Object* fresh = Object::Create("n", parent ? &parent->transform : nullptr);
        addSome(fresh);
        objects.push_back(fresh);
        what = "create";
        break;
      }
      case 1:
      case 2:
        addSome(o);  // an old object gains a component: it belongs in the middle
        what = "add";
        break;
      case 3:
        if (!o->components().empty()) {
          auto& cs = o->components();
          Object::Destroy(
              cs[static_cast<size_t>(Random::Range(0, static_cast<int>(cs.size())))].get());
        }
        what = "destroy component";
        break;
      case 4:
        Object::Destroy(o);
        what = "destroy object";
        break;
      case 5:
        o->SetActive(!o->activeSelf());
        what = "toggle";
        break;
      case 6:
        Object::DontDestroyOnLoad(o);
        what = "survive";
        break;
      case 7:
        if (Object* p = pick(); p && p != o && !p->transform.IsChildOf(&o->transform))
          o->transform.SetParent(&p->transform, false);
        what = "reparent";
        break;
      default:
        RunFrames(1);
        what = "frame";
        break;
    }
    ExpectAllSameAsWalk("step " + std::to_string(step) + ": " + what);
    if (HasFailure()) return;
  }
  // Types first asked only now: their lists are built at once from every component, which
  // lie in creation order, not scene order.
  ExpectSameAsWalk<Pinger>("first asked at the end");
  ExpectSameAsWalk<Other>("first asked at the end");
}

// The frame's passes call only classes with their own hook, in creation order, and follow
// additions, removals and deactivation.
TEST_F(TypeLookupTest, FramePassesReachEveryOverrideInCreationOrder) {
  Object* o = Object::Create("o");
  auto add = [&](auto* c, const char* id) {
    c->id = id;
    return c;
  };
  add(o->AddComponent<TicksToo>(), "a");
  add(o->AddComponent<Late>(), "b");
  o->AddComponent<Other>();
  add(o->AddComponent<Fixed>(), "c");
  auto* d = add(Object::Create("p")->AddComponent<Ticks>(), "d");
  RunFrames(1);  // starts
  g_calls.clear();
  RunFrames(1);
  EXPECT_EQ(g_calls,
            (std::vector<std::string>{"c.FixedUpdate", "a.Update", "d.Update", "b.LateUpdate"}));
  Object::Destroy(d);
  add(o->AddComponent<Ticks>(), "e");
  RunFrames(2);  // e starts in the first
  g_calls.clear();
  o->GetComponent<Late>()->SetEnabled(false);
  RunFrames(1);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"c.FixedUpdate", "a.Update", "e.Update"}));
}

TEST_F(TypeLookupTest, ALoadingSceneIsFoundOnceActiveAndTheOldOneIsGone) {
  auto* old = Object::Create("old")->AddComponent<Leaf>();
  Object* keeper = Object::Create("keeper");
  auto* kept = keeper->AddComponent<Leaf>();
  Object::DontDestroyOnLoad(keeper);
  ASSERT_EQ(Object::FindObjectsOfType<Leaf>(), (std::vector<Leaf*>{old, kept}));

  auto* loading = new Scene("next", 1);
  auto* fresh = loading->NewObject("fresh")->AddComponent<Leaf>();
  EXPECT_EQ(Object::FindObjectsOfType<Leaf>(), (std::vector<Leaf*>{old, kept}));
  Engine::ReplaceActiveScene(loading);
  EXPECT_EQ(Object::FindObjectsOfType<Leaf>(), (std::vector<Leaf*>{fresh, kept}));
  EXPECT_EQ(Object::FindObjectOfType<Base>(), fresh);
}
