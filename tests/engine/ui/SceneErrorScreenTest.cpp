// A scene whose file is missing or broken: an error screen naming the file, one log line, and a
// button back to the last scene that loaded well (or quit, when the first scene failed).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SceneErrorScreen.h"
#include "engine/ui/Text.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Drives the scene manager through loads that fail and checks the error screen shown in the broken
// scene's place. SetUp builds a temporary asset root where build.json lists three scenes but
// Broken has no file until a test writes one. The tests load scenes, read the screen's texts by
// object path, tap its button with injected input, and then check the active scene or the quit
// request. The resource root, the scene loader and the quit flag are global, so TearDown has to
// put them back for the tests that follow.
class SceneErrorScreenTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The process id keeps test processes running side by side out of each other's files. Tests in
    // one process share the path, which TearDown deletes after each.
    dir = fs::temp_directory_path() / ("ironpost-scenes-" + std::to_string(::getpid()));
    fs::create_directories(dir / "scenes");
    // The screen's texts want the font table.
    fs::copy_file(fs::path(testing_support::AssetsDir()) / "fonts.json", dir / "fonts.json",
                  fs::copy_options::overwrite_existing);
    Write("scenes/build.json", R"(["Start", "Menu", "Broken"])");
    Write("scenes/Start.json", R"({"objects": [{"id": 1, "name": "InStart"}]})");
    Write("scenes/Menu.json", R"({"objects": [{"id": 1, "name": "InMenu"}]})");
    // The files and the root come before the loader is installed, and TearDown installs it again
    // after changing the root back.
    Resources::SetRoot(dir.string());
    ASSERT_TRUE(InstallSceneLoader());
  }
  void TearDown() override {
    // A test that taps Quit leaves the request set, and the next test would start with it.
    Application::ClearQuit();
    EngineTest::TearDown();
    Resources::SetRoot(testing_support::AssetsDir());
    InstallSceneLoader();
    fs::remove_all(dir);
  }
  // The stream is a temporary, so the file is flushed and closed when the statement ends and the
  // next line can load it. An existing file is replaced.
  void Write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
  std::string TextOf(const char* path) {
    Object* root = Object::Find(ui::SceneErrorScreen::kRootName);
    Transform* t = root ? root->transform.Find(path) : nullptr;
    auto* text = t ? t->gameObject()->GetComponent<ui::Text>() : nullptr;
    return text ? text->text : "<none>";
  }
  void TapButton() {
    Object* root = Object::Find(ui::SceneErrorScreen::kRootName);
    ASSERT_NE(root, nullptr);
    Transform* b = root->transform.Find("Backdrop/Button");
    ASSERT_NE(b, nullptr);
    Vec2 at = b->gameObject()->GetComponent<ui::RectTransform>()->screenRect().center();
    // Press and release hit the same point, the middle of the button, with frames between them so
    // the interface sees two separate events.
    InputInjector::PointerDown(at);
    RunFrames(2);
    InputInjector::PointerUp(at);
    RunFrames(3);
  }
  fs::path dir;
};

struct BrokenScene {
  const char* name;
  const char* text;  // null: no file at all
  const char* why;   // in the log line and on the screen
};

class BrokenSceneTest : public SceneErrorScreenTest,
                        public ::testing::WithParamInterface<BrokenScene> {};

