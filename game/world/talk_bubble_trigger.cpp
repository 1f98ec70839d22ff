/*
 * Announces a volume's line on a channel shared by the world when the player enters it, and
 * announces its end when the player leaves or the component is disabled.
 */
#include "game/world/talk_bubble_trigger.h"

#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "game/player/player_control.h"
#include "game/services/kelvar.h"
#include "game/util/world_channel.h"

namespace {
bool Is_Player(const Engine::Collider& other) {
  ::Player_Control* player = Kelvar::Player_Control.Get();
  return player && &other.Object() == &player->Object();
}
}  // namespace

void Talk_Bubble_Trigger::On_Trigger_Enter(Engine::Collider& other) {
  if (!Is_Player(other)) return;
  Engine::Invoke_Listeners(World_Channel<Talk_Events>(World()).Spoken, Talk_Text);
}

void Talk_Bubble_Trigger::On_Trigger_Exit(Engine::Collider& other) {
  if (Is_Player(other)) Hide_Own_Line();
}

void Talk_Bubble_Trigger::On_Disable() { Hide_Own_Line(); }

void Talk_Bubble_Trigger::Hide_Own_Line() {
  // Ended carries the text so that listeners can tell whose line is over.
  Engine::Invoke_Listeners(World_Channel<Talk_Events>(World()).Ended, Talk_Text);
}
