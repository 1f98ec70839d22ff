// What the quests ask of a structure, which lives above them (game/world/): whether it
// stands built, what it needs, building it, and reading the fields that name one (a
// Build requirement, a quest's linked structure, a structure action). The world fills
// it in when it registers its classes (Register_World_Classes); the quests name
// `Structure` only by its declaration.
#pragma once

#include <vector>

#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "game/items/collect_set.h"

class Structure;

struct Structure_Link {
  void (*Read)(const Engine::Json& json, Engine::Ref<Structure>& ref, Engine::Read_Context& context) = nullptr;
  void (*Write)(const Engine::Ref<Structure>& ref, Engine::Json& out) = nullptr;
  bool (*Built)(const Structure& structure) = nullptr;
  // The items it takes to build.
  const std::vector<Collect_Set>& (*Requirements)(const Structure& structure) = nullptr;
  // A quest is its build order: the build tool no longer builds it on touch.
  void (*Leave_Building_To_Quest)(Structure& structure) = nullptr;
  void (*Build)(Structure& structure) = nullptr;

  // The game's own, filled by Register_World_Classes.
  static Structure_Link& Game();
};

// A field naming a structure is read and written by the world's codec.
template <>
struct Engine::Field_Codec<Engine::Ref<Structure>> {
  static void Read(const Json& json, Ref<Structure>& ref, Read_Context& context) {
    if (auto read = Structure_Link::Game().Read) read(json, ref, context);
    else context.Error("no structures are known here");
  }
  static void Write(const Ref<Structure>& ref, Json& out) {
    if (auto write = Structure_Link::Game().Write) write(ref, out);
    else out = nullptr;
  }
};
