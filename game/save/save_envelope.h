// The envelope that carries every saveable's record in the key-value store: one JSON
// object {"Saveables": [{"ID": ..., "Class": ..., "Data": "<the record as a JSON string>"}, ...]}.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/log.h"

class Saveable;

// One saved component.
struct Save_Data {
  std::string ID;     // the component's identifier
  std::string Class;  // its class name; absent in envelopes written before it was kept
  std::string Data;   // the text its Get_Save_Data returned

  static void Describe(Engine::Record_Builder<Save_Data>& r) {
    r.Field("ID", &Save_Data::ID).Field("Class", &Save_Data::Class).Field("Data", &Save_Data::Data);
  }
};

// The whole saved world.
struct Scene_Save_Data {
  std::vector<Save_Data> Saveables;

  static void Describe(Engine::Record_Builder<Scene_Save_Data>& r) {
    r.Field("Saveables", &Scene_Save_Data::Saveables);
  }
};

// Every saveable in the subtree of `root`, inactive ones included, depth first: an
// object's components, then its children in child order.
std::vector<Saveable*> Collect_Saveables(const Engine::Scene_Object& root);
// The same into `saveables`, emptied first (its capacity kept).
void Collect_Saveables(const Engine::Scene_Object& root, std::vector<Saveable*>& saveables);

// The envelope text of every saveable with a non-empty identifier in the subtree of
// `root`, in Collect_Saveables' order. Of two saveables with one identifier only the
// first is written (an error line names both). A record that cannot be written
// (Saveable::Save failed) keeps its entry of the envelope stored so far, if it has one:
// `stored` gives that text, and is asked for it only then, so a save reads nothing back.
// The text is written straight, with no tree, into a buffer that this thread keeps
// between saves with the lists it is made with: once they have grown to the world, a
// save allocates nothing here. It stays valid until the next call on this thread.
std::string_view Write_Envelope(const Engine::Scene_Object& root, const std::function<std::string()>& stored,
                                Engine::Log& log);

// The largest envelope text a restore reads: a whole world's records take a small part
// of it, and a text beyond it (a damaged or hostile store) is refused before parsing.
inline constexpr std::size_t Max_Envelope_Bytes = std::size_t{16} << 20;

// Gives each record of the envelope text to the first saveable with its identifier, in
// the envelope's order: at most one record a component, only to a component of the
// class that wrote it. Every problem costs only what it touches and is logged. Returns
// whether everything stored was taken: false when the text, an entry or a record could
// not be used, so the caller can keep the text before a save writes over it.
bool Apply_Envelope(const std::string& text, const std::vector<Saveable*>& saveables, Engine::Log& log);

// Whether `text` reads as an envelope (its size allowed, JSON, with a "Saveables" list),
// whatever its records hold.
bool Looks_Like_Envelope(const std::string& text);
