/*
 * Checks the written form of ad and push identifiers and of the advertiser's link, with no lookup
 * anywhere. The identifier tests fix the length first and then the characters; the link test walks
 * the query for three required keys.
 */
#include "game/services/AdIdentifiers.h"

#include <cctype>
#include <string_view>

namespace game::ads {
namespace {

// True for an empty view, so callers check the size. The unsigned char matters: isdigit and
// isxdigit are undefined for negative values.
bool All(std::string_view s, int (*test)(int)) {
  for (unsigned char c : s)
    if (!test(c)) return false;
  return true;
}

int IsLowerLetter(int c) { return c >= 'a' && c <= 'z'; }

}  // namespace

bool IsUnitId(const std::string& s) {
  std::string_view prefix = kUnitIdPrefix;
  if (s.size() != 38 || s.compare(0, prefix.size(), prefix) != 0) return false;
  std::string_view rest = std::string_view(s).substr(prefix.size());  // 27 characters
  return All(rest.substr(0, 16), isdigit) && rest[16] == '/' && All(rest.substr(17), isdigit);
}

bool IsAppKey(const std::string& s) { return s.size() == 70 && All(s, IsLowerLetter); }

bool IsZoneId(const std::string& s) { return s.size() == 24 && All(s, isxdigit); }

bool IsUuid(const std::string& s) {
  if (s.size() != 36) return false;
  for (size_t i = 0; i < s.size(); ++i) {
    // Groups of 8-4-4-4-12 put the dashes at 8, 13, 18 and 23.
    bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? s[i] != '-' : !std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
  }
  return true;
}

bool IsAdvertiserLink(const std::string& s) {
  std::string_view v = s;
  size_t scheme = v.rfind("https://", 0) == 0 ? 8 : v.rfind("http://", 0) == 0 ? 7 : 0;
  if (!scheme || v.size() > 2048) return false;
  for (unsigned char c : v)
    if (c <= 0x20 || c >= 0x7F) return false;
  std::string_view rest = v.substr(scheme);
  size_t hostEnd = rest.find_first_of("/?#");
  if (hostEnd == 0 || rest.empty()) return false;
  size_t q = rest.find('?');
  if (q == std::string_view::npos) return false;
  std::string_view query = rest.substr(q + 1);
  query = query.substr(0, query.find('#'));
  bool source = false, medium = false, campaign = false;
  while (!query.empty()) {
    size_t amp = query.find('&');
    std::string_view pair = query.substr(0, amp);
    size_t eq = pair.find('=');
    std::string_view key = pair.substr(0, eq);
    // A key counts only with a value: "utm_source=" leaves source false, "utm_source=game" sets
    // it.
    bool value = eq != std::string_view::npos && eq + 1 < pair.size();
    if (value) {
      source |= key == "utm_source";
      medium |= key == "utm_medium";
      campaign |= key == "utm_campaign";
    }
    if (amp == std::string_view::npos) break;
    query = query.substr(amp + 1);
  }
  return source && medium && campaign;
}

}  // namespace game::ads
