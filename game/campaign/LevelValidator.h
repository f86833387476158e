#pragma once
// Checks a level template against what the level flow relies on. Each problem is one clear line
// naming the segment, wave or path; an empty list means the level can be played.
#include <string>
#include <vector>

namespace game {

class GameLevelData;

// A level's clock runs at most this long (the timer shows up to 99:59).
constexpr float kMaxLevelTime = 3600;

// A built level (its enemy templates are looked up by path).
std::vector<std::string> ValidateLevel(const GameLevelData& level);
// A level template by resource path ("levels/Level1"): read, built without waking, checked.
std::vector<std::string> ValidateLevelFile(const std::string& path);

}  // namespace game
