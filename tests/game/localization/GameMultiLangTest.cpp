// The language in force by store and stored choice, the table of its texts, the font per
// language, and the shaping of Farsi written in logical order.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/content/Settings.h"
#include "engine/core/Object.h"
#include "engine/ui/SceneErrorScreen.h"
#include "game/GameTypes.h"
#include "game/localization/FarsiText.h"
#include "game/localization/GameMultiLang.h"
#include "game/localization/LanguageTable.h"
#include "tests/game/localization/LanguageFixture.h"
#include "tests/support/EngineFixture.h"

namespace {

using game::GameMultiLang;
using Lang = GameMultiLang::Language;
using Store = GameMultiLang::AppStores;

class GameMultiLangTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    game::RegisterGameTypes();
  }
};

using LanguageFilesTest = localization_test::LanguageFilesTest;

struct LangCase {
  const char* stored;  // nullptr: no key
  Store store;
  Lang expected;
};

TEST_F(GameMultiLangTest, StoredChoiceElseTheStoresDefault) {
  const LangCase cases[] = {
      {nullptr, Store::playstore, Lang::English},
      {nullptr, Store::myket, Lang::Farsi},
      {nullptr, Store::bazar, Lang::Farsi},
      {"Fa", Store::playstore, Lang::Farsi},
      {"En", Store::bazar, Lang::English},
      {"fa", Store::playstore, Lang::English},
      {"", Store::myket, Lang::Farsi},
  };
  for (const auto& c : cases) {
    engine::Settings::DeleteAll();
    if (c.stored) engine::Settings::SetString("_language", c.stored);
    engine::Object* o = engine::Object::Create("Lang");
    o->BeginConstruction();
    auto* l = o->AddComponent<GameMultiLang>();
    l->currentAppStore = c.store;
    o->EndConstruction();
    EXPECT_EQ(l->currentLanguage, c.expected)
        << (c.stored ? c.stored : "(none)") << " store " << int(c.store);
    engine::Object::Destroy(o);
    RunFrames(1);
  }
}

TEST_F(GameMultiLangTest, FontFollowsTheLanguage) {
  auto* l = engine::Object::Create("Lang")->AddComponent<GameMultiLang>();
  l->currentLanguage = Lang::English;
  ASSERT_TRUE(l->LoadFont());
  EXPECT_EQ(l->LoadFont()->name(), "AssetFont/GUAVA CANDY");
  l->currentLanguage = Lang::Farsi;
  EXPECT_EQ(l->LoadFont()->name(), "AssetFont/SARBAZ");
  EXPECT_EQ(GameMultiLang::GetStringLanguageByEnum(Lang::Farsi), "Fa");
  EXPECT_EQ(GameMultiLang::GetStringLanguageByEnum(static_cast<Lang>(7)), "");
}

TEST_F(GameMultiLangTest, ASecondCopyRefreshesTheLanguageAndRemovesItself) {
  auto* first = engine::Object::Create("First")->AddComponent<GameMultiLang>();
  EXPECT_EQ(first->currentLanguage, Lang::English);
  engine::Settings::SetString("_language", "Fa");
  engine::Ref<engine::Object> second = engine::Object::Create("Second");
  auto* copy = second->AddComponent<GameMultiLang>();
  EXPECT_EQ(copy->currentLanguage, Lang::Farsi);
  RunFrames(1);
  EXPECT_FALSE(second);
  EXPECT_EQ(GameMultiLang::Instance.get(), first);
}

TEST_F(LanguageFilesTest, TextsOfTheCurrentLanguageAndAChangeOfLanguage) {
  Tables("play=PLAY\nenOnly=E\n", "play=BAZI\n");
  GameMultiLang* l = Service();
  EXPECT_EQ(l->GetTraduction("play"), "PLAY");
  EXPECT_EQ(l->GetTraduction("enOnly"), "E");
  l->ChangeLanguage("Fa");
  EXPECT_EQ(engine::Settings::GetString("_language"), "Fa");
  EXPECT_EQ(l->currentLanguage, Lang::Farsi);
  EXPECT_EQ(l->GetTraduction("play"), "BAZI");
  // The table is rebuilt, not added to.
  EXPECT_EQ(l->GetTraduction("enOnly"), std::nullopt);
  EXPECT_EQ(GameMultiLang::Table().size(), 1u);
}

// The screen of a scene that cannot be loaded is the engine's; its words come from the table.
TEST_F(LanguageFilesTest, TheSceneErrorScreenSpeaksTheLanguageInForce) {
  Tables("scene_error_title=LOST\nscene_error_back=BACK\nscene_error_quit=QUIT\n",
         "scene_error_title=GOM\nscene_error_back=BARGASHT\n");
  GameMultiLang* l = Service();
  const engine::ui::SceneErrorTexts& t = engine::ui::SceneErrorScreen::Texts();
  EXPECT_EQ(t.title, "LOST");
  EXPECT_EQ(t.back, "BACK");
  EXPECT_EQ(t.quit, "QUIT");
  // A key the table lacks keeps the built-in English word: the button is never blank.
  l->ChangeLanguage("Fa");
  EXPECT_EQ(t.title, "GOM");
  EXPECT_EQ(t.back, "BARGASHT");
  EXPECT_EQ(t.quit, engine::ui::SceneErrorTexts{}.quit);
  engine::ui::SceneErrorScreen::SetTexts({});
}

