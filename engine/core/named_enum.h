// An enumeration, its count and its name table written once.
//
//   ENGINE_NAMED_ENUM(e_Fruit, Fruit_Count, Apple = 0, Pear = 1, Plum = 2);
//
// declares `enum class e_Fruit { Apple = 0, Pear = 1, Plum = 2 }`, `Fruit_Count` (3) and
// the Enum_Names table that content and saves read and write the values by ({"Apple",
// "Pear", "Plum"}). The values must run 0, 1, 2... in the order listed (written out or
// left implicit), since the table is indexed by value; a list that skips or reorders
// fails to build. Use it at global scope.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "engine/core/fields.h"

namespace Engine::Named_Enum_Detail {

constexpr bool Is_Space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

constexpr std::string_view Trim(std::string_view s) {
  while (!s.empty() && Is_Space(s.front())) s.remove_prefix(1);
  while (!s.empty() && Is_Space(s.back())) s.remove_suffix(1);
  return s;
}

// Calls `each(index, entry)` for every entry of a comma-separated list ("A = 0, B = 1"),
// trimmed; an empty last entry (a trailing comma) is no entry. Returns the count.
template <class F>
constexpr std::size_t For_Each_Entry(std::string_view list, F each) {
  std::size_t count = 0;
  while (!Trim(list).empty()) {
    std::size_t comma = list.find(',');
    each(count++, Trim(list.substr(0, comma)));
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return count;
}

constexpr std::size_t Count(std::string_view list) {
  return For_Each_Entry(list, [](std::size_t, std::string_view) {});
}

// The value's name: the entry up to an '='.
constexpr std::string_view Name_Of(std::string_view entry) { return Trim(entry.substr(0, entry.find('='))); }

template <std::size_t N>
constexpr std::array<std::string_view, N> Names(std::string_view list) {
  std::array<std::string_view, N> names{};
  For_Each_Entry(list, [&](std::size_t i, std::string_view entry) { names[i] = Name_Of(entry); });
  return names;
}

// Whether every value written out ("B = 1") equals its place in the list.
constexpr bool Values_Run_From_Zero(std::string_view list) {
  bool in_order = true;
  For_Each_Entry(list, [&](std::size_t i, std::string_view entry) {
    std::size_t equals = entry.find('=');
    if (equals == std::string_view::npos) return;
    std::string_view digits = Trim(entry.substr(equals + 1));
    std::size_t value = 0;
    for (char c : digits) {
      if (c < '0' || c > '9') {
        in_order = false;
        return;
      }
      value = value * 10 + static_cast<std::size_t>(c - '0');
    }
    if (digits.empty() || value != i) in_order = false;
  });
  return in_order;
}

}  // namespace Engine::Named_Enum_Detail

#define ENGINE_NAMED_ENUM(Enum, Count_Name, ...)                                                        \
  enum class Enum { __VA_ARGS__ };                                                                      \
  static_assert(::Engine::Named_Enum_Detail::Values_Run_From_Zero(#__VA_ARGS__),                        \
                #Enum ": the values must run 0, 1, 2... in the order listed");                          \
  inline constexpr int Count_Name = static_cast<int>(::Engine::Named_Enum_Detail::Count(#__VA_ARGS__)); \
  template <>                                                                                           \
  struct Engine::Enum_Names<Enum> {                                                                     \
    static constexpr std::array<std::string_view, Count_Name> Names =                                   \
        ::Engine::Named_Enum_Detail::Names<Count_Name>(#__VA_ARGS__);                                   \
  }
