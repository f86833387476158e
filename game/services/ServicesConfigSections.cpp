/*
 * Reads the "store" and "review" sections of the services document and applies the environment
 * override for the review service's failures. ServicesConfig::FromText calls ReadPlatformSections
 * on its working copy, and ApplyEnvironment calls ApplyPlatformEnvironment later, so the variable
 * wins over the files. Document errors reject the sections as a whole, whereas a bad variable is
 * only logged.
 */
#include "game/services/ServicesConfigSections.h"

#include <cctype>
#include <cstdlib>

#include "engine/core/Log.h"

namespace game {

namespace {

// An absent key is a success that leaves out alone; where is the section's name and serves only
// the message.
bool ReadText(const nlohmann::json& section, const char* key, const std::string& where,
              std::string& out, std::string& error) {
  auto v = section.find(key);
  if (v == section.end()) return true;
  if (!v->is_string()) {
    error = "\"" + where + "." + key + "\" must be a text";
    return false;
  }
  out = v->get<std::string>();
  return true;
}

bool ReadBool(const nlohmann::json& section, const char* key, const std::string& where, bool& out,
              std::string& error) {
  auto v = section.find(key);
  if (v == section.end()) return true;
  if (!v->is_boolean()) {
    error = "\"" + where + "." + key + "\" must be true or false";
    return false;
  }
  out = v->get<bool>();
  return true;
}

// A package name as the stores write them: letters, digits, '_' and '.', not starting with '.'.
bool IsPackageName(const std::string& s) {
  if (s.empty() || s.front() == '.' || s.size() > 255) return false;
  // The unsigned type matters: isalnum is undefined for the negative values a plain char can hold.
  for (unsigned char c : s)
    if (!std::isalnum(c) && c != '_' && c != '.') return false;
  return true;
}

}  // namespace

bool ReadPlatformSections(const nlohmann::json& doc, ServicesConfig& out, std::string& error) {
  // Both sections are read into a copy, so an error in "review" also leaves the store settings in
  // out unchanged.
  ServicesConfig c = out;
  if (auto s = doc.find("store"); s != doc.end()) {
    if (!s->is_object()) {
      error = "\"store\" must be an object";
      return false;
    }
    // An empty name is accepted below, since it stands for the application's own identifier.
    if (!ReadText(*s, "packageName", "store", c.store.packageName, error)) return false;
    // The package name goes into addresses: only a real one is taken.
    if (!c.store.packageName.empty() && !IsPackageName(c.store.packageName)) {
      error = "\"store.packageName\" is not a package name";
      return false;
    }
  }
  if (auto r = doc.find("review"); r != doc.end()) {
    if (!r->is_object()) {
      error = "\"review\" must be an object";
      return false;
    }
    if (auto l = r->find("latency"); l != r->end()) {
      // Both limits are allowed; a latency of 0 is valid here, unlike the network timeouts.
      if (!l->is_number() || l->get<double>() < 0 || l->get<double>() > 3600) {
        error = "\"review.latency\" must be seconds from 0 to 3600";
        return false;
      }
      c.review.latency = l->get<float>();
    }
    if (!ReadBool(*r, "failRequest", "review", c.review.failRequest, error) ||
        !ReadBool(*r, "failLaunch", "review", c.review.failLaunch, error))
      return false;
  }
  out = c;
  return true;
}

void ApplyPlatformEnvironment(ServicesConfig& config) {
  const char* fail = std::getenv("IRONPOST_REVIEW_FAIL");
  if (!fail) return;
  std::string f = fail;
  // The value sets both flags together, so it fully replaces the files' choice: "request" gives
  // true and false, "launch" false and true, and "none" clears both.
  if (f == "none" || f == "request" || f == "launch") {
    config.review.failRequest = f == "request";
    config.review.failLaunch = f == "launch";
  } else {
    engine::Log::Warning("IRONPOST_REVIEW_FAIL must be none, request or launch, not '" + f +
                         "'; ignored");
  }
}

}  // namespace game
