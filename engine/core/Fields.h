#pragma once
// One-place field declarations. A component lists its serializable fields in Fields(v):
//   void Fields(FieldVisitor& v) override { v("speed", speed); v("target", target); }
// Readers (content loader), writers (clone, reports) and tools all go through a FieldVisitor.
#include <concepts>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Object;
class Component;
class Transform;

// A type-erased Ref<T> field: the reader hands it the object (and the component the document
// named, if any); the slot picks the target of its own type.
struct RefSlot {
  std::function<bool(Object*, Component*)> assign;  // false if the object has no fitting target
  std::function<Object*()> object;                  // current target's object, or null
  const char* typeName;                             // for error messages
};

// A resource field (template, clip, sprite, font, material) named by its path under assets/.
struct ResourceSlot {
  std::string* path;
  std::function<void()> changed;  // drops any cached load
  const char* kind;
};

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;
  template <class T>
  void operator()(const char* name, T& value);

  virtual bool Reading() const = 0;
  virtual void Int(const char* name, int& v) = 0;
  virtual void Float(const char* name, float& v) = 0;
  virtual void Bool(const char* name, bool& v) = 0;
  virtual void String(const char* name, std::string& v) = 0;
  virtual void Floats(const char* name, float* v, int count) = 0;  // vectors
  // Documents may also write a colour as "#RRGGBB[AA]"; other visitors see four floats.
  virtual void Colour(const char* name, Color& v) { Floats(name, &v.r, 4); }
  virtual void Rotation(const char* name, Quat& v) = 0;  // Euler degrees in documents
  virtual void Enum(const char* name, int& v) { Int(name, v); }
  virtual void ObjectRef(const char* name, RefSlot& slot) = 0;
  virtual void Resource(const char* name, ResourceSlot& slot) = 0;
  // Compound values. Inside arrays, elements are visited with a null name.
  virtual bool BeginStruct(const char* name) = 0;
  virtual void EndStruct() = 0;
  // Returns the element count to visit (a reader's count from the document).
  virtual size_t BeginArray(const char* name, size_t currentSize) = 0;
  virtual void EndArray() = 0;
};

template <class T>
concept HasFields = requires(T& t, FieldVisitor& v) {
  t.Fields(v);
};

template <class T, class Enable = void>
struct FieldIO;

template <>
struct FieldIO<int> {
  static void Visit(FieldVisitor& v, const char* n, int& x) { v.Int(n, x); }
};
template <>
struct FieldIO<float> {
  static void Visit(FieldVisitor& v, const char* n, float& x) { v.Float(n, x); }
};
template <>
struct FieldIO<bool> {
  static void Visit(FieldVisitor& v, const char* n, bool& x) { v.Bool(n, x); }
};
template <>
struct FieldIO<std::string> {
  static void Visit(FieldVisitor& v, const char* n, std::string& x) { v.String(n, x); }
};
template <>
struct FieldIO<Vec2> {
  static void Visit(FieldVisitor& v, const char* n, Vec2& x) { v.Floats(n, &x.x, 2); }
};
template <>
struct FieldIO<Vec3> {
  static void Visit(FieldVisitor& v, const char* n, Vec3& x) { v.Floats(n, &x.x, 3); }
};
template <>
struct FieldIO<Vec4> {
  static void Visit(FieldVisitor& v, const char* n, Vec4& x) { v.Floats(n, &x.x, 4); }
};
template <>
struct FieldIO<Color> {
  static void Visit(FieldVisitor& v, const char* n, Color& x) { v.Colour(n, x); }
};
template <>
struct FieldIO<Quat> {
  static void Visit(FieldVisitor& v, const char* n, Quat& x) { v.Rotation(n, x); }
};
template <class E>
struct FieldIO<E, std::enable_if_t<std::is_enum_v<E>>> {
  static void Visit(FieldVisitor& v, const char* n, E& x) {
    int i = static_cast<int>(x);
    v.Enum(n, i);
    x = static_cast<E>(i);
  }
};
template <class T>
struct FieldIO<std::vector<T>> {
  static void Visit(FieldVisitor& v, const char* n, std::vector<T>& x) {
    size_t count = v.BeginArray(n, x.size());
    if (v.Reading()) x.resize(count);
    for (size_t i = 0; i < count && i < x.size(); ++i) {
      if constexpr (std::is_same_v<T, bool>) {
        bool b = x[i];
        FieldIO<bool>::Visit(v, nullptr, b);
        x[i] = b;
      } else {
        FieldIO<T>::Visit(v, nullptr, x[i]);
      }
    }
    v.EndArray();
  }
};
template <class T>
struct FieldIO<T, std::enable_if_t<HasFields<T> && !std::is_base_of_v<Component, T>>> {
  static void Visit(FieldVisitor& v, const char* n, T& x) {
    if (v.BeginStruct(n)) {
      x.Fields(v);
      v.EndStruct();
    }
  }
};

// Ref<Object>, Ref<Transform> and Ref<AnyComponent>.
Object* RefObjectOf(Object* o);
Object* RefObjectOf(Transform* t);
Object* RefObjectOf(Component* c);
template <class T>
bool AssignRef(Ref<T>& r, Object* o, Component* named);

template <class T>
struct FieldIO<Ref<T>> {
  static void Visit(FieldVisitor& v, const char* n, Ref<T>& x) {
    RefSlot slot{[&x](Object* o, Component* named) { return AssignRef(x, o, named); },
                 [&x]() -> Object* { return x ? RefObjectOf(x.get()) : nullptr; },
                 typeid(T).name()};
    v.ObjectRef(n, slot);
  }
};

template <class T>
void FieldVisitor::operator()(const char* name, T& value) {
  FieldIO<T>::Visit(*this, name, value);
}

}  // namespace engine

#include "engine/core/Object.h"

namespace engine {
inline Object* RefObjectOf(Object* o) { return o; }
inline Object* RefObjectOf(Transform* t) { return t->gameObject(); }
inline Object* RefObjectOf(Component* c) { return c->gameObject(); }

template <class T>
bool AssignRef(Ref<T>& r, Object* o, Component* named) {
  if (!o) {
    r.reset();
    return true;
  }
  if constexpr (std::is_same_v<T, Object>) {
    r = o;
    return true;
  } else if constexpr (std::is_same_v<T, Transform>) {
    r = &o->transform;
    return true;
  } else {
    T* t = named ? ComponentCast<T>(named) : o->GetComponent<T>();
    if (!t) return false;
    r = t;
    return true;
  }
}
}  // namespace engine
