#pragma once
// Layers 0..31 on Object::layer, their names, and bit masks of layers for queries.
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/core/Fields.h"

namespace engine {

class Layers {
 public:
  static constexpr int kCount = 32;
  static constexpr int Default = 0;
  static constexpr int TransparentFX = 1;
  static constexpr int IgnoreRaycast = 2;
  static constexpr int Water = 4;
  static constexpr int UI = 5;

  // The layer with this name, or -1.
  static int NameToLayer(std::string_view name);
  // The layer's name, or "" when unnamed or out of range.
  static std::string LayerToName(int layer);
  // Names a layer (content does this at load); an empty name clears it. False when out of range.
  static bool SetName(int layer, std::string_view name);
};

// A set of layers, one bit per layer. Converts to and from int.
struct LayerMask {
  int value = 0;
  static constexpr int Everything = ~0;
  static constexpr int Nothing = 0;

  constexpr LayerMask() = default;
  constexpr LayerMask(int v) : value(v) {}
  constexpr operator int() const { return value; }

  // Mask of the named layers; unknown names are left out.
  static int GetMask(std::initializer_list<std::string_view> names);
  template <class... S>
  static int GetMask(const S&... names) {
    return GetMask({std::string_view(names)...});
  }
  static constexpr int ForLayer(int layer) {
    return layer >= 0 && layer < Layers::kCount ? static_cast<int>(1u << layer) : 0;
  }
  static constexpr bool Contains(int mask, int layer) {
    return layer >= 0 && layer < Layers::kCount && ((static_cast<unsigned>(mask) >> layer) & 1u);
  }
  static int NameToLayer(std::string_view name) { return Layers::NameToLayer(name); }
  static std::string LayerToName(int layer) { return Layers::LayerToName(layer); }
};

// Content stores a mask as its integer value.
template <>
struct FieldIO<LayerMask> {
  static void Visit(FieldVisitor& v, const char* n, LayerMask& x) { v.Int(n, x.value); }
};

}  // namespace engine
