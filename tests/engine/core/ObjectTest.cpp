// Objects: destruction (now, delayed, with children), references, finding, messages.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Messages.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

std::vector<std::string> g_log;
std::map<std::string, int> g_updates;  // outlives the components
using Events = std::vector<std::string>;

// Logs teardown only and counts updates separately, so tests can compare g_log exactly however
// many frames have run.
class Named : public Component {
 public:
  explicit Named(std::string n = "x") : id(std::move(n)) {}
  std::string id;
  void Update() override { ++g_updates[id]; }
  void OnDisable() override { g_log.push_back(id + ".OnDisable"); }
  void OnDestroy() override { g_log.push_back(id + ".OnDestroy"); }
};

class ObjectTest : public testing_support::EngineTest {
 protected:
  // Both globals persist between tests, so each test has to begin by emptying them.
  void SetUp() override {
    EngineTest::SetUp();
    g_log.clear();
    g_updates.clear();
  }
};

// --- destruction ---

TEST_F(ObjectTest, ChildrenAreDestroyedWithTheirParentsChildrenFirst) {
  Object* p = Object::Create("p");
  p->AddComponent<Named>("p");
  Object* c = Object::Create("c", &p->transform);
  c->AddComponent<Named>("c");
  Object* g = Object::Create("g", &c->transform);
  g->AddComponent<Named>("g");
  Ref<Object> rp = p, rc = c, rg = g;
  Ref<Named> comp = g->GetComponent<Named>();
  Object::Destroy(p);
  // Destroy only marks the tree; even the grandchild is alive until the frame ends.
  EXPECT_TRUE(rg);
  RunFrames(1);
  EXPECT_FALSE(rp);
  EXPECT_FALSE(rc);
  EXPECT_FALSE(rg);
  EXPECT_FALSE(comp);
  // Tells a reference whose target has died from one that was never set, though both test false.
  EXPECT_TRUE(comp.IsDangling());
  // The deepest object goes first, and each one gets OnDisable and OnDestroy together before its
  // parent's turn. A component's parent object therefore still exists while its OnDestroy runs.
  EXPECT_EQ(g_log, (Events{"g.OnDisable", "g.OnDestroy", "c.OnDisable", "c.OnDestroy",
                           "p.OnDisable", "p.OnDestroy"}));
  EXPECT_TRUE(Engine::ActiveScene()->objects().empty());
}

TEST_F(ObjectTest, DestroyingAChildLeavesTheParent) {
  Object* p = Object::Create("p");
  Object* a = Object::Create("a", &p->transform);
  Object* b = Object::Create("b", &p->transform);
  Object::Destroy(a);
  RunFrames(1);
  // Asserted, not just expected, so that GetChild(0) is not reached with no child there.
  ASSERT_EQ(p->transform.childCount(), 1);
  EXPECT_EQ(p->transform.GetChild(0), &b->transform);
  EXPECT_EQ(Engine::ActiveScene()->objects().size(), 2u);
}

TEST_F(ObjectTest, MarkedObjectsAreSkippedForTheRestOfTheFrame) {
  struct Killer : Component {
    Ref<Object> victim;
    void Update() override { Object::Destroy(victim); }
  };
  // The killer is created before the victim so that its Update comes first; the other way round
  // the victim would be updated once before being marked.
  Object* k = Object::Create("killer");
  Object* v = Object::Create("victim");
  k->AddComponent<Killer>()->victim = v;
  v->AddComponent<Named>("v");
  RunFrames(1);  // Start for both, then the killer marks the victim before its Update
  // An entry appears in the map only when Update first runs, so a count of zero means it never
  // did. Reading with [] would insert the key.
  EXPECT_EQ(g_updates.count("v"), 0u);
  EXPECT_EQ(g_log, (Events{"v.OnDisable", "v.OnDestroy"}));
}

