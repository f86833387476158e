#pragma once
// Objects and components are destroyed by the engine; a Ref reads as null once its target is gone.
#include <cstddef>
#include <memory>

namespace engine {

struct LifeToken {
  bool alive = true;
};
using Life = std::shared_ptr<LifeToken>;

// Base of everything a Ref can point at.
class Lifetime {
 public:
  Lifetime() : life_(std::make_shared<LifeToken>()) {}
  Lifetime(const Lifetime&) = delete;
  Lifetime& operator=(const Lifetime&) = delete;
  const Life& life() const { return life_; }
  bool IsAlive() const { return life_->alive; }

 protected:
  friend class Object;
  void Kill() { life_->alive = false; }

 private:
  Life life_;
};

inline const Life& LifeOf(const Lifetime* x) { return x->life(); }

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p) {
    if (p) life_ = LifeOf(p);
  }
  template <class U>
  Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}
  T* get() const { return (ptr_ && life_->alive) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  operator T*() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() {
    ptr_ = nullptr;
    life_.reset();
  }
  // True when the Ref was set and its target has since been destroyed.
  bool IsDangling() const { return ptr_ && !life_->alive; }

 private:
  T* ptr_ = nullptr;
  Life life_;
};

// Takes U* (not const U*) so that ref == ptr matches exactly instead of tying with the built-in
// pointer comparison through the conversion.
template <class T, class U>
bool operator==(const Ref<T>& a, U* b) {
  return a.get() == b;
}
template <class T, class U>
bool operator==(const Ref<T>& a, const Ref<U>& b) {
  return a.get() == b.get();
}

}  // namespace engine
