/*
 * Finds resource files under a root directory and keeps loaded values in a cache shared by all
 * types. LoadErased looks in the cache first, then calls the loader registered for the type; such
 * loaders can use FindFile and ReadText to reach their data.
 */
#include "engine/content/Resources.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/content/Asset.h"
#include "engine/core/Log.h"

namespace engine {
namespace fs = std::filesystem;
namespace {
std::string& RootDir() {
  static std::string r = "assets";
  return r;
}
std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>>& Cache() {
  static std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> c;
  return c;
}
// An unreadable folder on the way is not inside: nothing there can be loaded anyway.
bool Inside(const fs::path& root, const fs::path& p) {
  std::error_code ec;
  // Resolves ".." and symbolic links, and works even when the last parts of the path do not exist.
  auto r = fs::weakly_canonical(root, ec);
  if (ec) return false;
  auto q = fs::weakly_canonical(p, ec);
  if (ec) return false;
  auto rs = r.string(), qs = q.string();
  // A common prefix is not enough: with root "/a/assets", the path "/a/assets2/x" matches it, but
  // the next character is '2' and not '/', so it is refused.
  return qs.compare(0, rs.size(), rs) == 0 &&
         (qs.size() == rs.size() || qs[rs.size()] == '/' || rs.ends_with('/'));
}
}  // namespace

void Resources::SetRoot(const std::string& dir) {
  RootDir() = dir;
  // Cached paths are relative to the old root and could name other files under the new one.
  ClearCache();
}
const std::string& Resources::Root() { return RootDir(); }

std::string Resources::FindFile(const std::string& path, std::initializer_list<const char*> exts) {
  fs::path root(RootDir());
  // An absolute path replaces the root here, so the check below must come before any file access.
  fs::path base = root / path;
  if (!Inside(root, base)) {
    Log::Error("Resource path '" + path + "' is outside the assets directory or cannot be reached");
    return "";
  }
  std::error_code ec;
  if (fs::is_regular_file(base, ec)) return base.string();
  for (const char* e : exts) {
    fs::path p = base;
    // Appends to the name: "ui/menu" with ".json" becomes "ui/menu.json". The path as given is
    // tried first.
    p += e;
    if (fs::is_regular_file(p, ec)) return p.string();
  }
  return "";
}

bool Resources::ReadText(const std::string& file, std::string& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

std::map<std::type_index, Resources::ErasedLoader>& Resources::Loaders() {
  static std::map<std::type_index, ErasedLoader> l;
  return l;
}

std::shared_ptr<void> Resources::LoadErased(std::type_index type, const std::string& path) {
  // The type is part of the key, so one path can be cached separately for two types.
  auto key = std::make_pair(type, path);
  auto it = Cache().find(key);
  if (it != Cache().end()) return it->second;
  auto lit = Loaders().find(type);
  if (lit == Loaders().end()) {
    Log::Error("No loader for the resource kind of '" + path + "'");
    return nullptr;
  }
  auto value = lit->second(path);
  // A failed load is not cached; the next request tries again.
  if (value) Cache()[key] = value;
  return value;
}

void Resources::ClearCache() { Cache().clear(); }

void Resources::ClearCache(std::string_view under, std::string_view keep) {
  std::erase_if(Cache(), [&](const auto& entry) {
    const std::string& path = entry.first.second;
    // Compares plain text, so "ui" also covers "uimenu"; "ui/" limits it to the folder. The path
    // in keep stays for every type.
    return path.starts_with(under) && path != keep;
  });
}

}  // namespace engine
