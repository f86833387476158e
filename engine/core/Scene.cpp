#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace engine {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() { DestroyAllNow(); }

std::vector<Object*> Scene::GetRootGameObjects() const {
  std::vector<Object*> out;
  for (auto& o : objects_)
    if (o && !o->transform.parent()) out.push_back(o.get());
  return out;
}

Object* Scene::NewObject(std::string name) {
  auto o = std::unique_ptr<Object>(new Object());
  o->name = std::move(name);
  o->scene_ = this;
  o->sceneOrder_ = Engine::NextSceneOrder();
  Object* raw = o.get();
  objects_.push_back(std::move(o));
  return raw;
}

void Scene::Adopt(std::unique_ptr<Object> o) {
  o->scene_ = this;
  // At the back of this scene's order now.
  o->sceneOrder_ = Engine::NextSceneOrder();
  if (!o->components().empty()) Engine::SceneOrderChanged();
  objects_.push_back(std::move(o));
}

std::unique_ptr<Object> Scene::Release(Object* o) {
  // From the back: short-lived objects (shots, effects) are the newest.
  auto it = std::find_if(objects_.rbegin(), objects_.rend(),
                         [o](const std::unique_ptr<Object>& p) { return p.get() == o; });
  if (it == objects_.rend()) return nullptr;
  auto out = std::move(*it);
  objects_.erase(std::next(it).base());
  return out;
}

void Scene::DestroyAllNow() {
  // Roots first; DestroyNow takes children with it and releases them from this scene.
  while (!objects_.empty()) {
    Object* root = nullptr;
    for (auto& o : objects_)
      if (!o->transform.parent()) {
        root = o.get();
        break;
      }
    if (!root) root = objects_.front().get();
    root->DestroyNow();
  }
}

}  // namespace engine
