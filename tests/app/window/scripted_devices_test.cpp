// A scripted pad button in the window is pressed on a virtual pad that SDL reports as a
// real one: the pad comes, then its button goes down and up as the script says.
#include "app/window/scripted_devices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/frame/runtime.h"

namespace {

// SDL's game controller button events since the last call, as the window's loop polls them.
std::vector<SDL_ControllerButtonEvent> Poll_Pad_Buttons() {
  std::vector<SDL_ControllerButtonEvent> buttons;
  SDL_Event event;
  while (SDL_PollEvent(&event))
    if (event.type == SDL_CONTROLLERBUTTONDOWN || event.type == SDL_CONTROLLERBUTTONUP)
      buttons.push_back(event.cbutton);
  return buttons;
}

TEST(Scripted_Devices, A_Pad_Button_Comes_From_A_Virtual_Pad_As_A_Real_Ones_Would) {
  ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
  std::vector<Input_Event> script;
  std::string error;
  ASSERT_TRUE(Parse_Input_Script("0 pad dpleft down\n1 pad dpleft up\n", script, error)) << error;
  Engine::Runtime world;
  {
    Scripted_Devices devices(nullptr, world.Log());  // pads need no window
    Input_Player player(script, devices.Devices());
    Poll_Pad_Buttons();  // the machine's own pads, if any
    player.Deliver_Until(0, world);
    auto down = Poll_Pad_Buttons();
    ASSERT_EQ(down.size(), 1u) << SDL_GetError();
    EXPECT_EQ(down[0].type, SDL_CONTROLLERBUTTONDOWN);
    EXPECT_EQ(down[0].button, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    SDL_GameController* pad = SDL_GameControllerFromInstanceID(down[0].which);
    ASSERT_NE(pad, nullptr);
    EXPECT_STREQ(SDL_GameControllerName(pad), "Kelvar scripted pad");
    EXPECT_EQ(SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT), 1);
    player.Deliver_Until(1, world);
    auto up = Poll_Pad_Buttons();
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up[0].type, SDL_CONTROLLERBUTTONUP);
    EXPECT_EQ(up[0].button, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    EXPECT_EQ(up[0].which, down[0].which);
  }
  SDL_Quit();
}

}  // namespace
