// The base of every component whose state survives a restart.
//
// A saveable carries an identifier fixed in the authored data, writes its state as the
// JSON text of its own save record, and takes such a text back at the next launch.
// Restore can reach a saveable on an inactive object before its creation hook, so
// Set_Save_Data must not rely on creation work having run. The restore runs in the
// loader's first frame, after the creation hooks of every active object and before
// their first-frame hooks: no saveable may set a saved field in On_Start, On_Enable or
// a creation hook that can still run afterwards (an inactive object's), or the restored
// value is lost.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/core/world.h"

class Saveable : public Engine::Component {
 public:
  // Authored on a template that is copied at most once at run time, whose copy may
  // therefore keep the template's identifier.
  bool Instance_Keeps_ID = false;

  // The most objects one record may make at restore: far beyond what play leaves, and
  // few enough that a hostile record cannot stall the launch or fill the memory.
  static constexpr long long Max_Restored_Objects = 1000;

  // The identifier; never changed at run time (copies of templates aside).
  const std::string& Get_ID() const { return _ID; }

  // A fresh identifier: a random GUID's 16 bytes in standard Base64 with every '/',
  // '+' and '=' removed (letters and digits, at most 22 characters).
  static std::string Generate_New_ID();

  // The component's current state as the JSON text of its save record.
  virtual std::string Get_Save_Data() = 0;
  // Applies a text that Get_Save_Data wrote in an earlier run.
  virtual void Set_Save_Data(const std::string& data_str) = 0;

  // The registered class name ("" for a component made outside the class registry).
  std::string Class_Name() const;
  // Set_Save_Data, contained: an exception is caught and logged with the object's path.
  // Returns whether the record was taken whole (no exception, no field refused).
  bool Restore(const std::string& data_str);
  // Get_Save_Data, contained likewise; on failure logs, returns false, and `data_str`
  // must be discarded.
  bool Save(std::string& data_str);
  // Empties the identifiers of the saveables in a copy made from a template at run
  // time: an identifier copied from the template would be shared by every copy. A
  // saveable whose template sets Instance_Keeps_ID keeps it.
  static void Clear_Copied_IDs(Engine::Scene_Object& copy);

  // `id_rule`: what a class asks of its identifier beyond a string.
  template <class T>
  static void Describe(Engine::Class_Builder<T>& c, Engine::Field_Rule id_rule = {}) {
    c.Field("_ID", &Saveable::_ID, id_rule).Field("Instance_Keeps_ID", &Saveable::Instance_Keeps_ID);
  }

 protected:
  // Reads a save record, which must hold at least one field its Describe lists (a
  // field added later may be missing from older records and keeps the record's
  // default; an object with none of them is not a record of ours); on failure logs one
  // line naming this saveable and returns false, and the caller keeps its state.
  template <class R>
  bool Read_Save_Record(const std::string& data_str, R& record) {
    Engine::Json json;
    std::string error;
    if (Engine::Parse_Record_Text(data_str, json, error) && Has_A_Field(json, Engine::Record_Fields<R>(), error) &&
        Engine::Record_From_Json(json, record, error))
      return true;
    Refuse_Record("could not be read: " + error);
    return false;
  }
  // Reads one field of a parsed record, so a bad field costs only itself; on failure
  // logs one line and returns false, and `value` is unchanged.
  template <class V>
  bool Read_Save_Field(const Engine::Json& record, const char* key, V& value) {
    auto it = record.is_object() ? record.find(key) : record.end();
    if (it == record.end()) {
      Refuse_Record(std::string("has no \"") + key + "\"");
      return false;
    }
    Engine::Read_Context context;
    context.Strict = false;
    V read = value;
    Engine::Field_Codec<V>::Read(*it, read, context);
    if (context.Failed()) {
      Refuse_Record(std::string("\"") + key + "\" could not be read: " + context.First_Error());
      return false;
    }
    value = std::move(read);
    return true;
  }
  // Whether `json` is an object with a field of `fields`; else false with `error`.
  static bool Has_A_Field(const Engine::Json& json, const std::vector<Engine::Field_Info>& fields, std::string& error);
  // Logs that (part of) the record was refused; Restore then reports it.
  void Refuse_Record(const std::string& why);
  // Whether a record may make `count` objects (stacked items, lying drops); beyond
  // Max_Restored_Objects it refuses that part with one line and returns false.
  bool Accept_Restored_Objects(long long count, const char* what);

 private:
  std::string _ID;
  bool Record_Refused_ = false;  // set by Refuse_Record during one Restore
};
