#pragma once
// Checks of command-line values with short messages a person can act on; each option adds its
// own with ->check(...).
#include <CLI/CLI.hpp>
#include <cstdint>
#include <limits>

namespace app {

// A whole number from min to max (max at its default: no upper bound).
CLI::Validator WholeNumber(long long min, long long max = std::numeric_limits<long long>::max());
// Any whole number that fits 64 bits unsigned (seeds).
CLI::Validator UnsignedWholeNumber();

}  // namespace app
