/*
 * Starts the bot that --autoplay names and turns what it recorded into JSON for the run's report.
 * Start picks the mode, checks the skill and levels where the mode handled here uses them, then
 * makes the bot, attaches it and registers a contributor that reads it when the report is made.
 * The bots made here sit in static pointers because that happens long after Start has returned.
 * Campaign and menu results go under "autoplay", those of the island bot under "island".
 */
#include "app/autoplay/Autoplay.h"

#include <charconv>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>

#include "app/autoplay/CampaignBot.h"
#include "app/autoplay/HunterBot.h"
#include "app/autoplay/IslandBot.h"
#include "app/autoplay/MenuBot.h"
#include "engine/content/Report.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"

namespace app::autoplay {

namespace {

// The whole piece must be a number. On "5x" the result is false although out already holds 5, so
// callers must go by the return value.
bool ParseInt(std::string_view s, int& out) {
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// ordered_json keeps the keys in the order they are added, so the order of these lines is the
// order in the report.
nlohmann::ordered_json ToJson(const CampaignBot& bot) {
  nlohmann::ordered_json levels = nlohmann::ordered_json::array();
  // Any result other than "win" counts as a loss, so wins and losses add up to the number of
  // records.
  int wins = 0, losses = 0, stars = 0;
  for (const LevelRecord& r : bot.records()) {
    nlohmann::ordered_json j;
    j["level"] = r.level;
    j["result"] = r.result;
    j["stars"] = r.stars;
    j["seconds"] = r.seconds;
    j["frames"] = r.frames;
    j["shots"] = r.shots;
    j["hits"] = r.hits;
    j["covers"] = r.covers;
    j["wall_ms_per_frame"] = r.wallMsPerFrame;
    j["played_level"] = r.playedLevel;
    j["coins_at_start"] = r.coinsAtStart;
    j["shop_spent"] = r.shopSpent;
    j["guns_bought"] = r.gunsBought;
    j["hats"] = r.hats;
    j["gun"] = r.gun;
    // The key is left out when there is nothing to note, so readers of the report must not rely on
    // it.
    if (!r.note.empty()) j["note"] = r.note;
    levels.push_back(std::move(j));
    (r.result == "win" ? wins : losses)++;
    stars += r.stars;
  }
  nlohmann::ordered_json out;
  out["mode"] = "campaign";
  out["skill"] = bot.config().skill.name;
  out["first_level"] = bot.config().firstLevel;
  out["last_level"] = bot.config().lastLevel;
  out["levels"] = std::move(levels);
  out["summary"] = {{"wins", wins},
                    {"losses", losses},
                    {"total_stars", stars},
                    {"finished", bot.done()},
                    {"realtime_factor", bot.RealtimeFactor()}};
  return out;
}

// Reads the score as it stands when the report is made; a run stopped early still gives its
// figures, with "finished" taken from bot.done() at that moment.
nlohmann::ordered_json ToJson(const IslandBot& bot) {
  const IslandScore& s = bot.score();
  nlohmann::ordered_json tours = nlohmann::ordered_json::array();
  for (const auto& t : s.tours)
    tours.push_back({{"tour", t.tour},
                     {"seconds", t.seconds},
                     {"kills", t.kills},
                     {"ammo", t.ammo},
                     {"health", t.health},
                     {"enemyHpUp", t.enemyHpUp},
                     {"getAmmoCount", t.getAmmoCount}});
  nlohmann::ordered_json out;
  out["skill"] = bot.config().skill.name;
  out["finished"] = bot.done();
  out["end"] = s.end;
  out["start"] = {{"ammo", s.startAmmo}, {"health", s.startHealth}};
  out["shots"] = s.shots;
  out["landings"] = s.landings;
  out["boxes"] = s.boxes;
  out["packs"] = s.packs;
  out["covers"] = s.covers;
  out["tours"] = std::move(tours);
  return out;
}

bool StartIsland(const Options& o) {
  IslandConfig config;
  // SkillNamed fills in config.skill, so it has to come before the bot is made from config.
  if (!SkillNamed(o.skill, config.skill)) {
    engine::Log::Error("autoplay: unknown skill '" + o.skill + "' (known: default, novice)");
    return false;
  }
  config.watchAds = o.watchAds;
  // The variable only has to exist: its value is not looked at, and an empty one turns the trace
  // on too.
  config.trace = std::getenv("IRONPOST_AUTOPLAY_TRACE") != nullptr;
  // Being static, the pointer can be used by the contributor below without a capture.
  static std::unique_ptr<IslandBot> bot;
  bot = std::make_unique<IslandBot>(config);
  bot->Attach();
  // Into the game's own "island" section: the bot's figures beside the run's.
  engine::Report::AddContributor([](nlohmann::ordered_json& report) {
    nlohmann::ordered_json& island = report["island"];
    // Indexing a missing section creates a null value, which is replaced by an object here; a
    // section that is already an object keeps its entries.
    if (!island.is_object()) island = nlohmann::ordered_json::object();
    island["realtime_factor"] = bot->RealtimeFactor();
    island["bot"] = ToJson(*bot);
  });
  engine::Log::Info("autoplay: island, skill " + config.skill.name +
                    (config.watchAds ? ", watching videos" : ""));
  return true;
}

nlohmann::ordered_json ToJson(const MenuBot& bot) {
  nlohmann::ordered_json screens = nlohmann::ordered_json::array();
  for (const ScreenRecord& r : bot.screens()) {
    nlohmann::ordered_json j;
    j["name"] = r.name;
    j["scene"] = r.scene;
    j["language"] = r.language;
    j["panel"] = r.panel;
    j["panels"] = r.panels;
    j["texts"] = r.texts;
    j["controls"] = r.controls;
    // Starts as an object so that a screen without checks shows {} and not null.
    nlohmann::ordered_json checks = nlohmann::ordered_json::object();
    for (const auto& [k, v] : r.checks) checks[k] = v;
    j["checks"] = checks;
    screens.push_back(std::move(j));
  }
  nlohmann::ordered_json out;
  out["mode"] = "menu";
  out["screens"] = std::move(screens);
  out["taps"] = bot.taps();
  out["steps"] = {{"done", bot.stepsDone()}, {"of", bot.stepCount()}};
  // The same condition as in ExitCode, so the report and the exit code agree on whether the walk
  // succeeded.
  out["finished"] = bot.done() && !bot.failed();
  if (bot.failed()) out["failure"] = bot.failure();
  return out;
}

// Lives to the end of the process: the report and the exit code are made after the last frame.
// Made on first use (after the engine's own state), so it goes before the engine at exit.
std::unique_ptr<MenuBot>& TheMenuBot() {
  static std::unique_ptr<MenuBot> bot;
  return bot;
}

bool StartMenuBot() {
  // The bot is made before the contributor is registered, since the contributor dereferences the
  // pointer without a test.
  TheMenuBot() = std::make_unique<MenuBot>();
  TheMenuBot()->Attach();
  engine::Report::AddContributor(
      [](nlohmann::ordered_json& report) { report["autoplay"] = ToJson(*TheMenuBot()); });
  engine::Log::Info("autoplay: menu walk");
  return true;
}

}  // namespace

int ExitCode() {
  // A walk that failed or never finished fails the process.
  const std::unique_ptr<MenuBot>& bot = TheMenuBot();
  // Without a menu bot the pointer is empty and the result is 0: how a campaign or island run went
  // shows in the report, not in this code.
  if (bot && (!bot->done() || bot->failed())) return 4;
  return 0;
}

// "3-12" gives 3 and 12, and "7" gives 7 and 7. "-5" fails because nothing stands before the dash.
// "3--5" parses as 3 and -5 and is then refused by the range test. first and last may have been
// changed even when the result is false.
bool ParseLevelRange(const std::string& text, int& first, int& last, std::string& error) {
  std::string_view s = text;
  size_t dash = s.find('-');
  // Without a dash the comma expression copies first to last, and only after first has parsed.
  bool ok = dash == std::string_view::npos
                ? ParseInt(s, first) && (last = first, true)
                : ParseInt(s.substr(0, dash), first) && ParseInt(s.substr(dash + 1), last);
  if (!ok) {
    error = "levels must be A-B or A with whole numbers, not '" + text + "'";
    return false;
  }
  if (first < 1 || last < first) {
    error = "levels " + text + " are not a range from 1 up";
    return false;
  }
  return true;
}

// Counts up from Level1 and stops at the first gap: with files for 1, 2 and 4 the answer is 2.
int ShippedLevels() {
  int n = 0;
  while (!engine::Resources::FindFile("levels/Level" + std::to_string(n + 1), {".json"}).empty())
    ++n;
  return n;
}

// True means the run can go on, also when no bot was asked for. False comes after an error has
// been logged, and no campaign or island bot has been made by then.
bool Start(const Options& o) {
  if (o.autoplay.empty()) return true;
  if (o.autoplay == "island") return StartIsland(o);
  if (o.autoplay == "hunter") return StartHunter(o);
  if (o.autoplay == "menu") return StartMenuBot();
  // ParseOptions already limits the names, so this catches an Options filled in some other way.
  if (o.autoplay != "campaign") {
    engine::Log::Error("autoplay: unknown mode '" + o.autoplay +
                       "' (known: campaign, island, hunter, menu)");
    return false;
  }
  CampaignConfig config;
  if (!SkillNamed(o.skill, config.skill)) {
    engine::Log::Error("autoplay: unknown skill '" + o.skill + "' (known: default, novice)");
    return false;
  }
  config.watchAds = o.watchAds;
  config.shop = !o.noShop;
  config.trace = std::getenv("IRONPOST_AUTOPLAY_TRACE") != nullptr;
  if (o.levels.empty()) {
    config.firstLevel = 1;
    // With no level files found the count is 0, which would make the range 1 to 0; the lower bound
    // keeps it at 1 to 1.
    config.lastLevel = std::max(1, ShippedLevels());
  } else {
    std::string error;
    if (!ParseLevelRange(o.levels, config.firstLevel, config.lastLevel, error)) {
      engine::Log::Error("autoplay: " + error);
      return false;
    }
    // A level past the last would load the campaign's fallback level and score it wrongly.
    int shipped = ShippedLevels();
    // The range is refused as a whole, not cut short: with 40 levels, "38-45" plays nothing.
    if (config.lastLevel > shipped) {
      engine::Log::Error("autoplay: levels " + o.levels + " go past the campaign's last level, " +
                         std::to_string(shipped));
      return false;
    }
  }
  // Lives to the end of the process: the report is written after the last frame.
  static std::unique_ptr<CampaignBot> bot;
  bot = std::make_unique<CampaignBot>(config);
  bot->Prepare();
  bot->Attach();
  engine::Report::AddContributor(
      [](nlohmann::ordered_json& report) { report["autoplay"] = ToJson(*bot); });
  engine::Log::Info("autoplay: campaign levels " + std::to_string(config.firstLevel) + "-" +
                    std::to_string(config.lastLevel) + ", skill " + config.skill.name +
                    (config.watchAds ? ", watching videos" : ""));
  return true;
}

}  // namespace app::autoplay
