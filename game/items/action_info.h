// The record the player controller broadcasts for every player action, and its kinds.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"

// What the player did; also the kind of a quest requirement.
enum class e_Action_Perform_Type {
  Collect = 0,   // an item entered the player's collector
  Build = 1,     // the player built a structure
  Attack = 2,    // a tool performed one attack
  Kill = 3,      // a tool's damage killed an entity
  Complete = 4,  // a quest completed (requirements only; never broadcast)
  Water = 5,     // the watering can watered an entity
};

template <>
struct Engine::Enum_Names<e_Action_Perform_Type> {
  static constexpr std::string_view Names[] = {"Collect", "Build", "Attack", "Kill", "Complete", "Water"};
};

struct Action_Info {
  e_Action_Perform_Type Action_Type = e_Action_Perform_Type::Collect;
  std::string Type_Info;                  // the kind acted on or with: its class name ("Wood_Item", "Axe")
  Engine::Ref<Engine::Component> Target;  // the object acted on, or none
  std::string Trigger_Animation;          // the character's trigger for this action; empty for none
  float Animation_Speed = 0;              // written to "Attack_Speed" before the trigger fires

  Action_Info() = default;
  Action_Info(e_Action_Perform_Type action_type, std::string type_info, Engine::Component* target,
              std::string trigger_animation, float animation_speed)
      : Action_Type(action_type),
        Type_Info(std::move(type_info)),
        Target(target),
        Trigger_Animation(std::move(trigger_animation)),
        Animation_Speed(animation_speed) {}
};
