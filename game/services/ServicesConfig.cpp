/*
 * Builds the services' settings in layers, each overriding the one before: built-in values, the
 * packaged file, the player's file, environment variables, and last the token files. FromText
 * takes a document whole or not at all, while ApplyEnvironment judges each variable alone and
 * keeps the earlier value when one is bad. Load runs the layers in order, and Shared keeps one
 * loaded result for the process until ForgetShared drops it. The helpers at the top check single
 * values and leave their target untouched on failure.
 */
#include "game/services/ServicesConfig.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <tuple>

#include "engine/content/Json.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "game/services/ServicesConfigSections.h"

namespace game {

namespace {

// Takes the whole text or nothing: "1.5" gives 1.5, while "1.5s" and an empty text are refused.
// Writing the test as !(v >= 0) refuses NaN as well as negative numbers, and infinity fails the
// upper limit.
bool ParseFloat(const char* text, float& out) {
  char* end = nullptr;
  float v = std::strtof(text, &end);
  if (!*text || *end || !(v >= 0) || v > 3600) return false;
  out = v;
  return true;
}

// An empty address is allowed because it means the service is not configured. The search from
// position 0 backwards can match only at the start of the text.
bool HttpsAddress(const std::string& s) { return s.empty() || s.rfind("https://", 0) == 0; }

// Reads the optional members of one section; false with the first problem in error.
struct Section {
  // Null when the document lacks the section; each reader then succeeds and leaves its field
  // alone.
  const nlohmann::json* j = nullptr;
  std::string name;
  // Refers to the caller's string, so several sections can report into the same message.
  std::string& error;

