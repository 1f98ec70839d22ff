// The item-box and power-up-box popups of the game screen: each shows what its box
// holds and offers a button that plays a rewarded advertisement and, once it was
// watched, collects the box it was pressed for. For a box that opens for free, the free
// button opens it at once, and the rewarded one is offered only while the advertisement
// gives more.
#pragma once

#include "engine/core/class_registry.h"
#include "engine/core/component.h"

namespace Engine {
class Button;
class Image;
class Text;
}  // namespace Engine
class Item_Box;
class Powerup_Box;

// What both popups share: the button, its lock while an advertisement runs, and the
// camera's framing.
class Box_Popup : public Engine::Component {
 public:
  Engine::Ref<Engine::Button> Button;       // the collect button, after an advertisement
  Engine::Ref<Engine::Button> Free_Button;  // opens a free box without one; optional

  void Hide();

  template <class T>
  static void Describe(Engine::Class_Builder<T>& c);

 protected:
  // Shows the popup with the buttons that serve a box which opens for free or not, and
  // whose advertisement gives more or not.
  void Open(bool free_open, bool rewarded_gives_more);
  // Opens a free box at once and closes.
  template <class Box>
  void Open_Free(Box* box);
  // Locks the buttons and asks for the advertisement; its reward collects `box`, the box
  // the button was pressed for, whatever the popup shows by then.
  template <class Box>
  void Request_Collect(Box* box);
  virtual void Forget_Box() = 0;
  virtual bool Shows(const Engine::Component* box) const = 0;
  // Shows `popup` for each box of the class that the player enters, hides it when one is left.
  template <class Box, class Popup>
  static void Subscribe_To_Boxes(Popup* popup);

 private:
  Engine::Routine Lock_Button();
};

class Item_Box_Popup : public Box_Popup {
 public:
  Engine::Ref<Engine::Scene_Object> Content_Group;  // parent of the item icons
  Engine::Template_Ref Item_Icon_Prefab;            // an image with a text below it

  // Listens to the world's item boxes (Box_Events<Item_Box>); the game screen subscribes it.
  void Subscribe();
  void Show(::Item_Box* item_box);
  void Collect_Clicked();
  void Free_Clicked();
  ::Item_Box* Shown_Box() const { return Item_Box_.Get(); }

  static void Describe(Engine::Class_Builder<Item_Box_Popup>& c);

 protected:
  void Forget_Box() override { Item_Box_ = nullptr; }
  bool Shows(const Engine::Component* box) const override;

 private:
  Engine::Ref<::Item_Box> Item_Box_;
};

class Powerup_Box_Popup : public Box_Popup {
 public:
  Engine::Ref<Engine::Text> Title_Text;
  Engine::Ref<Engine::Text> Desc_Text;
  Engine::Ref<Engine::Image> Powerup_Image;

  // Listens to the world's power-up boxes (Box_Events<Powerup_Box>); the game screen subscribes it.
  void Subscribe();
  void Show(::Powerup_Box* powerup_box);
  void Collect_Clicked();
  void Free_Clicked();
  ::Powerup_Box* Shown_Box() const { return Powerup_Box_.Get(); }

  static void Describe(Engine::Class_Builder<Powerup_Box_Popup>& c);

 protected:
  void Forget_Box() override { Powerup_Box_ = nullptr; }
  bool Shows(const Engine::Component* box) const override;

 private:
  Engine::Ref<::Powerup_Box> Powerup_Box_;
};
