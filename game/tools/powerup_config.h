// A power-up's configuration and live state (the running boots).
#pragma once

#include <string>

#include "engine/core/fields.h"

// The power-up kinds.
enum class e_Powerup_Type { Running_Boots = 0, Golden_Axe = 1 };

template <>
struct Engine::Enum_Names<e_Powerup_Type> {
  static constexpr std::string_view Names[] = {"Running_Boots", "Golden_Axe"};
};

struct Powerup_Config {
  float Move_Speed_Multiplier = 1;             // factor on movement speed while active; 1: no change
  float Timeout = 120;                         // seconds one activation lasts
  std::string Skin_Element = "Running_Boots";  // model child shown while active; empty for none
  float Countdown = 0;                         // seconds left while active
  bool Active = false;                         // running now

  // The widest values the game accepts, authored or restored: a speed factor of more
  // than a hundred or a countdown of more than a year is no state the game can make.
  static constexpr float Max_Speed_Multiplier = 100;
  static constexpr float Max_Seconds = 365 * 24 * 3600.0f;

  static void Describe(Engine::Record_Builder<Powerup_Config>& r) {
    r.Field("Move_Speed_Multiplier", &Powerup_Config::Move_Speed_Multiplier,
            {.Min = 0, .Max = Max_Speed_Multiplier, .Min_Excluded = true})
        .Field("Timeout", &Powerup_Config::Timeout, Engine::Range(0, Max_Seconds))
        .Field("Skin_Element", &Powerup_Config::Skin_Element)
        .Field("Countdown", &Powerup_Config::Countdown, Engine::Range(-Max_Seconds, Max_Seconds))
        .Field("Active", &Powerup_Config::Active);
  }
};
