#pragma once
// A scene owns its objects; the engine destroys them when another scene replaces it.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Object;

class Scene {
 public:
  Scene(std::string name, int buildIndex);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  // Every object, roots and children; destroyed slots are removed at the end of the frame.
  const std::vector<std::unique_ptr<Object>>& objects() const { return objects_; }
  std::vector<Object*> GetRootGameObjects() const;
  bool isLoaded() const { return loaded_; }

  // Internal.
  Object* NewObject(std::string name);
  void Adopt(std::unique_ptr<Object> o);
  std::unique_ptr<Object> Release(Object* o);
  void DestroyAllNow();
  void SetLoaded(bool on) { loaded_ = on; }

 private:
  std::string name_;
  int buildIndex_;
  bool loaded_ = false;
  std::vector<std::unique_ptr<Object>> objects_;
};

}  // namespace engine
