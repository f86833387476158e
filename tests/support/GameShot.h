#pragma once
// Headless screenshots taken by the game executable itself: `ironpost --headless --scene NAME
// --frames N --screenshot FILE --report FILE` on a copy of the shipped content, with a test-only
// fixture object added to the scene and the player's language seeded in the run's settings
// store. SHOTS_DIR (or the variable the caller names) keeps the pictures and reports for a
// person to look at.
#include <cstdint>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "tests/support/EngineFixture.h"

namespace testing_support {

struct GameShot {
  engine::Image image;
  nlohmann::json report;  // null when the run wrote none
  std::string command;    // what ran, for failure messages
  int exitCode = -1;
  std::string log;  // the run's log file
};

struct GameShotRun {
  std::string scene = "LevelMode";
  nlohmann::json fixture;  // one component {"type": ..., "fields": {...}} added on a new object
                           // (null: the scene as shipped)
  std::string language;    // "_language" in the run's store
  std::map<std::string, int> settings;  // integer keys seeded in the run's store too
  int frames = 120;
  int width = 1280;
  int height = 720;
  std::string keepDirVariable = "SHOTS_DIR";  // environment variable naming where to keep shots
  std::vector<nlohmann::json> moreFixtures;   // more components, each on an object of its own
  nlohmann::json services;                    // the run's services config; null: none
  std::vector<std::string> args;              // more options for the game (--store, ...)
};

// Pixel classes on RGBA.
using Pixel = bool (*)(const uint8_t*);
inline bool Gold(const uint8_t* p) { return p[0] > 200 && p[1] > 140 && p[2] < 90; }
inline bool Green(const uint8_t* p) { return p[1] > 150 && p[0] < 110 && p[2] < 130; }
inline bool Blue(const uint8_t* p) { return p[2] > 180 && p[0] < 110 && p[1] > 90 && p[1] < 160; }
inline bool White(const uint8_t* p) { return p[0] > 215 && p[1] > 215 && p[2] > 215; }
inline bool Dark(const uint8_t* p) { return p[0] < 60 && p[1] < 70 && p[2] < 90; }

// Share of a rectangle (x, y, width, height in pixels, origin bottom-left) whose pixels pass.
float Coverage(const engine::Image& image, const float rect[4], Pixel test);

// The game executable (IRONPOST_BIN, else app/ironpost under the build directory), or "".
std::string GameBinary();

// Runs the game once in dir/name and reads back its picture and report.
GameShot TakeGameShot(const std::filesystem::path& dir, const std::string& name,
                      const GameShotRun& run);

// A test that takes shots: skipped without the game executable; runs in a fresh temporary
// directory removed afterwards.
class GameShotTest : public EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::filesystem::path dir_;
};

}  // namespace testing_support
