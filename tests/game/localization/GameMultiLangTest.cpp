// The language in force by store and stored choice, the font per language, and the shaping of
// Farsi written in logical order.
#include "engine/content/Settings.h"
#include "engine/core/Object.h"
#include "game/GameTypes.h"
#include "game/localization/FarsiText.h"
#include "game/localization/GameMultiLang.h"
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

TEST(FarsiTextTest, LamAlefJoinsAndDigitsKeepTheirOrder) {
  EXPECT_EQ(game::ShapeFarsi("لا"), "\uFEFB");
  EXPECT_EQ(game::ShapeFarsi("سلام"), "\uFEE1\uFEFC\uFEB3");
  EXPECT_EQ(game::ShapeFarsi("سکه 120"), "120 \uFEEA\uFB91\uFEB3");
  EXPECT_EQ(game::ShapeFarsi("Ads"), "Ads");
}

}  // namespace
