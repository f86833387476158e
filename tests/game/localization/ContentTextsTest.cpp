// Every text a shipped scene or template shows is in the player's language: each translator key
// is in both tables, and a text holding letters either has a translator or is one of a pair the
// game picks by language. The tables themselves: no repeated key, the same keys in both, English
// without Farsi letters, Farsi stored shaped and equal to the game's shaping of its source line.
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/ui/Font.h"
#include "game/localization/FarsiText.h"
#include "game/localization/LanguageTable.h"
#include "tests/support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Fields of components that name a text object the game shows or hides by the current
// language (the two titles of the loading scene and of the main menu); the texts below them
// need no translator.
const std::map<std::string, std::set<std::string>> kPickedByLanguage = {
    {"SceneLoader", {"titelFarsi", "titleEnglish"}},
    {"MainManuCanvas", {"titelFarsi", "titleEnglish"}},
};

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

fs::path Assets() { return testing_support::AssetsDir(); }

game::LanguageTable Table(const char* code, int* repeats = nullptr) {
  game::LanguageTable t;
  int r = game::ParseLanguageTable(ReadFile(Assets() / "Languages" / code),
                                   std::string("Languages/") + code, t);
  if (repeats) *repeats = r;
  return t;
}

bool IsArabicLetter(char32_t c) { return c >= 0x0621 && c <= 0x06FF; }
bool IsArabicScript(char32_t c) {
  return (c >= 0x0600 && c <= 0x06FF) || (c >= 0xFB50 && c <= 0xFDFF) ||
         (c >= 0xFE70 && c <= 0xFEFF);
}
// A letter of any script a player reads (digits, signs and spaces are not).
bool HasLetters(const std::string& s) {
  for (char32_t c : engine::ui::DecodeUtf8(s))
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || IsArabicScript(c) ||
        (c >= 0x00C0 && c <= 0x024F))
      return true;
  return false;
}

struct Document {
  std::string path;  // under assets/
  json doc;
};

// Every scene and template document under assets/.
std::vector<Document> AllDocuments() {
  std::vector<Document> out;
  for (const auto& e : fs::recursive_directory_iterator(Assets())) {
    if (!e.is_regular_file() || e.path().extension() != ".json") continue;
    json j = json::parse(ReadFile(e.path()), nullptr, false);
    if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array()) continue;
    out.push_back({fs::relative(e.path(), Assets()).string(), std::move(j)});
  }
  return out;
}

// Scenes outside the build list are test scenes, not shipped.
bool Shipped(const std::string& path) {
  if (path.rfind("scenes/", 0) != 0) return true;
  json build = json::parse(ReadFile(Assets() / "scenes" / "build.json"));
  std::string name = fs::path(path).stem().string();
  for (const auto& n : build)
    if (n == name) return true;
  return false;
}

// (document, object name, key) of every translator that translates.
struct KeyUse {
  std::string where;
  std::string key;
};
void CollectKeys(const std::string& where, const json& components, std::vector<KeyUse>& out) {
  for (const auto& c : components) {
    if (!c.contains("type")) continue;
    const json f = c.value("fields", json::object());
    if (c["type"] == "TextTranslator" && f.value("translate", true))
      out.push_back({where, f.value("key", "")});
    if (c["type"] == "RichTextTranslator" && f.value("translateIt", true))
      out.push_back({where, f.value("key", "")});
  }
}

std::vector<KeyUse> AllKeyUses() {
  std::vector<KeyUse> uses;
  for (const auto& d : AllDocuments())
    for (const auto& o : d.doc["objects"]) {
      std::string where = d.path + ": " + o.value("name", "#" + o.value("id", json(0)).dump());
      if (o.contains("components")) CollectKeys(where, o["components"], uses);
      if (o.contains("overrides")) CollectKeys(where, o["overrides"], uses);
    }
  return uses;
}

TEST(ContentTextsTest, EveryTranslatorKeyIsInBothTables) {
  game::LanguageTable en = Table("En"), fa = Table("Fa");
  std::vector<KeyUse> uses = AllKeyUses();
  EXPECT_FALSE(uses.empty());
  for (const auto& u : uses) {
    EXPECT_FALSE(u.key.empty()) << u.where << ": a translator without a key";
    EXPECT_TRUE(en.count(u.key)) << u.where << ": key [" << u.key << "] is not in Languages/En";
    EXPECT_TRUE(fa.count(u.key)) << u.where << ": key [" << u.key << "] is not in Languages/Fa";
  }
}

