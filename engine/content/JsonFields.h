#pragma once
// Field visitors over JSON. Internal to content (includes nlohmann/json): include only from .cpp.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Fields.h"

namespace engine {

// A reference read from a document, resolved once every object exists.
struct PendingRef {
  RefSlot slot;
  long long id;
  std::string component;  // registered type name, or ""
  std::string where;      // for error messages
};

class JsonFieldReader : public FieldVisitor {
 public:
  JsonFieldReader(const nlohmann::json& fields, std::string where, std::vector<std::string>& errors,
                  std::vector<PendingRef>& refs);
  // Reports fields of the document that the component does not declare.
  void Finish();

  bool Reading() const override { return true; }
  void Int(const char* name, int& v) override;
  void Float(const char* name, float& v) override;
  void Bool(const char* name, bool& v) override;
  void String(const char* name, std::string& v) override;
  void Floats(const char* name, float* v, int count) override;
  void Colour(const char* name, Color& v) override;
  void Rotation(const char* name, Quat& v) override;
  void ObjectRef(const char* name, RefSlot& slot) override;
  void Resource(const char* name, ResourceSlot& slot) override;
  bool BeginStruct(const char* name) override;
  void EndStruct() override;
  size_t BeginArray(const char* name, size_t currentSize) override;
  void EndArray() override;

 private:
  struct Frame {
    const nlohmann::json* node;  // null: absent (defaults kept)
    bool array;
    size_t index = 0;
    std::vector<std::string> seen;
    std::string path;
  };
  const nlohmann::json* Get(const char* name, std::string& path);
  void Error(const std::string& path, const std::string& what);
  void CheckUnknown(Frame& f);

  std::vector<Frame> stack_;
  std::string where_;
  std::vector<std::string>& errors_;
  std::vector<PendingRef>& refs_;
};

// Writes fields as JSON (reports, debugging). References become {"ref": "<object name>"}.
class JsonFieldWriter : public FieldVisitor {
 public:
  JsonFieldWriter();
  const nlohmann::ordered_json& Result() const { return root_; }

  bool Reading() const override { return false; }
  void Int(const char* name, int& v) override { Put(name, v); }
  void Float(const char* name, float& v) override { Put(name, v); }
  void Bool(const char* name, bool& v) override { Put(name, v); }
  void String(const char* name, std::string& v) override { Put(name, v); }
  void Floats(const char* name, float* v, int count) override;
  void Rotation(const char* name, Quat& v) override;
  void ObjectRef(const char* name, RefSlot& slot) override;
  void Resource(const char* name, ResourceSlot& slot) override { Put(name, *slot.path); }
  bool BeginStruct(const char* name) override;
  void EndStruct() override;
  size_t BeginArray(const char* name, size_t currentSize) override;
  void EndArray() override;

 private:
  void Put(const char* name, nlohmann::ordered_json value);
  nlohmann::ordered_json root_;
  std::vector<std::pair<std::string, nlohmann::ordered_json>> stack_;
};

// JSON of a component's fields.
nlohmann::ordered_json FieldsToJson(Component& c);

}  // namespace engine
