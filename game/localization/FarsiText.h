#pragma once
// Farsi written in plain logical order, made ready for a renderer that draws characters as
// stored, left to right: letters take their joined presentation forms and the line is put in
// visual order (runs of digits and Latin letters keep their own order). Each line of a
// multi-line text is ordered by itself; the lines stay top to bottom.
#include <string>

namespace game {

std::string ShapeFarsi(const std::string& logicalUtf8);

}  // namespace game
