// The station popups of the game screen: the inlet popup opens while the character
// stands in an inlet's volume, the worker popup in a worker's. Each shows what is wanted
// and offers an add-one button that repeats while held and an add-five button. A popup
// shows one unit at a time and listens to that unit only. Volumes may overlap: leaving
// the unit shown brings back the one the player still stands in.
#pragma once

#include <algorithm>
#include <vector>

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

// The units whose volumes the player stands in, in the order they were entered.
template <class Unit>
class Units_Stood_In {
 public:
  void Enter(Unit* unit) {
    Leave(unit);
    if (unit) Units_.emplace_back(unit);
  }
  void Leave(const Unit* unit) {
    std::erase_if(Units_, [unit](const Engine::Ref<Unit>& r) { return !r || r.Get() == unit; });
  }
  void Clear() { Units_.clear(); }
  // The unit entered last that the player still stands in, or none.
  Unit* Latest() {
    Leave(nullptr);
    return Units_.empty() ? nullptr : Units_.back().Get();
  }

 private:
  std::vector<Engine::Ref<Unit>> Units_;
};

class Craft_Station_Inlet_Popup : public Engine::Component {
 public:
  Engine::Ref<Engine::Text> Station_Name;
  Engine::Ref<Engine::Image> In_Item_Icon;
  Engine::Ref<Engine::Text> In_Item_Count;
  Engine::Ref<Engine::Image> Out_Item_Icon;
  Engine::Ref<Engine::Text> Out_Item_Count;
  Engine::Ref<Auto_Repeat_Button> Add_One_Button;  // bound to Add_One_Clicked in content

  Craft_Station_Inlet* Shown_Inlet() const { return Inlet.Get(); }
  // Listens to the world's inlets (Unit_Events): Show as one is entered, Hide(inlet) as
  // it is left. The game screen subscribes its popup.
  void Subscribe();
  // The player entered `inlet`'s volume: shows it, in place of any inlet shown before.
  void Show(Craft_Station_Inlet* inlet);
  // Closes the popup, whatever it shows and whichever volumes the player stands in.
  void Hide();
  // The player left `inlet`'s volume: when it is the one shown, the popup shows the
  // inlet the player still stands in, entered last, or closes when there is none.
  void Hide(Craft_Station_Inlet* inlet);
  void Add_One_Clicked();
  void Add_Five_Clicked();
  void Inlet_Updated() { Update_Popup(); }
  void Update_Popup();

  static void Describe(Engine::Class_Builder<Craft_Station_Inlet_Popup>& c);

 private:
  void Show_Inlet(Craft_Station_Inlet* inlet);
  void Close();
  void Build_Popup();
  void Unregister();

  Units_Stood_In<Craft_Station_Inlet> Stood_In_;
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
  // As the inlet popup's, for the world's workers.
  void Subscribe();
  // As the inlet popup's: entering, closing, and leaving one of overlapping volumes.
  void Show(Craft_Station_Worker* worker);
  void Hide();
  void Hide(Craft_Station_Worker* worker);
  void Add_One_Clicked();
  void Add_Five_Clicked();
  void Worker_Updated() { Update_Popup(); }
  void Update_Popup();

  static void Describe(Engine::Class_Builder<Craft_Station_Worker_Popup>& c);

 private:
  void Show_Worker(Craft_Station_Worker* worker);
  void Close();
  void Unregister();

  Units_Stood_In<Craft_Station_Worker> Stood_In_;
  Engine::Ref<Craft_Station_Worker> Worker;
  Engine::Ref<Engine::Scene_Object> Icon_Parent;
};
