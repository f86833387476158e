#pragma once
// JSON from files and from the settings store. Never throws, and refuses documents nested deeper
// than any content of ours is, so nothing that later walks, copies or prints a tree can run out
// of stack. Includes nlohmann/json: include it from .cpp files only.
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

// Far deeper than any scene, template or record; shallow enough for recursive copies and dumps.
constexpr int kJsonMaxDepth = 64;

// Parses the whole text into out. On a syntax error, a number beyond a double, or nesting deeper
// than maxDepth returns false with a one-line reason, and out is null.
bool ParseJson(const std::string& text, nlohmann::json& out, std::string& error,
               int maxDepth = kJsonMaxDepth);
bool ParseJson(const std::string& text, nlohmann::ordered_json& out, std::string& error,
               int maxDepth = kJsonMaxDepth);

// A value's text for a log line, cut to about limit characters. Safe on any tree ParseJson made.
std::string JsonSnippet(const nlohmann::json& value, size_t limit = 40);

}  // namespace engine
