// Level sections: self-contained stages inside a level, hidden until started with a
// completion callback, each running its own small interaction and reporting its end
// through that callback. The one kind is Drop_Small_Items. The level flow does not
// start them; whatever part of a level does, owns what completion means.
#pragma once

#include <vector>

#include "engine/core/callback.h"
#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/math.h"
#include "game/items/collect_set.h"

class Level_Section : public Engine::Component {
 public:
  Engine::Callback<> Section_Completed_Callback;
  bool Started_Section = false;

  // Hides a section that has not been started.
  void On_Create() override;
  // Shows the section and runs the kind's own start; `section_completed` is its end.
  void Start_Section(Engine::Callback<> section_completed);
  // Reports the end to the owner.
  virtual void End_Section();
  // Pointer events in screen pixels, for kinds that connect them.
  virtual void On_Pointer_Down(Engine::Vector2 pos) = 0;
  virtual void On_Drag(Engine::Vector2 pos) = 0;
  virtual void On_Pointer_Up(Engine::Vector2 pos) = 0;

 protected:
  // The kind's own start.
  virtual void Start_Section() = 0;
};

// Scatters small objects, hidden, above the section; a tap on the game screen's start
// button lets them all drop at once, and the section ends a second later.
class Drop_Small_Items : public Level_Section {
 public:
  std::vector<Engine::Template_Ref> Drop_Object_List;      // each drop is one of these
  int Drop_Count = 20;                                     // objects made per start
  bool Randomize_Rotation = true;                          // each at a random turn
  std::vector<Engine::Ref<Engine::Scene_Object>> Objects;  // those of the last start
  float Drop_Height = 2.6f;                                // mean height above the node
  float Drop_Radius = 1.6f;                                // of the disc they spread over

  using Level_Section::Start_Section;
  void On_Pointer_Down(Engine::Vector2) override {}
  void On_Drag(Engine::Vector2) override {}
  void On_Pointer_Up(Engine::Vector2) override {}
  // The start button's tap: everything falls, input goes off, the end follows in 1 s.
  void Drop_Objects();

  static void Describe(Engine::Class_Builder<Drop_Small_Items>& c) {
    c.Field("Drop_Object_List", &Drop_Small_Items::Drop_Object_List)
        .Field("Drop_Count", &Drop_Small_Items::Drop_Count, Engine::Range(0, Collect_Set::Max_Count))
        .Field("Randomize_Rotation", &Drop_Small_Items::Randomize_Rotation)
        .Field("Drop_Height", &Drop_Small_Items::Drop_Height)
        .Field("Drop_Radius", &Drop_Small_Items::Drop_Radius)
        .Operation<&Drop_Small_Items::Drop_Objects>("Drop_Objects");
  }

 protected:
  void Start_Section() override;

 private:
  void Init_Objects();
  void Show_UI();
  void Complete_Section();
  Engine::Routine Delay_Show_Final_View();
};
