/*
 * Compares the runs that the rich text parser cuts from a string with the exact text and colour
 * expected. Colour tags nest like a stack and vanish from the output; whatever is not a
 * well-formed tag stays as visible text, so no character outside a valid tag is lost.
 */
#include "engine/ui/rich_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Engine::Color;
using Engine::Parse_Rich_Text;
using Engine::Text_Run;

constexpr Color White = Color::White();
constexpr Color Red{1, 0, 0, 1};
constexpr Color Green{0, 1, 0, 1};
constexpr Color Blue{0, 0, 1, 1};

TEST(Rich_Text, Colour_Tags_Split_The_Text_Into_Runs) {
  struct Case {
    const char* Text;
    std::vector<Text_Run> Runs;
  };
  // Empty runs are dropped and neighbours of equal colour are merged, so a white tag inside white
  // text leaves the single run "abc". An unclosed tag holds to the end of the text.
  const Case cases[] = {
      {"plain", {{"plain", White}}},
      {"", {}},
      {"Coins <color=#FF0000>120</color>!", {{"Coins ", White}, {"120", Red}, {"!", White}}},
      {"<color=#00ff00>a<color=#0000FF>b</color>c</color>d", {{"a", Green}, {"b", Blue}, {"c", Green}, {"d", White}}},
      {"<COLOR=#FF0000>loud</Color>", {{"loud", Red}}},
      {"<color=#FF0000>to the end", {{"to the end", Red}}},
      {"<color=#FF0000></color>", {}},
      {"a<color=#FFFFFF>b</color>c", {{"abc", White}}},
      // Broken or unknown tags are text.
      {"<b>bold</b>", {{"<b>bold</b>", White}}},
      {"<color=#GG0000>x</color>", {{"<color=#GG0000>x</color>", White}}},
      {"<color=#FF00>x", {{"<color=#FF00>x", White}}},
      {"<color=FF0000>x", {{"<color=FF0000>x", White}}},
      {"a</color>b", {{"a</color>b", White}}},
      {"1 < 2 and <color=#FF0000", {{"1 < 2 and <color=#FF0000", White}}},
      {"<<color=#FF0000>>", {{"<", White}, {">", Red}}},
      {"<color=#FF0000 <b>>x", {{"<color=#FF0000 <b>>x", White}}},
  };
  for (const Case& c : cases) EXPECT_EQ(Parse_Rich_Text(c.Text, White), c.Runs) << c.Text;
}

TEST(Rich_Text, Tag_Alpha_Multiplies_The_Base_Alpha) {
  auto runs = Parse_Rich_Text("a<color=#FF000080>b", {1, 1, 1, 0.5f});
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].Color, (Color{1, 1, 1, 0.5f}));
  EXPECT_EQ(runs[1].Color.r, 1);
  // The tag's alpha byte 80 is 128 of 255, so the result is about 0.5 * 0.502 = 0.251.
  EXPECT_NEAR(runs[1].Color.a, 0.5f * 128 / 255, 1e-6f);
}

TEST(Rich_Text, Hostile_Input_Keeps_Every_Character_Outside_Valid_Tags) {
  // Each bracket might open a tag, yet none does; they must come back as one run, not 200000.
  std::string brackets(200000, '<');
  auto runs = Parse_Rich_Text(brackets, White);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].Text, brackets);

  std::string nested;
  for (int i = 0; i < 20000; ++i) nested += i % 2 ? "<color=#00FF00>g" : "<color=#FF0000>r";
  nested += std::string(30000, '>') + "</color></color>";
  std::string text;
  for (const auto& run : Parse_Rich_Text(nested, White)) text += run.Text;
  // One letter for each of the 20000 opened tags plus the 30000 brackets; the two closing tags
  // match open ones and disappear.
  EXPECT_EQ(text.size(), 20000 + 30000u);
}

}  // namespace
