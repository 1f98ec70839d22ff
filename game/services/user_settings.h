// The player's own settings, kept in the world's key-value store so that they survive
// a restart: whether sound, music and haptics are on, and whether the desktop shows its
// demo interstitial cards. Sound, music and haptics are on and the demo off until the
// player switches them; a reset of progress (which clears the store) restores those
// defaults. A switch takes effect at once: the settings panel tells the audio control
// (Apply_Settings). Each switch is read from the store once a world and kept in memory.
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

  // The player's switches.
  enum class e_Switch {
    Sound,               // sound effects and the island's ambience
    Music,               // the music
    Haptics,             // haptic pulses
    Demo_Interstitials,  // the desktop's demo interstitial cards interrupt play
  };
  // Whether `which` is on: read from the store once a world, then from memory.
  static bool Is_On(Engine::World& world, e_Switch which);
  // Switches `which`, in memory and in the store (an error is logged when the store
  // cannot keep it: the switch holds for this run).
  static void Set_On(Engine::World& world, e_Switch which, bool on);
  // Drops what was read, after the store was cleared behind the settings' back (a reset
  // of progress): the next read asks the store again.
  static void Forget(Engine::World& world);

  static bool Sound_On(Engine::World& world) { return Is_On(world, e_Switch::Sound); }
  static bool Music_On(Engine::World& world) { return Is_On(world, e_Switch::Music); }
  static bool Haptics_On(Engine::World& world) { return Is_On(world, e_Switch::Haptics); }
  static bool Demo_Interstitials_On(Engine::World& world) { return Is_On(world, e_Switch::Demo_Interstitials); }
  static void Set_Sound_On(Engine::World& world, bool on) { Set_On(world, e_Switch::Sound, on); }
  static void Set_Music_On(Engine::World& world, bool on) { Set_On(world, e_Switch::Music, on); }
  static void Set_Haptics_On(Engine::World& world, bool on) { Set_On(world, e_Switch::Haptics, on); }
  static void Set_Demo_Interstitials_On(Engine::World& world, bool on) {
    Set_On(world, e_Switch::Demo_Interstitials, on);
  }
};
