#pragma once
// What the local ad networks answer with: errors, response infos, rewards.
#include <string>

namespace game::ads {

struct AdError {
  std::string code;     // "NO_FILL", "NETWORK_ERROR", "INVALID_REQUEST", ...
  std::string message;  // never carries an identifier
  std::string ToString() const { return code + " (" + message + ")"; }
};

struct ResponseInfo {
  std::string responseId;  // the network's own, made per ad
  std::string adapter;
  std::string ToString() const {
    return "{ResponseId: " + responseId + ", Adapter: " + adapter + "}";
  }
};

struct AdRequest {};

struct Reward {
  std::string type = "reward";
  double amount = 1;
};

}  // namespace game::ads
