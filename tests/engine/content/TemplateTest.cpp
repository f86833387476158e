/*
 * Builds objects from small JSON documents and checks what comes out: live objects with their
 * fields filled in, or a refusal with a logged reason. The fixture registers Spawner and Health,
 * points Resources at a temporary directory and writes the documents there; a test then
 * instantiates one and inspects the objects or the captured log. The resource root, its cache and
 * the scene build list are shared static state, so Write empties the cache and teardown puts the
 * asset root back. Later tests cover clearing the cache by folder and loading a scene over several
 * frames.
 */
#include <filesystem>
#include <fstream>

#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/content/Template.h"
#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A plain struct used as a list element: it is no component, yet has a Fields of its own, which
// lets an error name a path such as points[0].att.
struct Point {
  Vec3 at{0, 0, 0};
  bool claimed = false;
  void Fields(FieldVisitor& v) {
    v("at", at);
    v("claimed", claimed);
  }
};

// Holds numbers, a text, a colour, an enum, lists, references and a prefab, so one component
// exercises many field readers. The awakeSaw members are left out of Fields: Awake sets them, and
// they show what was already filled in by then.
class Spawner : public Component {
 public:
  enum class Kind { A, B, C };
  int count = 1;
  float rate = 0.5f;
  std::string label;
  Color tint;
  Kind kind = Kind::A;
  std::vector<Point> points;
  std::vector<int> numbers;
  Ref<Object> target;
  Ref<Transform> spot;
  // Health is defined further down; writing class here declares it in the enclosing namespace.
  Ref<class Health> health;
  Prefab bullet;
  // -1 means that Awake has not run; neither the initial count 1 nor the loaded 3 can be mistaken
  // for it.
  int awakeSawCount = -1;
  bool awakeSawTarget = false;
  void Awake() override {
    awakeSawCount = count;
    awakeSawTarget = static_cast<bool>(target);
  }
  // The strings are the keys a document may use. Another key is refused as an unknown field, so
  // renaming one here breaks the documents below.
  void Fields(FieldVisitor& v) override {
    v("count", count);
    v("rate", rate);
    v("label", label);
    v("tint", tint);
    v("kind", kind);
    v("points", points);
    v("numbers", numbers);
    v("target", target);
    v("spot", spot);
    v("health", health);
    v("bullet", bullet);
  }
};

// hp starts at 100, unlike the 40 and 250 in the documents, so a value that was not applied shows.
class Health : public Component {
 public:
  int hp = 100;
  void Fields(FieldVisitor& v) override { v("hp", hp); }
};

class TemplateTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Registration comes before any load: a type name that is not registered makes the document
    // fail.
    TypeRegistry::Register<Spawner>("Spawner");
    TypeRegistry::Register<Health>("Health");
    // The process id keeps test processes that run side by side out of each other's files.
    dir = fs::temp_directory_path() / ("ironpost-tmpl-" + std::to_string(::getpid()));
    fs::create_directories(dir / "prefabs");
    fs::create_directories(dir / "scenes");
    Resources::SetRoot(dir.string());
  }
  void TearDown() override {
    EngineTest::TearDown();
    // Later tests in this process expect the real assets, so the root must not stay on a directory
    // that is about to be deleted.
    Resources::SetRoot(testing_support::AssetsDir());
    fs::remove_all(dir);
  }
  void Write(const std::string& rel, const std::string& text) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // cache is emptied. Without the clearing, a path written twice could still give the earlier
    // template.
    std::ofstream(dir / rel) << text;
    Resources::ClearCache();
  }
  fs::path dir;
};

