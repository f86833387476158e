#pragma once
// What every mode's revive through a rewarded video is tried over: each store build, the network
// that serves it, and the three ways a video ends for the player (watched to the end, closed
// early, nothing filled). The mode's test presses its own revive button and checks its own state;
// this plays the video between.
#include <functional>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/services/AdManager.h"
#include "game/services/AnalyticsLog.h"
#include "game/services/ads/AdVideo.h"
#include "tests/support/ServicesConfigDir.h"

namespace testing_support {

enum class VideoOutcome { watched, closedEarly, noFill };

struct ReviveCase {
  const char* store;
  const char* network;  // the one that serves the request
  VideoOutcome outcome;
  bool revives() const { return outcome == VideoOutcome::watched; }
  // Only A and B stores tell the player that nothing filled.
  bool toastsNoAd() const {
    return outcome == VideoOutcome::noFill && std::string(store) != "bazar";
  }
};

inline std::string ReviveCaseName(const ReviveCase& c) {
  static const char* outcomes[] = {"Watched", "ClosedEarly", "NoFill"};
  return std::string(c.store) + "_" + c.network + "_" + outcomes[static_cast<int>(c.outcome)];
}
inline void PrintTo(const ReviveCase& c, std::ostream* os) { *os << ReviveCaseName(c); }

inline std::vector<ReviveCase> ReviveCases() {
  using O = VideoOutcome;
  return {{"playstore", "A", O::watched}, {"playstore", "B", O::closedEarly},
          {"playstore", "A", O::noFill},  {"myket", "A", O::watched},
          {"myket", "B", O::watched},     {"myket", "A", O::noFill},
          {"bazar", "C", O::watched},     {"bazar", "C", O::closedEarly},
          {"bazar", "C", O::noFill}};
}

// The services config under which the case's network serves the first request: every network
// answers at once with one-second videos; B serves an A/B store when A has nothing.
inline nlohmann::json ReviveConfig(const ReviveCase& c) {
  auto config = ServicesConfigDir::AllNetworks(c.store);
  if (c.outcome == VideoOutcome::noFill) config["ads"]["rewarded"]["fill"] = false;
  if (std::string(c.network) == "B") config["ads"]["networkA"]["fillRate"] = 0;
  return config;
}

inline int RewardEvents() {
  int n = 0;
  for (auto& e : game::AnalyticsLog::Events()) n += e.name == "show-reward-ad-for-diamond";
  return n;
}

// A finger's press and release on a shown screen object, and `run`'s seconds for the button's
// release to play.
inline void TapShown(const engine::Object* o, const std::function<void(float)>& run) {
  ASSERT_TRUE(o && o->activeInHierarchy()) << (o ? o->name : "null") << " is not on screen";
  auto* rt = o->GetComponent<engine::ui::RectTransform>();
  ASSERT_TRUE(rt) << o->name << " has no screen rectangle";
  engine::Vec2 p = rt->screenRect().center();
  engine::InputInjector::PointerDown(p);
  run(1.0f / 60);
  engine::InputInjector::PointerUp(p);
  run(0.3f);
}

// Right after the revive button: the request is a revive, and the case's network plays it to the
// end or the player closes it (`tap` presses a screen object as a finger would, `run` runs
// seconds of play); with no fill nothing plays and only A/B stores toast.
inline void PlayReviveVideo(const ReviveCase& c, const std::function<void(engine::Object*)>& tap,
                            const std::function<void(float)>& run) {
  using game::AdManager;
  ASSERT_TRUE(AdManager::instance);
  EXPECT_TRUE(AdManager::instance->isRevive);
  if (c.outcome == VideoOutcome::noFill) {
    EXPECT_FALSE(AdManager::VideoShowing());
    EXPECT_EQ(bool(engine::Object::Find("Message")), c.toastsNoAd());
    return;
  }
  ASSERT_TRUE(AdManager::VideoShowing());
  EXPECT_EQ(game::ads::AdVideo::Network(), c.network);
  if (c.outcome == VideoOutcome::closedEarly) {
    run(0.3f);
    tap(AdManager::VideoCloseButton());
  } else {
    run(1.1f);
  }
  EXPECT_FALSE(AdManager::VideoShowing());
}

}  // namespace testing_support
