#include "game/tools/melee_tools.h"

#include "game/services/kelvar.h"
#include "game/util/kelvar_utils.h"

namespace {
constexpr float Hit_Delay_Seconds = 0.36f;  // seconds from swing to hit at speed 1
}

void Melee_Tool::Perform_Attack() {
  float speed = Swing_Speed();
  Report_Attack(speed);
  Kelvar::Start_Lasting_Routine(
      Kelvar_Utils::Call_After(Hit_Delay_Seconds / speed, Engine::Bind<&Melee_Tool::Apply_Damage_To_Targets>(this)));
  Play_Attack_SFX();
  Swing_Feedback();
}

void Melee_Tool::Apply_Damage_To_Targets() {
  // By position, re-reading the length: a hit may change what is in range.
  for (size_t i = 0; i < Entities_In_Range.size(); ++i)
    if (Entity* e = Entities_In_Range[i].Get(); e && Is_Target(*e)) Strike(*e);
}