TEST_F(ObjectTest, DestroyingTwiceOrADestroyedObjectIsHarmless) {
  Object* o = Object::Create("a");
  o->AddComponent<Named>("a");
  Ref<Object> ref = o;
  Object::Destroy(o);
  Object::Destroy(o);
  // A delayed request on an object already marked neither postpones its end nor causes a second
  // round of callbacks.
  Object::Destroy(o, 0.5f);
  RunFrames(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(g_log, (Events{"a.OnDisable", "a.OnDestroy"}));
  RunSeconds(1);  // the delayed request finds nothing left to destroy
  // Destroy is also called on components, so the cast says which kind of null pointer is meant.
  Object::Destroy(static_cast<Object*>(nullptr));
}

TEST_F(ObjectTest, DelayedDestroyStopsWithTimeAndAnEarlierDestroyWins) {
  Object* slow = Object::Create("slow");
  Object* both = Object::Create("both");
  Ref<Object> rs = slow, rb = both;
  Object::Destroy(slow, 0.5f);
  Object::Destroy(both, 10.0f);
  // The immediate request takes effect at the end of the next frame in spite of the 10 s one
  // already pending.
  Object::Destroy(both);
  // With time stopped, frames still run and still carry out immediate destroys; only the delay
  // stands still.
  Time::timeScale = 0;
  RunSeconds(2);
  EXPECT_TRUE(rs);  // half a second of scaled time has not passed
  EXPECT_FALSE(rb);
  Time::timeScale = 1;
  // 0.45 s of scaled time is short of the 0.5 s delay, and 0.1 s more makes 0.55 s. The two
  // seconds at scale 0 add nothing.
  RunSeconds(0.45f);
  EXPECT_TRUE(rs);
  RunSeconds(0.1f);
  EXPECT_FALSE(rs);
}

TEST_F(ObjectTest, DestroyingAComponentKeepsTheObject) {
  Object* o = Object::Create("a");
  auto* n = o->AddComponent<Named>("n");
  Ref<Named> ref = n;
  Object::Destroy(n);
  EXPECT_EQ(o->GetComponent<Named>(), n);  // until the frame ends
  RunFrames(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(o->GetComponent<Named>(), nullptr);
  EXPECT_EQ(g_log, (Events{"n.OnDisable", "n.OnDestroy"}));
  // Only the component was removed; its object is still in the scene and can be found by name.
  EXPECT_EQ(Object::Find("a"), o);
}

TEST_F(ObjectTest, DestroysQueuedByOnDestroyRunNextFrame) {
  struct Chain : Component {
    Object* next = nullptr;
    void OnDestroy() override { Object::Destroy(next); }
  };
  Object* a = Object::Create("a");
  Object* b = Object::Create("b");
  a->AddComponent<Chain>()->next = b;
  Ref<Object> rb = b;
  // The OnDestroy of a runs while the frame's destroys are being carried out. The request it makes
  // for b is left for the following frame, so a chain of n objects takes n frames to disappear.
  Object::Destroy(a);
  RunFrames(1);
  EXPECT_TRUE(rb);
  RunFrames(1);
  EXPECT_FALSE(rb);
}

TEST_F(ObjectTest, RefsCompareAndResetLikePointers) {
  Object* o = Object::Create("a");
  Ref<Object> r1 = o, r2 = o, none;
  EXPECT_TRUE(r1 == r2);
  EXPECT_TRUE(r1 == o);
  EXPECT_FALSE(none);
  EXPECT_FALSE(none.IsDangling());
  // An explicit reset makes the reference empty, the same state as one never assigned, so it does
  // not count as dangling later.
  r2.reset();
  EXPECT_FALSE(r2);
  EXPECT_FALSE(r2.IsDangling());
  Object::Destroy(o);
  RunFrames(1);
  // Nobody reset r1: it reads as null because its target died, and IsDangling still records that
  // it once had one.
  EXPECT_EQ(r1.get(), nullptr);
  EXPECT_EQ(static_cast<Object*>(r1), nullptr);
  EXPECT_TRUE(r1.IsDangling());
}

// --- finding ---

TEST_F(ObjectTest, FindByNameAndTagSkipsInactiveAndDyingObjects) {
  Object* player = Object::Create("Player");
  player->tag = "Player";
  Object* e1 = Object::Create("Enemy");
  e1->tag = "Enemy";
  Object* e2 = Object::Create("Enemy");
  e2->tag = "Enemy";
  Object* hidden = Object::Create("Hidden");
  hidden->tag = "Enemy";
  hidden->SetActive(false);
  Object* under = Object::Create("Under", &hidden->transform);  // active itself, hidden by parent
  under->tag = "Enemy";

  struct Case {
    const char* name;
    Object* expected;
  };
  // Two objects are named "Enemy" and the one created first is returned. "Hidden" fails on its own
  // flag, "Under" on its parent's.
  for (const Case& c : {Case{"Player", player}, Case{"Enemy", e1}, Case{"Hidden", nullptr},
                        Case{"Under", nullptr}, Case{"Nobody", nullptr}})
    EXPECT_EQ(Object::Find(c.name), c.expected) << c.name;
  EXPECT_EQ(Object::FindWithTag("Player"), player);
  EXPECT_EQ(Object::FindWithTag("Untagged"), nullptr);
  // Results come in creation order, without the two inactive objects that carry the same tag.
  EXPECT_EQ(Object::FindGameObjectsWithTag("Enemy"), (std::vector<Object*>{e1, e2}));
  EXPECT_TRUE(player->CompareTag("Player"));

  Object::Destroy(e1);  // marked: gone for Find at once
  EXPECT_EQ(Object::Find("Enemy"), e2);
  EXPECT_EQ(Object::FindGameObjectsWithTag("Enemy"), (std::vector<Object*>{e2}));
  hidden->SetActive(true);
  // The child's own flag was set all along, so activating its parent is enough to make it
  // findable.
  EXPECT_EQ(Object::Find("Under"), under);
}

TEST_F(ObjectTest, FindObjectsOfTypeAndComponentsInTheHierarchy) {
  Object* root = Object::Create("root");
  auto* rn = root->AddComponent<Named>("root");
  Object* child = Object::Create("child", &root->transform);
  auto* cn = child->AddComponent<Named>("child");
  Object* off = Object::Create("off", &root->transform);
  auto* on = off->AddComponent<Named>("off");
  off->SetActive(false);

  EXPECT_EQ(Object::FindObjectsOfType<Named>(), (std::vector<Named*>{rn, cn}));
  // Passing true includes components on inactive objects.
  EXPECT_EQ(Object::FindObjectsOfType<Named>(true), (std::vector<Named*>{rn, cn, on}));
  EXPECT_EQ(Object::FindObjectOfType<Named>(), rn);
  EXPECT_EQ(root->GetComponentsInChildren<Named>(), (std::vector<Named*>{rn, cn}));
  EXPECT_EQ(root->GetComponentsInChildren<Named>(true), (std::vector<Named*>{rn, cn, on}));
  // The search upwards begins with the object itself, so the child's own component is found before
  // the root's.
  EXPECT_EQ(child->GetComponentInParent<Named>(), cn);
  // The starting object gets no exemption: being inactive, it is skipped even when the search is
  // called on it directly.
  EXPECT_EQ(off->GetComponentInChildren<Named>(), nullptr);
  EXPECT_EQ(off->GetComponentInChildren<Named>(true), on);
  EXPECT_EQ(root->transform.Find("child"), &child->transform);
  EXPECT_EQ(root->transform.Find("missing"), nullptr);
}

TEST_F(ObjectTest, TransformFindFollowsPaths) {
  Object* a = Object::Create("a");
  Object* b = Object::Create("b", &a->transform);
  Object* c = Object::Create("c", &b->transform);
  Object::Create("c", &a->transform);  // same name, other branch
  EXPECT_EQ(a->transform.Find("b/c"), &c->transform);
  // A path that fails at its last step gives null, not the deepest object it did reach.
  EXPECT_EQ(a->transform.Find("b/x"), nullptr);
  EXPECT_EQ(c->transform.root(), &a->transform);
  // Any ancestor counts, not just the direct parent: c is two levels below a.
  EXPECT_TRUE(c->transform.IsChildOf(&a->transform));
  EXPECT_FALSE(a->transform.IsChildOf(&c->transform));
}

// --- messages ---

struct IHitCallback {
  virtual ~IHitCallback() = default;
  // Messages are addressed by a pointer to this method, so a component receives them by
  // implementing the interface, not by having a method of a matching name.
  virtual void HitCallback(int damage) = 0;
};

class Hittable : public Component, public IHitCallback {
 public:
  explicit Hittable(std::string n) : id(std::move(n)) {}
  std::string id;
  void HitCallback(int damage) override { g_log.push_back(id + ":" + std::to_string(damage)); }
};

TEST_F(ObjectTest, SendMessageUpwardsReachesEveryHandlerUpTheChain) {
  Object* top = Object::Create("top");
  top->AddComponent<Hittable>("top");
  Object* mid = Object::Create("mid", &top->transform);
  mid->AddComponent<Named>("plain");  // no handler: skipped quietly
  Object* leaf = Object::Create("leaf", &mid->transform);
  leaf->AddComponent<Hittable>("leaf1");
  leaf->AddComponent<Hittable>("leaf2");
  Object* sibling = Object::Create("sibling", &mid->transform);
  sibling->AddComponent<Hittable>("sibling");

  // The result is the number of handlers called: two on the leaf and one on top. The walk passes
  // through mid, which has none, and never visits the sibling.
  EXPECT_EQ(SendMessageUpwards(leaf, &IHitCallback::HitCallback, 5), 3);
  EXPECT_EQ(g_log, (Events{"leaf1:5", "leaf2:5", "top:5"}));
  g_log.clear();
  // SendMessage looks at the one object only, so the handlers on objects below mid are not
  // counted.
  EXPECT_EQ(SendMessage(mid, &IHitCallback::HitCallback, 1), 0);  // no receiver is fine
  EXPECT_EQ(SendMessage(leaf, &IHitCallback::HitCallback, 2), 2);
  g_log.clear();
  // Goes down from top, parent before children and siblings in order: 1 + 2 + 1 = 4 handlers.
  EXPECT_EQ(BroadcastMessage(top, &IHitCallback::HitCallback, 3), 4);
  EXPECT_EQ(g_log, (Events{"top:3", "leaf1:3", "leaf2:3", "sibling:3"}));
}

TEST_F(ObjectTest, MessagesSkipInactiveObjectsButReachDisabledComponents) {
  Object* top = Object::Create("top");
  // Disabling a component stops its updates but not messages sent to it.
  top->AddComponent<Hittable>("top")->SetEnabled(false);
  Object* leaf = Object::Create("leaf", &top->transform);
  leaf->AddComponent<Hittable>("leaf");
  EXPECT_EQ(SendMessageUpwards(leaf, &IHitCallback::HitCallback, 1), 2);
  leaf->SetActive(false);
  g_log.clear();
  // The inactive leaf is passed over, yet the walk still goes on to its active parent, giving 1
  // where the same call gave 2 before.
  EXPECT_EQ(SendMessageUpwards(leaf, &IHitCallback::HitCallback, 1), 1);
  EXPECT_EQ(g_log, Events{"top:1"});
  // A null target is accepted and counts as no receivers.
  EXPECT_EQ(SendMessage(nullptr, &IHitCallback::HitCallback, 1), 0);
}

TEST_F(ObjectTest, AHandlerMayDestroyItsObject) {
  struct Dies : Component, IHitCallback {
    void HitCallback(int) override {
      // Destroy only marks the object, so the handler can finish its work and the message can
      // still climb from the leaf to its parent.
      Object::Destroy(gameObject());
      g_log.push_back("hit");
    }
  };
  Object* top = Object::Create("top");
  top->AddComponent<Hittable>("top");
  Object* leaf = Object::Create("leaf", &top->transform);
  leaf->AddComponent<Dies>();
  EXPECT_EQ(SendMessageUpwards(leaf, &IHitCallback::HitCallback, 9), 2);
  EXPECT_EQ(g_log, (Events{"hit", "top:9"}));
  RunFrames(1);
  // The leaf leaves its parent's child list when the frame ends, not when the handler ran.
  EXPECT_EQ(top->transform.childCount(), 0);
}

}  // namespace
