// The scene loader, end to end: the input is a scene file in the build list; it is loaded after
// a good scene as the game loads any scene, woken, and run for a frame. A file that cannot be
// built shows the error screen. Whatever the file: no crash, no hang.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "fuzz/FuzzSetup.h"

namespace fs = std::filesystem;

namespace {

// An assets folder of its own: the shipped content copied in (links would lead outside the
// folder, and the loader refuses such paths), and a scenes folder holding the build list, a good
// scene and the input. Made once, removed at exit.
const std::string& Root() {
  static const std::string* root = [] {
    fs::path dir = fs::temp_directory_path() / ("ironpost-fuzz-scene-" + std::to_string(getpid()));
    fs::create_directories(dir / "scenes");
    for (auto& e : fs::directory_iterator(IRONPOST_ASSETS_DIR))
      if (e.path().filename() != "scenes") {
        std::error_code ec;
        fs::copy(e.path(), dir / e.path().filename(), fs::copy_options::recursive, ec);
      }
    std::ofstream(dir / "scenes" / "build.json") << R"(["Good", "Fuzz"])";
    std::ofstream(dir / "scenes" / "Good.json") << R"({"objects": [{"id": 1, "name": "Good"}]})";
    engine::Resources::SetRoot(dir.string());
    engine::InstallSceneLoader();
    // Never freed: the exit handler below still needs it.
    auto* path = new std::string(dir.string());
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(Root(), ec);
    });
    return path;
  }();
  return *root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Setup();
  fs::path file = fs::path(Root()) / "scenes" / "Fuzz.json";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  // Each input starts from a clean world (Setup and the previous input end with a reset).
  engine::SceneManager::LoadSceneNow("Good");
  engine::SceneManager::LoadSceneNow("Fuzz");
  engine::Engine::Frame(1.0f / 60.0f);
  engine::Engine::Reset();
  return 0;
}
