// The registry of game action kinds: for each e_Game_Action_Type, how an action of that
// kind is performed and how its authored fields are checked, and the fields of
// Game_Action that name targets of other subsystems. Each subsystem registers the kinds
// whose targets are its own, next to its classes (Register_<Folder>_Action_Kinds in its
// <folder>_classes.cpp), and Register_Game_Classes calls them all before any content is
// read:
//
//   kinds.Field("Merchant", &Game_Action::Merchant);
//   kinds.Add({e_Game_Action_Type::Enable_Merchant, e_Game_Action_Type::Disable_Merchant},
//             {.Perform = Switch_Merchant, .Check = Check_Merchant});
//
// Player and tools sit below the quests and cannot name an action: the quests register
// the input, camera and player-animation kinds, and the UI the tool unlock, which shows
// the found-item popup.
#pragma once

#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/fields.h"
#include "game/quests/game_action.h"

namespace Engine {
class Read_Context;
}

// Where a kind's check reports: "Game_Action (<owner>): <what>" at the context's place.
class Game_Action_Check {
 public:
  Game_Action_Check(Engine::Read_Context& context, const std::string& parent_name)
      : Context_(context), Head_("Game_Action (" + parent_name + "): ") {}

  void Error(std::string_view what);
  void Warning(std::string_view what);

 private:
  Engine::Read_Context& Context_;
  std::string Head_;
};

struct Game_Action_Kind {
  void (*Perform)(const Game_Action& action) = nullptr;
  // What the kind needs and the action lacks; null when it needs nothing.
  void (*Check)(const Game_Action& action, Game_Action_Check& check) = nullptr;
};

class Game_Action_Kinds {
 public:
  static constexpr size_t Count = std::size(Engine::Enum_Names<e_Game_Action_Type>::Names);

  // Registers how actions of `types` are performed and checked; a later registration of
  // a kind replaces the earlier one (every world registers the game's classes again).
  void Add(std::initializer_list<e_Game_Action_Type> types, Game_Action_Kind kind);
  // Registers a field content may set on an action, once per name.
  template <class V>
  void Field(const char* name, V Game_Action::*member) {
    for (const Engine::Field_Info& field : Fields_)
      if (field.Name == name) return;
    Fields_.push_back(Engine::Record_Builder<Game_Action>::Make_Field_Info<Game_Action>(name, member));
  }

  // Null when nothing registered the kind (or the value is out of range).
  const Game_Action_Kind* Find(e_Game_Action_Type type) const;
  // An unregistered kind does nothing.
  void Perform(const Game_Action& action) const;
  // An unregistered kind is reported as an error: it would do nothing when run.
  void Check(const Game_Action& action, Game_Action_Check& check) const;
  const std::vector<Engine::Field_Info>& Fields() const { return Fields_; }

  // The game's own, filled by Register_Game_Classes.
  static Game_Action_Kinds& Game();

 private:
  Game_Action_Kind Kinds_[Count] = {};
  std::vector<Engine::Field_Info> Fields_;
};
