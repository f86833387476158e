#include "game/services/StoreBuildConfig.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/services/AdIdentifiers.h"
#include "game/services/ServicesConfig.h"

namespace game {
namespace {

using nlohmann::json;

// Kept apart from any ServicesConfig, so the choice can be applied again to a config that is read
// anew. It holds a valid store name or nothing.
std::optional<std::string> g_commandLineStore;

// Reads one text identifier; a problem names the field only.
void ReadId(const json& section, const char* where, const char* key,
            bool (*form)(const std::string&), const char* formText, std::string& out,
            std::string& problem) {
  // The first problem wins: once one is set, later reads for the same section do nothing and the
  // message stays.
  if (!problem.empty()) return;
  auto v = section.find(key);
  std::string field = std::string("\"") + where + "." + key + "\"";
  if (v == section.end()) {
    problem = field + " is missing";
  } else if (!v->is_string()) {
    problem = field + " must be a text";
  } else if (!form(v->get<std::string>())) {
    problem = field + " is not " + formText;
  } else {
    out = v->get<std::string>();
  }
}

// An absent key is no problem: out stays empty and Simulation falls back to a default. Both bounds
// are allowed. A fillRate of 1.5 gives the message "ads.networkA.fillRate" must be a number from
// 0.0 to 1.0.
void ReadNumber(const json& section, const char* where, const char* key, double lo, double hi,
                std::optional<float>& out, std::string& problem) {
  if (!problem.empty()) return;
  auto v = section.find(key);
  if (v == section.end()) return;
  if (!v->is_number() || v->get<double>() < lo || v->get<double>() > hi) {
    problem = std::string("\"") + where + "." + key + "\" must be a number from " +
              json(lo).dump() + " to " + json(hi).dump();
    return;
  }
  out = v->get<float>();
}

void ReadSimulation(const json& s, const char* where, AdNetworkConfig& net) {
  auto& o = net.simulation;
  ReadNumber(s, where, "fillRate", 0, 1, o.fillRate, net.problem);
  ReadNumber(s, where, "latency", 0, 3600, o.latency, net.problem);
  ReadNumber(s, where, "loadErrorRate", 0, 1, o.loadErrorRate, net.problem);
  ReadNumber(s, where, "showErrorRate", 0, 1, o.showErrorRate, net.problem);
  ReadNumber(s, where, "duration", 0, 3600, o.duration, net.problem);
  ReadNumber(s, where, "expiry", 1, 86400, o.expiry, net.problem);
  // The seed is read without ReadNumber, so this check keeps it from replacing an earlier problem.
  if (!net.problem.empty()) return;
  if (auto v = s.find("seed"); v != s.end()) {
    // The type test comes first, so get runs only on an unsigned integer. -1 and 1.5 are refused;
    // 4294967295 is the largest seed taken, as it still fits 32 bits.
    if (!v->is_number_unsigned() || v->get<unsigned long long>() > 0xFFFFFFFFull)
      net.problem = std::string("\"") + where + ".seed\" must be a whole number from 0";
    else
      o.seed = v->get<unsigned>();
  }
}

// A network's section: present, an object, its identifiers of their form.
const json* NetworkSection(const json* ads, const char* key, const char* where,
                           AdNetworkConfig& net) {
  // Clears presence, problem and overrides left from an earlier read, so a network whose section
  // is gone counts as not usable.
  net = {};
  if (!ads) return nullptr;
  auto it = ads->find(key);
  if (it == ads->end()) return nullptr;
  net.present = true;
  if (!it->is_object()) {
    net.problem = std::string("\"") + where + "\" must be an object";
    return nullptr;
  }
  // Points into the caller's document, so it is valid only as long as that document is.
  return &*it;
}

// A missing section or key succeeds and leaves out at the value it had, which is how the defaults
// survive. A value that is not a string falls through to the same error as an unknown word.
bool ReadChoice(const json& doc, const char* section, const char* key,
                std::initializer_list<const char*> choices, std::string& out, std::string& error) {
  auto s = doc.find(section);
  if (s == doc.end()) return true;
  std::string field = std::string("\"") + section + "." + key + "\"";
  std::string list;
  for (const char* c : choices) list += std::string(list.empty() ? "" : ", ") + c;
  if (!s->is_object()) {
    error = std::string("\"") + section + "\" must be an object";
    return false;
  }
  auto v = s->find(key);
  if (v == s->end()) return true;
  if (v->is_string())
    for (const char* c : choices)
      if (v->get<std::string>() == c) {
        out = c;
        return true;
      }
  error = field + " must be one of " + list;
  return false;
}

// Takes the variable only if the whole text is a number in range; otherwise out is untouched.
// "2.5" passes, while "2.5s" leaves end at the "s" and fails. Writing the lower test as !(f >= lo)
// also turns away NaN, which a plain f < lo would let through.
bool ReadFloatEnv(const char* name, float lo, float hi, float& out) {
  const char* v = std::getenv(name);
  if (!v) return false;
  char* end = nullptr;
  float f = std::strtof(v, &end);
  if (!*v || *end || !(f >= lo) || f > hi) return false;
  out = f;
  return true;
}

}  // namespace

int StoreIndex(const std::string& name) {
  if (name == "playstore") return 0;
  if (name == "myket") return 1;
  if (name == "bazar") return 2;
  return -1;
}

// Only fill, latency and duration fall back to the rewarded settings; the error rates, expiry and
// seed fall back to AdSimulation's own defaults. With rewarded.fill true and an own latency of 3,
// the result has fillRate 1, latency 3 and expiry 3600.
AdSimulation StoreBuildConfig::Simulation(const ServicesConfig& config,
                                          const AdSimulationOverrides& own) {
  AdSimulation s;
  s.fillRate = own.fillRate.value_or(config.rewarded.fill ? 1.0f : 0.0f);
  s.latency = own.latency.value_or(config.rewarded.latency);
  s.duration = own.duration.value_or(config.rewarded.duration);
  s.loadErrorRate = own.loadErrorRate.value_or(s.loadErrorRate);
  s.showErrorRate = own.showErrorRate.value_or(s.showErrorRate);
  s.expiry = own.expiry.value_or(s.expiry);
  s.seed = own.seed.value_or(s.seed);
  return s;
}

bool ReadStoreBuild(const json& doc, ServicesConfig& out, std::string& error) {
  // Work goes into a copy that is stored at the end, so a failed read leaves out.build as it was.
  StoreBuildConfig b = out.build;
  if (auto s = doc.find("appStore"); s != doc.end()) {
    if (!s->is_string() || StoreIndex(s->get<std::string>()) < 0) {
      error = "\"appStore\" must be playstore, myket or bazar";
      return false;
    }
    b.appStore = s->get<std::string>();
    b.appStoreGiven = true;
  }
  if (!ReadChoice(doc, "analytics", "dependencies", {"available", "missing"},
                  b.analyticsDependencies, error) ||
      !ReadChoice(doc, "permissions", "postNotifications",
                  {"granted", "denied", "deniedDontAskAgain"}, b.notificationPermission, error))
    return false;

  const json* ads = nullptr;
  // An "ads" value that is not an object is treated here as absent: the networks are off without a
  // problem text.
  if (auto a = doc.find("ads"); a != doc.end() && a->is_object()) ads = &*a;
  if (const json* s = NetworkSection(ads, "networkA", "ads.networkA", b.networkA)) {
    const char* unit = "an ad unit id";
    ReadId(*s, "ads.networkA", "rewardedUnitId", ads::IsUnitId, unit, b.networkA.rewardedUnitId,
           b.networkA.problem);
    // A build may go without a banner.
    if (s->contains("bannerUnitId"))
      ReadId(*s, "ads.networkA", "bannerUnitId", ads::IsUnitId, unit, b.networkA.bannerUnitId,
             b.networkA.problem);
    ReadSimulation(*s, "ads.networkA", b.networkA);
  }
  if (const json* s = NetworkSection(ads, "networkB", "ads.networkB", b.networkB)) {
    ReadId(*s, "ads.networkB", "appKey", ads::IsAppKey, "an app key (70 lower-case letters)",
           b.networkB.appKey, b.networkB.problem);
    ReadId(*s, "ads.networkB", "rewardedZoneId", ads::IsZoneId, "a zone id (24 hexadecimal digits)",
           b.networkB.rewardedZoneId, b.networkB.problem);
    ReadSimulation(*s, "ads.networkB", b.networkB);
  }
  if (const json* s = NetworkSection(ads, "networkC", "ads.networkC", b.networkC)) {
    ReadId(*s, "ads.networkC", "appId", ads::IsUuid, "a UUID", b.networkC.appId,
           b.networkC.problem);
    ReadId(*s, "ads.networkC", "rewardedPlacementId", ads::IsUuid, "a UUID",
           b.networkC.rewardedPlacementId, b.networkC.problem);
    ReadSimulation(*s, "ads.networkC", b.networkC);
  }
  // A wrong identifier leaves none of its values behind.
  for (AdNetworkConfig* n :
       {static_cast<AdNetworkConfig*>(&b.networkA), static_cast<AdNetworkConfig*>(&b.networkB),
        static_cast<AdNetworkConfig*>(&b.networkC)})
    if (!n->problem.empty()) n->simulation = {};
  // Fields are stored as they are read, so a good appKey is already in place when a bad
  // rewardedZoneId sets the problem. Clearing both avoids a half-configured network.
  if (!b.networkA.problem.empty()) b.networkA.rewardedUnitId = b.networkA.bannerUnitId = "";
  if (!b.networkB.problem.empty()) b.networkB.appKey = b.networkB.rewardedZoneId = "";
  if (!b.networkC.problem.empty()) b.networkC.appId = b.networkC.rewardedPlacementId = "";

  // The copy may carry values from an earlier read. An object without "appId" leaves both texts
  // empty, which means not configured rather than wrong.
  b.pushAppId.clear();
  b.pushProblem.clear();
  if (auto p = doc.find("push"); p != doc.end()) {
    if (!p->is_object())
      b.pushProblem = "\"push\" must be an object";
    else if (p->contains("appId"))
      ReadId(*p, "push", "appId", ads::IsUuid, "a UUID", b.pushAppId, b.pushProblem);
  }
  out.build = b;
  return true;
}

// Has to run after ReadStoreBuild, which resets each network's overrides and would wipe these.
void ApplyStoreBuildEnvironment(ServicesConfig& config) {
  StoreBuildConfig& b = config.build;
  if (const char* s = std::getenv("IRONPOST_APP_STORE")) {
    if (StoreIndex(s) >= 0) {
      b.appStore = s;
      b.appStoreGiven = true;
    } else {
      engine::Log::Warning("IRONPOST_APP_STORE must be playstore, myket or bazar; ignored");
    }
  }
  // The simulation overrides the existing variables make, for every network at once.
  float fill = 0, latency = 0, duration = 0;
  const char* f = std::getenv("IRONPOST_ADS_FILL");
  bool hasFill = f && (std::string(f) == "0" || std::string(f) == "1");
  if (hasFill) fill = std::string(f) == "1" ? 1.0f : 0.0f;
  bool hasLatency = ReadFloatEnv("IRONPOST_ADS_LATENCY", 0, 3600, latency);
  bool hasDuration = ReadFloatEnv("IRONPOST_ADS_DURATION", 0, 3600, duration);
  // These values replace even what a network's own section set. They don't touch present, so a
  // network without a section stays off.
  for (AdNetworkConfig* n :
       {static_cast<AdNetworkConfig*>(&b.networkA), static_cast<AdNetworkConfig*>(&b.networkB),
        static_cast<AdNetworkConfig*>(&b.networkC)}) {
    if (hasFill) n->simulation.fillRate = fill;
    if (hasLatency) n->simulation.latency = latency;
    if (hasDuration) n->simulation.duration = duration;
  }
}

// An unknown name is ignored and leaves an earlier choice standing.
void SetCommandLineStore(const std::string& name) {
  if (StoreIndex(name) >= 0) g_commandLineStore = name;
}

// Call it last, or the environment's store would replace this one.
void ApplyCommandLineStore(ServicesConfig& config) {
  if (!g_commandLineStore) return;
  config.build.appStore = *g_commandLineStore;
  config.build.appStoreGiven = true;
}

// Affects later calls of ApplyCommandLineStore; a config already changed keeps its store.
void ForgetCommandLineStore() { g_commandLineStore.reset(); }

}  // namespace game
