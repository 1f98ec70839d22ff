// The envelope that carries every saveable's record in the key-value store: one JSON
// object {"Saveables": [{"ID": ..., "Data": "<the record as a JSON string>"}, ...]}.
#pragma once

#include <string>
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/log.h"

class Saveable;

// One saved component.
struct Save_Data {
  std::string ID;    // the component's identifier
  std::string Data;  // the text its Get_Save_Data returned

  static void Describe(Engine::Record_Builder<Save_Data>& r) {
    r.Field("ID", &Save_Data::ID).Field("Data", &Save_Data::Data);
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

// The envelope text of every saveable with a non-empty identifier, in order.
std::string Write_Envelope(const std::vector<Saveable*>& saveables);

// Gives each record of the envelope text to the first saveable with its identifier,
// in the envelope's order. A text that cannot be read restores nothing and logs why.
void Apply_Envelope(const std::string& text, const std::vector<Saveable*>& saveables, Engine::Log& log);
