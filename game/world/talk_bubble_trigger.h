// A talk volume: while the player stands in it, the player's talk bubble shows its line.
#pragma once

#include <string>

#include "engine/core/callback.h"
#include "engine/core/class_registry.h"
#include "engine/core/component.h"

// What talk volumes tell the world (World_Channel<Talk_Events>); the player's talk
// bubble listens and shows the line.
struct Talk_Events {
  Engine::Listener_List<const std::string&> Spoken;  // the player entered a volume with this line
  Engine::Listener_List<const std::string&> Ended;   // the player left it, or it was switched off
};

class Talk_Bubble_Trigger : public Engine::Component {
 public:
  std::string Talk_Text;  // colour tags allowed

  void On_Trigger_Enter(Engine::Collider& other) override;
  // Only the player leaving hides the bubble, and only while it still shows this line:
  // an animal walking out, or leaving one volume for a neighbour's, keeps what is shown.
  void On_Trigger_Exit(Engine::Collider& other) override;
  void On_Disable() override;

  static void Describe(Engine::Class_Builder<Talk_Bubble_Trigger>& c) {
    c.Field("Talk_Text", &Talk_Bubble_Trigger::Talk_Text);
  }

 private:
  void Hide_Own_Line();
};
