/*
 * Turns a service's reply into JSON and plain values, and words failed requests for the log. Parse
 * refuses an empty or too deeply nested body before the JSON parser runs, Find walks the resulting
 * tree to a node, and ReadInt takes a number out of a node. No state is kept, and malformed
 * replies come back as false or null.
 */
#include "game/services/ReplyJson.h"

#include <charconv>
#include <climits>
#include <nlohmann/json.hpp>

namespace game::reply {

namespace {
// Deeper than any reply the services send: refused before the parser recurses into it.
bool TooDeep(const std::string& body) {
  // Brackets inside strings must not count, so quotes and backslashes are followed: an escaped
  // quote does not end a string. Depth 32 passes; the 33rd open bracket is refused.
  int depth = 0;
  bool inString = false, escaped = false;
  for (char c : body) {
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxDepth) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}
}  // namespace

bool Parse(const std::string& body, nlohmann::json& out, std::string& why) {
  if (body.empty()) {
    why = "empty reply";
    return false;
  }
  if (TooDeep(body)) {
    why = "nested deeper than " + std::to_string(kMaxDepth);
    return false;
  }
  // The parser also refuses text that is not UTF-8.
  out = nlohmann::json::parse(body, nullptr, false);
  if (out.is_discarded()) {
    why = "not JSON (or not UTF-8)";
    return false;
  }
  return true;
}

// Writes out only on success. A JSON 3.0 is refused because it is held as a float.
bool ReadInt(const nlohmann::json& v, int& out) {
  if (v.is_number_integer()) {
    if (v.is_number_unsigned()) {
      auto u = v.get<unsigned long long>();
      // Compared while still unsigned, so 2147483648 is refused before the cast could change it.
      if (u > static_cast<unsigned long long>(INT_MAX)) return false;
      out = static_cast<int>(u);
      return true;
    }
    auto n = v.get<long long>();
    if (n < INT_MIN || n > INT_MAX) return false;
    out = static_cast<int>(n);
    return true;
  }
  if (!v.is_string()) return false;
  const std::string& s = v.get_ref<const std::string&>();
  if (s.empty() || s.size() > 12) return false;
  int n = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
  // from_chars takes no leading space or plus sign; ec catches values beyond int, and the end
  // check refuses a tail as in "12a".
  if (ec != std::errc() || end != s.data() + s.size()) return false;
  out = n;
  return true;
}

// For "a.b[0]" the walk finds key a, steps over the dot, finds key b, then takes element 0 of that
// array. An empty path gives the root. Paths must be well formed, and the result points into root,
// so it lives no longer than root does.
const nlohmann::json* Find(const nlohmann::json& root, std::string_view path) {
  const nlohmann::json* node = &root;
  size_t i = 0;
  while (node && i < path.size()) {
    if (path[i] == '.') {
      ++i;
      continue;
    }
    if (path[i] == '[') {
      size_t close = path.find(']', i);
      size_t index = 0;
      std::from_chars(path.data() + i + 1, path.data() + close, index);
      if (!node->is_array() || index >= node->size()) return nullptr;
      node = &(*node)[index];
      i = close + 1;
      continue;
    }
    size_t end = path.find_first_of(".[", i);
    if (end == std::string_view::npos) end = path.size();
    std::string key(path.substr(i, end - i));
    if (!node->is_object()) return nullptr;
    auto it = node->find(key);
    if (it == node->end()) return nullptr;
    node = &*it;
    i = end;
  }
  return node;
}

std::string ErrorLine(const engine::net::HttpOperation& op) {
  using R = engine::net::HttpOperation::Result;
  std::string why =
      op.result() == R::ProtocolError ? "HTTP " + std::to_string(op.responseCode()) : op.error();
  return "Error :" + engine::net::LogSafe(op.text()) + " (" + why + ", " + op.logPath() + ")";
}

bool Failed(const engine::net::HttpOperation& op) {
  using R = engine::net::HttpOperation::Result;
  return op.result() == R::ConnectionError || op.result() == R::ProtocolError;
}

// Strips every slash at the end of base but adds path as it is, so path brings its own: "base//"
// and "/x" give "base/x".
std::string Join(std::string base, std::string_view path) {
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + std::string(path);
}

}  // namespace game::reply
