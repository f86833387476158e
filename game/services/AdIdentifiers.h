#pragma once
// The forms of the identifiers the ad networks, the push service and the in-game banner are
// configured with. Only the form is checked; whether an account owns them is the network's
// business. Identifiers are never written to a log line or a report: messages name the field.
#include <string>

namespace game::ads {

// Network A's ad unit ids start with this and are 38 characters long.
inline constexpr const char* kUnitIdPrefix = "na-app-pub-";

// Network A's ad unit id: the prefix, a 16-digit publisher number, "/", a 10-digit unit number.
bool IsUnitId(const std::string& s);
// Network B's app key: 70 lower-case letters.
bool IsAppKey(const std::string& s);
// Network B's zone id: 24 hexadecimal digits.
bool IsZoneId(const std::string& s);
// Network C's app and placement ids and the push service's app id: 8-4-4-4-12 hexadecimal digits.
bool IsUuid(const std::string& s);
// An http(s) address with a host whose query carries utm_source, utm_medium and utm_campaign.
bool IsAdvertiserLink(const std::string& s);

}  // namespace game::ads
