/*
 * Collects errors and warnings, each prefixed with the place being read when it is recorded. That
 * place is built from File, Object_Path and the field path, which Field_Scope pushes and pops. The
 * virtual methods at the end are defaults for a derived reader to override.
 */
#include "engine/core/read_context.h"

namespace Engine {

void Read_Context::Error(std::string_view message) { Errors_.push_back(Place() + std::string(message)); }

void Read_Context::Warning(std::string_view message) { Warnings_.push_back(Place() + std::string(message)); }

bool Read_Context::Check(bool ok, std::string_view message) {
  if (!ok) Error(message);
  return ok;
}

bool Read_Context::Check(bool ok, std::string_view field, std::string_view message) {
  if (ok) return true;
  // Must outlive the Error call, which reads the field path through Place().
  Field_Scope scope(*this, field);
  Error(message);
  return false;
}

void Read_Context::Require_Keys(const Json& object, std::initializer_list<std::string_view> keys) {
  // contains() is false on JSON that is not an object, so each key is then reported.
  for (std::string_view key : keys) Check(object.contains(key), key, "missing");
}

// The place is joined on unchanged, so it needs its closing ": " already, as Place() gives it.
void Read_Context::Error_At(std::string_view place, std::string_view message) {
  Errors_.push_back(std::string(place) + std::string(message));
}

std::string Read_Context::Errors_Text() const {
  if (Errors_.empty()) return {};
  std::string text = Errors_.front();
  if (Errors_.size() > 1) text += " (and " + std::to_string(Errors_.size() - 1) + " more)";
  return text;
}

std::string Read_Context::Place() const {
  std::string place;
  if (!File.empty()) place += File + ": ";
  if (!Object_Path.empty()) place += Object_Path + ": ";
  for (size_t i = 0; i < Field_Path_.size(); ++i) {
    // An index takes no dot before it: Items, [0], Name become Items[0].Name.
    if (i > 0 && !Field_Path_[i].starts_with('[')) place += '.';
    place += Field_Path_[i];
  }
  if (!Field_Path_.empty()) place += ": ";
  return place;
}

// Records the error at once; the callback is dropped without being called.
void Read_Context::Defer_Reference(std::string, std::function<std::string(Scene_Object*)>) {
  Error("references to objects cannot be read here");
}

bool Read_Context::Check_Template(std::string_view) {
  Error("templates cannot be named here");
  return false;
}

bool Read_Context::Check_Content_File(std::string_view, std::string_view) { return true; }

}  // namespace Engine
