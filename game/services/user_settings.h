// The player's own settings, kept in the world's key-value store so that they survive
// a restart: whether sound and haptics are on. Both are on until the player switches
// them off; a reset of progress (which clears the store) switches them on again.
#pragma once

namespace Engine {
class World;
}

class User_Settings {
 public:
  User_Settings() = delete;

  // Store keys; 1 on, 0 off, missing = on.
  static constexpr const char* Sound_On_Key = "Settings_Sound_On";
  static constexpr const char* Haptics_On_Key = "Settings_Haptics_On";

  // Whether sound effects play.
  static bool Sound_On(Engine::World& world);
  static void Set_Sound_On(Engine::World& world, bool on);
  // Whether haptic pulses play.
  static bool Haptics_On(Engine::World& world);
  static void Set_Haptics_On(Engine::World& world, bool on);
};
