#pragma once
// Pictures of the current frame.
#include <string>

#include "engine/render/Image.h"

namespace engine {

class Screenshot {
 public:
  // Draws the current scene state now and returns the pixels (empty without a GL context).
  static Image Capture();
  // Capture() written as a PNG. False (with a log line) without a context or if the file
  // cannot be written.
  static bool Write(const std::string& path);
};

}  // namespace engine
