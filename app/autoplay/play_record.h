// What an autoplay run did, as a designer reads it: when each quest of the level started
// and completed, in this run's game time (empty for what this run did not do itself),
// and the player's item counts sampled over time.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/face/item_kinds.h"

struct Quest_Times {
  std::string Name;
  std::optional<double> Started, Completed;  // seconds of game time
};

struct Count_Sample {
  double Time = 0;
  std::array<int, Item_Type_Count> Counts{};  // by e_Item_Type
};

struct Play_Record {
  uint64_t Seed = 0;
  double Game_Seconds = 0;
  bool Level_Completed = false;
  std::vector<Quest_Times> Quests;  // every quest of the level, in chain order
  std::vector<Count_Sample> Counts;
};

// Keeps the first sample and every other one after it, in order: how a long run's counts
// are thinned to stay within a bound while still spanning the whole run.
void Halve_Count_Samples(std::vector<Count_Sample>& samples);

// The record as one JSON object:
//   {"seed": n, "game_seconds": t, "level_completed": b,
//    "quests": [{"name": "...", "started": t|null, "completed": t|null}, ...],
//    "counts": [{"t": t, "Wood_Item": n, ...}, ...]}
std::string Play_Record_Json(const Play_Record& record);

// Writes `text` to `file`; false with the reason in `error` when it cannot.
bool Write_Text_File(const std::filesystem::path& file, const std::string& text, std::string& error);
