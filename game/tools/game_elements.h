// Marks the root of the world: every saveable, quest, entity, station and merchant lies
// below it, and the game finds them by searching its subtree. It sits with the tools,
// the lowest floor that needs it (the spear places its thrown copies under
// Level_Elements); quests, the target arrow and the save cycle above read it too.
#pragma once

#include "engine/core/class_registry.h"
#include "engine/core/component.h"

class Game_Elements : public Engine::Component {
 public:
  Engine::Ref<Engine::Scene_Object> Level_Elements;  // parent of objects made at run time

  static void Describe(Engine::Class_Builder<Game_Elements>& c) {
    c.Field("Level_Elements", &Game_Elements::Level_Elements);
  }
};
