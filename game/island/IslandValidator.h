#pragma once
// The rules an island scene must keep for the controller to play it: three islands, three enemy
// kinds, every wave the boat's stops reach present, at least four spawn points and one patrol
// point (with its EnemyPoint) per wave, and the stops themselves. Each problem names the object.
#include <string>
#include <vector>

namespace game {

class IslandGameManager;

// Empty when the scene can be played.
std::vector<std::string> ValidateIsland(const IslandGameManager& gm);

}  // namespace game