TEST(ContentTextsTest, EveryShippedTextWithLettersIsTranslatedOrPickedByLanguage) {
  for (const auto& d : AllDocuments()) {
    if (!Shipped(d.path)) continue;
    const json& objects = d.doc["objects"];
    std::set<long long> covered;  // ids of texts that have a translator or a language pick
    std::map<long long, long long> parentOf;
    for (const auto& o : objects) {
      long long id = o.value("id", 0LL);
      if (o.contains("parent") && o["parent"].is_number_integer())
        parentOf[id] = o["parent"].get<long long>();
      for (const auto& c : o.value("components", json::array())) {
        std::string type = c.value("type", "");
        const json f = c.value("fields", json::object());
        if (type == "TextTranslator") covered.insert(id);
        if (type == "RichTextTranslator")
          covered.insert(f.contains("myText") ? f["myText"].value("ref", 0LL) : id);
        auto picked = kPickedByLanguage.find(type);
        if (picked != kPickedByLanguage.end())
          for (const auto& field : picked->second)
            if (f.contains(field) && f[field].contains("ref"))
              covered.insert(f[field]["ref"].get<long long>());
      }
    }
    auto isCovered = [&](long long id) {
      for (int depth = 0; depth < 64; ++depth) {
        if (covered.count(id)) return true;
        auto p = parentOf.find(id);
        if (p == parentOf.end()) return false;
        id = p->second;
      }
      return false;
    };
    for (const auto& o : objects)
      for (const auto& c : o.value("components", json::array())) {
        if (c.value("type", "") != "Text") continue;
        std::string text = c.value("fields", json::object()).value("text", "");
        if (!HasLetters(text)) continue;  // empty or numbers: the game writes it
        EXPECT_TRUE(isCovered(o.value("id", 0LL)))
            << d.path << ": object '" << o.value("name", "?") << "' shows \"" << text
            << "\" with no translator and no language pick";
      }
  }
}

TEST(ContentTextsTest, TheTablesHoldTheSameKeysOnceEach) {
  engine::LogCapture log;
  int enRepeats = 0, faRepeats = 0;
  game::LanguageTable en = Table("En", &enRepeats), fa = Table("Fa", &faRepeats);
  EXPECT_EQ(enRepeats, 0) << testing::PrintToString(log.Lines());
  EXPECT_EQ(faRepeats, 0) << testing::PrintToString(log.Lines());
  for (const auto& [k, v] : en) EXPECT_TRUE(fa.count(k)) << "[" << k << "] is missing in Fa";
  for (const auto& [k, v] : fa) EXPECT_TRUE(en.count(k)) << "[" << k << "] is missing in En";
  for (const auto& [k, v] : en) {
    for (char32_t c : engine::ui::DecodeUtf8(v))
      EXPECT_FALSE(IsArabicScript(c)) << "En [" << k << "] holds Farsi letters";
  }
}

TEST(ContentTextsTest, FarsiIsStoredShapedAsTheGameShapesItsSource) {
  std::string text = ReadFile(Assets() / "Languages" / "Fa");
  game::LanguageTable fa = Table("Fa");
  // The readable sources: comment lines "#~key=logical text".
  std::string sources;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("#~", 0) == 0) sources += line.substr(2) + "\n";
  game::LanguageTable logical;
  game::ParseLanguageTable(sources, "Fa sources", logical);
  EXPECT_FALSE(logical.empty());
  for (const auto& [k, v] : logical) {
    ASSERT_TRUE(fa.count(k)) << "[" << k << "] has a source but no entry";
    EXPECT_EQ(fa.at(k), game::ShapeFarsi(v)) << "[" << k << "]: run tools/farsi.py --table";
  }
  for (const auto& [k, v] : fa)
    for (char32_t c : engine::ui::DecodeUtf8(v))
      EXPECT_FALSE(IsArabicLetter(c))
          << "Fa [" << k << "] holds an unshaped letter U+" << std::hex << static_cast<unsigned>(c);
}

// Letters of one word drawn from two faces do not join: every Farsi letter of the table must
// come from one family, the Farsi font's first.
class FarsiFontTest : public testing_support::EngineTest {};

TEST_F(FarsiFontTest, EveryFarsiLetterOfTheTableComesFromOneFace) {
  auto font = engine::Resources::Load<engine::ui::Font>("AssetFont/SARBAZ");
  ASSERT_TRUE(font);
  std::set<char32_t> seen;
  for (const auto& [k, v] : Table("Fa"))
    for (char32_t c : engine::ui::DecodeUtf8(v))
      if (IsArabicScript(c) && c != 0x200C) seen.insert(c);
  EXPECT_GT(seen.size(), 20u);
  json fonts = json::parse(ReadFile(Assets() / "fonts.json"));
  std::string first = fonts["fonts"]["AssetFont/SARBAZ"]["families"][0];
  for (char32_t c : seen) {
    engine::ui::Font::Glyph g = font->Lookup(c, engine::ui::Font::Style::Normal);
    EXPECT_NE(g.index, 0u) << "U+" << std::hex << static_cast<unsigned>(c) << " has no glyph";
    EXPECT_EQ(font->FamilyOf(g.face), first) << "U+" << std::hex << static_cast<unsigned>(c);
  }
}

}  // namespace
