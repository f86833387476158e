/*
 * Checks the two-way table of layer names and the masks built from it, where layer n is bit n and
 * layers run from 0 to 31.
 */
#include <gtest/gtest.h>

#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"

using namespace engine;

TEST(LayersTest, BuiltInNamesMapBothWays) {
  const std::pair<int, const char*> builtIn[] = {
      {0, "Default"}, {1, "TransparentFX"}, {2, "Ignore Raycast"}, {4, "Water"}, {5, "UI"}};
  for (auto [layer, name] : builtIn) {
    EXPECT_EQ(Layers::NameToLayer(name), layer);
    EXPECT_EQ(Layers::LayerToName(layer), name);
  }
  EXPECT_EQ(Layers::NameToLayer("Nope"), -1);
  EXPECT_EQ(Layers::NameToLayer(""), -1);
  EXPECT_EQ(Layers::LayerToName(3), "");
  EXPECT_EQ(Layers::LayerToName(32), "");
  EXPECT_EQ(Layers::LayerToName(-1), "");
}

TEST(LayersTest, NamedLayersBuildMasks) {
  ASSERT_TRUE(Layers::SetName(12, "LayersTestEnemy"));
  EXPECT_FALSE(Layers::SetName(40, "Bad"));
  EXPECT_EQ(Layers::NameToLayer("LayersTestEnemy"), 12);
  EXPECT_EQ(LayerMask::GetMask("LayersTestEnemy", "Water"), (1 << 12) | (1 << 4));
  // An unknown name adds no bit; its -1 must not be used as a shift count.
  EXPECT_EQ(LayerMask::GetMask("Default", "Unknown"), 1);
  EXPECT_EQ(LayerMask::GetMask({"UI"}), 1 << 5);
  EXPECT_TRUE(LayerMask::Contains(Physics::DefaultRaycastLayers, 31));
  EXPECT_FALSE(LayerMask::Contains(Physics::DefaultRaycastLayers, Layers::IgnoreRaycast));
  // The mask -1 has all 32 bits set, yet 32 is no layer, and shifting an int that far is
  // undefined.
  EXPECT_FALSE(LayerMask::Contains(-1, 32));
  ASSERT_TRUE(Layers::SetName(12, ""));
  EXPECT_EQ(Layers::NameToLayer("LayersTestEnemy"), -1);
}
