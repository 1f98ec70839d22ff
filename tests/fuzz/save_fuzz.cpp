// Fuzzes the restore of a stored game with hostile save data. One world of the shipped
// island serves many inputs (building it takes far longer than a restore), and each
// input is given to it twice: as the whole "Scene_Save_Data" envelope, and as the
// record of one component of every saveable class. The promises: nothing crashes or
// hangs, the world runs on afterwards, and a record the game took whole it writes back
// in a form it takes whole again.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "fuzz_world.h"
#include "game/save/save_envelope.h"
#include "game/save/saveable.h"
#include "game/services/kelvar.h"
#include "game/tools/game_elements.h"

namespace {

std::vector<Saveable*> Saveables() {
  Game_Elements* elements = Kelvar::Game_Elements.Get();
  Kelvar_Fuzz::Require(elements != nullptr, "the island has its world root");
  return Collect_Saveables(elements->Object());
}

// The first saveable of each class, in the order of the world.
std::vector<Saveable*> One_Of_Each_Class(const std::vector<Saveable*>& saveables) {
  std::map<std::string, Saveable*> first;
  std::vector<Saveable*> picked;
  for (Saveable* s : saveables)
    if (first.try_emplace(s->Class_Name(), s).second) picked.push_back(s);
  return picked;
}

void Restore_As_Record(Saveable& saveable, const std::string& record) {
  if (!saveable.Restore(record)) return;
  std::string written;
  if (!saveable.Save(written)) return;  // a value JSON cannot carry is refused, not written
  Kelvar_Fuzz::Require(saveable.Restore(written), "a record the game wrote is taken back whole");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Engine::Runtime& island = Kelvar_Fuzz::Island(Kelvar_Fuzz::Shipped_Content());
  const std::string text(reinterpret_cast<const char*>(data), size);
  Apply_Envelope(text, Saveables(), island.Log());
  for (Saveable* saveable : One_Of_Each_Class(Saveables())) Restore_As_Record(*saveable, text);
  for (int frame = 0; frame < 2; ++frame) island.Step_Frame(Kelvar_Fuzz::Frame);
  island.Log().Clear();
  return 0;
}
