// The station popups of the game screen: the inlet popup opens while the character
// stands in an inlet's volume, the worker popup in a worker's. Each shows what is wanted
// and offers an add-one button that repeats while held and an add-five button. A popup
// shows one unit at a time and listens to that unit only.
#pragma once

#include "engine/core/class_registry.h"
#include "engine/core/component.h"

namespace Engine {
class Image;
class Text;
class Scene_Object;
}  // namespace Engine
class Auto_Repeat_Button;
class Craft_Station_Inlet;
class Craft_Station_Worker;

class Craft_Station_Inlet_Popup : public Engine::Component {
 public:
  Engine::Ref<Engine::Text> Station_Name;
  Engine::Ref<Engine::Image> In_Item_Icon;
  Engine::Ref<Engine::Text> In_Item_Count;
  Engine::Ref<Engine::Image> Out_Item_Icon;
  Engine::Ref<Engine::Text> Out_Item_Count;
  Engine::Ref<Auto_Repeat_Button> Add_One_Button;  // bound to Add_One_Clicked in content

  Craft_Station_Inlet* Shown_Inlet() const { return Inlet.Get(); }
  // Shows `inlet`, in place of any inlet shown before.
  void Show(Craft_Station_Inlet* inlet);
  void Hide();
  // Closes the popup only when it shows `inlet`: leaving one volume must not close the
  // popup of the next one the player already stands in.
  void Hide(Craft_Station_Inlet* inlet);
  void Add_One_Clicked();
  void Add_Five_Clicked();
  void Inlet_Updated() { Update_Popup(); }
  void Update_Popup();

  static void Describe(Engine::Class_Builder<Craft_Station_Inlet_Popup>& c);

 private:
  void Build_Popup();
  void Unregister();

  Engine::Ref<Craft_Station_Inlet> Inlet;
  Engine::Ref<Engine::Scene_Object> Icon_Parent;
};

class Craft_Station_Worker_Popup : public Engine::Component {
 public:
  Engine::Ref<Engine::Text> Worker_Text;
  Engine::Ref<Engine::Image> In_Item_Icon;
  Engine::Ref<Engine::Text> In_Item_Count;
  Engine::Ref<Auto_Repeat_Button> Add_One_Button;  // bound to Add_One_Clicked in content

  Craft_Station_Worker* Shown_Worker() const { return Worker.Get(); }
  void Show(Craft_Station_Worker* worker);
  void Hide();
  void Hide(Craft_Station_Worker* worker);
  void Add_One_Clicked();
  void Add_Five_Clicked();
  void Worker_Updated() { Update_Popup(); }
  void Update_Popup();

  static void Describe(Engine::Class_Builder<Craft_Station_Worker_Popup>& c);

 private:
  void Unregister();

  Engine::Ref<Craft_Station_Worker> Worker;
  Engine::Ref<Engine::Scene_Object> Icon_Parent;
};
