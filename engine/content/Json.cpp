/*
 * Parses JSON text into a tree with a limit on nesting, and prints values shortened for log lines.
 * Both ParseJson overloads go through one template, which feeds the library's parser events to
 * LimitedSax; that forwards them to the tree builder until a container goes too deep. Failures of
 * all kinds end as false, a reason in error and a null tree.
 */
#include "engine/content/Json.h"

#include <exception>

namespace engine {
namespace {

// The library's own tree builder, stopped as soon as the nesting passes the limit.
template <class J>
class LimitedSax {
 public:
  LimitedSax(J& out, int maxDepth, std::string& error)
      : dom_(out, false), maxDepth_(maxDepth), error_(error) {}

  bool null() { return dom_.null(); }
  bool boolean(bool v) { return dom_.boolean(v); }
  bool number_integer(typename J::number_integer_t v) { return dom_.number_integer(v); }
  bool number_unsigned(typename J::number_unsigned_t v) { return dom_.number_unsigned(v); }
  bool number_float(typename J::number_float_t v, const typename J::string_t& s) {
    return dom_.number_float(v, s);
  }
  bool string(typename J::string_t& v) { return dom_.string(v); }
  bool binary(typename J::binary_t& v) { return dom_.binary(v); }
  bool key(typename J::string_t& k) { return dom_.key(k); }
  // Deeper() runs first, so a container over the limit never reaches the tree builder; returning
  // false stops the parser.
  bool start_object(std::size_t n) { return Deeper() && dom_.start_object(n); }
  bool end_object() {
    --depth_;
    return dom_.end_object();
  }
  bool start_array(std::size_t n) { return Deeper() && dom_.start_array(n); }
  bool end_array() {
    --depth_;
    return dom_.end_array();
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
    // Keeps the parser's message instead of throwing; false ends the parse.
    error_ = e.what();
    return false;
  }

 private:
  bool Deeper() {
    // With maxDepth_ 2, "[[1]]" passes and the third bracket of "[[[1]]]" is refused. The end
    // handlers count back down, so siblings do not add up.
    if (++depth_ <= maxDepth_) return true;
    error_ = "nested deeper than " + std::to_string(maxDepth_) + " levels";
    return false;
  }
  nlohmann::detail::json_sax_dom_parser<J> dom_;
  int depth_ = 0;
  int maxDepth_;
  std::string& error_;
};

template <class J>
bool Parse(const std::string& text, J& out, std::string& error, int maxDepth) {
  error.clear();
  out = J();
  bool ok = false;
  try {
    LimitedSax<J> sax(out, maxDepth, error);
    ok = J::sax_parse(text, &sax);
  } catch (const std::exception& e) {
    error = e.what();
    ok = false;
  }
  if (!ok) {
    // Keeps a reason already set by Deeper() or parse_error.
    if (error.empty()) error = "not valid JSON";
    // What was built so far is shallow (the limit held), so it goes without deep recursion.
    out = J();
  }
  return ok;
}

}  // namespace

bool ParseJson(const std::string& text, nlohmann::json& out, std::string& error, int maxDepth) {
  return Parse(text, out, error, maxDepth);
}

bool ParseJson(const std::string& text, nlohmann::ordered_json& out, std::string& error,
               int maxDepth) {
  return Parse(text, out, error, maxDepth);
}

std::string JsonSnippet(const nlohmann::json& value, size_t limit) {
  std::string s;
  try {
    // The replace handler substitutes invalid UTF-8, where the default handler would throw.
    s = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  } catch (const std::exception&) {
    s = "?";
  }
  // The limit counts bytes. With 40, a text of 50 becomes its first 37 plus "..."; with 3 or less,
  // a text that is too long becomes just "...".
  if (s.size() > limit) s = s.substr(0, limit > 3 ? limit - 3 : 0) + "...";
  return s;
}

}  // namespace engine
