// Texts put in by the translators, per-language size and alignment, and the language drop-downs.
#include "engine/content/Settings.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "game/localization/LangDropDown.h"
#include "game/localization/RichTextLangDropDown.h"
#include "game/localization/RichTextTranslator.h"
#include "game/localization/TextTranslator.h"
#include "tests/game/localization/LanguageFixture.h"

namespace {

using engine::Object;
using engine::ui::Text;
using engine::ui::TextAnchor;

// Runs the translator components and the language drop-downs over small tables written for each
// test. A test stores a language, makes the service and then a component whose fields are set
// inside a construction bracket, and reads the result from the Text, the settings or the log after
// a frame or two. The order matters, because the components act on waking and the service carries
// the current language. Stored settings and the single service instance are shared state, so loops
// over languages destroy the service between rounds, while the drop-down test keeps one service
// across scene restarts.
class TranslatorTest : public localization_test::LanguageFilesTest {
 protected:
  void SetUp() override {
    LanguageFilesTest::SetUp();
    // The doubled backslash puts a backslash and an n into the file, which the parser turns into a
    // line break. Tables() also switches the assets root, so it has to run before a test makes its
    // service.
    Tables("title=IRONPOST\ntwo=one\\ntwo\n", "title=TEETR\ntwo=yek\\ndo\n");
    canvas_ = Object::Create("Canvas");
    canvas_->AddComponent<engine::ui::Canvas>();
  }
  Text* MakeText(const std::string& initial) {
    Object* o = Object::Create("Label", &canvas_->transform);
    auto* t = o->AddComponent<Text>();
    t->text = initial;
    return t;
  }
  Object* canvas_ = nullptr;
};

TEST_F(TranslatorTest, TextTranslatorPutsInTheTextAndTheFontOfTheLanguage) {
  struct Case {
    const char* language;
    const char* key;
    bool translate;
    const char* expected;
    const char* font;
  };
  const Case cases[] = {
      {"En", "title", true, "IRONPOST", "AssetFont/GUAVA CANDY"},
      {"Fa", "title", true, "TEETR", "AssetFont/SARBAZ"},
      {"En", "two", true, "one\ntwo", "AssetFont/GUAVA CANDY"},
      {"En", "missing", true, "", "AssetFont/GUAVA CANDY"},  // shows nothing
      {"Fa", "title", false, "as set", "AssetFont/SARBAZ"},  // only the font changes
  };
  for (const auto& c : cases) {
    engine::Settings::SetString("_language", c.language);
    Service();
    Text* t = MakeText("as set");
    // The bracket holds back waking until key and translate are set; without it the translator
    // could wake with an empty key.
    t->gameObject()->BeginConstruction();
    auto* tr = t->gameObject()->AddComponent<game::TextTranslator>();
    tr->key = c.key;
    tr->translate = c.translate;
    t->gameObject()->EndConstruction();
    RunFrames(1);
    EXPECT_EQ(t->text, c.expected) << c.language << " " << c.key;
    ASSERT_TRUE(t->font.get()) << c.key;
    EXPECT_EQ(t->font.get()->name(), c.font) << c.language << " " << c.key;
    Object::Destroy(t->gameObject());
    // The service has to go as well, so that the next round's Service() starts from the newly
    // stored language. The frame after it lets the destruction take effect.
    Object::Destroy(game::GameMultiLang::Instance->gameObject());
    RunFrames(1);
  }
  // Only the fourth case asks for an absent key, so one line is expected over all five.
  EXPECT_EQ(log.Count("There is no key with name: [missing] in your text files"), 1);
}

TEST_F(TranslatorTest, APanelFirstShownMidSceneIsTranslatedBeforeItIsDrawn) {
  engine::Settings::SetString("_language", "Fa");
  Service();
  Object* panel = Object::Create("Panel", &canvas_->transform);
  // Hidden before the label is built, so the translator under it does not wake at its
  // EndConstruction().
  panel->SetActive(false);
  Object* label = Object::Create("Label", &panel->transform);
  label->BeginConstruction();
  label->AddComponent<Text>()->text = "IRONPOST";
  label->AddComponent<game::TextTranslator>()->key = "title";
  label->EndConstruction();
  RunFrames(2);
  panel->SetActive(true);
  // No frame in between.
  EXPECT_EQ(label->GetComponent<Text>()->text, "TEETR");
}

TEST_F(TranslatorTest, ATranslatorWokenBeforeTheServiceFollowsTheStoresLanguage) {
  // A Myket build with no stored choice is in Farsi, which the translator cannot know before
  // the service of its scene wakes.
  Text* t = MakeText("");
  t->gameObject()->BeginConstruction();
  t->gameObject()->AddComponent<game::TextTranslator>()->key = "title";
  t->gameObject()->EndConstruction();
  // With no service and no stored choice the translator wakes in English; the next lines show that
  // this first text is not final.
  EXPECT_EQ(t->text, "IRONPOST");
  Service(game::GameMultiLang::AppStores::myket);
  RunFrames(1);
  EXPECT_EQ(t->text, "TEETR");
}

TEST_F(TranslatorTest, RichTextTranslatorSetsTheLanguagesSizeAndAlignment) {
  for (const char* language : {"En", "Fa"}) {
    engine::Settings::SetString("_language", language);
    Service();
    Text* best = MakeText("");
    best->resizeTextForBestFit = true;
    best->fontSize = 14;
    // This translator sits on an object of its own and reaches the label through myText. The plain
    // one further down leaves myText unset and works on the Text beside it.
    Object* holder = Object::Create("Holder", &canvas_->transform);
    holder->BeginConstruction();
    auto* tr = holder->AddComponent<game::RichTextTranslator>();
    tr->myText = best;
    tr->key = "title";
    tr->fontSizeEn = 30;
    tr->fontSizeFa = 36;
    tr->alignmentEn = TextAnchor::MiddleLeft;
    tr->alignmentFa = TextAnchor::MiddleRight;
    holder->EndConstruction();
    // Without auto-size, the largest size is the size.
    Text* plain = MakeText("");
    plain->gameObject()->BeginConstruction();
    auto* own = plain->gameObject()->AddComponent<game::RichTextTranslator>();
    own->key = "title";
    // Off in the Farsi round: the text then stays empty, but size and alignment are still set.
    own->translateIt = std::string(language) == "En";
    plain->gameObject()->EndConstruction();
    RunFrames(1);
    bool en = std::string(language) == "En";
    EXPECT_EQ(best->text, en ? "IRONPOST" : "TEETR");
    // With best fit on, the language's size goes into the upper limit, and fontSize keeps the 14
    // it was given.
    EXPECT_EQ(best->resizeTextMaxSize, en ? 30 : 36);
    EXPECT_EQ(best->fontSize, 14);
    EXPECT_EQ(best->alignment, en ? TextAnchor::MiddleLeft : TextAnchor::MiddleRight);
    EXPECT_FALSE(best->font.get()) << "the font is the scene's";
    EXPECT_EQ(plain->text, en ? "IRONPOST" : "");
    // No sizes or alignments were given to this one, so 20, 25 and the two upper corners are the
    // component's defaults.
    EXPECT_EQ(plain->fontSize, en ? 20 : 25);
    EXPECT_EQ(plain->alignment, en ? TextAnchor::UpperLeft : TextAnchor::UpperRight);
    for (Object* o : {best->gameObject(), holder, plain->gameObject(),
                      game::GameMultiLang::Instance->gameObject()})
      Object::Destroy(o);
    RunFrames(1);
  }
}

// Adds a scene to the fixture folder and makes it the first of the build list, because a pick
// restarts the game there. The marker object tells that this scene really was loaded.
class LangDropDownTest : public localization_test::LanguageFilesTest {
 protected:
  void SetUp() override {
    LanguageFilesTest::SetUp();
    Tables("play=PLAY\n", "play=BAZI\n");
    File("scenes/First.json", R"({"objects": [{"id": 1, "name": "FirstSceneMarker"}]})");
    // The build list outlives a test, so the old one is kept here and put back in TearDown().
    buildList_ = engine::SceneManager::BuildList();
    engine::SceneManager::SetBuildList({"First", "Other"});
  }
  void TearDown() override {
    engine::SceneManager::SetBuildList(buildList_);
    LanguageFilesTest::TearDown();
  }
  // The canvas comes back through a Ref, which turns false once its scene is gone; a test can then
  // tell a restart from no restart.
  template <class T>
  T* MakeDropDown(engine::Ref<Object>& canvas) {
    canvas = Object::Create("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    Object* o = Object::Create("Languages", &canvas->transform);
    o->BeginConstruction();
    auto* d = o->AddComponent<engine::ui::Dropdown>();
    d->AddOptions({"Farsi", "English"});
    auto* l = o->AddComponent<T>();
    // Matched to the options by position: option 0, Farsi, is Fa and option 1, English, is En.
    l->myLangs = {"Fa", "En"};
    o->EndConstruction();
    return l;
  }
  std::vector<std::string> buildList_;
};

TEST_F(LangDropDownTest, ShowsTheStoredChoiceWithoutCountingItAsAChange) {
  engine::Settings::SetInt("_language_index", 1);
  engine::Ref<Object> canvas;
  auto* l = MakeDropDown<game::LangDropDown>(canvas);
  ASSERT_TRUE(l->drp);
  EXPECT_EQ(l->drp->value, 1);
  RunFrames(1);
  EXPECT_FALSE(log.Contains("language changed"));
  // Only the index was stored beforehand, so a _language key here would mean that showing the
  // choice had run the change handler.
  EXPECT_FALSE(engine::Settings::HasKey("_language"));
}

TEST_F(LangDropDownTest, APickStoresTheLanguageUpdatesTheServiceAndRestartsAtTheFirstScene) {
  engine::Settings::SetString("_language", "Fa");
  game::GameMultiLang* live = Service();
  ASSERT_EQ(live->currentLanguage, game::GameMultiLang::Language::Farsi);
  // English from the plain drop-down, then Farsi again from the rich one.
  for (bool rich : {false, true}) {
    engine::Ref<Object> canvas;
    game::LangDropDown* l = rich ? MakeDropDown<game::RichTextLangDropDown>(canvas)
                                 : MakeDropDown<game::LangDropDown>(canvas);
    // Each pick is the language not in force: En while the service is in Farsi, then Fa while it
    // is in English.
    int pick = rich ? 0 : 1;
    log.Clear();
    l->drp->SetValue(pick);
    EXPECT_EQ(l->index, pick);
    EXPECT_EQ(engine::Settings::GetInt("_language_index"), pick);
    EXPECT_EQ(engine::Settings::GetString("_language"), rich ? "Fa" : "En");
    EXPECT_TRUE(log.Contains(rich ? "language changed to Fa" : "language changed to En"));
    // The live service has taken the choice before the restart.
    EXPECT_EQ(live->GetTraduction("play"), rich ? "BAZI" : "PLAY");
    RunFrames(2);
    ASSERT_TRUE(engine::SceneManager::GetActiveScene());
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "First");
    EXPECT_TRUE(Object::Find("FirstSceneMarker"));
    EXPECT_FALSE(canvas) << "the old scene is gone";
  }
  // The service survives both scene loads, which is why live could be used in the second round.
  EXPECT_EQ(game::GameMultiLang::Instance.get(), live);
}

TEST_F(LangDropDownTest, AnOptionWithoutALanguageChangesNothing) {
  engine::Ref<Object> canvas;
  auto* l = MakeDropDown<game::LangDropDown>(canvas);
  // Shortened after waking, so option 1 now points past the end of the list.
  l->myLangs = {"Fa"};
  l->drp->SetValue(1);
  EXPECT_TRUE(log.Contains("option 1 has no language"));
  EXPECT_FALSE(engine::Settings::HasKey("_language"));
  RunFrames(2);
  // Two frames are enough for a restart in the test above, so a canvas still here means that none
  // was asked for.
  EXPECT_TRUE(canvas);
}

TEST_F(LangDropDownTest, ItsListenerGoesWithIt) {
  engine::Ref<Object> canvas;
  auto* l = MakeDropDown<game::LangDropDown>(canvas);
  engine::ui::Dropdown* d = l->drp.get();
  int before = d->onValueChanged.listenerCount();
  EXPECT_GE(before, 1);
  // The cast picks the component itself, so the object and its Dropdown stay and d can still be
  // used below.
  Object::Destroy(static_cast<engine::Component*>(l));
  RunFrames(1);
  // Compared with the count before, as the drop-down may have listeners of its own.
  EXPECT_EQ(d->onValueChanged.listenerCount(), before - 1);
  d->SetValue(0);
  EXPECT_FALSE(log.Contains("language changed"));
}

}  // namespace
