/*
 * Turns a run's record into indented JSON text, puts text into a file, and thins a list of count
 * samples. The three steps do not call one another: the JSON holds the samples as they stand, so
 * thinning has to come before it. Times are rounded only on their way into the JSON, and the
 * record itself keeps full precision.
 */
#include "app/autoplay/play_record.h"

#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/fields.h"

namespace {
// Game times to the millisecond: the frame step is a sixtieth of a second, and a longer
// fraction only shows float noise.
double Rounded(double seconds) { return std::round(seconds * 1000) / 1000; }

// A quest that never started or completed gets an explicit null, so its keys are present in every
// row.
nlohmann::ordered_json Time_Or_Null(const std::optional<double>& seconds) {
  return seconds ? nlohmann::ordered_json(Rounded(*seconds)) : nlohmann::ordered_json(nullptr);
}
}  // namespace

void Halve_Count_Samples(std::vector<Count_Sample>& samples) {
  // Works in place because the source index 2i is ahead of the target i, so no sample is
  // overwritten before it is read. Five samples keep 0, 2 and 4; four keep 0 and 2; an empty list
  // stays empty.
  for (size_t i = 1; 2 * i < samples.size(); ++i) samples[i] = samples[2 * i];
  samples.resize((samples.size() + 1) / 2);
}

std::string Play_Record_Json(const Play_Record& record) {
  nlohmann::ordered_json out;
  out["seed"] = record.Seed;
  out["game_seconds"] = Rounded(record.Game_Seconds);
  out["level_completed"] = record.Level_Completed;
  // Set as an array first, so that a record without quests prints [] and not null.
  out["quests"] = nlohmann::ordered_json::array();
  for (const Quest_Times& quest : record.Quests)
    out["quests"].push_back(
        {{"name", quest.Name}, {"started", Time_Or_Null(quest.Started)}, {"completed", Time_Or_Null(quest.Completed)}});
  out["counts"] = nlohmann::ordered_json::array();
  for (const Count_Sample& sample : record.Counts) {
    nlohmann::ordered_json row;
    row["t"] = Rounded(sample.Time);
    for (int kind = 0; kind < Item_Type_Count; ++kind)
      row[std::string(Engine::Enum_Names<e_Item_Type>::Names[kind])] = sample.Counts[kind];
    out["counts"].push_back(std::move(row));
  }
  return out.dump(2) + "\n";
}

bool Write_Text_File(const std::filesystem::path& file, const std::string& text, std::string& error) {
  std::ofstream stream(file, std::ios::binary | std::ios::trunc);
  if (stream) stream << text;
  // Closing flushes what is still buffered, so a write that fails late also reaches the check
  // below.
  if (stream) stream.close();
  if (!stream) {
    error = file.string() + ": cannot be written";
    return false;
  }
  return true;
}