TEST_F(TemplateTest, FieldsReferencesAndNestingResolveBeforeAwake) {
  Write("prefabs/Enemy.json", R"({"objects": [
    {"id": 1, "name": "Enemy", "tag": "Enemy", "layer": 9,
     "components": [{"type": "Health", "fields": {"hp": 40}}]},
    {"id": 2, "name": "Muzzle", "parent": 1, "transform": {"position": [0, 1.5, 0.5]}}]})");
  Write("prefabs/Squad.json", R"({"objects": [
    {"id": 1, "name": "Squad", "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0]},
     "components": [{"type": "Spawner", "fields": {
        "count": 3, "rate": 0.25, "label": "alpha", "tint": "#FF000080", "kind": 2,
        "points": [{"at": [1, 0, 0]}, {"at": [2, 0, 0], "claimed": true}],
        "numbers": [], "target": {"ref": 2}, "spot": {"ref": 3},
        "health": {"ref": 2, "component": "Health"}, "bullet": "prefabs/Enemy"}}]},
    {"id": 2, "template": "prefabs/Enemy", "parent": 1, "name": "Leader",
     "overrides": [{"type": "Health", "fields": {"hp": 250}}]},
    {"id": 3, "name": "Spot", "parent": 1, "active": false}]})");

  Object* root = Instantiate(Prefab("prefabs/Squad"));
  ASSERT_NE(root, nullptr) << (log.Lines().empty() ? "" : log.Lines().back());
  auto* s = root->GetComponent<Spawner>();
  ASSERT_NE(s, nullptr);
  // 3 and not the initial 1: fields and references are in place when Awake runs.
  EXPECT_EQ(s->awakeSawCount, 3);
  EXPECT_TRUE(s->awakeSawTarget);
  EXPECT_FLOAT_EQ(s->rate, 0.25f);
  EXPECT_EQ(s->label, "alpha");
  // The last two hex digits are alpha: 0x80 is 128 of 255.
  EXPECT_NEAR(s->tint.a, 128 / 255.0f, 1e-6);
  EXPECT_EQ(s->kind, Spawner::Kind::C);
  ASSERT_EQ(s->points.size(), 2u);
  EXPECT_TRUE(s->points[1].claimed);
  // Ids are local to a document: 2 means Squad's own entry, although Enemy also has an object 2,
  // Muzzle. The entry's name replaces the template's, while the tag, which it does not give, comes
  // through.
  EXPECT_EQ(s->target->name, "Leader");
  EXPECT_EQ(s->target->tag, "Enemy");
  EXPECT_EQ(s->spot->gameObject()->name, "Spot");
  EXPECT_FALSE(s->spot->gameObject()->activeSelf());
  EXPECT_EQ(s->health->hp, 250);  // override applied to the nested root
  ASSERT_NE(s->bullet.get(), nullptr);
  // Nested template keeps its own children; world positions follow the parent's pose.
  Transform* muzzle = s->target->transform.Find("Muzzle");
  ASSERT_NE(muzzle, nullptr);
  // Muzzle's local (0, 1.5, 0.5) turns into (0.5, 1.5, 0); added to the root at (1, 2, 3) this
  // gives (1.5, 3.5, 3). Leader adds no offset of its own.
  Vec3 wp = muzzle->position();
  EXPECT_NEAR(wp.x, 1.5f, 1e-4);  // yaw 90 turns local +Z into +X
  EXPECT_NEAR(wp.y, 3.5f, 1e-4);
  EXPECT_NEAR(wp.z, 3.0f, 1e-4);
}

TEST_F(TemplateTest, InstantiateAtPoseUnderParent) {
  Write("prefabs/Enemy.json", R"({"objects": [{"id": 1, "name": "Enemy"}]})");
  Object* holder = Object::Create("Holder");
  holder->transform.SetPosition({10, 0, 0});
  Object* e = Instantiate(Prefab("prefabs/Enemy"), Vec3(10, 0, 5), math::Euler(0, 180, 0),
                          &holder->transform);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->transform.parent(), &holder->transform);
  // The pose passed in is in world space: under a parent at x 10, world (10, 0, 5) becomes local
  // (0, 0, 5).
  EXPECT_NEAR(e->transform.position().z, 5.0f, 1e-5);
  EXPECT_NEAR(e->transform.localPosition().x, 0.0f, 1e-5);
  EXPECT_NEAR(e->transform.eulerAngles().y, 180.0f, 1e-3);
}

// Each document names its object Crate, because the test looks for 'Crate' in the log and
// afterwards checks that no such object exists.
struct ErrorCase {
  const char* name;
  const char* doc;
  const char* expected;  // fragment of the logged error
  friend void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }
};

