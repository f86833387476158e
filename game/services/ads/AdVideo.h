#pragma once
// The full-screen video the local ad networks play: one at a time, above every canvas, with a
// countdown and a close button, on real time (it plays on while the game is paused). Watched
// to the end it closes by itself as watched; closed earlier it is not.
#include <functional>
#include <string>

#include "engine/core/Object.h"

namespace game::ads {

class AdVideo {
 public:
  // Starts a video of `seconds` for `network`; closed(watched) runs when it ends. False when a
  // video is already playing.
  static bool Play(const std::string& network, float seconds, std::function<void(bool)> closed);
  static bool Playing();
  // The network whose video plays ("" when none).
  static const std::string& Network();
  // The player's close button.
  static void Close();
  static void Tick(float seconds);
  static float Remaining();
  static engine::Object* Overlay();
  static engine::Object* CloseButton();
  // Drops the video and its callback (engine reset).
  static void Reset();
};

}  // namespace game::ads
