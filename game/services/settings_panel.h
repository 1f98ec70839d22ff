// The game's settings popup on the desktop: sound, music and haptics on or off, each at
// once, the demo interstitial cards on or off, the language (each tap shows the next
// one at once: languages.h), and a reset of all progress behind a confirmation. Drawn
// with the engine's UI model over the game.
//
// Reset of progress starts the game afresh in the same run: every scene but the
// services' own is unloaded, then, once the game's objects are gone (so that no save
// of theirs can land after it), every key of the store is deleted, and the first of
// those scenes (the main scene) is loaded again and builds a new game from the empty
// store. A cover with the title hides the moments in between. The player's settings go
// back to on with it, and the language to the system's.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace Engine {
class Button;
class Text;
}  // namespace Engine

class Settings_Panel : public Engine::Component {
 public:
  Engine::Ref<Engine::Button> Sound_Button;     // switches sound
  Engine::Ref<Engine::Button> Music_Button;     // switches music
  Engine::Ref<Engine::Button> Haptics_Button;   // switches haptics
  Engine::Ref<Engine::Button> Demo_Ads_Button;  // switches the demo interstitial cards
  Engine::Ref<Engine::Button> Language_Button;  // shows the next language
  Engine::Ref<Engine::Button> Reset_Button;     // asks to confirm the reset
  Engine::Ref<Engine::Button> Confirm_Button;   // resets (shown while confirming)
  Engine::Ref<Engine::Button> Cancel_Button;    // keeps the progress (shown while confirming)
  Engine::Ref<Engine::Button> Close_Button;     // closes the panel

  // Opens the panel over the game.
  static Settings_Panel& Show(Engine::World& world);

  void Toggle_Sound();
  void Toggle_Music();
  void Toggle_Haptics();
  void Toggle_Demo_Ads();
  void Next_Language();
  // Shows the confirmation in place of the settings.
  void Ask_Reset();
  // Erases the progress and starts the game afresh (see the note above); closes the panel.
  void Confirm_Reset();
  // Back from the confirmation to the settings.
  void Cancel_Reset();
  void Close();

 private:
  // After a switch: the audio control applies it, the labels show it.
  void Switched();
  void Show_Switches();
  static Engine::Routine Start_Afresh(Engine::World& world);
  // What the window shows between the old game and the new one.
  static Engine::Scene_Object& Restart_Cover(Engine::World& world);

  Engine::Ref<Engine::Scene_Object> Settings_Page_;
  Engine::Ref<Engine::Scene_Object> Confirm_Page_;
};