  bool Text(const char* key, std::string& out, bool address = false) {
    if (!j) return true;
    auto v = j->find(key);
    if (v == j->end()) return true;
    if (!v->is_string()) return Fail(key, "must be a text");
    std::string s = v->get<std::string>();
    if (address && !HttpsAddress(s)) return Fail(key, "must be an https address");
    // Reached only after the checks, so a bad value never replaces the earlier one.
    out = std::move(s);
    return true;
  }
  bool Seconds(const char* key, float& out) {
    if (!j) return true;
    auto v = j->find(key);
    if (v == j->end()) return true;
    if (!v->is_number() || v->get<double>() <= 0 || v->get<double>() > 600)
      return Fail(key, "must be seconds above 0, at most 600");
    out = v->get<float>();
    return true;
  }
  bool Board(const char* key, int& out) {
    if (!j) return true;
    auto v = j->find(key);
    if (v == j->end()) return true;
    // Read as long long before the range check, so a number too big for int is refused, not cut
    // down. A value written as 5.0 is not a JSON integer and is refused too.
    if (!v->is_number_integer() || v->get<long long>() < 1 || v->get<long long>() > 999999)
      return Fail(key, "must be a whole number from 1 to 999999");
    out = v->get<int>();
    return true;
  }
  // Always returns false, so a reader can report and leave in one statement, with a message such
  // as "net.connectTimeout" must be seconds above 0, at most 600.
  bool Fail(const char* key, const char* what) {
    error = "\"" + name + "." + key + "\" " + what;
    return false;
  }
};

// A missing section is a success with out null, which Section accepts; only a section of the wrong
// kind is an error.
bool ReadSection(const nlohmann::json& root, const char* name, const nlohmann::json*& out,
                 std::string& error) {
  out = nullptr;
  auto it = root.find(name);
  if (it == root.end()) return true;
  if (!it->is_object()) {
    error = std::string("\"") + name + "\" must be an object";
    return false;
  }
  out = &*it;
  return true;
}

std::string FirstLine(const std::string& path, bool& ok) {
  std::ifstream in(path);
  std::string line;
  // getline succeeds on a last line without a newline, so a file holding just the token works.
  ok = static_cast<bool>(in) && static_cast<bool>(std::getline(in, line));
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
  // A line left empty after trimming counts as a failure, the same as a file that cannot be
  // opened.
  ok = ok && !line.empty();
  return line;
}

}  // namespace

engine::net::HttpOptions ServicesConfig::HttpOptions() const {
  engine::net::HttpOptions o;
  o.caFile = net.caFile;
  // Seconds become whole milliseconds: 2.5 gives 2500.
  o.connectTimeoutMs = static_cast<long>(net.connectTimeout * 1000);
  o.totalTimeoutMs = static_cast<long>(net.totalTimeout * 1000);
  return o;
}

// A variable that is set but empty counts as unset. The result is empty when neither variable
// helps, and Load then looks for no file.
std::string ServicesConfig::FilePath() {
  namespace fs = std::filesystem;
  fs::path base;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
    base = xdg;
  else if (const char* home = std::getenv("HOME"); home && *home)
    base = fs::path(home) / ".config";
  else
    return "";
  return (base / "ironpost" / "services.json").string();
}

bool ServicesConfig::FromText(const std::string& text, ServicesConfig& out, std::string& error) {
  using nlohmann::json;
  json j;
  if (!engine::ParseJson(text, j, error) || !j.is_object()) {
    // An empty error here means the text parsed but was not an object. Callers therefore pass in
    // an empty string, as Load does.
    error = error.empty() ? "not a JSON object" : "not valid JSON (" + error + ")";
    return false;
  }
  // All reading goes into this copy. It starts from out so that missing fields keep their values,
  // and a failure at any later step leaves out as it was.
  ServicesConfig c = out;
  auto ads = j.find("ads");
  if (ads != j.end()) {
    if (!ads->is_object()) {
      error = "\"ads\" must be an object";
      return false;
    }
    auto r = ads->find("rewarded");
    if (r != ads->end()) {
      if (!r->is_object()) {
        error = "\"ads.rewarded\" must be an object";
        return false;
      }
      if (auto f = r->find("fill"); f != r->end()) {
        if (!f->is_boolean()) {
          error = "\"ads.rewarded.fill\" must be true or false";
          return false;
        }
        c.rewarded.fill = f->get<bool>();
      }
      // The pointers lead into the copy c, not into out, so a bad duration also discards a latency
      // already read.
      for (auto [key, field] : {std::pair{"latency", &c.rewarded.latency},
                                std::pair{"duration", &c.rewarded.duration}}) {
        auto v = r->find(key);
        if (v == r->end()) continue;
        if (!v->is_number() || v->get<double>() < 0 || v->get<double>() > 3600) {
          error = std::string("\"ads.rewarded.") + key + "\" must be seconds from 0 to 3600";
          return false;
        }
        *field = v->get<float>();
      }
    }
    if (auto l = ads->find("advertiserLink"); l != ads->end()) {
      if (!l->is_string()) {
        error = "\"ads.advertiserLink\" must be a text";
        return false;
      }
      c.advertiserLink = l->get<std::string>();
    }
  }
  if (!ReadPlatformSections(j, c, error)) return false;
  const json *net = nullptr, *board = nullptr, *update = nullptr;
  if (!ReadSection(j, "net", net, error) || !ReadSection(j, "leaderboard", board, error) ||
      !ReadSection(j, "update", update, error))
    return false;
  // All three readers share error, and the chain below stops at the first failure, so the message
  // names the first bad field.
  Section n{net, "net", error}, b{board, "leaderboard", error}, u{update, "update", error};
  if (!n.Text("caFile", c.net.caFile) || !n.Seconds("connectTimeout", c.net.connectTimeout) ||
      !n.Seconds("totalTimeout", c.net.totalTimeout) ||
      !b.Text("baseUrl", c.leaderboard.baseUrl, true) || !b.Text("token", c.leaderboard.token) ||
      !b.Text("tokenFile", c.leaderboard.tokenFile) ||
      !b.Board("campaignBoard", c.leaderboard.campaignBoard) ||
      !b.Board("survivalBoard", c.leaderboard.survivalBoard) ||
      !u.Text("cafebazaarApi", c.update.cafebazaarApi, true) ||
      !u.Text("cafebazaarToken", c.update.cafebazaarToken) ||
      !u.Text("cafebazaarTokenFile", c.update.cafebazaarTokenFile) ||
      !u.Text("contentService", c.update.contentService, true) ||
      !u.Text("myketPage", c.update.myketPage, true) ||
      !u.Text("bazarPage", c.update.bazarPage, true))
    return false;
  // Runs before the copy is handed over, so a failure here also rejects every section read above.
  if (!ReadStoreBuild(j, c, error)) return false;
  out = c;
  return true;
}

// Must follow the files, since a variable overrides what they set. Each one is checked by itself,
// so one bad value costs only that setting.
void ServicesConfig::ApplyEnvironment() {
  if (const char* fill = std::getenv("IRONPOST_ADS_FILL")) {
    std::string f = fill;
    if (f == "0" || f == "1")
      rewarded.fill = f == "1";
    else
      engine::Log::Warning("IRONPOST_ADS_FILL must be 0 or 1, not '" + f + "'; ignored");
  }
  for (auto [name, field] : {std::pair{"IRONPOST_ADS_LATENCY", &rewarded.latency},
                             std::pair{"IRONPOST_ADS_DURATION", &rewarded.duration}}) {
    const char* v = std::getenv(name);
    // ParseFloat writes the field itself, and only when the text is valid.
    if (v && !ParseFloat(v, *field))
      engine::Log::Warning(std::string(name) + " must be seconds from 0 to 3600, not '" + v +
                           "'; ignored");
  }
  ApplyPlatformEnvironment(*this);
  // Addresses and files; a token's value is never echoed.
  for (auto [name, field, address] :
       {std::tuple{"IRONPOST_CA_FILE", &net.caFile, false},
        std::tuple{"IRONPOST_LEADERBOARD_URL", &leaderboard.baseUrl, true},
        std::tuple{"IRONPOST_LEADERBOARD_TOKEN", &leaderboard.token, false},
        std::tuple{"IRONPOST_LEADERBOARD_TOKEN_FILE", &leaderboard.tokenFile, false},
        std::tuple{"IRONPOST_CAFEBAZAAR_API", &update.cafebazaarApi, true},
        std::tuple{"IRONPOST_CAFEBAZAAR_TOKEN", &update.cafebazaarToken, false},
        std::tuple{"IRONPOST_CAFEBAZAAR_TOKEN_FILE", &update.cafebazaarTokenFile, false},
        std::tuple{"IRONPOST_CONTENT_SERVICE", &update.contentService, true},
        std::tuple{"IRONPOST_MYKET_PAGE", &update.myketPage, true},
        std::tuple{"IRONPOST_BAZAR_PAGE", &update.bazarPage, true}}) {
    const char* v = std::getenv(name);
    // Unset and empty differ here: an empty variable passes the address check and clears the value
    // a file gave, which can switch a service off.
    if (!v) continue;
    if (address && !HttpsAddress(v))
      engine::Log::Warning(std::string(name) + " must be an https address; ignored");
    else
      *field = v;
  }
  for (auto [name, field] : {std::pair{"IRONPOST_NET_CONNECT_TIMEOUT", &net.connectTimeout},
                             std::pair{"IRONPOST_NET_TIMEOUT", &net.totalTimeout}}) {
    const char* v = std::getenv(name);
    float f = 0;
    if (!v) continue;
    // ParseFloat allows 0 to 3600, so the narrower timeout range is checked again: 900 parses but
    // is refused. Parsing into f first keeps the field intact in that case.
    if (ParseFloat(v, f) && f > 0 && f <= 600)
      *field = f;
    else
      engine::Log::Warning(std::string(name) + " must be seconds above 0, at most 600; ignored");
  }
  for (auto [name, field] :
       {std::pair{"IRONPOST_LEADERBOARD_CAMPAIGN", &leaderboard.campaignBoard},
        std::pair{"IRONPOST_LEADERBOARD_SURVIVAL", &leaderboard.survivalBoard}}) {
    const char* v = std::getenv(name);
    if (!v) continue;
    char* end = nullptr;
    long n = std::strtol(v, &end, 10);
    // Both ends of the text are checked, so an empty value and "12x" are refused. strtol gives the
    // largest or smallest long on overflow, which falls outside the range as well.
    if (*v && !*end && n >= 1 && n <= 999999)
      *field = static_cast<int>(n);
    else
      engine::Log::Warning(std::string(name) + " must be a whole number from 1 to 999999; ignored");
  }
  ApplyStoreBuildEnvironment(*this);
}

// Must run after ApplyEnvironment, because both the file names and the tokens may come from there.
void ServicesConfig::ReadTokenFiles() {
  for (auto [file, token] : {std::pair{&leaderboard.tokenFile, &leaderboard.token},
                             std::pair{&update.cafebazaarTokenFile, &update.cafebazaarToken}}) {
    // A token given directly wins, and its file is not opened.
    if (file->empty() || !token->empty()) continue;
    bool ok = false;
    std::string value = FirstLine(*file, ok);
    if (ok)
      *token = value;
    else
      engine::Log::Warning("Token file " + *file + " cannot be read; its service goes without");
  }
}

ServicesConfig ServicesConfig::Load() {
  ServicesConfig c;
  std::string packaged = engine::Resources::FindFile("config/services", {".json"});
  std::string text, packagedError;
  // When the packaged text is malformed, c keeps its built-in values and the player's file is
  // still tried.
  if (!packaged.empty() && engine::Resources::ReadText(packaged, text) &&
      !FromText(text, c, packagedError))
    engine::Log::Warning("Packaged services config " + packaged + " is malformed (" +
                         packagedError + ")");
  std::string path = FilePath();
  std::error_code ec;
  // An unreadable folder on the way is no configuration, not a reason to stop.
  auto status = path.empty() ? std::filesystem::file_status{} : std::filesystem::status(path, ec);
  // A missing file, or a plain file where a folder was expected, is ordinary absence and gives no
  // warning.
  if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory) {
    engine::Log::Warning("Services config " + path + " cannot be reached (" + ec.message() +
                         "); using defaults");
    // Its one line is said: the ad manager need not say "no config" as well.
    c.build.fileState = StoreBuildConfig::FileState::unusable;
  } else if (std::filesystem::exists(status)) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    if (in) ss << in.rdbuf();
    std::string error;
    // Set before reading and replaced only once the text has been accepted, so each failure below
    // leaves the state as unusable. FromText does not touch c when it fails, so the packaged
    // values stay.
    c.build.fileState = StoreBuildConfig::FileState::unusable;
    // A folder where the file belongs opens but reads as nothing: not malformed, unreadable.
    if (!in || (!in.good() && !in.eof()) || !std::filesystem::is_regular_file(status))
      engine::Log::Warning("Services config " + path + " cannot be read; using defaults");
    else if (!FromText(ss.str(), c, error))
      engine::Log::Warning("Services config " + path + " is malformed (" + error +
                           "); using defaults");
    else
      c.build.fileState = StoreBuildConfig::FileState::read;
  }
  // The order matters: variables may name a token file or supply the token that makes reading it
  // needless.
  c.ApplyEnvironment();
  c.ReadTokenFiles();
  return c;
}

namespace {
// Empty until the first call of Shared and again after ForgetShared.
std::optional<ServicesConfig> g_shared;
}

const ServicesConfig& ServicesConfig::Shared() {
  if (!g_shared) {
    g_shared = Load();
    // Applied only to the shared copy; a direct call of Load does not include the command line's
    // store.
    ApplyCommandLineStore(*g_shared);
  }
  return *g_shared;
}

// Ends the life of the object Shared returned, so references to it must not be kept across this
// call. The next Shared reads files and environment afresh.
void ServicesConfig::ForgetShared() { g_shared.reset(); }

}  // namespace game
