#include "game/services/ServicesConfig.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "engine/core/Log.h"

namespace game {

namespace {

bool ParseFloat(const char* text, float& out) {
  char* end = nullptr;
  float v = std::strtof(text, &end);
  if (!*text || *end || !(v >= 0) || v > 3600) return false;
  out = v;
  return true;
}

}  // namespace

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
  json j = json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    error = "not a JSON object";
    return false;
  }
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
  if (!ReadStoreBuild(j, c, error)) return false;
  out = c;
  return true;
}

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
    if (v && !ParseFloat(v, *field))
      engine::Log::Warning(std::string(name) + " must be seconds from 0 to 3600, not '" + v +
                           "'; ignored");
  }
  ApplyStoreBuildEnvironment(*this);
}

ServicesConfig ServicesConfig::Load() {
  ServicesConfig c;
  std::string path = FilePath();
  if (!path.empty() && std::filesystem::exists(path)) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string error;
    c.build.fileState = StoreBuildConfig::FileState::unusable;
    if (!in.good() && !in.eof())
      engine::Log::Warning("Services config " + path + " cannot be read; using defaults");
    else if (!FromText(ss.str(), c, error))
      engine::Log::Warning("Services config " + path + " is malformed (" + error +
                           "); using defaults");
    else
      c.build.fileState = StoreBuildConfig::FileState::read;
  }
  c.ApplyEnvironment();
  return c;
}

namespace {
std::optional<ServicesConfig> g_shared;
}

const ServicesConfig& ServicesConfig::Shared() {
  if (!g_shared) {
    g_shared = Load();
    ApplyCommandLineStore(*g_shared);
  }
  return *g_shared;
}

void ServicesConfig::ForgetShared() { g_shared.reset(); }

}  // namespace game
