/*
 * Moves component fields between C++ values and JSON through the FieldVisitor interface. The
 * reader keeps a stack of frames, one per open struct or array; Get finds the next value in the
 * top frame, and the typed methods check it before they assign. Absent or wrong values leave the
 * field as it was, and mistakes are collected in errors_ so that reading goes on. References are
 * only queued in refs_ for later resolution. The writer mirrors this with a stack of unfinished
 * containers, each put into its parent when it ends.
 */
#include "engine/content/JsonFields.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "engine/content/Json.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
using nlohmann::json;

namespace {
std::string Join(const std::string& base, const char* name) {
  // An unnamed field takes its parent's path; "a" and "b" give "a.b".
  if (!name) return base;
  return base.empty() ? std::string(name) : base + "." + name;
}

// "#RRGGBB" or "#RRGGBBAA".
bool ParseHexColor(const std::string& s, float* out, int count) {
  if (s.size() != 7 && s.size() != 9) return false;
  if (s[0] != '#') return false;
  unsigned long v = 0;
  for (size_t i = 1; i < s.size(); ++i) {
    if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
    // "#FF8000" gives v = 0xFF8000, which splits into red 255/255 = 1, green 128/255 = about 0.502
    // and blue 0; without alpha digits alpha is 1.
    v = v * 16 + static_cast<unsigned long>(std::stoi(std::string(1, s[i]), nullptr, 16));
  }
  float c[4];
  if (s.size() == 7) {
    c[0] = ((v >> 16) & 255) / 255.0f;
    c[1] = ((v >> 8) & 255) / 255.0f;
    c[2] = (v & 255) / 255.0f;
    c[3] = 1;
  } else {
    c[0] = ((v >> 24) & 255) / 255.0f;
    c[1] = ((v >> 16) & 255) / 255.0f;
    c[2] = ((v >> 8) & 255) / 255.0f;
    c[3] = (v & 255) / 255.0f;
  }
  for (int i = 0; i < count && i < 4; ++i) out[i] = c[i];
  return true;
}
}  // namespace

JsonFieldReader::JsonFieldReader(const json& fields, std::string where,
                                 std::vector<std::string>& errors, std::vector<PendingRef>& refs)
    : where_(std::move(where)), errors_(errors), refs_(refs) {
  if (!fields.is_null() && !fields.is_object()) {
    Error("", "\"fields\" must be an object");
    // A frame without a node makes each lookup return null, so after this one error the fields
    // keep their defaults.
    stack_.push_back({nullptr, false, 0, {}, ""});
  } else {
    stack_.push_back({fields.is_null() ? nullptr : &fields, false, 0, {}, ""});
  }
}

void JsonFieldReader::Error(const std::string& path, const std::string& what) {
  errors_.push_back(where_ + (path.empty() ? "" : ": field '" + path + "'") + ": " + what);
}

// Returns the value for the next field, or null if the document has none. Inside an array the name
// is ignored and each call moves on by one element, so the visiting order decides which element a
// field gets; the third element of "list" has the path "list[2]". In an object the name is noted
// as seen even when it is absent.
const json* JsonFieldReader::Get(const char* name, std::string& path) {
  Frame& f = stack_.back();
  if (!f.node) return nullptr;
  if (f.array) {
    path = f.path + "[" + std::to_string(f.index) + "]";
    size_t i = f.index++;
    return i < f.node->size() ? &(*f.node)[i] : nullptr;
  }
  path = Join(f.path, name);
  if (!name) return nullptr;
  f.seen.emplace_back(name);
  auto it = f.node->find(name);
  return it == f.node->end() ? nullptr : &*it;
}

void JsonFieldReader::CheckUnknown(Frame& f) {
  // Array elements have no names to check, and a null node was either absent or already reported.
  // For objects, a key that no visit asked for is an error, which catches misspelt field names.
  if (!f.node || f.array || !f.node->is_object()) return;
  for (auto it = f.node->begin(); it != f.node->end(); ++it)
    if (std::find(f.seen.begin(), f.seen.end(), it.key()) == f.seen.end())
      Error(Join(f.path, it.key().c_str()), "unknown field");
}

void JsonFieldReader::Finish() {
  // Call after the component has visited its fields, or they would all count as unknown. Nested
  // structs were checked in EndStruct, so only the root frame is left.
  if (!stack_.empty()) CheckUnknown(stack_.front());
}

