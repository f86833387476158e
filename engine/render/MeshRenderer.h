#pragma once
// Drawable components. A renderer draws with a shared material (a resource, or one made from its
// colour) until material() is asked for: then it gets its own copy, so changing it affects only
// this renderer.
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class RenderComponent : public Component {
 public:
  // Resource path of the shared material ("materials/Sea"); empty: a Lit material of color.
  Asset<Material> materialAsset;
  // Colour of the material made when no resource is named.
  Color color = Color::White();

  // What is drawn: the own copy, else one set here, else the resource, else the colour material.
  std::shared_ptr<Material> sharedMaterial() const;
  // Shares m (drops any own copy).
  void SetSharedMaterial(std::shared_ptr<Material> m);
  // This renderer's own copy, made on the first call.
  Material* material();
  // Makes m this renderer's own material (as if material() had returned it).
  void SetMaterial(std::shared_ptr<Material> m);
  bool HasOwnMaterial() const { return own_; }

  void Fields(FieldVisitor& v) override;

 protected:
  mutable std::shared_ptr<Material> set_;       // set by code, or the own copy
  mutable std::shared_ptr<Material> fallback_;  // made from color
  mutable std::string failedPath_;
  bool own_ = false;
};

class MeshRenderer : public RenderComponent {
 public:
  Mesh::Primitive primitive = Mesh::Primitive::Cube;
  // Replaces the primitive when set (terrain, generated shapes).
  std::shared_ptr<const Mesh> customMesh;
  // Colour multiplied into the material's at draw time (a figure's tint over its parts).
  Ref<RenderComponent> tintFrom;

  MeshRenderer();
  ~MeshRenderer() override;
  const Mesh& mesh() const;
  std::shared_ptr<const Mesh> sharedMesh() const;

  // Every live mesh renderer (check isActiveAndEnabled before drawing).
  static const std::vector<MeshRenderer*>& All();

  void Fields(FieldVisitor& v) override;

 private:
  size_t index_ = 0;
};

}  // namespace engine
