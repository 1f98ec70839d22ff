#include "game/world/talk_bubble_trigger.h"

#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "game/player/player_control.h"
#include "game/services/kelvar.h"
#include "game/shell/screens.h"
#include "game/ui/found_item_popup.h"

namespace {
::Talk_Bubble* Bubble() {
  ::UI_Control* ui = Kelvar::UI_Control.Get();
  ::Game_Screen* screen = ui ? ui->Game_Screen.Get() : nullptr;
  return screen ? screen->Player_Talk_Bubble.Get() : nullptr;
}

bool Is_Player(const Engine::Collider& other) {
  ::Player_Control* player = Kelvar::Player_Control.Get();
  return player && &other.Object() == &player->Object();
}
}  // namespace

void Talk_Bubble_Trigger::On_Trigger_Enter(Engine::Collider& other) {
  if (!Is_Player(other)) return;
  if (::Talk_Bubble* bubble = Bubble()) bubble->Show(Talk_Text);
}

void Talk_Bubble_Trigger::On_Trigger_Exit(Engine::Collider& other) {
  if (Is_Player(other)) Hide_Own_Line();
}

void Talk_Bubble_Trigger::On_Disable() { Hide_Own_Line(); }

void Talk_Bubble_Trigger::Hide_Own_Line() {
  ::Talk_Bubble* bubble = Bubble();
  if (bubble && bubble->Object().Active_Self() && bubble->Shown_Text() == Talk_Text) bubble->Hide();
}
