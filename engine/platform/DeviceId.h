#pragma once
// The device's identifier as the game knows it: a random id made when the game first runs and
// kept in the settings store. Never derived from hardware or the machine.
#include <string>

namespace engine {

class DeviceId {
 public:
  static constexpr const char* kKey = "InstallId";
  static constexpr size_t kLength = 32;  // lowercase hexadecimal digits

  // The kept id; made (and stored) on first use, or again if the stored one is malformed.
  static std::string DeviceUniqueIdentifier();
};

}  // namespace engine