namespace {
// A JSON value's kind and a short view of it, for "expected X, found Y" messages.
std::string Found(const json& n) { return std::string(n.type_name()) + " " + JsonSnippet(n); }

// A number that fits a 32-bit float; false for anything else (including 1e39 and NaN).
bool ToFloat(const json& n, float& out) {
  if (!n.is_number()) return false;
  double d = n.get<double>();
  // The range test comes before the cast, since converting a double beyond float's range is
  // undefined.
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(d);
  return true;
}

// An array of count numbers that fit floats (colours may give three of four).
bool ToFloats(const json& n, float* out, int count, bool alphaOptional) {
  if (!n.is_array()) return false;
  int size = static_cast<int>(n.size());
  // With count 4 and alphaOptional, three numbers are enough; out[3] is then not written, so a
  // colour keeps the alpha it had.
  if (size != count && !(alphaOptional && size == count - 1)) return false;
  float tmp[4];
  for (int i = 0; i < size; ++i)
    if (!ToFloat(n[static_cast<size_t>(i)], tmp[i])) return false;
  // Copied only once all elements have converted: [1, "x", 3] leaves the target unchanged, not
  // half written.
  for (int i = 0; i < size; ++i) out[i] = tmp[i];
  return true;
}

const char* VectorKind(int count) {
  switch (count) {
    case 2:
      return "a 2D vector [x, y]";
    case 3:
      return "a 3D vector [x, y, z]";
    case 4:
      return "a 4D vector [x, y, z, w]";
    default:
      return "an array of numbers";
  }
}
}  // namespace

void JsonFieldReader::Int(const char* name, int& v) {
  std::string p;
  const json* n = Get(name, p);
  if (!n) return;
  // Tested first because is_number_integer() is also true for unsigned values, and one beyond the
  // range of long long would not survive the signed branch.
  if (n->is_number_unsigned()) {
    if (n->get<unsigned long long>() > static_cast<unsigned long long>(INT32_MAX))
      return Error(p, "integer " + JsonSnippet(*n) + " is out of range");
    v = static_cast<int>(n->get<unsigned long long>());
  } else if (n->is_number_integer()) {
    long long x = n->get<long long>();
    if (x < INT32_MIN || x > INT32_MAX)
      return Error(p, "integer " + JsonSnippet(*n) + " is out of range");
    v = static_cast<int>(x);
  } else if (n->is_number_float() && std::floor(n->get<double>()) == n->get<double>()) {
    double d = n->get<double>();
    if (d < INT32_MIN || d > INT32_MAX)
      return Error(p, "integer " + JsonSnippet(*n) + " is out of range");
    v = static_cast<int>(d);
  } else {
    Error(p, "expected an integer, found " + Found(*n));
  }
}

void JsonFieldReader::Float(const char* name, float& v) {
  std::string p;
  const json* n = Get(name, p);
  if (!n) return;
  if (!n->is_number()) return Error(p, "expected a number, found " + Found(*n));
  if (!ToFloat(*n, v)) Error(p, "number " + JsonSnippet(*n) + " is out of range");
}

void JsonFieldReader::Bool(const char* name, bool& v) {
  std::string p;
  const json* n = Get(name, p);
  if (!n) return;
  if (!n->is_boolean()) return Error(p, "expected true/false, found " + Found(*n));
  v = n->get<bool>();
}

void JsonFieldReader::String(const char* name, std::string& v) {
  std::string p;
  const json* n = Get(name, p);
  if (!n) return;
  if (!n->is_string()) return Error(p, "expected a string, found " + Found(*n));
  v = n->get<std::string>();
}

void JsonFieldReader::Floats(const char* name, float* v, int count) {
  std::string p;
  const json* n = Get(name, p);
  if (!n) return;
  if (!ToFloats(*n, v, count, false))
    Error(p, std::string("expected ") + VectorKind(count) + ", found " + Found(*n));
}

void JsonFieldReader::Colour(const char* name, Color& c) {
  std::string p;
  const json* n = Get(name, p);
  if (!n) return;
  bool ok =
      n->is_string() ? ParseHexColor(n->get<std::string>(), &c.r, 4) : ToFloats(*n, &c.r, 4, true);
  if (!ok)
    Error(p,
          "expected a colour (\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)]), found " + Found(*n));
}

void JsonFieldReader::Rotation(const char* name, Quat& v) {
  std::string p;
  const json* n = Get(name, p);
  if (!n) return;
  float e[3];
  if (!ToFloats(*n, e, 3, false))
    return Error(p, "expected Euler degrees [x, y, z], found " + Found(*n));
  // The document holds angles in degrees; the quaternion is built only after all three have been
  // read.
  v = math::Euler(e[0], e[1], e[2]);
}

