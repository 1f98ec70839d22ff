/*
 * Stores each setting as one integer, read anew at every query and written at every change, so no
 * setting is cached here. The public methods only pair a key and its default with the two helpers
 * below.
 */
#include "game/services/user_settings.h"

#include "engine/core/world.h"
#include "engine/store/key_value_store.h"

namespace {

bool Read_Switch(Engine::World& world, const char* key, bool missing = true) {
  // The default passes through the same test as a stored number: a missing key reads as 1 or 0,
  // and any number but 0 means on.
  return world.Store().Get_Int(key, missing ? 1 : 0) != 0;
}

void Write_Switch(Engine::World& world, const char* key, bool on) {
  Engine::Key_Value_Store& store = world.Store();
  // The caller gets no result; a failed write shows only in the log.
  if (!store.Set_Int(key, on ? 1 : 0))
    world.Log().Error(std::string("Setting ") + key + " not saved: " + store.Last_Error());
}

}  // namespace

bool User_Settings::Sound_On(Engine::World& world) { return Read_Switch(world, Sound_On_Key); }

void User_Settings::Set_Sound_On(Engine::World& world, bool on) { Write_Switch(world, Sound_On_Key, on); }

bool User_Settings::Music_On(Engine::World& world) { return Read_Switch(world, Music_On_Key); }

void User_Settings::Set_Music_On(Engine::World& world, bool on) { Write_Switch(world, Music_On_Key, on); }

bool User_Settings::Haptics_On(Engine::World& world) { return Read_Switch(world, Haptics_On_Key); }

void User_Settings::Set_Haptics_On(Engine::World& world, bool on) { Write_Switch(world, Haptics_On_Key, on); }

bool User_Settings::Demo_Interstitials_On(Engine::World& world) {
  // The one switch that passes its own default: no stored value means off.
  return Read_Switch(world, Demo_Interstitials_On_Key, false);
}

void User_Settings::Set_Demo_Interstitials_On(Engine::World& world, bool on) {
  Write_Switch(world, Demo_Interstitials_On_Key, on);
}
