#pragma once
// Runs the game executable headless to one screen and reads back its picture, run report and
// log: a copy of the assets with extra objects in the start scene (test fixtures), a services
// config and settings of the run's own, --screenshot, --report and --log. KEEP_DIR (if set)
// keeps the pictures and reports for a person to look at.
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/render/ImageIO.h"

namespace testing_support {

struct GameShot {
  engine::Image image;
  nlohmann::json report;
  std::string log;
  bool ok = false;  // the run ended well and left its picture and report
  std::string command;

  // Share of the rectangle's pixels (x, y, w, h in pixels, origin bottom-left) passing test.
  float Coverage(const float r[4], bool (*test)(const uint8_t*)) const;
};

struct GameShotRun {
  std::string name;                            // of the picture kept
  std::string scene = "LevelMode";             // started with --scene
  std::vector<nlohmann::json> addObjects;      // appended to that scene's objects
  nlohmann::json services;                     // the run's services config; null: none
  std::map<std::string, std::string> strings;  // settings seeded before the run
  std::vector<std::string> args;               // more options (--store, ...)
  int frames = 120;
  int width = 1280, height = 720;
  const char* keepVariable = "ADS_SHOTS_DIR";
};

// The game executable ($IRONPOST_BIN, else app/ironpost under the build directory); "" if none.
std::string GameBinary();
GameShot TakeGameShot(const GameShotRun& run);

}  // namespace testing_support
