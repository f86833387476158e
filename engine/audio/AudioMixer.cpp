/*
 * Keeps the known mixers in one process-wide registry and resolves group names against it. A JSON
 * file is parsed into a tree of groups, its volumes become the defaults, and the mixer joins the
 * registry under its resource path; a mixer made in code joins with an empty path. Group lookup
 * tries the registry first and then the content folder, so resolving a name may load mixers.
 * Additions and resets raise a generation number, which tells holders of group pointers to look
 * them up again. Volumes are stored in decibels and become linear gain only when asked for.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/content/Json.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

struct Entry {
  std::shared_ptr<AudioMixer> mixer;
  std::string path;  // resource path; "" for code-made mixers
};

struct Registry {
  std::vector<Entry> mixers;
  // Starts at 1, so a cache that starts at 0 counts as stale on its first use.
  unsigned generation = 1;
  // Roots whose mixer folder was already searched, so an unknown group name does not cause a
  // directory scan on each lookup.
  std::set<std::string> scannedRoots;
  std::set<std::string> failed;
};

Registry& R() {
  static Registry r;
  return r;
}

// Registers a mixer and makes cached group pointers stale. Replacing an entry drops the registry's
// share of the old mixer, so its groups may die here; the generation bump is what warns their
// users.
void Add(std::shared_ptr<AudioMixer> m, const std::string& path) {
  auto& list = R().mixers;
  // A reload of the same file (after the resource cache was cleared) replaces the old mixer.
  if (!path.empty())
    list.erase(
        std::remove_if(list.begin(), list.end(), [&](const Entry& e) { return e.path == path; }),
        list.end());
  // A clash of names is only reported. Both mixers stay listed, and the lookups walk the list from
  // the front, so the earlier one wins.
  for (const Entry& e : list)
    if (e.mixer->name() == m->name())
      Log::Warning("Audio mixer '" + m->name() + "' is defined twice; groups resolve to the first");
  list.push_back({std::move(m), path});
  ++R().generation;
}

// Builds a mixer from JSON text, or returns null with the reason in error. The mixer is not
// registered here, so a file that fails halfway leaves no trace in the registry.
std::shared_ptr<AudioMixer> Parse(const std::string& text, const std::string& defaultName,
                                  std::string& error) {
  using json = nlohmann::json;
  json j;
  if (!ParseJson(text, j, error)) {
    error = "not valid JSON (" + error + ")";
    return nullptr;
  }
  if (!j.is_object()) {
    error = "expected an object";
    return nullptr;
  }
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "name" && it.key() != "groups" && it.key() != "exposed") {
      error = it.key() + ": unknown key";
      return nullptr;
    }
  std::string name = defaultName;
  if (j.contains("name")) {
    if (!j["name"].is_string() || j["name"].get<std::string>().empty()) {
      error = "name: expected a text";
      return nullptr;
    }
    name = j["name"].get<std::string>();
  }
  auto m = std::make_shared<AudioMixer>(name);
  if (j.contains("groups")) {
    if (!j["groups"].is_array()) {
      error = "groups: expected a list";
      return nullptr;
    }
    for (size_t i = 0; i < j["groups"].size(); ++i) {
      const json& g = j["groups"][i];
      std::string where = "groups[" + std::to_string(i) + "]";
      if (!g.is_object() || !g.contains("name") || !g["name"].is_string()) {
        error = where + ": expected an object with a name";
        return nullptr;
      }
      for (auto it = g.begin(); it != g.end(); ++it)
        if (it.key() != "name" && it.key() != "parent" && it.key() != "volume") {
          error = where + "." + it.key() + ": unknown key";
          return nullptr;
        }
      std::string gname = g["name"].get<std::string>();
      float vol = 0;
      if (g.contains("volume")) {
        if (!g["volume"].is_number()) {
          error = where + ".volume: expected decibels";
          return nullptr;
        }
        vol = g["volume"].get<float>();
      }
      // The constructor has already made Master, so an entry for it can only set the volume.
      // AddGroup would refuse the name as a duplicate.
      if (gname == "Master") {
        if (g.contains("parent")) {
          error = where + ": Master has no parent";
          return nullptr;
        }
        m->master()->SetVolume(vol);
        continue;
      }
      std::string parent = g.value("parent", std::string());
      if (g.contains("parent") && !g["parent"].is_string()) {
        error = where + ".parent: expected a group name";
        return nullptr;
      }
      // AddGroup finds parents among the groups made so far, so a parent must be listed before its
      // children. This also rules out cycles.
      if (!m->AddGroup(gname, parent, vol)) {
        error = where + ": group '" + gname + "' is a duplicate or its parent '" + parent +
                "' is not defined before it";
        return nullptr;
      }
    }
  }
  if (j.contains("exposed")) {
    if (!j["exposed"].is_object()) {
      error = "exposed: expected an object of parameter: group";
      return nullptr;
    }
    for (auto it = j["exposed"].begin(); it != j["exposed"].end(); ++it) {
      if (!it.value().is_string() || !m->Expose(it.key(), it.value().get<std::string>())) {
        error = "exposed." + it.key() + ": expected the name of a group of this mixer";
        return nullptr;
      }
    }
  }
  // AddGroup records a default for each group it makes, but Master's volume was set through
  // SetVolume, which does not. Without this call a reset would put Master back to 0 dB.
  m->MarkDefaults();
  return m;
}

}  // namespace

// -20 dB gives 0.1 and 0 dB gives 1. The floor gives exactly 0 instead of the formula's 0.0001,
// and values above 20 dB are held at a gain of 10.
float AudioMixer::DbToGain(float db) {
  if (db <= kSilentDb) return 0;
  return std::pow(10.0f, std::min(db, kMaxDb) / 20.0f);
}

// A gain of 1e-4 is -80 dB by the formula, so the early return matches the floor and also keeps
// zero and negative gains away from log10.
float AudioMixer::GainToDb(float gain) {
  if (gain <= 1e-4f) return kSilentDb;
  return std::clamp(20.0f * std::log10(gain), kSilentDb, kMaxDb);
}

// A NaN or infinite value becomes 0 dB, which is unity gain and not silence.
void AudioMixerGroup::SetVolume(float db) {
  volumeDb_ = std::isfinite(db) ? std::clamp(db, AudioMixer::kSilentDb, AudioMixer::kMaxDb) : 0;
}

// Walks up to Master, whose parent is null. A group at -20 dB under a Master at -20 dB gives 0.1 *
// 0.1 = 0.01, and one silent ancestor makes the whole product 0.
float AudioMixerGroup::EffectiveGain() const {
  float g = 1;
  for (const AudioMixerGroup* p = this; p; p = p->parent_) g *= AudioMixer::DbToGain(p->volumeDb_);
  return g;
}

// Master must be the first group, because master() returns the front of the list.
AudioMixer::AudioMixer(std::string name) : name_(std::move(name)) {
  auto master = std::make_unique<AudioMixerGroup>();
  master->name_ = "Master";
  master->mixer_ = this;
  groups_.push_back(std::move(master));
}

std::shared_ptr<AudioMixer> AudioMixer::Create(std::string name) {
  auto m = std::make_shared<AudioMixer>(std::move(name));
  Add(m, "");
  return m;
}

AudioMixerGroup* AudioMixer::AddGroup(const std::string& name, const std::string& parent,
                                      float volumeDb) {
  // A slash is refused because FindGroupByPath reads it as the mark between mixer and group.
  if (name.empty() || name.find('/') != std::string::npos || FindGroup(name)) return nullptr;
  AudioMixerGroup* p = parent.empty() ? master() : FindGroup(parent);
  if (!p) return nullptr;
  auto g = std::make_unique<AudioMixerGroup>();
  g->name_ = name;
  g->mixer_ = this;
  g->parent_ = p;
  g->SetVolume(volumeDb);
  g->defaultDb_ = g->volumeDb_;
  groups_.push_back(std::move(g));
  // The list holds unique_ptrs, so this pointer stays valid when later groups make the vector
  // grow. Parent links and exposed parameters rely on that.
  return groups_.back().get();
}

AudioMixerGroup* AudioMixer::FindGroup(const std::string& name) const {
  for (auto& g : groups_)
    if (g->name_ == name) return g.get();
  return nullptr;
}

bool AudioMixer::Expose(const std::string& parameter, const std::string& group) {
  AudioMixerGroup* g = FindGroup(group);
  if (!g || parameter.empty()) return false;
  // Exposing a known parameter again points it at the new group instead of adding a second entry.
  for (auto& e : exposed_)
    if (e.first == parameter) {
      e.second = g;
      return true;
    }
  exposed_.emplace_back(parameter, g);
  return true;
}

AudioMixerGroup* AudioMixer::ExposedGroup(const std::string& parameter) const {
  for (auto& e : exposed_)
    if (e.first == parameter) return e.second;
  return nullptr;
}

bool AudioMixer::SetFloat(const std::string& parameter, float db) {
  AudioMixerGroup* g = ExposedGroup(parameter);
  if (!g) return false;
  g->SetVolume(db);
  return true;
}

bool AudioMixer::GetFloat(const std::string& parameter, float& db) const {
  AudioMixerGroup* g = ExposedGroup(parameter);
  if (!g) return false;
  db = g->volumeDb_;
  return true;
}

bool AudioMixer::ClearFloat(const std::string& parameter) {
  AudioMixerGroup* g = ExposedGroup(parameter);
  if (!g) return false;
  g->volumeDb_ = g->defaultDb_;
  return true;
}

void AudioMixer::MarkDefaults() {
  for (auto& g : groups_) g->defaultDb_ = g->volumeDb_;
}

void AudioMixer::ResetToDefaults() {
  for (auto& g : groups_) g->volumeDb_ = g->defaultDb_;
}

unsigned AudioMixer::Generation() { return R().generation; }

// Code-made mixers lose the registry's reference, loaded ones stay and get their default volumes
// back, and files that failed may be tried again.
void AudioMixer::ResetAll() {
  auto& list = R().mixers;
  list.erase(
      std::remove_if(list.begin(), list.end(), [](const Entry& e) { return e.path.empty(); }),
      list.end());
  for (Entry& e : list) e.mixer->ResetToDefaults();
  R().failed.clear();
  ++R().generation;
}

AudioMixer* AudioMixer::Find(const std::string& name) {
  for (const Entry& e : R().mixers)
    if (e.mixer->name() == name) return e.mixer.get();
  std::string path = "Audio/Mixers/" + name;
  // Checking for the file first keeps an unknown name quiet; the loader would log it as an error.
  if (Resources::FindFile(path, {".json"}).empty()) return nullptr;
  auto m = Resources::Load<AudioMixer>(path);
  // A file may set a "name" other than its file name. Such a mixer is loaded and registered, but
  // it answers only to the name it gave itself.
  return m && m->name() == name ? m.get() : nullptr;
}

AudioMixerGroup* AudioMixer::FindGroupByPath(const std::string& path) {
  if (path.empty()) return nullptr;
  auto slash = path.find('/');
  if (slash != std::string::npos) {
    AudioMixer* m = Find(path.substr(0, slash));
    return m ? m->FindGroup(path.substr(slash + 1)) : nullptr;
  }
  auto search = [&]() -> AudioMixerGroup* {
    for (const Entry& e : R().mixers)
      if (AudioMixerGroup* g = e.mixer->FindGroup(path)) return g;
    return nullptr;
  };
  if (AudioMixerGroup* g = search()) return g;
  // Mixers no field has loaded yet: load every one in the content once.
  if (R().scannedRoots.insert(Resources::Root()).second) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path dir = fs::path(Resources::Root()) / "Audio" / "Mixers";
    std::vector<std::string> stems;
    // Stepping with an error code: an entry that cannot be read ends the scan, not the game.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
      if (it->path().extension() == ".json") stems.push_back(it->path().stem().string());
    std::sort(stems.begin(), stems.end());  // the same first match on every machine
    // The results can be dropped because the loader registers what it parses; the search below
    // then finds the groups through the registry.
    for (auto& s : stems) Resources::Load<AudioMixer>("Audio/Mixers/" + s);
    return search();
  }
  return nullptr;
}

void RegisterAudioMixerLoader() {
  Resources::RegisterLoader<AudioMixer>([](const std::string& path) -> std::shared_ptr<AudioMixer> {
    std::string key = Resources::Root() + "|" + path;
    if (R().failed.count(key)) return nullptr;
    std::string file = Resources::FindFile(path, {".json"});
    std::string text, error;
    std::shared_ptr<AudioMixer> m;
    if (file.empty()) {
      Log::Error("Audio mixer '" + path + "': no such file (" + path + ".json under " +
                 Resources::Root() + ")");
    } else if (!Resources::ReadText(file, text)) {
      Log::Error("Audio mixer '" + file + "': cannot be read");
    } else {
      auto stem = std::filesystem::path(file).stem().string();
      m = Parse(text, stem, error);
      if (!m) Log::Error("Audio mixer '" + file + "': " + error);
    }
    if (!m) {
      // Remembered so that the same error is logged once, until ResetAll clears the set.
      R().failed.insert(key);
      return nullptr;
    }
    Add(m, path);
    return m;
  });
}

}  // namespace engine
