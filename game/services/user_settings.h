// The player's own settings, kept in the world's key-value store so that they survive
// a restart: whether sound, music and haptics are on, and whether the desktop shows its
// demo interstitial cards. Sound, music and haptics are on and the demo off until the
// player switches them; a reset of progress (which clears the store) restores those
// defaults. A switch takes effect at once: the settings panel tells the audio control
// (Apply_Settings).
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
  static constexpr const char* Music_On_Key = "Settings_Music_On";
  static constexpr const char* Demo_Interstitials_On_Key = "Settings_Demo_Interstitials_On";  // missing = off

  // Whether sound effects and the island's ambience play.
  static bool Sound_On(Engine::World& world);
  static void Set_Sound_On(Engine::World& world, bool on);
  // Whether the music plays.
  static bool Music_On(Engine::World& world);
  static void Set_Music_On(Engine::World& world, bool on);
  // Whether haptic pulses play.
  static bool Haptics_On(Engine::World& world);
  static void Set_Haptics_On(Engine::World& world, bool on);
  // Whether the desktop's demo interstitial cards interrupt play.
  static bool Demo_Interstitials_On(Engine::World& world);
  static void Set_Demo_Interstitials_On(Engine::World& world, bool on);
};