class TemplateErrorTest : public TemplateTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(TemplateErrorTest, RefusedWithErrorNamingFileAndObject) {
  Write("prefabs/Bad.json", GetParam().doc);
  Object* o = Instantiate(Prefab("prefabs/Bad"));
  EXPECT_EQ(o, nullptr);
  EXPECT_TRUE(log.Contains(GetParam().expected)) << GetParam().name;
  // The file and the object must appear in the same log line. A document that does not parse has
  // no objects yet, so there the word JSON takes the place of the object's name.
  bool named = false;
  for (auto& l : log.Lines())
    if (l.find("prefabs/Bad") != std::string::npos &&
        (l.find("'Crate'") != std::string::npos || l.find("JSON") != std::string::npos))
      named = true;
  EXPECT_TRUE(named) << GetParam().name;
  // Nothing half-built is left awake.
  RunFrames(1);
  // Objects made before the error was met must be gone too, not just withheld from the caller.
  EXPECT_EQ(Object::Find("Crate"), nullptr);
}

// The number cases fail at different stages. 1e999 is beyond a double (about 1.8e308) and stops
// the parser; 1e39 is a valid double but beyond a float (about 3.4e38), so the field refuses it.
// 18446744073709551615 is 2 to the 64th minus 1: it parses as unsigned but does not fit count.
INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateErrorTest,
    ::testing::Values(
        ErrorCase{"unknown type", R"({"objects": [{"id": 1, "name": "Crate",
          "components": [{"type": "Nope"}]}]})",
                  "unknown component type 'Nope'"},
        ErrorCase{"unknown field", R"({"objects": [{"id": 1, "name": "Crate",
          "components": [{"type": "Health", "fields": {"hpp": 3}}]}]})",
                  "'hpp': unknown field"},
        ErrorCase{"unknown nested field", R"({"objects": [{"id": 1, "name": "Crate",
          "components": [{"type": "Spawner", "fields": {"points": [{"att": [1,2,3]}]}}]}]})",
                  "'points[0].att': unknown field"},
        ErrorCase{"dangling reference", R"({"objects": [{"id": 1, "name": "Crate",
          "components": [{"type": "Spawner", "fields": {"target": {"ref": 7}}}]}]})",
                  "dangling reference to id 7"},
        ErrorCase{"reference to wrong kind", R"({"objects": [{"id": 1, "name": "Crate",
          "components": [{"type": "Spawner", "fields": {"health": {"ref": 1}}}]}]})",
                  "has no component of type"},
        ErrorCase{"wrong value type", R"({"objects": [{"id": 1, "name": "Crate",
          "components": [{"type": "Spawner", "fields": {"count": "three"}}]}]})",
                  "'count': expected an integer, found string"},
        ErrorCase{"list where number", R"({"objects": [{"id": 1, "name": "Crate",
          "components": [{"type": "Spawner", "fields": {"numbers": 4}}]}]})",
                  "'numbers': expected an array"},
        ErrorCase{"not json", R"({"objects": [ {"id": 1, "name": "Crate",)", "not valid JSON"},
        // Numbers past what the fields can hold take the same path as any bad value.
        ErrorCase{"number beyond a double", R"({"objects": [{"id": 1, "name": "Crate",
          "components": [{"type": "Spawner", "fields": {"rate": 1e999}}]}]})",
                  "number overflow parsing '1e999'"},
        ErrorCase{"number beyond a float", R"({"objects": [{"id": 1, "name": "Crate",
          "components": [{"type": "Spawner", "fields": {"rate": 1e39}}]}]})",
                  "'rate': number 1e+39 is out of range"},
        ErrorCase{"unsigned beyond an integer", R"({"objects": [{"id": 1, "name": "Crate",
          "components": [{"type": "Spawner", "fields": {"count": 18446744073709551615}}]}]})",
                  "'count': integer 18446744073709551615 is out of range"},
        ErrorCase{"whole float beyond an integer", R"({"objects": [{"id": 1, "name": "Crate",
          "components": [{"type": "Spawner", "fields": {"count": 1e300}}]}]})",
                  "'count': integer 1e+300 is out of range"},
        ErrorCase{"vector element beyond a float", R"({"objects": [{"id": 1, "name": "Crate",
          "transform": {"position": [0, 1e39, 0]}}]})",
                  "'position': expected a 3D vector [x, y, z], found array"},
        // The message names what the field is, not what a string might have meant.
        ErrorCase{"text for a vector", R"({"objects": [{"id": 1, "name": "Crate",
          "transform": {"position": "abc"}}]})",
                  "'position': expected a 3D vector [x, y, z], found string \"abc\""},
        ErrorCase{"colour-like text for a vector", R"({"objects": [{"id": 1, "name": "Crate",
          "transform": {"scale": "#FF0000"}}]})",
                  "'scale': expected a 3D vector [x, y, z], found string"},
        ErrorCase{"number for a colour", R"({"objects": [{"id": 1, "name": "Crate",
          "components": [{"type": "Spawner", "fields": {"tint": 5}}]}]})",
                  "'tint': expected a colour"},
        ErrorCase{"bad hex colour", R"({"objects": [{"id": 1, "name": "Crate",
          "components": [{"type": "Spawner", "fields": {"tint": "#-12345"}}]}]})",
                  "'tint': expected a colour"},
        ErrorCase{"text for a rotation", R"({"objects": [{"id": 1, "name": "Crate",
          "transform": {"rotation": "up"}}]})",
                  "'rotation': expected Euler degrees [x, y, z], found string"}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) {
      // Test names take letters, digits and underscores, so "not json" becomes not_json; two names
      // that differ in punctuation alone would collide. The cast is needed because isalnum is
      // undefined for negative char values.
      std::string n = info.param.name;
      for (char& c : n)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
      return n;
    });

