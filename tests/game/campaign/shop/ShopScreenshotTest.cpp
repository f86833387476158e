// Headless screenshots of the shop's two tabs in English and in Farsi, taken by the game itself
// on a copy of the campaign scene carrying the ShopScreenFixture. The run's report says where
// the layout put each part; the picture must show it there, the help line must wrap into lines
// that sit on the language's side, and nothing of the other language may show.
// SHOP_SHOTS_DIR keeps the pictures and reports for a human to look at.
#include "engine/content/Settings.h"
#include "engine/ui/Font.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GameShot.h"

namespace shop_test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::Coverage;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// Panel text: the light grey and white of the shop's writing.
bool Writing(const uint8_t* p) { return p[0] > 150 && p[1] > 160 && p[2] > 180; }
// Not the panel's own dark blue: a picture is drawn there.
bool Painted(const uint8_t* p) { return !(p[0] < 60 && p[1] < 75 && p[2] < 100 && p[2] > p[0]); }

// Green, also dimmed as a button the coins do not reach.
bool Greenish(const uint8_t* p) { return p[1] > p[0] + 25 && p[1] > p[2] + 15; }

bool HasLatin(const std::string& s) {
  for (char32_t c : engine::ui::DecodeUtf8(s))
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
  return false;
}

class ShopScreenshots : public testing_support::GameShotTest,
                        public testing::WithParamInterface<const char*> {
 protected:
  bool farsi() const { return std::string(GetParam()) == "Fa"; }

  json Take(const std::string& tab, int select) {
    testing_support::GameShotRun run;
    run.fixture = {{"type", "ShopScreenFixture"},
                   {"fields", {{"screen", tab}, {"select", select}}}};
    run.language = GetParam();
    run.frames = 150;
    run.width = kWidth;
    run.height = kHeight;
    run.keepDirVariable = "SHOP_SHOTS_DIR";
    shot_ = testing_support::TakeGameShot(dir_, "shop-" + tab + "-" + GetParam(), run);
    EXPECT_EQ(shot_.exitCode, 0) << shot_.command;
    EXPECT_GT(shot_.image.width, 0);
    if (!shot_.report.is_object() || !shot_.report.contains("shop")) {
      ADD_FAILURE() << "no shop section in the report";
      return json::object();
    }
    return shot_.report["shop"];
  }

  // The element is shown and at least share of its rectangle passes test.
  void ExpectDrawn(const json& e, const char* what, testing_support::Pixel test, float share) {
    ASSERT_TRUE(e.value("shown", false) && e.contains("rect")) << what << " is not shown";
    float r[4];
    for (int i = 0; i < 4; ++i) r[i] = e["rect"][i].get<float>();
    EXPECT_GE(Coverage(shot_.image, r, test), share) << what << " is not drawn where it should be";
  }

  // The help line: several lines, drawn on the language's side of its box.
  void ExpectHelp(const json& tab) {
    EXPECT_GE(tab.value("helpLines", 0), 3) << "the help line does not wrap";
    const json& e = tab["help"];
    ASSERT_TRUE(e.contains("rect"));
    float r[4];
    for (int i = 0; i < 4; ++i) r[i] = e["rect"][i].get<float>();
    // The top line starts at the box's edge on the reading side.
    float band = r[2] * 0.12f;
    float topLine[4] = {r[0], r[1] + r[3] * 0.7f, band, r[3] * 0.3f};
    float farEnd[4] = {r[0] + r[2] - band, r[1] + r[3] * 0.7f, band, r[3] * 0.3f};
    if (farsi()) std::swap(topLine, farEnd);
    EXPECT_GT(Coverage(shot_.image, topLine, Writing), 0.01f) << "no writing where lines start";
    if (farsi()) {
      EXPECT_FALSE(HasLatin(tab.value("helpText", ""))) << tab.value("helpText", "");
    }
  }

  testing_support::GameShot shot_;
};

TEST_P(ShopScreenshots, GunsTabWithAGunForSale) {
  json shop = Take("guns", 3);
  ASSERT_TRUE(shop.value("shown", false));
  EXPECT_EQ(shop["tab"], "guns");
  const json& g = shop["guns"];
  ASSERT_EQ(g["entries"].size(), 6u);
  EXPECT_TRUE(g["entries"][3]["selected"]);
  for (const auto& e : g["entries"]) ExpectDrawn(e, "a gun entry", Painted, 0.05f);
  ExpectDrawn(g["preview"], "the preview", Painted, 0.1f);
  ExpectDrawn(g["unlockButton"], "the buy button", Greenish, 0.3f);
  EXPECT_FALSE(g["equipButton"]["shown"]);
  EXPECT_FALSE(g["unlockUsable"]) << "50 coins do not buy it";
  EXPECT_EQ(g["slotText"], "1/4");
  EXPECT_EQ(g["priceText"], "500");
  ExpectHelp(g);
  if (farsi()) {
    EXPECT_FALSE(HasLatin(shop["videoButton"].get<std::string>()));
  } else {
    EXPECT_EQ(shop["videoButton"], "GET 10 COIN");
  }
}

TEST_P(ShopScreenshots, CharactersTabWithThePlayedOne) {
  json shop = Take("characters", 0);
  ASSERT_TRUE(shop.value("shown", false));
  EXPECT_EQ(shop["tab"], "characters");
  const json& c = shop["characters"];
  ASSERT_EQ(c["entries"].size(), 5u);
  EXPECT_TRUE(c["entries"][0]["selected"]);
  for (const auto& e : c["entries"]) ExpectDrawn(e, "a character entry", Painted, 0.05f);
  ExpectDrawn(c["preview"], "the preview", Painted, 0.1f);
  ExpectDrawn(c["equipButton"], "the equip button", testing_support::Blue, 0.3f);
  EXPECT_EQ(c["equipText"], farsi() ? "ﻩﺪﺷ ﺏﺎﺨﺘﻧﺍ" : "EQUIPED");
  ExpectHelp(c);
}

INSTANTIATE_TEST_SUITE_P(Languages, ShopScreenshots, testing::Values("En", "Fa"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace shop_test
