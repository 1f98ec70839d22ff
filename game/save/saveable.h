// The base of every component whose state survives a restart.
//
// A saveable carries an identifier fixed in the authored data, writes its state as the
// JSON text of its own save record, and takes such a text back at the next launch.
// Restore can reach a saveable on an inactive object before its creation hook, so
// Set_Save_Data must not rely on creation work having run.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/core/world.h"

class Saveable : public Engine::Component {
 public:
  // The identifier; never changed at run time.
  const std::string& ID() const { return _ID; }
  const std::string& Get_ID() const { return _ID; }

  // A fresh identifier: a random GUID's 16 bytes in standard Base64 with every '/',
  // '+' and '=' removed (letters and digits, at most 22 characters).
  static std::string Generate_New_ID();

  // The component's current state as the JSON text of its save record.
  virtual std::string Get_Save_Data() = 0;
  // Applies a text that Get_Save_Data wrote in an earlier run.
  virtual void Set_Save_Data(const std::string& data_str) = 0;

  template <class T>
  static void Describe(Engine::Class_Builder<T>& c) {
    c.Field("_ID", &Saveable::_ID);
  }

 protected:
  // Reads a save record; on failure logs one line naming this saveable and returns
  // false, and the caller keeps its current state.
  template <class R>
  bool Read_Save_Record(const std::string& data_str, R& record) {
    std::string error;
    if (Engine::Record_From_Text(data_str, record, error)) return true;
    World().Log().Warning("Save record of \"" + _ID + "\" (" + Name() + ") could not be read: " + error);
    return false;
  }

 private:
  std::string _ID;
};
