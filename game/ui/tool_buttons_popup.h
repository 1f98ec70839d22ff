// The tool choice popup: when a tool asks to become the active one, it offers a plain
// button that switches to it, and a rewarded button that switches with the tool's
// upgrade after an advertisement. Each button answers the request it was made for, so
// an advertisement that ends after another tool asked still upgrades the tool whose
// button was pressed.
#pragma once

#include "engine/core/callback.h"
#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "game/tools/attack_tool.h"

namespace Engine {
class Image;
class Button;
}  // namespace Engine

// What a button does when used: the tool, whether it was the rewarded one, and the
// answer of the request it was made for.
using Tool_Button_Clicked = Engine::Callback<Attack_Tool*, bool, Tool_Answer>;

class Tool_Button : public Engine::Component {
 public:
  Tool_Button_Clicked Button_Clicked_Callback;  // the popup's Button_Clicked
  Engine::Ref<Attack_Tool> Tool;                // the tool this button stands for
  Engine::Ref<Engine::Image> Tool_Image;
  Engine::Ref<Engine::Image> Item_Image;  // the missing item; hidden in the template
  Engine::Ref<Engine::Image> RV_Image;    // the advertisement badge; hidden in the template
  Engine::Ref<Engine::Button> Button;     // the tappable part
  bool RV_Button = false;
  Tool_Answer Answer;  // the answer of the request this button was made for

  void Init_Button(Attack_Tool* tool, Tool_Button_Clicked clicked_callback, Item_Kind item_required, bool rv,
                   Tool_Answer answer);
  // The tap: the plain button answers at once; the rewarded one locks for a while and
  // answers when the advertisement was watched.
  void Button_Clicked();

  static void Describe(Engine::Class_Builder<Tool_Button>& c);

 private:
  Engine::Routine Disable_Button_Temporary();
};

class Tool_Buttons_Popup : public Engine::Component {
 public:
  Engine::Template_Ref Tool_Button_Prefab;  // one button
  Engine::Ref<Attack_Tool> Requested_Tool;  // whose request is shown
  Tool_Answer Button_Clicked_Callback;      // the answer of the request shown

  // Listens to the tool holder's requests (Tool_Request_Events): Show as one is asked,
  // Hide as it is withdrawn. The game screen subscribes its popup.
  void Subscribe();
  // Replaces the buttons with those of `tool`'s request; shows the popup when it has one.
  void Show(Attack_Tool* tool, Tool_Answer callback, Item_Kind item_required);
  // Closes the popup when it shows `tool`.
  void Hide(Attack_Tool* tool);
  // A button was used: closes for that tool and gives it the answer.
  void Button_Clicked(Attack_Tool* tool, bool rv, Tool_Answer answer);

  static void Describe(Engine::Class_Builder<Tool_Buttons_Popup>& c) {
    c.Field("Tool_Button_Prefab", &Tool_Buttons_Popup::Tool_Button_Prefab);
  }

 private:
  void Add_Button(Attack_Tool* tool, Item_Kind item_required, bool rv);
};
