#pragma once
// What every fuzz target needs before its first input: a headless engine with the game's types,
// the shipped assets (so nested templates resolve), an in-memory store and a quiet log.
#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

void Setup();
inline std::string Text(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace fuzz
