/*
 * Chooses what a renderer draws with and keeps the list of live mesh renderers. The constructor
 * adds an entry and the destructor removes it, while the material lookup caches its fallback and
 * its last failed path in mutable fields, so even a const call can change them.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace engine {
namespace {
std::vector<MeshRenderer*>& Registry() {
  static std::vector<MeshRenderer*> all;
  return all;
}
}  // namespace

std::shared_ptr<Material> RenderComponent::sharedMaterial() const {
  if (set_) return set_;
  // A path that failed is not tried again until materialAsset names another one, so a missing file
  // does not cost a load per draw.
  if (!materialAsset.path().empty() && materialAsset.path() != failedPath_) {
    if (auto m = materialAsset.shared()) return m;
    failedPath_ = materialAsset.path();  // logged once by the loader; draw the colour instead
  }
  // A changed colour makes a new Material and leaves the old one as it was for whoever still holds
  // it.
  if (!fallback_ || fallback_->color != color) {
    fallback_ = std::make_shared<Material>(Material::Shader::Lit);
    fallback_->color = color;
  }
  return fallback_;
}

void RenderComponent::SetSharedMaterial(std::shared_ptr<Material> m) {
  set_ = std::move(m);
  own_ = false;
}

Material* RenderComponent::material() {
  if (!own_) {
    set_ = std::make_shared<Material>(*sharedMaterial());
    own_ = true;
  }
  return set_.get();
}

void RenderComponent::SetMaterial(std::shared_ptr<Material> m) {
  set_ = std::move(m);
  // Null also clears the flag, so the next material() call makes a fresh copy.
  own_ = set_ != nullptr;
}

void RenderComponent::Fields(FieldVisitor& v) {
  v("material", materialAsset);
  v("color", color);
}

MeshRenderer::MeshRenderer() {
  index_ = Registry().size();
  Registry().push_back(this);
}

MeshRenderer::~MeshRenderer() {
  auto& r = Registry();
  // The last entry fills the gap and learns its new slot, so removal takes constant time but does
  // not keep creation order.
  if (index_ < r.size() && r[index_] == this) {
    r[index_] = r.back();
    r[index_]->index_ = index_;
    r.pop_back();
  }
}

const std::vector<MeshRenderer*>& MeshRenderer::All() { return Registry(); }

std::shared_ptr<const Mesh> MeshRenderer::sharedMesh() const {
  return customMesh ? customMesh : Mesh::GetPrimitive(primitive);
}

const Mesh& MeshRenderer::mesh() const {
  return customMesh ? *customMesh : *Mesh::GetPrimitive(primitive);
}

void MeshRenderer::Fields(FieldVisitor& v) {
  std::string name = Mesh::PrimitiveName(primitive);
  v("mesh", name);
  if (v.Reading() && !Mesh::ParsePrimitive(name, primitive)) {
    Log::Error("MeshRenderer on '" + (gameObject() ? gameObject()->name : std::string("?")) +
               "': unknown mesh '" + name + "' (Cube, Sphere, Capsule, Cylinder, Plane, Quad)");
    primitive = Mesh::Primitive::Cube;
  }
  RenderComponent::Fields(v);
}

}  // namespace engine
