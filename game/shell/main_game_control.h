// The entry component: fills the registry first of all creation hooks, starts the
// loader section on the first frame, and runs delayed calls for everyone.
#pragma once

#include "engine/core/callback.h"
#include "engine/core/class_registry.h"
#include "engine/core/component.h"

class UI_Control;
class Input_Control;
class Audio_Control;
class Section_Control;
class Game_Control;
class Camera_Control;
class Game_Elements;
class Settings;
class Analytics_Control;
class Monetization_Control;
class Craft_Station_Control;

class Main_Game_Control : public Engine::Component {
 public:
  Engine::Ref<::UI_Control> UI_Control;
  Engine::Ref<::Input_Control> Input_Control;
  Engine::Ref<::Audio_Control> Audio_Control;
  Engine::Ref<::Section_Control> Section_Control;
  Engine::Ref<::Game_Control> Game_Control;
  Engine::Ref<::Camera_Control> Camera_Control;
  Engine::Ref<::Game_Elements> Game_Elements;
  Engine::Ref<::Settings> Settings;
  Engine::Ref<::Analytics_Control> Analytics_Control;
  Engine::Ref<::Monetization_Control> Monetization_Control;
  Engine::Ref<::Craft_Station_Control> Craft_Station_Control;

  void On_Create() override;
  void On_Start() override;

  // Starts the loader section.
  void Start_Game();
  // Invokes `call_action` once, `delay` seconds of game time from now; never inside
  // this call, even for 0, and never cancelled.
  void Call_Delay(Engine::Callback<> call_action, float delay);
  // Invokes `call_action` once the next physics step has completed.
  void Call_Next_Frame(Engine::Callback<> call_action);

  static void Describe(Engine::Class_Builder<Main_Game_Control>& c);

 private:
  Engine::Routine Delay_Routine(Engine::Callback<> call_action, float delay);
  Engine::Routine Next_Step_Routine(Engine::Callback<> call_action);
};
