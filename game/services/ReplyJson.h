#pragma once
// Reading untrusted JSON replies of the network services: a bounded parse, integers that may
// arrive as text, and nodes found by a path such as "release.packages[0].version_code".
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "engine/net/Http.h"

namespace game::reply {

constexpr int kMaxDepth = 32;

// Parses UTF-8 JSON nested at most kMaxDepth deep; false with the reason (no text of the body).
bool Parse(const std::string& body, nlohmann::json& out, std::string& why);
// A 32-bit integer held as a JSON integer, or as text of decimal digits with an optional minus.
bool ReadInt(const nlohmann::json& value, int& out);
// The node at path ("a.b[0].c"), or null when a step is missing or of the wrong kind.
const nlohmann::json* Find(const nlohmann::json& root, std::string_view path);

// "Error :" with the failed request's reply text, why it failed and its path (no query).
std::string ErrorLine(const engine::net::HttpOperation& op);
// Whether the operation ended without a usable reply (a connection error or an error status).
bool Failed(const engine::net::HttpOperation& op);
// A base address and a path joined with one slash.
std::string Join(std::string base, std::string_view path);

}  // namespace game::reply
