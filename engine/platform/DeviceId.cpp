/*
 * Gives the game one 32-digit install id. The stored id is read and checked on each call; a
 * missing or malformed one is replaced by random digits and written back.
 */
#include "engine/platform/DeviceId.h"

#include <random>

#include "engine/content/Settings.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

bool WellFormed(const std::string& id) {
  if (id.size() != DeviceId::kLength) return false;
  for (char c : id)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

std::string Fresh() {
  // The system's generator, not the game's seeded one: two installs must not share an id.
  std::random_device rd;
  static const char* kHex = "0123456789abcdef";
  std::string id;
  while (id.size() < DeviceId::kLength) {
    unsigned v = rd();
    // A 32-bit draw yields eight digits, lowest four bits first, so four draws fill the id.
    for (int i = 0; i < 8 && id.size() < DeviceId::kLength; ++i, v >>= 4) id += kHex[v & 15];
  }
  return id;
}

}  // namespace

std::string DeviceId::DeviceUniqueIdentifier() {
  std::string id = Settings::GetString(kKey);
  if (WellFormed(id)) return id;
  // An empty value gets a new id silently.
  if (!id.empty()) Log::Warning("The kept install id is malformed; a new one is made");
  id = Fresh();
  Settings::SetString(kKey, id);
  return id;
}

}  // namespace engine
