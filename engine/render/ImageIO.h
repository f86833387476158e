#pragma once
// PNG files to and from Image (rows bottom-up in memory, top-down in the file).
#include <string>

#include "engine/render/Image.h"

namespace engine {

// Any format stb_image reads, converted to RGBA8. False (and out untouched) on failure.
bool LoadImageFile(const std::string& file, Image& out);
bool LoadImageMemory(const void* data, size_t size, Image& out);
// PNG, RGBA8. False if the image is empty or the file cannot be written.
bool WritePng(const std::string& file, const Image& image);

}  // namespace engine
