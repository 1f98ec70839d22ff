// The entry component: fills the registry first of all creation hooks and starts the
// loader section on the first frame. It stays active for the whole run, so it hosts the
// routines that must outlive the component that wants them (Kelvar::Main_Game_Control).
#pragma once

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

  static void Describe(Engine::Class_Builder<Main_Game_Control>& c);
};
