/*
 * Converts the saved record to JSON text and back. SerializeDataKeeper appends the text directly
 * through Writer, while ParseDataKeeper builds a JSON tree and pulls typed fields from it through
 * Reader. Reader keeps its state in the caller's error string, so the first failure stops later
 * reads and is the one reported. Parsing works on a local record and repairs out-of-domain values
 * last, so the caller gets a complete record or none. A new field needs a line in both functions,
 * under the same key.
 */
#include "game/save/DataKeeper.h"

#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/content/Json.h"

namespace game {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Keys of the two fields the serializer knows by their backing value.
constexpr const char* kLevelDataKey = "<levelData>k__BackingField";
constexpr const char* kCoinKey = "<Coin>k__BackingField";

// The shortest text that reads back as the same 32-bit float, as a JSON number.
ordered_json FloatJson(float f) {
  // Going through the short text keeps 0.1f as 0.1; widening the float directly would print
  // 0.10000000149011612. A non-finite value is dumped as null, which the parser then treats as a
  // missing key.
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, f);
  *r.ptr = '\0';
  return ordered_json(std::strtod(buf, nullptr));
}

// Reads one key of an object; every check names the key path in its error.
class Reader {
 public:
  // The string is both message and status: empty means no failure so far. It must be empty when
  // the reader is built, or every read is skipped.
  explicit Reader(std::string& error) : error_(error) {}
  bool ok() const { return error_.empty(); }

  // Null when the key is absent or null: the field keeps its default.
  const json* Find(const json& obj, const char* key) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return nullptr;
    return &*it;
  }

  // A null pointer means Find saw no value, so out is left alone and no error is set. The other
  // typed reads follow the same rule, which lets Find's result be passed in unchecked.
  void Bool(const json* v, const std::string& path, bool& out) {
    if (!v || !ok()) return;
    if (!v->is_boolean()) return Fail(path, "expected true or false", *v);
    out = v->get<bool>();
  }

  void Int(const json* v, const std::string& path, int& out) {
    if (!v || !ok()) return;
    // Must come before the integer test, which is true for unsigned numbers as well. Read as a
    // signed value, 18446744073709551615 would wrap to -1 and pass the range check.
    if (v->is_number_unsigned()) {
      auto u = v->get<unsigned long long>();
      if (u > static_cast<unsigned long long>(INT_MAX)) return Range(path, *v);
      out = static_cast<int>(u);
    } else if (v->is_number_integer()) {
      auto i = v->get<long long>();
      if (i < INT_MIN || i > INT_MAX) return Range(path, *v);
      out = static_cast<int>(i);
    } else if (v->is_number_float()) {
      double d = v->get<double>();
      // 3.0 is accepted as 3, while 3.5 is refused.
      if (!std::isfinite(d) || d != std::floor(d)) return Fail(path, "expected a whole number", *v);
      // Checked before the cast, because converting a double outside the int range is undefined.
      if (d < INT_MIN || d > INT_MAX) return Range(path, *v);
      out = static_cast<int>(d);
    } else {
      Fail(path, "expected a whole number", *v);
    }
  }

  void Float(const json* v, const std::string& path, float& out) {
    if (!v || !ok()) return;
    if (!v->is_number()) return Fail(path, "expected a number", *v);
    double d = v->get<double>();
    // Compared while still a double: 1e39 is a valid double but does not fit a float.
    if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) return Range(path, *v);
    out = static_cast<float>(d);
  }

  // False covers both a missing list, which is no error, and a wrong type, which is. Callers use
  // it as the guard before touching the pointer.
  bool Array(const json* v, const std::string& path) {
    if (!v || !ok()) return false;
    if (!v->is_array()) {
      Fail(path, "expected a list", *v);
      return false;
    }
    return true;
  }

  void Fail(const std::string& path, const std::string& what, const json& v) {
    if (ok()) error_ = "\"" + path + "\": " + what + ", found " + Describe(v);
  }

 private:
  void Range(const std::string& path, const json& v) {
    if (ok()) error_ = "\"" + path + "\": " + engine::JsonSnippet(v) + " is out of range";
  }
  static std::string Describe(const json& v) {
    return std::string(v.type_name()) + " " + engine::JsonSnippet(v);
  }
  std::string& error_;
};

}  // namespace

