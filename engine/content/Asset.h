/*
 * Holds a resource path and, once something asks for the value, a shared pointer to what Resources
 * loaded for it. Field visitors reach the path through a ResourceSlot whose callback drops the
 * cached value, so a new path takes effect at the next get().
 */
#pragma once
// A field that names a resource by path; loaded on first use.
//   Asset<AudioClip> clip;  ...  v("clip", clip);  ... if (clip) source->PlayOneShot(clip.get());
#include <memory>
#include <string>

#include "engine/content/Resources.h"
#include "engine/core/Fields.h"

namespace engine {

template <class T>
class Asset {
 public:
  Asset() = default;
  explicit Asset(std::string path) : path_(std::move(path)) {}
  // A value given directly has an empty path; get() returns it without loading.
  explicit Asset(std::shared_ptr<T> value) : cache_(std::move(value)) {}
  const std::string& path() const { return path_; }
  void SetPath(std::string p) {
    path_ = std::move(p);
    cache_.reset();
  }
  T* get() const {
    // A load that yields null leaves cache_ empty, so the next call asks Resources again.
    if (!cache_ && !path_.empty()) cache_ = Resources::Load<T>(path_);
    return cache_.get();
  }
  std::shared_ptr<T> shared() const {
    get();
    return cache_;
  }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  std::string& pathRef() { return path_; }
  void Invalidate() { cache_.reset(); }
  const char* kind() const { return typeid(T).name(); }

 private:
  std::string path_;
  mutable std::shared_ptr<T> cache_;
};

template <class T>
struct FieldIO<Asset<T>> {
  static void Visit(FieldVisitor& v, const char* n, Asset<T>& x) {
    // The slot points into x, so it must not outlive x. Writing the path through it bypasses
    // SetPath, hence the callback.
    ResourceSlot slot{&x.pathRef(), [&x] { x.Invalidate(); }, x.kind()};
    v.Resource(n, slot);
  }
};

}  // namespace engine
