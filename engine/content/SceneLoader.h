#pragma once
// Scenes are JSON documents at assets/scenes/<name>.json; assets/scenes/build.json lists them in
// build order.
#include <string>

namespace engine {
// Reads the build list and installs the scene job factory. False if the list is unreadable.
bool InstallSceneLoader();
}  // namespace engine