namespace {

// Written straight into the text (no JSON tree): the survival run saves after every kill, so
// this is on a hot path. The text is what the JSON serializer makes of the same record.
class Writer {
 public:
  explicit Writer(std::string& out) : out_(out) {}
  // Puts the comma before each key but the first, so no trailing comma has to be removed. The key
  // is copied without escaping and must hold no quotes, backslashes or control characters.
  void Key(const char* k) {
    out_ += first_ ? "\"" : ",\"";
    first_ = false;
    out_ += k;
    out_ += "\":";
  }
  void Bool(const char* k, bool v) {
    Key(k);
    out_ += v ? "true" : "false";
  }
  void Int(const char* k, int v) {
    Key(k);
    Number(v);
  }
  void Float(const char* k, float v) {
    Key(k);
    // dump keeps the serializer's number form: 2 is written as 2.0, where to_chars alone would
    // give 2.
    out_ += FloatJson(v).dump();
  }
  void Number(int v) {
    // The longest int, -2147483648, takes 11 characters.
    char buf[16];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out_.append(buf, r.ptr);
  }

 private:
  std::string& out_;
  bool first_ = true;
};

}  // namespace

std::string SerializeDataKeeper(const DataKeeper& d) {
  std::string out;
  // A size estimate to avoid regrowing the string. A level with three false stars takes 36
  // characters with its comma, within the 40 allowed.
  out.reserve(64 + 40 * d.levelData.size() + 560);
  out += '{';
  Writer w(out);
  w.Key(kLevelDataKey);
  out += '[';
  for (size_t i = 0; i < d.levelData.size(); ++i) {
    // Nested keys are written by hand because the writer's comma flag belongs to the outer object.
    out += i ? ",{\"levelStarts\":[" : "{\"levelStarts\":[";
    const auto& stars = d.levelData[i].levelStarts;
    for (size_t s = 0; s < stars.size(); ++s) {
      if (s) out += ',';
      out += stars[s] ? "true" : "false";
    }
    out += "]}";
  }
  out += ']';
  w.Bool("isShopTutorial", d.isShopTutorial);
  w.Bool("isMusicOn", d.isMusicOn);
  w.Bool("isSFXOn", d.isSFXOn);
  w.Int("levelCurrentWeponIndex", d.levelCurrentWeponIndex);
  w.Int("selectedLanguage", d.selectedLanguage);
  w.Int(kCoinKey, d.Coin);
  w.Bool("firstTimeHunterMode", d.firstTimeHunterMode);
  w.Bool("isLoadData", d.isLoadData);
  w.Int("totalZombieKill", d.totalZombieKill);
  w.Int("totalZombieSpawn", d.totalZombieSpawn);
  w.Float("helth", d.helth);
  w.Float("timeOfDay", d.timeOfDay);
  w.Key("hostageSpawnIndex");
  out += '[';
  for (size_t i = 0; i < d.hostageSpawnIndex.size(); ++i) {
    if (i) out += ',';
    w.Number(d.hostageSpawnIndex[i]);
  }
  out += ']';
  w.Float("playTime", d.playTime);
  w.Int("difficultyHostageValue", d.difficultyHostageValue);
  w.Int("difficultyZombieValue", d.difficultyZombieValue);
  w.Float("difficultySpeedValue", d.difficultySpeedValue);
  w.Float("difficultyHelecopterValue", d.difficultyHelecopterValue);
  out += '}';
  return out;
}

