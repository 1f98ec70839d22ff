/*
 * Draws a play record as one SVG page, built up as a single string and returned to the caller. A
 * heading comes first, then a row per quest with a bar for the time it ran, then a line chart of
 * the items held with its legend. Both parts share one time axis, so a quest's end can be read
 * against the counts beneath it. The vertical layout is worked out before any drawing, because the
 * opening tag already needs the total height.
 */
#include "app/autoplay/play_chart.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/fields.h"

namespace {

constexpr double Width = 960, Left = 190, Right = 20, Top = 40;
constexpr double Quest_Row = 22, Gap = 50, Counts_Height = 260, Legend_Row = 18;
// One colour a kind of item, told apart on a white page.
constexpr const char* Kind_Colours[Item_Type_Count] = {"#8c564b", "#7f7f7f", "#d62728", "#1f77b4", "#e6b800", "#c49c94",
                                                       "#17becf", "#bcbd22", "#9467bd", "#ff7f0e", "#e377c2"};

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

// Text for an SVG element or attribute.
std::string Escaped(const std::string& text) {
  // Each input character is replaced once, so the ampersand of an added entity is not escaped
  // again. Other bytes pass unchanged, which keeps UTF-8 names whole.
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// A step between grid lines that gives about `wanted` lines over `span`.
double Grid_Step(double span, int wanted) {
  double step = 1;
  // The first candidate that divides the span into at most `wanted` parts wins: for 95 s and 10, a
  // step of 5 gives 19 parts, so 10 is taken. Spans too long for every candidate keep 3600 and get
  // more lines.
  for (double candidate : {1.0, 2.0, 5.0, 10.0, 20.0, 30.0, 60.0, 120.0, 300.0, 600.0, 1200.0, 1800.0, 3600.0}) {
    step = candidate;
    if (span / candidate <= wanted) break;
  }
  return step;
}

}  // namespace

std::string Play_Chart_Svg(const Play_Record& record) {
  // At least one second, so that x_of never divides by zero for an empty run.
  const double span = std::max(record.Game_Seconds, 1.0);
  const double plot_width = Width - Left - Right;
  auto x_of = [&](double t) { return Left + plot_width * std::clamp(t / span, 0.0, 1.0); };
  // With 5 quests the rows end at 150, the counts span 200 to 460 and the page is 536 high.
  const double quests_bottom = Top + Quest_Row * static_cast<double>(record.Quests.size());
  const double counts_top = quests_bottom + Gap, counts_bottom = counts_top + Counts_Height;
  const double height = counts_bottom + 40 + Legend_Row * 2;

  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Number(Width) + "\" height=\"" +
                    Number(height) + "\" font-family=\"sans-serif\" font-size=\"12\">\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  svg += "<text x=\"10\" y=\"20\" font-size=\"15\">Seed " + std::to_string(record.Seed) + ", " +
         Number(record.Game_Seconds) + " s of game time, level " +
         (record.Level_Completed ? "completed" : "not completed") + "</text>\n";

  // The time grid runs through both parts.
  const double step = Grid_Step(span, 10);
  for (double t = 0; t <= span + 1e-9; t += step) {
    svg += "<line x1=\"" + Number(x_of(t)) + "\" y1=\"" + Number(Top - 8) + "\" x2=\"" + Number(x_of(t)) + "\" y2=\"" +
           Number(counts_bottom) + "\" stroke=\"#e4e4e4\"/>\n";
    svg += "<text x=\"" + Number(x_of(t)) + "\" y=\"" + Number(counts_bottom + 16) +
           "\" text-anchor=\"middle\" fill=\"#555\">" + Number(t) + " s</text>\n";
  }

  for (size_t i = 0; i < record.Quests.size(); ++i) {
    const Quest_Times& quest = record.Quests[i];
    const double y = Top + Quest_Row * static_cast<double>(i);
    svg += "<text x=\"" + Number(Left - 8) + "\" y=\"" + Number(y + 14) + "\" text-anchor=\"end\">" +
           Escaped(quest.Name) + "</text>\n";
    // A quest already under way when the bot first looked has no start time: once completed, its
    // bar begins at 0 and its text shows "?". An unfinished one runs to the end of the record in
    // the other colour.
    if (quest.Started || quest.Completed) {
      const double from = x_of(quest.Started.value_or(0));
      const double to = x_of(quest.Completed.value_or(record.Game_Seconds));
      const char* colour = quest.Completed ? "#2ca02c" : "#f0a030";
      // Two units at least, so a quest that starts and completes in one frame still shows.
      svg += "<rect x=\"" + Number(from) + "\" y=\"" + Number(y + 4) + "\" width=\"" +
             Number(std::max(to - from, 2.0)) + "\" height=\"" + Number(Quest_Row - 8) + "\" fill=\"" + colour +
             "\"><title>" + Escaped(quest.Name) + "</title></rect>\n";
      const std::string span_text = (quest.Started ? Number(*quest.Started) : std::string("?")) + " to " +
                                    (quest.Completed ? Number(*quest.Completed) + " s" : std::string("..."));
      svg += "<text x=\"" + Number(std::min(std::max(to - from, 2.0) + from + 6, Width - 110)) + "\" y=\"" +
             Number(y + 14) + "\" fill=\"#555\" font-size=\"10\">" + span_text + "</text>\n";
    }
  }

  // Starts at 1 so that y_of can divide by it when nothing was ever held.
  int most = 1;
  for (const Count_Sample& sample : record.Counts)
    for (int count : sample.Counts) most = std::max(most, count);
  auto y_of = [&](int count) { return counts_bottom - Counts_Height * count / most; };
  svg += "<text x=\"" + Number(Left - 8) + "\" y=\"" + Number(counts_top + 4) + "\" text-anchor=\"end\">" +
         std::to_string(most) + "</text>\n";
  svg += "<text x=\"" + Number(Left - 8) + "\" y=\"" + Number(counts_bottom) + "\" text-anchor=\"end\">0</text>\n";
  svg += "<text x=\"10\" y=\"" + Number(counts_top + Counts_Height / 2) + "\">Items held</text>\n";
  double legend_x = Left;
  int legend_row = 0;
  // The kind's number indexes the counts, the colours and the enum's names alike, so their orders
  // must agree.
  for (int kind = 0; kind < Item_Type_Count; ++kind) {
    const bool held = std::any_of(record.Counts.begin(), record.Counts.end(),
                                  [kind](const Count_Sample& s) { return s.Counts[kind] > 0; });
    if (!held) continue;
    std::string points;
    for (const Count_Sample& sample : record.Counts)
      points += Number(x_of(sample.Time)) + "," + Number(y_of(sample.Counts[kind])) + " ";
    const std::string name(Engine::Enum_Names<e_Item_Type>::Names[kind]);
    svg += "<polyline fill=\"none\" stroke-width=\"2\" stroke=\"" + std::string(Kind_Colours[kind]) + "\" points=\"" +
           points + "\"><title>" + name + "</title></polyline>\n";
    // Entries are 130 apart from 190, so the sixth would start at 840, past the limit of 810, and
    // opens a new row.
    if (legend_x > Width - 150) {
      legend_x = Left;
      ++legend_row;
    }
    const double legend_y = counts_bottom + 36 + Legend_Row * legend_row;
    svg += "<rect x=\"" + Number(legend_x) + "\" y=\"" + Number(legend_y - 9) +
           "\" width=\"10\" height=\"10\" fill=\"" + Kind_Colours[kind] + "\"/><text x=\"" + Number(legend_x + 14) +
           "\" y=\"" + Number(legend_y) + "\">" + name + "</text>\n";
    legend_x += 130;
  }
  svg += "</svg>\n";
  return svg;
}