TEST_P(BrokenSceneTest, ShowsTheFileAndLeadsBackToTheLastGoodScene) {
  if (GetParam().text) Write("scenes/Broken.json", GetParam().text);
  ASSERT_TRUE(SceneManager::LoadSceneNow("Start"));
  ASSERT_TRUE(SceneManager::LoadSceneNow("Menu"));
  // Drops what the two good loads logged, so the count of one below covers the failure alone.
  log.Clear();
  auto op = SceneManager::LoadSceneAsync("Broken");
  // The asynchronous load moves on as frames run; it has to finish within these eight.
  RunFrames(8);
  ASSERT_TRUE(op->isDone);
  EXPECT_TRUE(op->failed);

  // A failed load still makes the requested scene the active one, with the error screen as its
  // content.
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Broken");
  EXPECT_EQ(Object::Find("InMenu"), nullptr) << "the old scene is gone either way";
  ASSERT_NE(Object::Find(ui::SceneErrorScreen::kRootName), nullptr);
  EXPECT_EQ(TextOf("Backdrop/File"), "scenes/Broken.json");
  EXPECT_NE(TextOf("Backdrop/Reason").find(GetParam().why), std::string::npos)
      << TextOf("Backdrop/Reason");
  EXPECT_EQ(TextOf("Backdrop/Button/Label"), "Back");
  // One line: the file, the way back, and the problem.
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].find("scenes/Broken.json"), std::string::npos) << log.Lines()[0];
  EXPECT_NE(log.Lines()[0].find("back to 'Menu'"), std::string::npos) << log.Lines()[0];
  EXPECT_NE(log.Lines()[0].find(GetParam().why), std::string::npos) << log.Lines()[0];

  TapButton();
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Menu");
  EXPECT_NE(Object::Find("InMenu"), nullptr);
  EXPECT_EQ(Object::Find(ui::SceneErrorScreen::kRootName), nullptr);
  EXPECT_FALSE(Application::IsQuitRequested());
}

// 1e999 is well-formed JSON but too large for a double, whose limit is about 1.8e308, so it has
// its own message apart from the syntax error.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenSceneTest,
    ::testing::Values(
        BrokenScene{"Missing", nullptr, "the file is missing"},
        BrokenScene{"NotJson", R"({"objects": [)", "not valid JSON"},
        BrokenScene{"NumberOverflow", R"({"objects": [{"id": 1, "layer": 1e999}]})",
                    "number overflow"},
        BrokenScene{"UnknownComponent",
                    R"({"objects": [{"id": 1, "name": "X", "components": [{"type": "Nope"}]}]})",
                    "unknown component type 'Nope'"},
        BrokenScene{"WrongShape", R"([1, 2, 3])", "expected {\"objects\": [...]}"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneErrorScreenTest, AFailingFirstSceneOffersQuit) {
  // Broken has no file here and nothing loaded before it, so there is no scene to go back to. The
  // call still returns true.
  ASSERT_TRUE(SceneManager::LoadSceneNow("Broken"));
  EXPECT_EQ(TextOf("Backdrop/Button/Label"), "Quit");
  EXPECT_EQ(log.Count("an error screen with a way out"), 1);
  TapButton();
  EXPECT_TRUE(Application::IsQuitRequested());
}

TEST_F(SceneErrorScreenTest, TheWayBackSkipsTheSceneThatFailed) {
  // A scene that loaded once and fails later (its file changed) leads back past itself.
  ASSERT_TRUE(SceneManager::LoadSceneNow("Start"));
  ASSERT_TRUE(SceneManager::LoadSceneNow("Menu"));
  Write("scenes/Menu.json", "{broken");
  // Without this the second load could be served the good text read earlier.
  Resources::ClearCache();
  ASSERT_TRUE(SceneManager::LoadSceneNow("Menu"));
  EXPECT_NE(Object::Find(ui::SceneErrorScreen::kRootName), nullptr);
  // The last good scene is the failing one itself, so the button has to go one further back, to
  // Start.
  EXPECT_EQ(SceneManager::LastGoodScene(), "Menu");
  TapButton();
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Start");
}

TEST_F(SceneErrorScreenTest, TextsFollowTheGame) {
  ui::SceneErrorScreen::SetTexts({"T", "B", "Q"});
  ASSERT_TRUE(SceneManager::LoadSceneNow("Start"));
  ASSERT_TRUE(SceneManager::LoadSceneNow("Broken"));
  EXPECT_EQ(TextOf("Backdrop/Title"), "T");
  EXPECT_EQ(TextOf("Backdrop/Button/Label"), "B");
  // The texts are set by a static call and outlive the scene, so they are reset for later tests.
  ui::SceneErrorScreen::SetTexts({});
}

}  // namespace
