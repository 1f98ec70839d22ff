// A world for the quests' tests on the real content: the interactables world's player,
// the quest registry, the game screen with the content's quest bar and popup, and a
// maker of quest givers (a trigger volume with a quest) below the world root.
#pragma once

#include <functional>
#include <string>

#include "engine/physics/colliders.h"
#include "game/entities/waterable_entity.h"
#include "game/quests/quest.h"
#include "game/quests/quest_control.h"
#include "game/shell/screens.h"
#include "game/ui/quest_info_bar.h"
#include "game/ui/quest_popup.h"
#include "game/world/interactables_world.h"

namespace Kelvar_Test {

class Quests_World : public Interactables_World {
 public:
  Quests_World() {
    auto& registry_object = World->Create_Object("Quests");
    Registry = &registry_object.Add_Component<Quest_Control>();
    auto& ui_object = World->Create_Object("Canvas");
    auto& ui = ui_object.Add_Component<UI_Control>();
    auto& screen_object = World->Create_Object("Game_Screen", &ui_object);
    ui.Game_Screen = &screen_object.Add_Component<Game_Screen>();
    Kelvar::UI_Control = &ui;
    Bar = World->Instantiate("Quest_Info_Bar", &screen_object)->Get_Component<Quest_Info_Bar>();
    Popup = World->Instantiate("Quest_Popup", &screen_object)->Get_Component<Quest_Popup>();
    ui.Game_Screen->Quest_Info_Bar = Bar;
    ui.Game_Screen->Quest_Popup = Popup;
    ui.Game_Screen->Subscribe_Popups();                 // as the entry component does when it fills the registry
    Player->Add_Component<Engine::Capsule_Collider>();  // the body that quest volumes see
    Holder->Set_Active(true);
    Player_Control->Init_Player();  // the player's actions reach its listeners
  }

  // A quest giver at `position`, far from the player unless told, with its creation
  // hook run after `author` has set its fields (a Disabled quest is authored inactive,
  // as in content, and is created when something enables it).
  Quest& Add_Quest(const std::string& name, const std::function<void(Quest&)>& author = {},
                   Engine::Vector3 position = {20, 0, 20}) {
    auto& o = World->Create_Object(name, Elements);
    o.Set_Active(false);
    o.Set_Layer(Layer("Trigger"));
    o.Transform().Set_Position(position);
    auto& box = o.Add_Component<Engine::Box_Collider>();
    box.Set_Is_Trigger(true);
    box.Set_Size({3, 2, 3});
    box.Set_Center({0, 1, 0});
    Quest& quest = o.Add_Component<Quest>();
    Set_ID(quest, "q" + name);
    quest.State = Quest::e_Quest_State::Enabled;
    if (author) author(quest);
    o.Set_Active(quest.State != Quest::e_Quest_State::Disabled);
    return quest;
  }

  static Quest::Requirement Collect(e_Item_Type type, int count) {
    Quest::Requirement req;
    req.Item = {type, count};
    return req;
  }
  template <class T>
  static Quest::Requirement Needs(e_Action_Perform_Type type, T* target) {
    Quest::Requirement req;
    req.Type = type;
    if constexpr (std::is_same_v<T, Structure>) req.Structure = target;
    else if constexpr (std::is_same_v<T, Waterable_Entity>) req.Waterable_Entity = target;
    else if constexpr (std::is_base_of_v<Entity, T>) req.Entity = target;
    else req.Quest = target;
    return req;
  }

  // The level starts playing: every quest applies its state.
  void Play_Level() {
    Engine::Invoke_Listeners(Game->Level_Play_Listeners);
    World->Step_Frame(Frame);
  }

  Quest* Current() const { return Registry->Current_Quest.Get(); }
  bool Played(const char* sound) const { return Audio()->SFX_Play_Time.count(sound) > 0; }
  void Forget_Sounds() const { Audio()->SFX_Play_Time.clear(); }

  Quest_Control* Registry = nullptr;
  Quest_Info_Bar* Bar = nullptr;
  Quest_Popup* Popup = nullptr;
};

}  // namespace Kelvar_Test
