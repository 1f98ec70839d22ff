/*
 * Checks what is made of a play record: its JSON text, its SVG chart and the thinning of its count
 * samples. The JSON and chart tests share Sample_Record, so its quests and held items fix the
 * numbers they expect. The charts are checked by searching the text for elements and names, not by
 * parsing it.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/autoplay/play_chart.h"
#include "app/autoplay/play_record.h"

namespace {

// Two quests done, one under way, one not reached; wood and coins held.
Play_Record Sample_Record() {
  Play_Record record;
  record.Seed = 7;
  record.Game_Seconds = 42.123456;
  record.Level_Completed = false;
  record.Quests = {
      {"Quest_One", 0.41666, 3.5}, {"Quest_Two", 3.5, 9.25}, {"Quest_<&\"Three\">", 9.25, {}}, {"Quest_Four", {}, {}}};
  // The first sample keeps its defaults, so the counts go from nothing held at the start to 5 wood
  // and 12 coins at 20 s.
  Count_Sample start, later;
  later.Time = 20;
  later.Counts[static_cast<int>(e_Item_Type::Wood_Item)] = 5;
  later.Counts[static_cast<int>(e_Item_Type::Coin_Item)] = 12;
  record.Counts = {start, later};
  return record;
}

TEST(Play_Record_Json, Holds_Every_Quest_In_Order_With_Null_For_What_Did_Not_Happen) {
  // ordered_json keeps the keys in the order they stand in the text. The plain json type would
  // sort them by name, and the order checks below would prove nothing.
  const nlohmann::ordered_json json = nlohmann::ordered_json::parse(Play_Record_Json(Sample_Record()));
  std::vector<std::string> keys;
  for (const auto& [key, value] : json.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"seed", "game_seconds", "level_completed", "quests", "counts"}));
  EXPECT_EQ(json["seed"], 7);
  EXPECT_DOUBLE_EQ(json["game_seconds"].get<double>(), 42.123) << "to the millisecond";
  EXPECT_EQ(json["level_completed"], false);

  const auto& quests = json["quests"];
  ASSERT_EQ(quests.size(), 4u);
  EXPECT_EQ(quests[0]["name"], "Quest_One");
  // 0.41666 rounds up to 0.417, so the times of quests are rounded and not cut off.
  EXPECT_DOUBLE_EQ(quests[0]["started"].get<double>(), 0.417);
  EXPECT_EQ(quests[2]["name"], "Quest_<&\"Three\">");
  EXPECT_TRUE(quests[2]["completed"].is_null());
  EXPECT_TRUE(quests[3]["started"].is_null() && quests[3]["completed"].is_null());

  const auto& counts = json["counts"];
  ASSERT_EQ(counts.size(), 2u);
  std::vector<std::string> count_keys;
  for (const auto& [key, value] : counts[1].items()) count_keys.push_back(key);
  EXPECT_EQ(count_keys, (std::vector<std::string>{"t", "Wood_Item", "Stone_Item", "Meat_Item", "Water_Item",
                                                  "Coin_Item", "Plank_Item", "Stone_Brick_Item", "Wheat_Item",
                                                  "Flour_Pack_Item", "Bread_Item", "Berry_Item"}))
      << "every kind, held or not";
  EXPECT_EQ(counts[1]["Wood_Item"], 5);
  EXPECT_EQ(counts[1]["Coin_Item"], 12);
  EXPECT_EQ(counts[0]["Wood_Item"], 0);
}

size_t Occurrences(const std::string& text, const std::string& part) {
  size_t n = 0;
  // The search resumes one character after the last match, so overlapping matches count too. An
  // empty part must not be passed, as it would match at every position.
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(Halve_Count_Samples, Keeps_The_First_And_Every_Other_In_Order) {
  // The sizes cover none, one, odd and even. Both 5 and 6 samples leave times 0, 2 and 4, so the
  // last sample survives only when the size is odd.
  for (int size : {0, 1, 2, 5, 6}) {
    std::vector<Count_Sample> samples(static_cast<size_t>(size));
    for (int i = 0; i < size; ++i) samples[static_cast<size_t>(i)].Time = i;
    Halve_Count_Samples(samples);
    std::vector<double> times;
    for (const Count_Sample& s : samples) times.push_back(s.Time);
    std::vector<double> expected;
    for (int i = 0; i < size; i += 2) expected.push_back(i);
    EXPECT_EQ(times, expected) << size << " samples";
  }
}

TEST(Play_Chart_Svg, Draws_A_Bar_A_Quest_Under_Way_And_A_Line_A_Kind_Held) {
  const std::string svg = Play_Chart_Svg(Sample_Record());
  // Searching backwards from position 0 can match only at the very start, so this is a test for a
  // prefix.
  EXPECT_EQ(svg.rfind("<svg ", 0), 0u);
  EXPECT_NE(svg.find("</svg>"), std::string::npos);
  EXPECT_NE(svg.find(">Quest_Four</text>"), std::string::npos) << "a quest not reached is named";
  EXPECT_NE(svg.find("Quest_&lt;&amp;&quot;Three&quot;&gt;"), std::string::npos) << "names are escaped";
  EXPECT_EQ(svg.find("Quest_<&"), std::string::npos);
  // Three quests were started (the page's background is a rect of its own; the legend
  // has one square a kind held).
  EXPECT_EQ(Occurrences(svg, "<rect x="), 3u + 2u);
  // Both samples list every kind, yet only wood and coins ever rise above zero, so two lines are
  // drawn.
  EXPECT_EQ(Occurrences(svg, "<polyline"), 2u) << "wood and coins only";
  EXPECT_NE(svg.find("<title>Coin_Item</title>"), std::string::npos);
  EXPECT_EQ(svg.find("Stone_Item"), std::string::npos) << "a kind never held is left out";
}

TEST(Play_Chart_Svg, An_Empty_Run_Still_Makes_A_Chart) {
  // A default record has no quests, no samples and no length, so every scale in the chart would
  // have zero as its divisor.
  const std::string svg = Play_Chart_Svg(Play_Record{});
  EXPECT_NE(svg.find("</svg>"), std::string::npos);
  EXPECT_EQ(svg.find("nan"), std::string::npos) << "no division by a zero span or count";
  EXPECT_EQ(svg.find("inf"), std::string::npos);
}

}  // namespace
