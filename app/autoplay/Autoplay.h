#pragma once
// The --autoplay entry: builds the bot the command line asks for, hooks it into the frame and
// adds its section to the run report.
#include <string>

#include "app/Options.h"

namespace app::autoplay {

// "A-B" (or a single "A") into a range of level numbers, 1 <= first <= last. False with a
// message in `error` otherwise.
bool ParseLevelRange(const std::string& text, int& first, int& last, std::string& error);

// The number of shipped level templates (levels/Level1, Level2, ... without a gap).
int ShippedLevels();

// With o.autoplay empty: nothing. Otherwise starts the bot before the first scene loads; false
// (logged) when the options cannot be played.
bool Start(const Options& o);

// Non-zero once the report is built when the bot's run did not come through (a menu walk that
// failed or never finished): the process exits with it.
int ExitCode();

}  // namespace app::autoplay
