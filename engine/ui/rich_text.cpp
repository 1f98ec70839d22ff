/*
 * Splits a string into coloured runs in one pass, with a stack of open colours. Text is added only
 * when a recognised tag or the end is reached, so a rejected tag simply stays inside the pending
 * plain stretch.
 */
#include "engine/ui/rich_text.h"

#include <optional>

namespace Engine {

namespace {

constexpr std::string_view Open_Prefix = "<color=";
constexpr std::string_view Close_Tag = "</color>";

int Hex_Digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Only `text` is lowered, so `prefix` must be given in lower case.
bool Starts_With_No_Case(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

// "#RRGGBB" or "#RRGGBBAA".
std::optional<Color> Parse_Hex_Color(std::string_view s) {
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return std::nullopt;
  float parts[4] = {1, 1, 1, 1};
  // The accepted lengths leave whole digit pairs after the '#'; i runs 1, 3, 5, 7 and i / 2 picks
  // parts 0 to 3. "#FF8000" gives 1, 128/255, 0 and keeps alpha 1.
  for (size_t i = 1; i < s.size(); i += 2) {
    int high = Hex_Digit(s[i]), low = Hex_Digit(s[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    parts[i / 2] = static_cast<float>(high * 16 + low) / 255.0f;
  }
  return Color{parts[0], parts[1], parts[2], parts[3]};
}

void Add_Text(std::vector<Text_Run>& runs, std::string_view text, Color color) {
  if (text.empty()) return;
  if (!runs.empty() && runs.back().Color == color) runs.back().Text += text;
  else runs.push_back({std::string(text), color});
}

}  // namespace

std::vector<Text_Run> Parse_Rich_Text(std::string_view text, Color base) {
  std::vector<Text_Run> runs;
  // The base colour is never popped, because a closing tag counts only with more than one entry,
  // so back() is always valid.
  std::vector<Color> open{base};  // colours of the open tags, innermost last
  size_t plain_from = 0;          // start of the text not yet added
  size_t i = 0;
  size_t tag_end = 0;  // the first '>' at or after i, found once for every '<' before it
  while (i < text.size()) {
    if (text[i] != '<') {
      ++i;
      continue;
    }
    if (tag_end <= i) tag_end = text.find('>', i);
    if (tag_end == std::string_view::npos) break;  // no tag can close any more
    std::string_view tag = text.substr(i, tag_end + 1 - i);
    std::optional<Color> opened;
    // The tag ends in '>', which the prefix lacks, so a match is longer than the prefix and the
    // length below cannot wrap.
    if (Starts_With_No_Case(tag, Open_Prefix))
      opened = Parse_Hex_Color(tag.substr(Open_Prefix.size(), tag.size() - Open_Prefix.size() - 1));
    bool closes = open.size() > 1 && tag.size() == Close_Tag.size() && Starts_With_No_Case(tag, Close_Tag);
    if (!opened && !closes) {
      // Moves one character only, so a real tag after a stray '<' is still found, as in "a <
      // <color=#FF0000>b".
      ++i;
      continue;
    }
    Add_Text(runs, text.substr(plain_from, i - plain_from), open.back());
    // Alpha multiplies the base, not the enclosing tag, so nested translucent tags do not
    // compound.
    if (opened) open.push_back({opened->r, opened->g, opened->b, opened->a * base.a});
    else open.pop_back();
    i = plain_from = tag_end + 1;
  }
  Add_Text(runs, text.substr(plain_from), open.back());
  return runs;
}

}  // namespace Engine
