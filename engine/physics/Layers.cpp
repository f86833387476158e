/*
 * Keeps one process-wide table of 32 layer names, scanned from 0 up, so when two layers share a
 * name the lower number wins.
 */
#include "engine/physics/Layers.h"

#include <array>

namespace engine {
namespace {

std::array<std::string, Layers::kCount>& Names() {
  static std::array<std::string, Layers::kCount> names = [] {
    std::array<std::string, Layers::kCount> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
  }();
  return names;
}

}  // namespace

int Layers::NameToLayer(std::string_view name) {
  // Unnamed slots hold an empty string, so without this check an empty name would match the first
  // of them.
  if (name.empty()) return -1;
  auto& names = Names();
  for (int i = 0; i < kCount; ++i)
    if (names[static_cast<size_t>(i)] == name) return i;
  return -1;
}

std::string Layers::LayerToName(int layer) {
  if (layer < 0 || layer >= kCount) return "";
  return Names()[static_cast<size_t>(layer)];
}

bool Layers::SetName(int layer, std::string_view name) {
  if (layer < 0 || layer >= kCount) return false;
  Names()[static_cast<size_t>(layer)] = std::string(name);
  return true;
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  int mask = 0;
  // An unknown name gives -1, which ForLayer turns into 0, adding no bit.
  for (std::string_view n : names) mask |= ForLayer(Layers::NameToLayer(n));
  return mask;
}

}  // namespace engine
