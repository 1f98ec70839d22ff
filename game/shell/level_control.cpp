/*
 * Passes the end of a level on to the callbacks stored by Init_Level, then adds sound and haptics
 * if an audio control is registered.
 */
#include "game/shell/level_control.h"

#include "game/player/input_control.h"
#include "game/services/audio_control.h"
#include "game/services/kelvar.h"

void Level_Control::Init_Level(Engine::Callback<> level_complete, Engine::Callback<> level_failed) {
  Level_Completed_Callback = std::move(level_complete);
  Level_Failed_Callback = std::move(level_failed);
}

// Input goes off before the callback runs, so whatever the callback shows or starts begins with
// input disabled, and a callback that enables input again has the last word.
void Level_Control::Level_Completed() {
  if (::Input_Control* input = Kelvar::Input_Control.Get()) input->Disable_Input();
  if (Level_Completed_Callback) Level_Completed_Callback();
  if (::Audio_Control* audio = Kelvar::Audio_Control.Get()) {
    audio->Play("Cheers", false, false);
    audio->Play_Haptic_Success();
  }
}

void Level_Control::Level_Failed() {
  if (Level_Failed_Callback) Level_Failed_Callback();
  if (::Audio_Control* audio = Kelvar::Audio_Control.Get()) {
    audio->Play("Fail", false, false);
    audio->Play_Haptic_Failure();
  }
}

void Level_Complete_Trigger::Complete_Level() {
  if (::Level_Control* level = Kelvar::Level_Control.Get()) level->Level_Completed();
}
