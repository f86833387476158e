#pragma once
// Interface events: code listeners (std::function) plus persistent calls that content binds in a
// scene: {"target": {"ref": 12}, "component": "MainManuCanvas", "method": "OnPlay"}. A persistent
// call names a method registered with UiMethods; its argument is the event's own value (a
// toggle's state, a slider's value, a drop-down's index), a static "argument" text converted to
// the parameter's type, or "objectArgument" for component parameters.
#include <functional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Object.h"

namespace engine::ui {

struct PersistentCall {
  Ref<Object> target;
  std::string component;  // registered type name; "" tries every component of target
  std::string method;
  std::string argument;  // static argument; "" passes the event's value
  Ref<Object> objectArgument;
  void Fields(FieldVisitor& v);
};

// An event's own value.
using UiValue = std::variant<std::monostate, bool, int, float, std::string, Vec2>;

class UiMethods {
 public:
  using Invoker = std::function<bool(Component*, const PersistentCall&, const UiValue&)>;
  // Methods without a parameter or with one of bool, int, float, std::string (by value or const
  // reference), Vec2, or a component pointer (found on objectArgument, else on the target).
  template <class T, class R>
  static void Register(const std::string& type, const std::string& method, R (T::*fn)());
  template <class T, class R, class P>
  static void Register(const std::string& type, const std::string& method, R (T::*fn)(P));
  // Calls it; a missing target, component or method is a log line.
  static bool Invoke(const PersistentCall& call, const UiValue& value);
  // Parses a static argument.
  static bool Parse(const std::string& text, bool& out);
  static bool Parse(const std::string& text, int& out);
  static bool Parse(const std::string& text, float& out);

 private:
  struct Entry {
    std::string type;
    std::string method;
    std::function<bool(Component*)> accepts;
    Invoker invoke;
  };
  static void Add(Entry e);
  static std::vector<Entry>& Table();
  template <class P>
  static bool Argument(const PersistentCall& call, const UiValue& value, Component* self,
                       std::remove_cvref_t<P>& out);
  template <class P>
  static bool ComponentArgument(const PersistentCall& call, Component* self, P& out);
};

template <class... A>
class UiEvent {
 public:
  std::vector<PersistentCall> persistentCalls;

  int AddListener(std::function<void(A...)> fn) {
    listeners_.push_back({next_, std::move(fn)});
    return next_++;
  }
  void RemoveListener(int id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
  }
  // Code listeners only; persistent calls are content.
  void RemoveAllListeners() { listeners_.clear(); }
  int listenerCount() const { return static_cast<int>(listeners_.size()); }
  // Persistent calls first, then listeners in the order they were added.
  void Invoke(A... args) {
    if (!persistentCalls.empty()) {
      UiValue value = ValueOf(args...);
      auto calls = persistentCalls;
      for (const auto& c : calls) UiMethods::Invoke(c, value);
    }
    auto copy = listeners_;  // a listener may remove listeners
    for (auto& l : copy) l.fn(args...);
  }

 private:
  struct Listener {
    int id;
    std::function<void(A...)> fn;
  };
  static UiValue ValueOf() { return {}; }
  template <class V>
  static UiValue ValueOf(const V& v) {
    if constexpr (std::is_constructible_v<UiValue, V>)
      return UiValue(v);
    else
      return {};
  }
  template <class V, class W, class... R>
  static UiValue ValueOf(const V& v, const W&, const R&...) {
    return ValueOf(v);
  }
  std::vector<Listener> listeners_;
  int next_ = 1;
};

template <class P>
bool UiMethods::ComponentArgument(const PersistentCall& call, Component* self, P& out) {
  using C = std::remove_pointer_t<P>;
  Object* o = call.objectArgument ? call.objectArgument.get() : self->gameObject();
  out = o ? o->GetComponent<std::remove_cv_t<C>>() : nullptr;
  return out != nullptr;
}

template <class P>
bool UiMethods::Argument(const PersistentCall& call, const UiValue& value, Component* self,
                         std::remove_cvref_t<P>& out) {
  using V = std::remove_cvref_t<P>;
  if constexpr (std::is_pointer_v<V>) {
    return ComponentArgument(call, self, out);
  } else {
    if (!call.argument.empty()) {
      if constexpr (std::is_same_v<V, std::string>) {
        out = call.argument;
        return true;
      } else if constexpr (std::is_same_v<V, bool> || std::is_same_v<V, int> ||
                           std::is_same_v<V, float>) {
        return Parse(call.argument, out);
      } else {
        return false;
      }
    }
    if (auto* p = std::get_if<V>(&value)) {
      out = *p;
      return true;
    }
    // Numbers convert among themselves.
    if constexpr (std::is_arithmetic_v<V>) {
      if (auto* b = std::get_if<bool>(&value))
        out = static_cast<V>(*b);
      else if (auto* i = std::get_if<int>(&value))
        out = static_cast<V>(*i);
      else if (auto* f = std::get_if<float>(&value))
        out = static_cast<V>(*f);
      else
        return false;
      return true;
    }
    return false;
  }
}

template <class T, class R>
void UiMethods::Register(const std::string& type, const std::string& method, R (T::*fn)()) {
  Add({type, method, [](Component* c) { return IsA<T>(c); },
       [fn](Component* c, const PersistentCall&, const UiValue&) {
         (ComponentCast<T>(c)->*fn)();
         return true;
       }});
}

template <class T, class R, class P>
void UiMethods::Register(const std::string& type, const std::string& method, R (T::*fn)(P)) {
  Add({type, method, [](Component* c) { return IsA<T>(c); },
       [fn](Component* c, const PersistentCall& call, const UiValue& value) {
         std::remove_cvref_t<P> arg{};
         if (!Argument<P>(call, value, c, arg)) return false;
         (ComponentCast<T>(c)->*fn)(arg);
         return true;
       }});
}

}  // namespace engine::ui

namespace engine {
template <class... A>
struct FieldIO<ui::UiEvent<A...>> {
  static void Visit(FieldVisitor& v, const char* n, ui::UiEvent<A...>& x) {
    FieldIO<std::vector<ui::PersistentCall>>::Visit(v, n, x.persistentCalls);
  }
};
}  // namespace engine
