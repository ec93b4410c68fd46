/*
 * Each function spends one random draw and scales it to a sound's pitch.
 */
#include "play/turn_pitches.h"

#include <cmath>

#include "core/random_source.h"

namespace velmoran {

int MoveBlipPitch() {
  return 49 + 8 * RandomInt(4);
}

int MoveSoundPitch() {
  return 155 + 4 * RandomInt(10);
}

double TurnTonePitch() {
  return std::nearbyint(100 + 10 * Rnd());
}

}  // namespace velmoran
