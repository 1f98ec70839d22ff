// Reading a content or save format: where the reader is and what went wrong.
//
// Every reader of authored JSON (scenes, templates, animator controllers, pose sets,
// meshes, icon recipes, sound recipes, physics layers, save records) reads through one
// Read_Context, so every message names the file, the object and the field the same way:
//
//   Read_Context context;
//   context.File = "content/meshes/Crate.json";
//   Read_Fields(Record_Fields<Mesh_File>(), &file, json, context);   // fields.h
//   {
//     Field_Scope list(context, "Parts");
//     for (size_t i = 0; i < file.Parts.size(); ++i) {
//       Field_Scope item(context, i);                                  // "Parts[3]"
//       context.Check(file.Parts[i].Scale.x > 0, "Scale", "must be above 0");
//     }
//   }                          // "content/meshes/Crate.json: Parts[3].Scale: must be above 0"
//   if (context.Failed()) error = context.Errors_Text();
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace Engine {

using Json = nlohmann::ordered_json;

class Scene_Object;
class Class_Registry;

class Read_Context {
 public:
  virtual ~Read_Context() = default;

  // Unknown keys are errors when strict (content), ignored otherwise (save records).
  bool Strict = true;
  std::string File;         // for messages
  std::string Object_Path;  // for messages

  // Records a problem at the current place ("file: object: field: message").
  void Error(std::string_view message);
  // Records `message` unless `ok`, at the current place or under `field` below it;
  // returns `ok`.
  bool Check(bool ok, std::string_view message);
  bool Check(bool ok, std::string_view field, std::string_view message);
  // Records "missing" under each of `keys` that the JSON object lacks.
  void Require_Keys(const Json& object, std::initializer_list<std::string_view> keys);
  // Records a problem found later (a reference) at a place noted earlier.
  void Error_At(std::string_view place, std::string_view message);

  // Records, at the current place, something an author should mend that does not
  // refuse the file (an authored action without its target).
  void Warning(std::string_view message);

  bool Failed() const { return !Errors_.empty(); }
  const std::vector<std::string>& Errors() const { return Errors_; }
  const std::vector<std::string>& Warnings() const { return Warnings_; }
  // The first error, or empty.
  std::string First_Error() const { return Errors_.empty() ? std::string() : Errors_.front(); }
  // The first error and how many more there are, on one line (a log line), or empty.
  std::string Errors_Text() const;

  // The fields being read, outermost first.
  const std::vector<std::string>& Field_Path() const { return Field_Path_; }
  // "file: object: field: ", the prefix of a message about the current place.
  std::string Place() const;

  // Asks for `path` (relative to the object being read) to be resolved once the whole
  // file has been built; `bind` gets the object and returns an empty text or a problem.
  virtual void Defer_Reference(std::string path, std::function<std::string(Scene_Object*)> bind);
  // Whether a template of this name exists and is valid; records an error otherwise.
  virtual bool Check_Template(std::string_view name);
  // Whether <content>/<folder>/<name>.json exists inside the content folder and reads
  // without a problem; records an error otherwise. A reader that knows no content
  // folder (a save record, a settings file) takes the name as it stands.
  virtual bool Check_Content_File(std::string_view folder, std::string_view name);
  // The class registry, for naming classes and resolving authored callbacks.
  virtual const Class_Registry* Classes() const { return nullptr; }

 private:
  friend class Field_Scope;
  std::vector<std::string> Field_Path_;
  std::vector<std::string> Errors_;
  std::vector<std::string> Warnings_;
};

// Names a field, or an index of a list, in the messages recorded while it lives.
class Field_Scope {
 public:
  Field_Scope(Read_Context& context, std::string_view field) : Context_(context) {
    Context_.Field_Path_.emplace_back(field);
  }
  Field_Scope(Read_Context& context, size_t index) : Context_(context) {
    Context_.Field_Path_.push_back("[" + std::to_string(index) + "]");
  }
  ~Field_Scope() { Context_.Field_Path_.pop_back(); }
  Field_Scope(const Field_Scope&) = delete;
  Field_Scope& operator=(const Field_Scope&) = delete;

 private:
  Read_Context& Context_;
};

}  // namespace Engine
