/*
 * Enters five component types into the class registry, each under a string equal to its class
 * name; another component would need its header included above and an Add call of its own below.
 */
#include "game/services/services_classes.h"

#include "engine/core/class_registry.h"
#include "game/services/analytics_control.h"
#include "game/services/audio_control.h"
#include "game/services/monetization_control.h"
#include "game/services/move_on_remote_config.h"
#include "game/services/show_on_remote_config.h"

void Register_Services_Classes(Engine::Class_Registry& registry) {
  registry.Add<Audio_Control>("Audio_Control");
  registry.Add<Monetization_Control>("Monetization_Control");
  registry.Add<Analytics_Control>("Analytics_Control");
  registry.Add<Move_On_Remote_Config>("Move_On_Remote_Config");
  registry.Add<Show_On_Remote_Config>("Show_On_Remote_Config");
}
