/*
 * Hands a routine to the entry component, or drops it when that reference is empty.
 */
#include "game/services/kelvar.h"

#include "engine/core/component.h"

void Kelvar::Start_Lasting_Routine(Engine::Routine routine) {
  if (Engine::Component* entry = Main_Game_Control.Get()) entry->Start_Routine(std::move(routine));
}
