#pragma once
// The single values of the settings store that hold progress, checked against what they can
// mean, so no screen shows nonsense from a damaged or edited store. A value outside its range is
// repaired in the store with one warning.
#include <string>

namespace game {

// "LastLevel" and "CurrentLevel" within the campaign (1 to one past the last level); run once at
// load. Absent keys stay absent.
void RepairStoredProgress();

// A stored index into a list of count entries (the chosen character): the value, or
// fallback, written back with one warning, when it names no entry. count 0 checks nothing.
int StoredIndex(const std::string& key, int count, int fallback = 0);

}  // namespace game
