/*
 * Looks up what to do for an action by using its type as an index into a fixed table. Add fills
 * the slots, and Perform and Check both go through Find, so they agree on which kinds exist. Game
 * holds the one table that the game's actions use.
 */
#include "game/quests/game_action_kinds.h"

#include "engine/core/read_context.h"

void Game_Action_Check::Error(std::string_view what) { Context_.Error(Head_ + std::string(what)); }

void Game_Action_Check::Warning(std::string_view what) { Context_.Warning(Head_ + std::string(what)); }

void Game_Action_Kinds::Add(std::initializer_list<e_Game_Action_Type> types, Game_Action_Kind kind) {
  for (e_Game_Action_Type type : types)
    if (static_cast<size_t>(type) < Count) Kinds_[static_cast<size_t>(type)] = kind;
}

const Game_Action_Kind* Game_Action_Kinds::Find(e_Game_Action_Type type) const {
  const size_t index = static_cast<size_t>(type);
  // A slot counts as registered by its Perform alone: a kind added with just a Check is treated as
  // missing.
  if (index >= Count || !Kinds_[index].Perform) return nullptr;
  return &Kinds_[index];
}

void Game_Action_Kinds::Perform(const Game_Action& action) const {
  if (const Game_Action_Kind* kind = Find(action.Action_Type)) kind->Perform(action);
}

void Game_Action_Kinds::Check(const Game_Action& action, Game_Action_Check& check) const {
  const Game_Action_Kind* kind = Find(action.Action_Type);
  if (!kind) {
    const size_t index = static_cast<size_t>(action.Action_Type);
    // A value beyond the enum has no name to look up, so the message gives its number.
    const std::string name =
        index < Count ? std::string(Engine::Enum_Names<e_Game_Action_Type>::Names[index]) : std::to_string(index);
    check.Error("Action_Type " + name + " has no registered kind: it does nothing");
    return;
  }
  if (kind->Check) kind->Check(action, check);
}

Game_Action_Kinds& Game_Action_Kinds::Game() {
  static Game_Action_Kinds kinds;
  return kinds;
}
