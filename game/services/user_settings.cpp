#include "game/services/user_settings.h"

#include <array>
#include <memory>
#include <optional>

#include "engine/core/world.h"
#include "engine/store/key_value_store.h"

namespace {

// The switches as last read or written in this world, so that play (every footstep asks
// for the sound switch) never reads the database; the store stays what survives a run.
struct Settings_Memo {
  std::array<std::optional<bool>, 4> Switches;  // by User_Settings::e_Switch
};

Settings_Memo& Memo(Engine::World& world) {
  if (Settings_Memo* memo = world.Service<Settings_Memo>()) return *memo;
  world.Set_Service(std::make_unique<Settings_Memo>());
  return *world.Service<Settings_Memo>();
}

struct Switch_Info {
  const char* Key;
  bool Missing;  // the value of a switch the player never set
};

constexpr std::array<Switch_Info, 4> Switches = {{
    {User_Settings::Sound_On_Key, true},
    {User_Settings::Music_On_Key, true},
    {User_Settings::Haptics_On_Key, true},
    {User_Settings::Demo_Interstitials_On_Key, false},
}};

}  // namespace

bool User_Settings::Is_On(Engine::World& world, e_Switch which) {
  std::optional<bool>& known = Memo(world).Switches[static_cast<size_t>(which)];
  const Switch_Info& info = Switches[static_cast<size_t>(which)];
  if (!known) known = world.Store().Get_Int(info.Key, info.Missing ? 1 : 0) != 0;
  return *known;
}

void User_Settings::Set_On(Engine::World& world, e_Switch which, bool on) {
  Memo(world).Switches[static_cast<size_t>(which)] = on;
  const char* key = Switches[static_cast<size_t>(which)].Key;
  Engine::Key_Value_Store& store = world.Store();
  if (!store.Set_Int(key, on ? 1 : 0))
    world.Log().Error(std::string("Setting ") + key + " not saved: " + store.Last_Error());
}

void User_Settings::Forget(Engine::World& world) { Memo(world) = {}; }
