#pragma once
// The image graphic (registered as "Image"; named UiImage so it does not shadow engine::Image,
// the picture type). A sprite tinted by color, drawn whole, nine-sliced, or partly filled.
#include "engine/content/Asset.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {

class UiImage : public Graphic {
 public:
  enum class Type { Simple = 0, Sliced = 1, Filled = 3 };
  enum class FillMethod {
    Horizontal = 0,
    Vertical = 1,
    Radial90 = 2,
    Radial180 = 3,
    Radial360 = 4
  };
  // fillOrigin values per method.
  enum class OriginHorizontal { Left = 0, Right = 1 };
  enum class OriginVertical { Bottom = 0, Top = 1 };
  enum class Origin90 { BottomLeft = 0, TopLeft = 1, TopRight = 2, BottomRight = 3 };
  enum class Origin180 { Bottom = 0, Left = 1, Top = 2, Right = 3 };
  enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

  Asset<Sprite> sprite;  // none: a solid rectangle
  Type type = Type::Simple;
  bool preserveAspect = false;
  bool fillCenter = true;  // sliced: draw the middle
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  float fillAmount = 1;  // 0..1
  bool fillClockwise = true;

  void Fields(FieldVisitor& v) override;
  void PopulateMesh(UiMesh& mesh, const Rect& rect, const MeshContext& ctx) override;

  // Sets the sprite from code (no resource path).
  void SetSprite(std::shared_ptr<Sprite> s) { sprite = Asset<Sprite>(std::move(s)); }
  // Resizes the rectangle to the sprite's pixel size.
  void SetNativeSize();
  // The sprite, or null (a path that failed to load is not retried until it changes).
  Sprite* resolvedSprite() const;
  void LoadResources() override { resolvedSprite(); }

 private:
  mutable std::string failedPath_;
};

}  // namespace engine::ui