void JsonFieldReader::ObjectRef(const char* name, RefSlot& slot) {
  std::string p;
  const json* n = Get(name, p);
  // An explicit null is treated like an absent field: nothing is queued and the slot stays as it
  // is.
  if (!n || n->is_null()) return;
  if (!n->is_object() || !n->contains("ref") || !(*n)["ref"].is_number_integer())
    return Error(p, "expected a reference {\"ref\": id}");
  // The target object may not exist yet, so the slot is stored with the id and a description of
  // the place for a later error message.
  PendingRef r{slot, (*n)["ref"].get<long long>(), "", where_ + ": field '" + p + "'"};
  if (n->contains("component")) {
    if (!(*n)["component"].is_string()) return Error(p, "\"component\" must be a type name");
    r.component = (*n)["component"].get<std::string>();
  }
  // Unknown keys are reported, but the reference is still queued; a bad "component" above drops
  // it.
  for (auto it = n->begin(); it != n->end(); ++it)
    if (it.key() != "ref" && it.key() != "component")
      Error(p + "." + it.key(), "unknown key in reference");
  refs_.push_back(std::move(r));
}

void JsonFieldReader::Resource(const char* name, ResourceSlot& slot) {
  std::string p;
  const json* n = Get(name, p);
  if (!n) return;
  // Null clears the path, unlike an absent field, which returned above and keeps it.
  if (n->is_null()) {
    slot.path->clear();
  } else if (n->is_string()) {
    *slot.path = n->get<std::string>();
  } else {
    return Error(p, "expected a resource path");
  }
  // The path was changed behind its owner's back; the callback lets the owner drop what it loaded
  // from the old one.
  if (slot.changed) slot.changed();
}

bool JsonFieldReader::BeginStruct(const char* name) {
  std::string p;
  const json* n = Get(name, p);
  if (n && !n->is_object()) {
    Error(p, "expected an object, found " + std::string(n->type_name()));
    n = nullptr;
  }
  // Pushed even when the struct is absent or of the wrong kind, so that EndStruct has a frame to
  // pop. Its null node makes the members keep their values.
  stack_.push_back({n, false, 0, {}, p});
  return true;
}

void JsonFieldReader::EndStruct() {
  CheckUnknown(stack_.back());
  stack_.pop_back();
}

size_t JsonFieldReader::BeginArray(const char* name, size_t currentSize) {
  std::string p;
  const json* n = Get(name, p);
  if (n && !n->is_array()) {
    Error(p, "expected an array, found " + std::string(n->type_name()));
    n = nullptr;
  }
  stack_.push_back({n, true, 0, {}, p});
  // Without an array in the document the current size is returned, so the existing elements are
  // visited and, as Get finds nothing for them, stay as they are.
  return n ? n->size() : currentSize;
}

void JsonFieldReader::EndArray() { stack_.pop_back(); }

// ---- writer

JsonFieldWriter::JsonFieldWriter() : root_(nlohmann::ordered_json::object()) {}

void JsonFieldWriter::Put(const char* name, nlohmann::ordered_json value) {
  // Values go into the innermost open container, or into the root when none is open. Arrays take
  // them in order and ignore the name.
  auto& target = stack_.empty() ? root_ : stack_.back().second;
  if (target.is_array())
    target.push_back(std::move(value));
  else
    target[name ? name : "?"] = std::move(value);
}

void JsonFieldWriter::Floats(const char* name, float* v, int count) {
  auto a = nlohmann::ordered_json::array();
  for (int i = 0; i < count; ++i) a.push_back(v[i]);
  Put(name, std::move(a));
}

void JsonFieldWriter::Rotation(const char* name, Quat& q) {
  Vec3 e = math::EulerAngles(q);
  // Written as three angles, the same form the reader expects, rather than as quaternion
  // components.
  Put(name, nlohmann::ordered_json::array({e.x, e.y, e.z}));
}

void JsonFieldWriter::ObjectRef(const char* name, RefSlot& slot) {
  Object* o = slot.object();
  // An empty reference is written as null.
  Put(name, o ? nlohmann::ordered_json{{"ref", o->name}} : nlohmann::ordered_json());
}

bool JsonFieldWriter::BeginStruct(const char* name) {
  // Built apart from its parent and attached only in EndStruct; an empty string stands for a
  // missing name.
  stack_.push_back({name ? name : "", nlohmann::ordered_json::object()});
  return true;
}

void JsonFieldWriter::EndStruct() {
  auto top = std::move(stack_.back());
  // Popped before Put, so that the finished container goes into its parent and not into itself.
  stack_.pop_back();
  Put(top.first.empty() ? nullptr : top.first.c_str(), std::move(top.second));
}

size_t JsonFieldWriter::BeginArray(const char* name, size_t currentSize) {
  stack_.push_back({name ? name : "", nlohmann::ordered_json::array()});
  return currentSize;
}

// The stack entry already holds an array, so closing it takes the same steps as closing a struct.
void JsonFieldWriter::EndArray() { EndStruct(); }

nlohmann::ordered_json FieldsToJson(Component& c) {
  JsonFieldWriter w;
  c.Fields(w);
  return w.Result();
}

}  // namespace engine
