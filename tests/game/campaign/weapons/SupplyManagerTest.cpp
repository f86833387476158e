/*
 * Checks that LoadSupply turns stored integer settings into four gun slots and two flags. Each
 * case writes its keys, fills a new component with stale values, loads, and compares the fields,
 * so a key that is absent has to come back as 0 and not as the old value.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/content/Settings.h"
#include "engine/core/Object.h"
#include "game/campaign/SupplyManager.h"
#include "tests/support/EngineFixture.h"

namespace {

struct SupplyCase {
  const char* name;
  std::map<std::string, int> stored;  // settings keys written before the load
  std::vector<int> slot;
  // Expected flags: "Shield" feeds the first and "Hat" the second; the ShieldOnly case (1, 0)
  // would catch the two being swapped.
  int hasShied, hasHat;
  friend void PrintTo(const SupplyCase& c, std::ostream* os) { *os << c.name; }
};

class SupplyManagerTest : public testing_support::EngineTest,
                          public testing::WithParamInterface<SupplyCase> {};

TEST_P(SupplyManagerTest, LoadSupplyReadsTheSlotsHatAndShield) {
  const SupplyCase& c = GetParam();
  // Keys a case leaves out are simply not written, so {{"Slot1", 3}} has to load as {0, 3, 0, 0}.
  for (auto& [k, v] : c.stored) engine::Settings::SetInt(k, v);
  auto* s = engine::Object::Create("Character")->AddComponent<game::SupplyManager>();
  // Left over from the previous stop: the load replaces everything.
  s->slot = {9, 9, 9, 9};
  s->hasShied = s->hasHat = 1;
  s->LoadSupply();
  EXPECT_EQ(s->slot, c.slot);
  EXPECT_EQ(s->hasShied, c.hasShied);
  EXPECT_EQ(s->hasHat, c.hasHat);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, SupplyManagerTest,
    testing::Values(SupplyCase{"NothingStored", {}, {0, 0, 0, 0}, 0, 0},
                    SupplyCase{"AllSlots",
                               {{"Slot0", 2}, {"Slot1", 0}, {"Slot2", 3}, {"Slot3", 1}},
                               {2, 0, 3, 1},
                               0,
                               0},
                    SupplyCase{"SomeSlotsAbsentHoldGun0", {{"Slot1", 3}}, {0, 3, 0, 0}, 0, 0},
                    SupplyCase{"HatAndShield", {{"Hat", 1}, {"Shield", 1}}, {0, 0, 0, 0}, 1, 1},
                    SupplyCase{"ShieldOnly", {{"Shield", 1}, {"Slot0", 1}}, {1, 0, 0, 0}, 1, 0}),
    [](const testing::TestParamInfo<SupplyCase>& i) { return std::string(i.param.name); });

}  // namespace
