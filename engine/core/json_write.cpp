/*
 * Writes JSON text directly into one growing string, either through single calls for each token or
 * from a finished Json tree handed to Value, which walks the tree and makes those same calls.
 * Commas come from a single flag, After_Value_: Next reads it before a value or key, and the other
 * calls set or clear it. Nothing checks the order of calls, so the caller must pair each Begin
 * with its End and write one value after each Key. Strings are checked as UTF-8 while they are
 * copied, and a bad byte ends the write with an exception.
 */
#include "engine/core/json_write.h"

#include <array>
#include <charconv>
#include <cmath>

namespace Engine {

namespace {
// Counts nulls from all writers on the thread, including those Number writes for NaN or infinity.
// It is never reset, so the nulls of one piece of work are the difference between two readings.
thread_local uint64_t Nulls_On_This_Thread = 0;

constexpr char Hex_Digits[] = "0123456789ABCDEF";

// "0xAB", as dump()'s messages name a byte.
std::string Byte_Text(unsigned char byte) { return std::string("0x") + Hex_Digits[byte >> 4] + Hex_Digits[byte & 15]; }

// Error 316 is the one dump() throws for bad UTF-8, so one handler serves both. String has already
// appended the opening quote and the text before the bad byte, so the output is incomplete after
// the throw.
[[noreturn]] void Refuse_Utf8(const std::string& why) { throw Json::type_error::create(316, why, nullptr); }

// How many continuation bytes follow the lead byte `lead` of a UTF-8 sequence, and the
// range its first one must fall in (which rules out overlong forms, surrogates and code
// points past U+10FFFF); 0 for a byte that leads none.
struct Sequence {
  int Continuations = 0;
  unsigned char Low = 0x80, High = 0xBF;
};
Sequence Sequence_Led_By(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return {1};
  if (lead == 0xE0) return {2, 0xA0, 0xBF};
  // U+D7FF is ED 9F BF and the surrogates start at ED A0 80, so a second byte above 0x9F is
  // refused.
  if (lead == 0xED) return {2, 0x80, 0x9F};
  if (lead >= 0xE1 && lead <= 0xEF) return {2};
  if (lead == 0xF0) return {3, 0x90, 0xBF};
  if (lead >= 0xF1 && lead <= 0xF3) return {3};
  if (lead == 0xF4) return {3, 0x80, 0x8F};
  return {};
}

// Whether each byte stands in a string as it is: ASCII but for controls, quotes and backslashes.
constexpr auto Plain_Bytes = [] {
  std::array<bool, 256> plain{};
  // Bytes from 0x80 up stay false, which makes String stop at them and check the sequence.
  for (size_t byte = 0x20; byte < 0x80; ++byte) plain[byte] = byte != '"' && byte != '\\';
  return plain;
}();
bool Is_Plain(unsigned char byte) { return Plain_Bytes[byte]; }

// Appends an ASCII byte that is not plain, escaped.
void Append_Escaped(std::string& text, unsigned char byte) {
  switch (byte) {
    case '"': text += "\\\""; return;
    case '\\': text += "\\\\"; return;
    case '\b': text += "\\b"; return;
    case '\t': text += "\\t"; return;
    case '\n': text += "\\n"; return;
    case '\f': text += "\\f"; return;
    case '\r': text += "\\r"; return;
    default: {
      constexpr char lower[] = "0123456789abcdef";
      const char escape[] = {'\\', 'u', '0', '0', lower[byte >> 4], lower[byte & 15]};
      text.append(escape, sizeof escape);
    }
  }
}
}  // namespace

uint64_t Json_Writer::Nulls_Written() { return Nulls_On_This_Thread; }

void Json_Writer::Next() {
  if (After_Value_) Text_ += ',';
}

void Json_Writer::Begin_Object() {
  Next();
  Text_ += '{';
  After_Value_ = false;
}

void Json_Writer::End_Object() {
  Text_ += '}';
  After_Value_ = true;
}

void Json_Writer::Begin_Array() {
  Next();
  Text_ += '[';
  After_Value_ = false;
}

void Json_Writer::End_Array() {
  Text_ += ']';
  After_Value_ = true;
}

void Json_Writer::Key(std::string_view key) {
  // String writes the comma before the key but leaves After_Value_ true; it is cleared below, or
  // the member's value would get a comma after the colon.
  String(key);
  Text_ += ':';
  After_Value_ = false;
}

void Json_Writer::Null() {
  Next();
  Text_ += "null";
  ++Nulls_On_This_Thread;
  After_Value_ = true;
}

void Json_Writer::Bool(bool value) {
  Next();
  Text_ += value ? "true" : "false";
  After_Value_ = true;
}

void Json_Writer::Integer(int64_t value) {
  Next();
  // The longest 64-bit values take 20 characters, sign included, so to_chars cannot run out of
  // room.
  char digits[24];
  Text_.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
  After_Value_ = true;
}

void Json_Writer::Unsigned(uint64_t value) {
  Next();
  char digits[24];
  Text_.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
  After_Value_ = true;
}

void Json_Writer::Number(double value) {
  // Tested before Next(), because Null() calls it too and a second call would add a second comma.
  if (!std::isfinite(value)) return Null();
  Next();
  char digits[64];
  // Keeps a whole number recognisable as floating point: 1.0 becomes "1.0", not "1".
  Text_.append(digits, nlohmann::detail::to_chars(digits, digits + sizeof digits, value));
  After_Value_ = true;
}

void Json_Writer::String(std::string_view text) {
  Next();
  Text_ += '"';
  size_t i = 0;
  while (i < text.size()) {
    const size_t plain_from = i;
    while (i < text.size() && Is_Plain(static_cast<unsigned char>(text[i]))) ++i;
    Text_.append(text, plain_from, i - plain_from);
    if (i == text.size()) break;
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      Append_Escaped(Text_, lead);
      ++i;
      continue;
    }
    const Sequence sequence = Sequence_Led_By(lead);
    if (sequence.Continuations == 0)
      Refuse_Utf8("invalid UTF-8 byte at index " + std::to_string(i) + ": " + Byte_Text(lead));
    for (int k = 1; k <= sequence.Continuations; ++k) {
      // Must come before text[i + k] is read: a text ending in a lone C3 stops here instead of
      // reading past its end.
      if (i + k == text.size())
        Refuse_Utf8("incomplete UTF-8 string; last byte: " + Byte_Text(static_cast<unsigned char>(text.back())));
      const auto byte = static_cast<unsigned char>(text[i + k]);
      const bool fits = k == 1 ? byte >= sequence.Low && byte <= sequence.High : byte >= 0x80 && byte <= 0xBF;
      if (!fits) Refuse_Utf8("invalid UTF-8 byte at index " + std::to_string(i + k) + ": " + Byte_Text(byte));
    }
    // For E2 82 AC, two continuations pass, three bytes are copied unescaped and i moves on by
    // three.
    Text_.append(text, i, static_cast<size_t>(sequence.Continuations) + 1);
    i += static_cast<size_t>(sequence.Continuations) + 1;
  }
  Text_ += '"';
  After_Value_ = true;
}

void Json_Writer::Value(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null: return Null();
    case Json::value_t::boolean: return Bool(value.get<bool>());
    case Json::value_t::number_integer: return Integer(value.get<int64_t>());
    case Json::value_t::number_unsigned: return Unsigned(value.get<uint64_t>());
    case Json::value_t::number_float: return Number(value.get<double>());
    case Json::value_t::string: return String(value.get_ref<const std::string&>());
    case Json::value_t::array:
      Begin_Array();
      // Recurses once per nesting level, so stack use grows with the depth of the value.
      for (const Json& item : value) Value(item);
      return End_Array();
    case Json::value_t::object:
      Begin_Object();
      for (auto it = value.begin(); it != value.end(); ++it) {
        Key(it.key());
        Value(it.value());
      }
      return End_Object();
    default:  // binary data and discarded values, which no parse or save makes
      Next();
      Text_ += value.dump();
      After_Value_ = true;
  }
}

}  // namespace Engine
