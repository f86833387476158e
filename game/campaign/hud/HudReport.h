#pragma once
// The "hud" section of the run report: which panels show, the texts a player reads, the star
// fills, the weapon slots, and the screen rectangles (pixels, origin bottom-left) of the main
// elements.
#include <nlohmann/json_fwd.hpp>

namespace engine {
class Object;
}

namespace game {
void WriteHudReport(nlohmann::ordered_json& report);
// {"shown": bool, "rect": [x, y, width, height]} of an interface object (rect when shown).
nlohmann::ordered_json ReportElement(const engine::Object* o);
}  // namespace game
