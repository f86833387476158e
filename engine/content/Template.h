#pragma once
// Templates: JSON documents of objects (the same format as scenes) instantiated at run time.
// A template has one root object; nested templates are entries with "template": "path".
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/core/Math.h"

namespace engine {

class Object;
class Transform;
class Scene;

class Template {
 public:
  struct Doc;  // the parsed document (JSON kept out of this header)
  Template(std::string path, std::shared_ptr<const Doc> doc);
  const std::string& path() const { return path_; }
  const Doc& doc() const { return *doc_; }
  // Parses text; on a syntax error returns null and sets error.
  static std::shared_ptr<Template> Parse(const std::string& path, const std::string& text,
                                         std::string& error);

 private:
  std::string path_;
  std::shared_ptr<const Doc> doc_;
};

using Prefab = Asset<Template>;

// Creates the template's objects under parent (or as a root of the active scene), sets their
// fields, resolves references and wakes them. Returns the root, or null after logging errors
// that name the file and the object.
Object* Instantiate(const Template* t, Transform* parent = nullptr);
Object* Instantiate(const Template* t, const Vec3& position, const Quat& rotation,
                    Transform* parent = nullptr);
Object* Instantiate(const Prefab& p, Transform* parent = nullptr);
Object* Instantiate(const Prefab& p, const Vec3& position, const Quat& rotation,
                    Transform* parent = nullptr);
template <class T>
T* InstantiateAs(const Prefab& p, const Vec3& position, const Quat& rotation,
                 Transform* parent = nullptr);

// Loads a template by resource path ("levels/Level7" -> assets/levels/Level7.json).
std::shared_ptr<Template> LoadTemplate(const std::string& path);

// Builds a whole document into a scene without waking its objects; returns the created objects
// in document order (empty on errors, which are appended to errors).
std::vector<Object*> BuildDocument(const Template& t, Scene* scene, Transform* parent,
                                   std::vector<std::string>& errors);
// Wakes objects built by BuildDocument, parents before children.
void WakeObjects(const std::vector<Object*>& objects);

}  // namespace engine

#include "engine/core/Object.h"

namespace engine {
template <class T>
T* InstantiateAs(const Prefab& p, const Vec3& position, const Quat& rotation, Transform* parent) {
  Object* o = Instantiate(p, position, rotation, parent);
  return o ? o->GetComponent<T>() : nullptr;
}
}  // namespace engine
