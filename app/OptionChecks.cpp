/*
 * Builds CLI11 validators that parse the whole text of a value as an integer and answer with an
 * empty string to accept it or with the message the user gets to see.
 */
#include "app/OptionChecks.h"

#include <charconv>
#include <string>

namespace app {
namespace {

template <class T>
bool ParseWhole(const std::string& s, T& out) {
  // from_chars stops at the first character it cannot use, so "12x" parses as 12 with p short of
  // the end and is refused.
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && p == end && !s.empty();
}

std::string Range(long long min, long long max) {
  if (max == std::numeric_limits<long long>::max()) return "from " + std::to_string(min) + " up";
  return "from " + std::to_string(min) + " to " + std::to_string(max);
}

}  // namespace

// The bounds are captured by value because the validator outlives this call.
CLI::Validator WholeNumber(long long min, long long max) {
  return CLI::Validator(
      [min, max](std::string& s) -> std::string {
        long long v = 0;
        if (ParseWhole(s, v) && v >= min && v <= max) return {};
        return "must be a whole number " + Range(min, max) + ", not '" + s + "'";
      },
      Range(min, max));
}

CLI::Validator UnsignedWholeNumber() {
  return CLI::Validator(
      [](std::string& s) -> std::string {
        uint64_t v = 0;
        if (ParseWhole(s, v)) return {};
        return "must be a whole number from 0 to " +
               std::to_string(std::numeric_limits<uint64_t>::max()) + ", not '" + s + "'";
      },
      "");
}

}  // namespace app
