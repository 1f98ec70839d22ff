// The base of every component whose state survives a restart.
//
// A saveable carries an identifier fixed in the authored data, writes its state as the
// JSON text of its own save record, and takes such a text back at the next launch. The
// record's keys are the ones its class's Describe marks as saved (class_registry.h);
// this class writes and reads every record from them. Restore can reach a saveable on
// an inactive object before its creation hook, so its setters and restore hooks must
// not rely on creation work having run. The restore runs in the
// loader's first frame, after the creation hooks of every active object and before
// their first-frame hooks: no saveable may set a saved field in On_Start, On_Enable or
// a creation hook that can still run afterwards (an inactive object's), or the restored
// value is lost.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/core/json_write.h"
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

  // The component's current state as the JSON text of its save record: the parts its
  // class's Describe marks as saved, in that order (class_registry.h).
  std::string Get_Save_Data();
  // The same record written into `out`.
  void Write_Save_Data(Engine::Json_Writer& out);
  // Applies a text that Get_Save_Data wrote in an earlier run, part by part: a record
  // that is no object of ours (not JSON, not an object, none of its keys) is refused
  // whole; a key that does not read, breaks its field's rule, asks for more than
  // Max_Restored_Objects objects, or is missing while required, is refused alone and
  // the rest is taken. A key that is missing otherwise keeps its value. Each refusal
  // logs one line naming this saveable.
  void Set_Save_Data(const std::string& data_str);

  // The registered class name ("" for a component made outside the class registry).
  const std::string& Class_Name() const;
  // Set_Save_Data, contained: an exception is caught and logged with the object's path.
  // Returns whether the record was taken whole (no exception, no field refused).
  bool Restore(const std::string& data_str);
  // Get_Save_Data into `data_str` (which keeps its capacity), contained likewise. Fails,
  // with a line in the log, when the record cannot be written (an exception) or holds a
  // value that a save cannot carry: a null, which a number that is not finite becomes
  // (no saved value is null otherwise), also inside a record nested as text. On
  // failure returns false, and `data_str` must be discarded.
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
  // Saves the own object's active flag (its own, regardless of its parents) as "Active".
  template <class T>
  static void Save_Active_Flag(Engine::Class_Builder<T>& c) {
    c.Saved_Part("Active", &Saveable::Active_Flag, &Saveable::Set_Active_Flag);
  }

 protected:
  // Run by Set_Save_Data around the parts of a record it did not refuse whole: before
  // the first part is applied (find what the setters need; a restore can come before
  // the creation hook), and after the last (apply what the parts together decide).
  virtual void Before_Restore() {}
  virtual void After_Restore() {}

  bool Active_Flag() const;
  void Set_Active_Flag(bool active);

 private:
  // Logs that (part of) the record was refused; Restore then reports it.
  void Refuse_Record(const std::string& why);
  // Restores one part of a parsed record, or refuses that part alone.
  void Restore_Part(const Engine::Saved_Info& part, const Engine::Json& record);

  std::string _ID;
  bool Record_Refused_ = false;  // set by Refuse_Record during one Restore
};
