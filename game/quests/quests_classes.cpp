/*
 * Adds the two quest components to the class registry under their names.
 */
#include "game/quests/quests_classes.h"

#include "engine/core/class_registry.h"
#include "game/quests/quest.h"
#include "game/quests/quest_control.h"

void Register_Quests_Classes(Engine::Class_Registry& registry) {
  registry.Add<Quest>("Quest");
  registry.Add<Quest_Control>("Quest_Control");
}
