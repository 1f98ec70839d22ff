// The component on the root object "Level_Control" of each level scene: the entry
// points through which a level's content ends the level.
#pragma once

#include "engine/core/callback.h"
#include "engine/core/class_registry.h"
#include "engine/core/component.h"

class Level_Control : public Engine::Component {
 public:
  Engine::Callback<> Level_Completed_Callback;
  Engine::Callback<> Level_Failed_Callback;

  // Stores the two callbacks.
  void Init_Level(Engine::Callback<> level_complete, Engine::Callback<> level_failed);
  // Disables input (releasing the joystick), reports completion, cheers.
  void Level_Completed();
  // Reports failure and plays the fail sound; input stays enabled.
  void Level_Failed();

  static void Describe(Engine::Class_Builder<Level_Control>& c) {
    c.Operation<&Level_Control::Level_Completed>("Level_Completed")
        .Operation<&Level_Control::Level_Failed>("Level_Failed");
  }
};

// For the main scene's content: ends the level through the linked level scene's control,
// which the main scene's references cannot reach (an animator event calls it, say at the
// end of the last quest's closing moment). Without a linked level it does nothing.
class Level_Complete_Trigger : public Engine::Component {
 public:
  void Complete_Level();

  static void Describe(Engine::Class_Builder<Level_Complete_Trigger>& c) {
    c.Operation<&Level_Complete_Trigger::Complete_Level>("Complete_Level");
  }
};
