// Shows or hides objects by remote-config variant; checked each time its object becomes
// active. When one of the listed variants holds, Show (or, when Show is empty, this
// object) is made active and Hide inactive; otherwise the other way round.
#pragma once

#include <vector>

#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "game/services/analytics_control.h"

class Show_On_Remote_Config : public Engine::Component {
 public:
  std::vector<e_Remote_Config> Remote_Config;  // the variants that show
  Engine::Ref<Engine::Scene_Object> Show;      // active while a variant holds
  Engine::Ref<Engine::Scene_Object> Hide;      // inactive while a variant holds

  void On_Enable() override { Set_Visibility(); }
  // Applies the rule above.
  void Set_Visibility();

  static void Describe(Engine::Class_Builder<Show_On_Remote_Config>& c) {
    c.Field("Remote_Config", &Show_On_Remote_Config::Remote_Config)
        .Field("Show", &Show_On_Remote_Config::Show)
        .Field("Hide", &Show_On_Remote_Config::Hide);
  }
};
