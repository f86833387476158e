#pragma once
// Resources by path under the assets directory ("levels/Level7", "Languages/En").
// Each resource kind registers a loader; loads are cached by path.
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

namespace engine {

class Resources {
 public:
  static void SetRoot(const std::string& assetsDir);
  static const std::string& Root();
  // The file for a resource path: tries the path as given, then with each extension.
  // Returns "" if none exists. Paths that climb out of the assets directory are refused.
  static std::string FindFile(const std::string& path, std::initializer_list<const char*> exts);
  static bool ReadText(const std::string& file, std::string& out);

  template <class T>
  using Loader = std::function<std::shared_ptr<T>(const std::string& path)>;
  template <class T>
  static void RegisterLoader(Loader<T> loader) {
    Loaders()[std::type_index(typeid(T))] = [loader](const std::string& p) {
      return std::static_pointer_cast<void>(loader(p));
    };
  }
  // Cached; null (and a log line from the loader) if it cannot be loaded.
  template <class T>
  static std::shared_ptr<T> Load(const std::string& path) {
    return std::static_pointer_cast<T>(LoadErased(std::type_index(typeid(T)), path));
  }
  static void ClearCache();
  // Drops the cached resources whose path starts with `under` (what one level owns), except
  // `keep`; everything else stays for the next scene.
  static void ClearCache(std::string_view under, std::string_view keep = {});

 private:
  using ErasedLoader = std::function<std::shared_ptr<void>(const std::string&)>;
  static std::map<std::type_index, ErasedLoader>& Loaders();
  static std::shared_ptr<void> LoadErased(std::type_index type, const std::string& path);
};

}  // namespace engine
