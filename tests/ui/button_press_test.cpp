// A held button looks pressed: shaded, with what it holds, from the press until the
// pointer lets go wherever it is, and only while it can be clicked.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_walk.h"
#include "ui_scene.h"

namespace {

using Engine::e_Pointer_Phase;

class Button_Press : public Ui_Test::Ui_Scene {
 protected:
  Button_Press() {
    Button = &Add<Engine::Button>(Button_Object);
    Add<Engine::Text>(Box("Label", Button_Object, 0, 0, 400, 200)).Text = "Go";
  }
  // The shade each drawn element gets, by object name.
  std::map<std::string, float> Shades() {
    std::map<std::string, float> out;
    Engine::For_Each_Ui_Element(World, [&](const Engine::Ui_Element& e) { out[e.Object->Name()] = e.Shade; });
    return out;
  }

  Engine::Scene_Object& Button_Object = Image_Box("Button", Canvas_Object, 100, 100, 400, 200);
  Engine::Scene_Object& Other = Image_Box("Other", Canvas_Object, 600, 100, 400, 200);
  Engine::Button* Button = nullptr;
};

TEST_F(Button_Press, Looks_Pressed_While_Held_Even_Off_It_And_Not_After) {
  EXPECT_FALSE(Button->Is_Pressed());
  Pointer(e_Pointer_Phase::Down, {300, 200});  // on its label: the button still counts
  EXPECT_TRUE(Button->Is_Pressed());
  auto shades = Shades();
  EXPECT_FLOAT_EQ(shades["Button"], Button->Pressed_Shade);
  EXPECT_FLOAT_EQ(shades["Label"], Button->Pressed_Shade) << "its label darkens with it";
  EXPECT_FLOAT_EQ(shades["Other"], 1);
  Pointer(e_Pointer_Phase::Drag, {800, 200}, {500, 0});
  EXPECT_TRUE(Button->Is_Pressed()) << "dragged off, still held";
  Pointer(e_Pointer_Phase::Up, {800, 200});
  EXPECT_FALSE(Button->Is_Pressed());
  EXPECT_FLOAT_EQ(Shades()["Button"], 1);
}

TEST_F(Button_Press, A_Button_That_Cannot_Click_Never_Looks_Pressed) {
  Pointer(e_Pointer_Phase::Down, {800, 200});
  EXPECT_FALSE(Button->Is_Pressed()) << "the press is on another element";
  Pointer(e_Pointer_Phase::Up, {800, 200});
  Button->Interactable = false;
  Pointer(e_Pointer_Phase::Down, {300, 200});
  EXPECT_FALSE(Button->Is_Pressed());
  Button->Interactable = true;
  EXPECT_TRUE(Button->Is_Pressed()) << "held, and now it can click";
  Button_Object.Set_Active(false);
  EXPECT_FALSE(Button->Is_Pressed()) << "hidden";
}

}  // namespace