TEST(ShippedTablesTest, NameTheSceneErrorScreensWords) {
  for (const char* code : {"En", "Fa"}) {
    std::ifstream in(std::filesystem::path(testing_support::AssetsDir()) / "Languages" / code,
                     std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    game::LanguageTable table;
    game::ParseLanguageTable(text, code, table);
    for (const char* key : {"scene_error_title", "scene_error_back", "scene_error_quit"})
      EXPECT_FALSE(table[key].empty()) << code << " lacks " << key;
  }
}

TEST_F(LanguageFilesTest, AnUnknownKeyLogsAndGivesNothing) {
  Tables("play=PLAY\n", "play=BAZI\n");
  GameMultiLang* l = Service();
  log.Clear();
  EXPECT_EQ(l->GetTraduction("nope"), std::nullopt);
  EXPECT_EQ(log.Count("There is no key with name: [nope] in your text files"), 1);
}

TEST_F(LanguageFilesTest, AMissingTableFallsBackToTheOtherLanguageWithOneLogLine) {
  Tables("play=PLAY\n", nullptr);
  engine::Settings::SetString("_language", "Fa");
  GameMultiLang* l = Service();
  EXPECT_EQ(l->currentLanguage, Lang::English);
  EXPECT_EQ(l->GetTraduction("play"), "PLAY");
  EXPECT_EQ(log.Count("no language table"), 1);
  EXPECT_TRUE(log.Contains("no language table Languages/Fa; showing Languages/En"));
  // The choice stays the player's: a restored table is used again.
  EXPECT_EQ(engine::Settings::GetString("_language"), "Fa");
}

TEST_F(LanguageFilesTest, NoTableAtAllLeavesTextsEmpty) {
  Tables(nullptr, nullptr);
  GameMultiLang* l = Service(Store::myket);
  EXPECT_EQ(l->currentLanguage, Lang::Farsi);
  EXPECT_TRUE(GameMultiLang::Table().empty());
  EXPECT_EQ(log.Count("no language table"), 1);
}

TEST_F(LanguageFilesTest, AByteOrderMarkAndWindowsLineEnds) {
  Tables("\xEF\xBB\xBF# saved by a Windows editor\r\nplay=PLAY\r\nquit=QUIT\r\n", "");
  GameMultiLang* l = Service();
  EXPECT_EQ(l->GetTraduction("play"), "PLAY");
  EXPECT_EQ(l->GetTraduction("quit"), "QUIT");
}

TEST_F(LanguageFilesTest, ACopyInALaterSceneBringsTheLiveServiceToTheStoredChoice) {
  Tables("play=PLAY\n", "play=BAZI\n");
  GameMultiLang* live = Service();
  EXPECT_EQ(live->currentLanguage, Lang::English);
  // A language drop-down writes the choice, then the first scene loads again with its copy.
  engine::Settings::SetString("_language", "Fa");
  Service();
  RunFrames(1);
  EXPECT_EQ(GameMultiLang::Instance.get(), live);
  EXPECT_EQ(live->currentLanguage, Lang::Farsi);
  EXPECT_EQ(live->GetTraduction("play"), "BAZI");
}

TEST_F(LanguageFilesTest, WithoutTheServiceTheStoredLanguagesTableIsRead) {
  Tables("play=PLAY\n", "play=BAZI\n");
  EXPECT_EQ(GameMultiLang::Traduction("play"), "PLAY");
  engine::Settings::SetString("_language", "Fa");
  EXPECT_EQ(GameMultiLang::Traduction("play"), "BAZI");
}

TEST_F(GameMultiLangTest, WithoutTheServiceReadersUseTheStoredLanguage) {
  EXPECT_TRUE(GameMultiLang::IsEnglish());
  engine::Settings::SetString("_language", "Fa");
  EXPECT_FALSE(GameMultiLang::IsEnglish());
  EXPECT_EQ(GameMultiLang::Pick("a", "b"), "b");
}

// The game's stored Farsi texts are the shaped, visual-order forms of these sentences.
TEST(FarsiTextTest, ShapingMatchesTheStoredForms) {
  EXPECT_EQ(game::ShapeFarsi("نشانه بگیر و تیراندازی کن"), "ﻦﮐ ﯼﺯﺍﺪﻧﺍﺮﯿﺗ ﻭ ﺮﯿﮕﺑ ﻪﻧﺎﺸﻧ");
  EXPECT_EQ(game::ShapeFarsi("دستت رو بردار تا  تیر نخوری"), "ﯼﺭﻮﺨﻧ ﺮﯿﺗ  ﺎﺗ ﺭﺍﺩﺮﺑ ﻭﺭ ﺖﺘﺳﺩ");
  EXPECT_EQ(game::ShapeFarsi("سکه بگیر"), "ﺮﯿﮕﺑ ﻪﮑﺳ");
}

TEST(FarsiTextTest, EachLineOfAMultiLineTextIsOrderedByItself) {
  EXPECT_EQ(game::ShapeFarsi("سکه بگیر\nسلام"), "ﺮﯿﮕﺑ ﻪﮑﺳ\n\uFEE1\uFEFC\uFEB3");
}

TEST(FarsiTextTest, LamAlefJoinsAndDigitsKeepTheirOrder) {
  EXPECT_EQ(game::ShapeFarsi("لا"), "\uFEFB");
  EXPECT_EQ(game::ShapeFarsi("سلام"), "\uFEE1\uFEFC\uFEB3");
  EXPECT_EQ(game::ShapeFarsi("سکه 120"), "120 \uFEEA\uFB91\uFEB3");
  EXPECT_EQ(game::ShapeFarsi("Ads"), "Ads");
}

}  // namespace
