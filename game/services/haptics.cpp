/*
 * Each request is appended with its kind, options and current game time; nothing is played.
 */
#include "game/services/haptics.h"

#include "engine/core/world.h"

void Recording_Haptics::Light_Impact(const Haptic_Options& options) {
  Pulses_.push_back({e_Pulse::Light_Impact, options, World_.Time()});
}

void Recording_Haptics::Success(const Haptic_Options& options) {
  Pulses_.push_back({e_Pulse::Success, options, World_.Time()});
}