// Nesting far past any content: refused while parsing, before anything copies, walks or prints
// the tree (each of which would recurse once per level).
TEST_F(TemplateTest, DeeplyNestedDocumentIsRefused) {
  // The brackets balance, so this is well-formed JSON and depth is the reason it is refused.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  struct Case {
    const char* where;
    std::string doc;
  };
  // The same nesting in three places: a component's field, an override on a nested template, and
  // the document itself.
  const Case cases[] = {
      {"a field", R"({"objects": [{"id": 1, "name": "Crate", "components": [{"type": "Spawner",)"
                  R"( "fields": {"numbers": )" +
                      deep + "}}]}]}"},
      {"an override", R"({"objects": [{"id": 1, "name": "Crate", "template": "prefabs/Plain",)"
                      R"( "overrides": [{"type": "Health", "fields": )" +
                          deep + "}]}]}"},
      {"the top", deep},
  };
  // The override case names this template, so it has to exist.
  Write("prefabs/Plain.json", R"({"objects": [{"id": 1, "components": [{"type": "Health"}]}]})");
  for (const Case& c : cases) {
    // Without this, the message from an earlier case would satisfy the check.
    log.Clear();
    Write("prefabs/Bad.json", c.doc);
    EXPECT_EQ(Instantiate(Prefab("prefabs/Bad")), nullptr) << c.where;
    EXPECT_TRUE(log.Contains("prefabs/Bad: not valid JSON: nested deeper than 64 levels"))
        << c.where;
  }
  // Content nested as deep as the limit still loads.
  std::string ok = std::string(60, '[') + std::string(60, ']');
  // The 60 lists sit inside the document, its objects list and the object, which makes 63 levels
  // against the limit of 64.
  Write("prefabs/Deep.json", R"({"objects": [{"id": 1, "name": "Deep", "comment": )" + ok + "}]}");
  EXPECT_NE(Instantiate(Prefab("prefabs/Deep")), nullptr);
}

TEST_F(TemplateTest, SelfIncludingTemplateStopsWithError) {
  // Expanding the template asks for the same template again. A depth limit turns this into an
  // error and a null result; without one the recursion would go on until the stack ran out.
  Write("prefabs/Loop.json", R"({"objects": [{"id": 1, "template": "prefabs/Loop"}]})");
  EXPECT_EQ(Instantiate(Prefab("prefabs/Loop")), nullptr);
  EXPECT_TRUE(log.Contains("nested too deeply"));
}

