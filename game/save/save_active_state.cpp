/*
 * Writes the object's own active flag as a record, and applies it again only when the record can
 * be read.
 */
#include "game/save/save_active_state.h"

#include "engine/core/scene_object.h"

std::string Save_Active_State::Get_Save_Data() {
  return Engine::Record_To_Text(Active_State_Save_Data{Object().Active_Self()});
}

void Save_Active_State::Set_Save_Data(const std::string& data_str) {
  Active_State_Save_Data data;
  if (Read_Save_Record(data_str, data)) Object().Set_Active(data.Active);
}
