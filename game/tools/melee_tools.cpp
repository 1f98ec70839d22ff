#include "game/tools/melee_tools.h"

#include "game/shell/kelvar.h"
#include "game/shell/main_game_control.h"

namespace {
constexpr float Hit_Delay_Seconds = 0.36f;  // seconds from swing to hit at speed 1
}

void Melee_Tool::Perform_Attack() {
  float speed = Swing_Speed();
  Report_Attack(speed);
  if (::Main_Game_Control* mgc = Kelvar::MGC.Get())
    mgc->Call_Delay(Engine::Bind<&Melee_Tool::Apply_Damage_To_Targets>(this), Hit_Delay_Seconds / speed);
  Play_Attack_SFX();
  Swing_Feedback();
}

void Melee_Tool::Apply_Damage_To_Targets() {
  // By position, re-reading the length: a hit may change what is in range.
  for (size_t i = 0; i < Entities_In_Range.size(); ++i)
    if (Entity* e = Entities_In_Range[i].Get(); e && Is_Target(*e)) Strike(*e);
}
