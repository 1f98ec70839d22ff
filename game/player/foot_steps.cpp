#include "game/player/foot_steps.h"

#include "game/services/audio_control.h"
#include "game/shell/kelvar.h"

void Foot_Steps::Foot_Step_SFX() {
  if (::Audio_Control* audio = Kelvar::Audio_Control.Get()) audio->Play("Foot_Step", 0.2f, false, false);
}
