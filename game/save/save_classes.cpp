/*
 * Adds the one saving component here, Save_Active_State, to the class registry.
 */
#include "game/save/save_classes.h"

#include "engine/core/class_registry.h"
#include "game/save/save_active_state.h"

void Register_Save_Classes(Engine::Class_Registry& registry) { registry.Add<Save_Active_State>("Save_Active_State"); }
