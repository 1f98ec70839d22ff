// The texts the player reads, in the language chosen. A text's key is its English, as in
// a message catalog: content and code keep their English, and the UI's display looks
// every Text up here as it draws (so a new language shows at the next frame, laid out
// afresh), showing the key itself where the table has none. English has no table.
//
// A text composed from parts is composed from translated parts: Translate for a word,
// Format for a pattern whose "{}" takes a value ("Close in {}"). Texts without words
// ("1/2", "x3", a coin count) are shown as they are.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Engine {

class World;

// One language's texts, by their English.
struct String_Hash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using String_Table = std::unordered_map<std::string, std::string, String_Hash, std::equal_to<>>;

class Translations {
 public:
  Translations() = delete;

  // The world's table from now on; null shows every text as authored (English).
  static void Set(World& world, std::shared_ptr<const String_Table> table);
  // What the player reads for `english`: its entry in the table, else `english` itself.
  static std::string_view Display(const World& world, std::string_view english);
  static std::string Translate(const World& world, std::string_view english) {
    return std::string(Display(world, english));
  }
  // The translated `pattern` with its first "{}" replaced by `value`.
  static std::string Format(const World& world, std::string_view pattern, std::string_view value);
};

}  // namespace Engine
