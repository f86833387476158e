#pragma once
// What the UI hands the renderer each frame: textured, tinted quads in screen pixels (origin
// bottom-left), drawn in order after the 3D view. Colours and textures are straight (not
// premultiplied) alpha. A quad's corners may coincide (two equal corners draw a triangle).
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Image.h"

namespace engine {

struct Quad2D {
  Vec2 corners[4];  // bottom-left, bottom-right, top-right, top-left (pixels)
  Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  Color colors[4];                      // per corner, for gradients
  const Image* texture = nullptr;       // null: solid colour
  bool alphaMask = false;               // texture is coverage (font atlas): colour x texture alpha
  Vec4 clip{-1e9f, -1e9f, 1e9f, 1e9f};  // xmin, ymin, xmax, ymax in pixels
};

struct DrawList2D {
  std::vector<Quad2D> quads;
  void Clear() { quads.clear(); }
};

}  // namespace engine
