/*
 * Runs a level section from its start to its completion callback, with Drop_Small_Items as the
 * concrete kind. Starting it creates the objects hidden, arms the game screen's start button and
 * enables input. The tap on that button shows the objects, disables input and starts a short
 * routine, and the end of that routine calls back to whoever started the section.
 */
#include "game/shell/level_section.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/player/input_control.h"
#include "game/services/audio_control.h"
#include "game/services/kelvar.h"
#include "game/shell/screens.h"

namespace {
// Height spread either side of Drop_Height.
constexpr float Height_Spread = 0.2f;
// Seconds from the drop to the section's end.
constexpr float Final_View_Seconds = 1;
}  // namespace

void Level_Section::On_Create() {
  if (!Started_Section) Object().Set_Active(false);
}

void Level_Section::Start_Section(Engine::Callback<> section_completed) {
  Section_Completed_Callback = std::move(section_completed);
  // Set before the object is activated: should On_Create run only on that activation, it must find
  // the flag set, or it would hide the section again.
  Started_Section = true;
  Object().Set_Active(true);
  Start_Section();
}

void Level_Section::End_Section() {
  if (Section_Completed_Callback) Section_Completed_Callback();
}

void Drop_Small_Items::Start_Section() {
  Init_Objects();
  Show_UI();
  if (::Input_Control* input = Kelvar::Input_Control.Get()) input->Enable_Input();
}

void Drop_Small_Items::Init_Objects() {
  // Forgets the objects of an earlier start, so the next tap shows only those made now.
  Objects.clear();
  // Without a template there is nothing to drop; the section still runs its tap.
  if (Drop_Object_List.empty()) return;
  Engine::Random& random = World().Random();
  for (int i = 0; i < Drop_Count; ++i) {
    const Engine::Template_Ref& pick =
        Drop_Object_List[static_cast<size_t>(random.Range_Int(0, static_cast<int>(Drop_Object_List.size())))];
    Engine::Scene_Object* o = World().Instantiate(pick.Name, &Object());
    // A template that fails to instantiate is skipped, so Objects may hold fewer than Drop_Count
    // entries.
    if (!o) continue;
    Engine::Vector2 disc = random.Inside_Unit_Circle();
    // With the default Drop_Height of 2.6 the heights run from 2.4 to 2.8. The disc is flat: its y
    // becomes the local z, scaled by Drop_Radius.
    float h = random.Range(Drop_Height - Height_Spread, Drop_Height + Height_Spread);
    o->Transform().Set_Local_Position({disc.x * Drop_Radius, h, disc.y * Drop_Radius});
    if (Randomize_Rotation) o->Transform().Set_Local_Rotation(random.Rotation_Uniform());
    o->Set_Active(false);
    Objects.emplace_back(o);
  }
}

void Drop_Small_Items::Show_UI() {
  ::UI_Control* ui = Kelvar::UI_Control.Get();
  if (::Game_Screen* screen = ui ? ui->Game_Screen.Get() : nullptr)
    screen->Show_Start_Button(Engine::Bind<&Drop_Small_Items::Drop_Objects>(this));
}

void Drop_Small_Items::Drop_Objects() {
  // The references are tested again because an object may have been destroyed between the start
  // and the tap.
  for (const Engine::Ref<Engine::Scene_Object>& o : Objects)
    if (o) o->Set_Active(true);
  Complete_Section();
  if (::Audio_Control* audio = Kelvar::Audio_Control.Get()) {
    audio->Play("Sprinkle", false, false);
    audio->Play_Haptic_Light();
  }
}

void Drop_Small_Items::Complete_Section() {
  if (::Input_Control* input = Kelvar::Input_Control.Get()) input->Disable_Input();
  Start_Routine(Delay_Show_Final_View());
}

Engine::Routine Drop_Small_Items::Delay_Show_Final_View() {
  co_await Engine::Wait_Seconds(Final_View_Seconds);
  End_Section();
}
