#pragma once
// Language tables of a fixture asset folder, and the language service over them.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/content/Resources.h"
#include "engine/core/Object.h"
#include "game/GameTypes.h"
#include "game/localization/GameMultiLang.h"
#include "tests/support/EngineFixture.h"

namespace localization_test {

class LanguageFilesTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    game::RegisterGameTypes();
  }
  void TearDown() override {
    engine::Resources::SetRoot(testing_support::AssetsDir());
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
    EngineTest::TearDown();
  }
  // Writes the tables (a null text leaves that one out) and makes the folder the assets root.
  void Tables(const char* en, const char* fa) {
    dir_ = std::filesystem::temp_directory_path() / ("ironpost-lang-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "Languages");
    if (en) std::ofstream(dir_ / "Languages" / "En", std::ios::binary) << en;
    if (fa) std::ofstream(dir_ / "Languages" / "Fa", std::ios::binary) << fa;
    // Fonts as the game's.
    std::filesystem::copy_file(std::filesystem::path(testing_support::AssetsDir()) / "fonts.json",
                               dir_ / "fonts.json");
    engine::Resources::SetRoot(dir_.string());
  }
  // Another file of the fixture folder.
  void File(const std::string& path, const std::string& text) {
    std::filesystem::create_directories((dir_ / path).parent_path());
    std::ofstream(dir_ / path, std::ios::binary) << text;
  }
  static game::GameMultiLang* Service(
      game::GameMultiLang::AppStores store = game::GameMultiLang::AppStores::playstore) {
    engine::Object* o = engine::Object::Create("Lang");
    o->BeginConstruction();
    auto* l = o->AddComponent<game::GameMultiLang>();
    l->currentAppStore = store;
    o->EndConstruction();
    return l;
  }
  std::filesystem::path dir_;
};

}  // namespace localization_test
