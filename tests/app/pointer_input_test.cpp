// The window's keys on the focus: Enter presses as a tap and holds while held, the
// mouse takes the pointer back without a click, Esc goes back, and the arrows move the
// focus only while a card covers the game.
#include "app/window/pointer_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/ui_focus.h"
#include "ui/ui_scene.h"

namespace {

class Window_Keys : public Ui_Test::Ui_Scene {
 protected:
  Window_Keys() {
    Input.Set_Sizes({1080, 1920}, {1080, 1920});
    Go = &Button_At("Go", Canvas_Object, 100, 1500);
    Other = &Button_At("Other", Canvas_Object, 500, 1500);
  }
  Engine::Button& Button_At(const char* name, Engine::Scene_Object& parent, float x, float y) {
    auto& button = Add<Engine::Button>(Image_Box(name, parent, x, y, 200, 100));
    Engine::Add_Listener(button.Click_Listeners,
                         Engine::Callback<>::From_Function([this, name] { Clicks.emplace_back(name); }));
    return button;
  }
  void Key(SDL_Keycode key, bool down, bool repeat = false, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.type = e.type;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    Input.Handle(e, World);
    World.Step_Frame(1.0f / 60);
  }
  void Tap_Key(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
    Key(key, true, false, mod);
    Key(key, false, false, mod);
  }
  // The left mouse button at window pixel (x, y from the top).
  void Mouse(bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.type = e.type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    Input.Handle(e, World);
    World.Step_Frame(1.0f / 60);
  }
  Engine::Ui_Focus& Focus() { return World.Focus(); }

  Pointer_Input Input;
  Engine::Button* Go = nullptr;
  Engine::Button* Other = nullptr;
  std::vector<std::string> Clicks;
};

TEST_F(Window_Keys, Enter_Shows_The_Focus_Then_Presses_As_A_Tap_Held_While_The_Key_Is) {
  Tap_Key(SDLK_RETURN);
  EXPECT_TRUE(Focus().Shown());
  EXPECT_TRUE(Clicks.empty()) << "the first key only shows the focus";

  Key(SDLK_RETURN, true);
  Key(SDLK_RETURN, true, true);  // the key's own repeats press nothing more
  Key(SDLK_RETURN, true, true);
  EXPECT_TRUE(Go->Is_Pressed()) << "held down while the key is";
  EXPECT_TRUE(Clicks.empty());
  Key(SDLK_RETURN, false);
  EXPECT_EQ(Clicks, (std::vector<std::string>{"Go"}));

  Tap_Key(SDLK_TAB);
  Tap_Key(SDLK_SPACE);
  EXPECT_EQ(Clicks, (std::vector<std::string>{"Go", "Other"}));
  Tap_Key(SDLK_TAB, KMOD_LSHIFT);
  EXPECT_EQ(Focus().Focused(), &Go->Object()) << "Shift+Tab goes back";
}

TEST_F(Window_Keys, The_Mouse_Takes_The_Pointer_From_A_Held_Key_Without_A_Click) {
  Tap_Key(SDLK_RETURN);
  Key(SDLK_RETURN, true);
  EXPECT_TRUE(Go->Is_Pressed());
  Mouse(true, 900, 100);  // on nothing
  EXPECT_FALSE(Go->Is_Pressed());
  EXPECT_FALSE(Focus().Shown()) << "using the mouse hides the focus";
  Key(SDLK_RETURN, false);
  Mouse(false, 900, 100);
  EXPECT_TRUE(Clicks.empty());

  Mouse(true, 200, 370);  // on Go (window y from the top)
  Mouse(false, 200, 370);
  EXPECT_EQ(Clicks, (std::vector<std::string>{"Go"})) << "the mouse works as before";
}

TEST_F(Window_Keys, Arrows_Move_The_Focus_Only_While_A_Card_Covers_The_Game) {
  Tap_Key(SDLK_TAB);  // shown, on Go
  Tap_Key(SDLK_RIGHT);
  EXPECT_EQ(Focus().Focused(), &Go->Object()) << "over the open game the arrows walk";

  Engine::Scene_Object& card = World.Create_Object("Card");
  Add<Engine::Canvas>(card).Sort_Order = 10;
  Image_Box("Backdrop", card, 0, 0, 1080, 1920);
  Engine::Button& keep = Button_At("Keep", card, 100, 900);
  Engine::Button& close = Button_At("Close", card, 500, 900);
  close.Back_Button = true;
  EXPECT_EQ(Focus().Focused(), &keep.Object());
  Tap_Key(SDLK_RIGHT);
  EXPECT_EQ(Focus().Focused(), &close.Object());
  Tap_Key(SDLK_ESCAPE);
  EXPECT_EQ(Clicks, (std::vector<std::string>{"Close"}));
}

}  // namespace
