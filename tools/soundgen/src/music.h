#pragma once

#include <string>

#include "synth.h"

namespace soundgen {

/// A music loop by name ("title", "level1".."level8", "tamvel", "closing"); its length is a
/// whole number of bars and every note's tail wraps to the start, so it loops without a seam.
Buffer Music(const std::string& name);
/// A sound effect or short loop by name ("beep", "crash", "engine", ...).
Buffer Effect(const std::string& name);

}  // namespace soundgen