bool ParseDataKeeper(const std::string& text, DataKeeper& out, std::string& error,
                     std::vector<std::string>* repairs) {
  // An old message left in error would make the reader treat the parse as already failed.
  error.clear();
  json root;
  if (!engine::ParseJson(text, root, error)) {
    error = "not valid JSON: " + error;
    return false;
  }
  Reader r(error);
  if (!root.is_object()) {
    r.Fail("(record)", "expected a JSON object", root);
    return false;
  }

  // Starts from the defaults, so a missing key never picks up what out held before.
  DataKeeper d;
  if (const json* levels = r.Find(root, kLevelDataKey); r.Array(levels, kLevelDataKey)) {
    d.levelData.reserve(levels->size());
    for (size_t i = 0; i < levels->size() && r.ok(); ++i) {
      const json& e = (*levels)[i];
      std::string path = std::string(kLevelDataKey) + "[" + std::to_string(i) + "]";
      LevelData level;
      if (e.is_null()) {
        // A null entry still takes its place as a level without stars; skipping it would shift
        // every later level down by one index.
        d.levelData.push_back(level);
        continue;
      }
      if (!e.is_object()) {
        r.Fail(path, "expected an object", e);
        break;
      }
      const json* stars = r.Find(e, "levelStarts");
      if (r.Array(stars, path + ".levelStarts")) {
        std::vector<bool> read(stars->size(), false);
        for (size_t s = 0; s < stars->size() && r.ok(); ++s) {
          // A separate bool is needed because an element of vector<bool> cannot bind to bool&. A
          // null star is an error here, unlike a null under a key, since the element is passed
          // without Find.
          bool b = false;
          r.Bool(&(*stars)[s], path + ".levelStarts[" + std::to_string(s) + "]", b);
          read[s] = b;
        }
        if (read.size() != LevelData::kStars) {
          if (repairs)
            repairs->push_back(path + ".levelStarts had " + std::to_string(read.size()) +
                               " stars; kept the first " + std::to_string(LevelData::kStars));
          // Five stars are cut to the first three, and a single star is padded with two false
          // ones.
          read.resize(LevelData::kStars, false);
        }
        level.levelStarts = std::move(read);
      }
      d.levelData.push_back(std::move(level));
    }
  }
  r.Bool(r.Find(root, "isShopTutorial"), "isShopTutorial", d.isShopTutorial);
  r.Bool(r.Find(root, "isMusicOn"), "isMusicOn", d.isMusicOn);
  r.Bool(r.Find(root, "isSFXOn"), "isSFXOn", d.isSFXOn);
  r.Int(r.Find(root, "levelCurrentWeponIndex"), "levelCurrentWeponIndex", d.levelCurrentWeponIndex);
  r.Int(r.Find(root, "selectedLanguage"), "selectedLanguage", d.selectedLanguage);
  r.Int(r.Find(root, kCoinKey), kCoinKey, d.Coin);
  r.Bool(r.Find(root, "firstTimeHunterMode"), "firstTimeHunterMode", d.firstTimeHunterMode);
  r.Bool(r.Find(root, "isLoadData"), "isLoadData", d.isLoadData);
  r.Int(r.Find(root, "totalZombieKill"), "totalZombieKill", d.totalZombieKill);
  r.Int(r.Find(root, "totalZombieSpawn"), "totalZombieSpawn", d.totalZombieSpawn);
  r.Float(r.Find(root, "helth"), "helth", d.helth);
  r.Float(r.Find(root, "timeOfDay"), "timeOfDay", d.timeOfDay);
  if (const json* h = r.Find(root, "hostageSpawnIndex"); r.Array(h, "hostageSpawnIndex")) {
    // Sized in advance so each number can be read straight into its slot.
    d.hostageSpawnIndex.assign(h->size(), 0);
    for (size_t i = 0; i < h->size() && r.ok(); ++i)
      r.Int(&(*h)[i], "hostageSpawnIndex[" + std::to_string(i) + "]", d.hostageSpawnIndex[i]);
  }
  r.Float(r.Find(root, "playTime"), "playTime", d.playTime);
  r.Int(r.Find(root, "difficultyHostageValue"), "difficultyHostageValue", d.difficultyHostageValue);
  r.Int(r.Find(root, "difficultyZombieValue"), "difficultyZombieValue", d.difficultyZombieValue);
  r.Float(r.Find(root, "difficultySpeedValue"), "difficultySpeedValue", d.difficultySpeedValue);
  r.Float(r.Find(root, "difficultyHelecopterValue"), "difficultyHelecopterValue",
          d.difficultyHelecopterValue);
  // Shape errors end the parse before any repair is made or described.
  if (!r.ok()) return false;

  // Right type, wrong domain: repaired rather than trusted.
  if (d.levelCurrentWeponIndex < 0 || d.levelCurrentWeponIndex > 3) {
    if (repairs)
      repairs->push_back("levelCurrentWeponIndex " + std::to_string(d.levelCurrentWeponIndex) +
                         " is not a weapon slot 0..3; reset to 0");
    d.levelCurrentWeponIndex = 0;
  }
  if (d.Coin < 0 || d.Coin > DataKeeper::kMaxCoin) {
    // The nearer bound is used: -5 becomes 0 and 1000000000 becomes 999999999.
    int repaired = d.Coin < 0 ? 0 : DataKeeper::kMaxCoin;
    if (repairs)
      repairs->push_back("Coin " + std::to_string(d.Coin) + " is no balance; set to " +
                         std::to_string(repaired));
    d.Coin = repaired;
  }
  if (d.selectedLanguage != 0 && d.selectedLanguage != 1) {
    if (repairs)
      repairs->push_back("selectedLanguage " + std::to_string(d.selectedLanguage) +
                         " is not a language; reset to 0");
    d.selectedLanguage = 0;
  }
  out = std::move(d);
  return true;
}

}  // namespace game