TEST_F(TemplateTest, PathsOutsideAssetsAreRefused) {
  // From a directory directly below /tmp, two steps up lead to the real /etc/passwd, so the
  // refusal is due to the path leaving the root and not to a missing file.
  EXPECT_EQ(Resources::FindFile("../../etc/passwd", {""}), "");
  EXPECT_EQ(Instantiate(Prefab("../outside")), nullptr);
}

// A level load drops the level it replaces, keeps the one it loads (a replay) and everything
// outside the level folder (shared templates, sounds, sprites).
TEST_F(TemplateTest, ClearingALevelFolderKeepsTheRest) {
  struct Case {
    const char* path;
    bool dropped;
  };
  const Case cases[] = {{"levels/Level1", true},
                        {"levels/Level10", true},  // a longer name is not the kept one
                        {"levels/Level2", false},
                        {"prefabs/Enemy", false}};
  fs::create_directories(dir / "levels");
  for (const Case& c : cases)
    Write(std::string(c.path) + ".json", R"({"objects": [{"id": 1, "name": "old"}]})");
  // Holding the old templates keeps their addresses in use, so a different pointer below means a
  // new load and not a reused address.
  std::vector<std::shared_ptr<Template>> before;
  for (const Case& c : cases) {
    before.push_back(LoadTemplate(c.path));
    ASSERT_NE(before.back(), nullptr) << c.path;
  }
  // Edited on disk: only a dropped entry is read again.
  for (const Case& c : cases)
    std::ofstream(dir / (std::string(c.path) + ".json"))
        << R"({"objects": [{"id": 1, "name": "new"}]})";
  // First the folder to drop, then the path to keep. The new texts above bypass Write, since its
  // clearing would empty the whole cache and leave nothing to compare.
  Resources::ClearCache("levels/", "levels/Level2");
  for (size_t i = 0; i < std::size(cases); ++i) {
    auto again = LoadTemplate(cases[i].path);
    ASSERT_NE(again, nullptr) << cases[i].path;
    // The same pointer means the cached entry; the object's name then confirms which text it was
    // built from.
    EXPECT_EQ(again != before[i], cases[i].dropped) << cases[i].path;
    Object* o = Instantiate(again.get());
    ASSERT_NE(o, nullptr) << cases[i].path;
    EXPECT_EQ(o->name, cases[i].dropped ? "new" : "old") << cases[i].path;
  }
}

TEST_F(TemplateTest, SceneLoadsByNameSurvivorsStay) {
  // The position in this list is the build index, so A has 0.
  Write("scenes/build.json", R"(["A", "B"])");
  Write("scenes/A.json", R"({"objects": [{"id": 1, "name": "InA",
    "components": [{"type": "Health"}]}]})");
  Write("scenes/B.json", R"({"objects": [{"id": 1, "name": "InB"}]})");
  // Comes after the files are written, since it takes the build list from the current root.
  ASSERT_TRUE(InstallSceneLoader());
  ASSERT_TRUE(SceneManager::LoadSceneNow("A"));
  Object* a = Object::Find("InA");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 0);
  Object* keep = Object::Create("Keeper");
  Object::DontDestroyOnLoad(keep);
  // Reads as empty once its object is destroyed, which shows below that scene A was unloaded; the
  // raw pointer a could not tell.
  Ref<Object> aref = a;

  auto op = SceneManager::LoadSceneAsync("B");
  std::vector<float> progress;
  // At most 10 frames, so a load that does not finish fails on isDone instead of hanging the test.
  for (int i = 0; i < 10 && !op->isDone; ++i) {
    RunFrames(1);
    progress.push_back(op->progress);
  }
  EXPECT_TRUE(op->isDone);
  EXPECT_GT(progress.size(), 2u);  // spread over frames
  // Progress may stand still between frames but must not go back.
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_FLOAT_EQ(progress.back(), 1.0f);
  EXPECT_FALSE(aref);
  EXPECT_NE(Object::Find("InB"), nullptr);
  EXPECT_NE(Object::Find("Keeper"), nullptr);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "B");
  InstallSceneLoader();  // leaves the build list of this temp dir; reset below
  // The fixture's TearDown resets the root without reading the build list again. Doing both here
  // keeps later tests from finding A and B in it.
  Resources::SetRoot(testing_support::AssetsDir());
  InstallSceneLoader();
}

}  // namespace
