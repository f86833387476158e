/*
 * Turns a call stored in a scene as names and text into a method call on a live object.
 * Registration puts entries in one shared table keyed by type name and method name. Invoke matches
 * those entries against the target's components, and the chosen entry's invoker converts the
 * argument and makes the call. Failures in Invoke are logged and returned as false.
 */
#include "engine/ui/UiEvent.h"

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace engine::ui {
namespace {
std::string Describe(const PersistentCall& c) {
  std::string who = c.target ? "'" + c.target->name + "'" : "(no object)";
  return who + " " + (c.component.empty() ? std::string("?") : c.component) + "." + c.method;
}
}  // namespace

void PersistentCall::Fields(FieldVisitor& v) {
  v("target", target);
  v("component", component);
  v("method", method);
  v("argument", argument);
  v("objectArgument", objectArgument);
}

std::vector<UiMethods::Entry>& UiMethods::Table() {
  // Built on first use, so registration may run during static initialisation in other source
  // files.
  static std::vector<Entry> table;
  return table;
}

void UiMethods::Add(Entry e) {
  // Registering the same type and method again replaces the entry in place, so lookup order does
  // not change.
  for (auto& x : Table())
    if (x.type == e.type && x.method == e.method) {
      x = std::move(e);
      return;
    }
  Table().push_back(std::move(e));
}

bool UiMethods::Parse(const std::string& text, bool& out) {
  if (text == "true" || text == "1") {
    out = true;
    return true;
  }
  if (text == "false" || text == "0") {
    out = false;
    return true;
  }
  return false;
}

bool UiMethods::Parse(const std::string& text, int& out) {
  char* end = nullptr;
  long v = std::strtol(text.c_str(), &end, 10);
  // strtol stops at the first character it cannot use, so "1.5" leaves end at the dot and fails.
  // An empty string leaves end at the terminator and needs its own test.
  if (text.empty() || *end) return false;
  out = static_cast<int>(v);
  return true;
}

bool UiMethods::Parse(const std::string& text, float& out) {
  char* end = nullptr;
  float v = std::strtof(text.c_str(), &end);
  if (text.empty() || *end) return false;
  out = v;
  return true;
}

bool UiMethods::Invoke(const PersistentCall& call, const UiValue& value) {
  Object* target = call.target.get();
  if (!target) {
    Log::Error("UI event: call " + Describe(call) + " has no target object");
    return false;
  }
  // The one object method content binds.
  if (call.component == "GameObject") {
    if (call.method == "SetActive") {
      bool on = false, ok = false;
      // A static argument wins over the event's value. Only a bool value is taken here; an int or
      // float is not converted, as it would be for a registered bool parameter.
      if (!call.argument.empty()) {
        ok = Parse(call.argument, on);
      } else if (auto* b = std::get_if<bool>(&value)) {
        on = *b;
        ok = true;
      }
      if (ok) {
        target->SetActive(on);
        return true;
      }
      Log::Error("UI event: " + Describe(call) + " needs a true/false argument");
      return false;
    }
    Log::Error("UI event: no method " + Describe(call));
    return false;
  }
  bool known = false;
  for (auto& e : Table()) {
    if (e.method != call.method || (!call.component.empty() && e.type != call.component)) continue;
    known = true;
    for (auto& c : target->components()) {
      if (!e.accepts(c.get())) continue;
      // The first component an entry accepts settles the call: if the argument fails there, no
      // later component or entry is tried.
      if (e.invoke(c.get(), call, value)) return true;
      Log::Error("UI event: " + Describe(call) + ": the argument does not fit");
      return false;
    }
  }
  if (!known)
    Log::Error("UI event: no method " + Describe(call) + " is registered");
  else
    Log::Error("UI event: object of " + Describe(call) + " has no such component");
  return false;
}

}  // namespace engine::ui
