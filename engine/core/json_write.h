// Compact JSON written straight into a text, with no tree: the bytes that
// nlohmann::ordered_json's dump() gives for the same values (numbers in its shortest form
// that reads back to the same double, strings escaped as it escapes them, invalid UTF-8
// refused with its exception), so that a text written either way compares equal.
//
//   std::string text;               // the caller's, its capacity kept between uses
//   Engine::Json_Writer out(text);  // appends to `text`
//   out.Begin_Object();
//   out.Key("Health");
//   out.Number(2.5);
//   out.End_Object();               // text: {"Health":2.5}
//
// The writer puts the commas; the caller keeps the shape (an object's members as a Key
// then its value). Nothing allocates but the text's own growth (and a refusal's message).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/read_context.h"

namespace Engine {

class Json_Writer {
 public:
  explicit Json_Writer(std::string& text) : Text_(text) {}

  void Begin_Object();
  void End_Object();
  void Begin_Array();
  void End_Array();
  // The key of the member whose value comes next.
  void Key(std::string_view key);

  void Null();
  void Bool(bool value);
  void Integer(int64_t value);
  void Unsigned(uint64_t value);
  // A number that is not finite is written as null, as dump() writes it.
  void Number(double value);
  // Throws Json::type_error (316) on invalid UTF-8, as dump() does.
  void String(std::string_view text);
  // A tree as it stands.
  void Value(const Json& value);

  // How many nulls writers have written on this thread so far: a caller that must not
  // write one (a non-finite number among them) compares it before and after, which
  // covers the texts that writers make meanwhile to nest inside (a record as a string).
  static uint64_t Nulls_Written();

 private:
  // The comma before a value or key that follows another.
  void Next();

  std::string& Text_;
  bool After_Value_ = false;  // the last thing written was a value, not "[", "{" or a key
};

}  // namespace Engine
