#include "engine/render/DriverPreload.h"

#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace engine::gl {
namespace {

// The folder of the loaded libGL, where Debian's multiarch layout keeps dri/ beside it.
std::string LibraryFolder(void* handle) {
  char origin[4096] = {0};
  if (!handle || dlinfo(handle, RTLD_DI_ORIGIN, origin) != 0) return "";
  return origin;
}

void Preload() {
  // Left loaded for the process: the window's context uses them next.
  void* gl = dlopen("libGL.so.1", RTLD_NOW | RTLD_GLOBAL);
  dlopen("libEGL.so.1", RTLD_NOW | RTLD_GLOBAL);
  std::string dri;
  if (const char* path = std::getenv("LIBGL_DRIVERS_PATH"); path && *path)
    dri = std::string(path).substr(0, std::string(path).find(':'));
  else if (std::string folder = LibraryFolder(gl); !folder.empty())
    dri = folder + "/dri";
  if (!dri.empty()) dlopen((dri + "/swrast_dri.so").c_str(), RTLD_NOW | RTLD_GLOBAL);
}

struct Loader {
  std::once_flag started;
  std::thread thread;
  std::mutex joining;
  // A thread still joinable at exit would end the process: it is joined here at the latest.
  ~Loader() { Join(); }
  void Join() {
    std::lock_guard<std::mutex> lock(joining);
    if (thread.joinable()) thread.join();
  }
};
Loader& L() {
  static Loader l;
  return l;
}

}  // namespace

void PreloadDriverAsync() {
  Loader& l = L();
  std::call_once(l.started, [&l] { l.thread = std::thread(Preload); });
}

void WaitForDriverPreload() { L().Join(); }

}  // namespace engine::gl
