// The found-item popup announces a found item or an unlocked tool with a picture and a
// text, popping open; and the player's talk bubble shows the line of the talk volume
// the player stands in.
//
// The found-item popup is a card over the game: its object is a canvas above the game
// screen with a backdrop that catches every touch, so the character stops while it is
// open (the game's touch surface gets an up) and a drag held through it walks on when
// it closes.
#pragma once

#include <string>

#include "engine/core/callback.h"
#include "engine/core/class_registry.h"
#include "engine/core/component.h"

namespace Engine {
class Image;
class Text;
class Layout_Group;
}  // namespace Engine

class Found_Item_Popup : public Engine::Component {
 public:
  Engine::Ref<Engine::Image> Item_Image;
  Engine::Ref<Engine::Text> Item_Text;
  Engine::Ref<Engine::Scene_Object> Card;  // the part that pops open; the popup itself when unset

  bool Is_Open() const { return Object().Active_Self(); }
  // `pickup_clicked` may be empty.
  void Show(Engine::Callback<> pickup_clicked, const std::string& item_image, const std::string& item_text);
  void Hide();
  // The button: runs the stored callback, closes, clicks.
  void Pickup_Clicked();

  static void Describe(Engine::Class_Builder<Found_Item_Popup>& c);

 private:
  Engine::Callback<> Pickup_Clicked_Callback;
};

class Talk_Bubble : public Engine::Component {
 public:
  Engine::Ref<Engine::Text> Bubble_Text;

  void On_Start() override;
  // Listens to the world's talk volumes (Talk_Events); the game screen subscribes it.
  void Subscribe();
  void Show(const std::string& text);
  void Hide();
  // Hides the bubble only while it shows `text`: leaving one volume for a neighbour's
  // keeps the neighbour's line.
  void Hide_Line(const std::string& text);
  // The text last shown, as it was given; empty while hidden.
  const std::string& Shown_Text() const { return Shown_Text_; }

  static void Describe(Engine::Class_Builder<Talk_Bubble>& c);

 private:
  Engine::Layout_Group* Layout_Group_01();
  void Refresh_Layout();

  Engine::Ref<Engine::Layout_Group> Layout_Group_01_;
  std::string Shown_Text_;
};
