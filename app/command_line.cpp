/*
 * Turns the program's arguments into options and carries out the one action they ask for. The
 * argc/argv overload of Run_Command_Line parses first and answers help, version and usage errors
 * itself; the other overload takes parsed options and either prints the store, checks the content
 * or starts a game session. A session then goes to the autoplay bot, the plain headless runner or
 * the window. Checks that need no session, such as the input script and the display, come before
 * it is built. The integer returned along each path is the process's exit status.
 */
#include "app/command_line.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/autoplay/autoplay_bot.h"
#include "app/autoplay/play_chart.h"
#include "app/autoplay/play_record.h"
#include "app/content_directory.h"
#include "app/game_session.h"
#include "app/headless_runner.h"
#include "app/input_script.h"
#include "app/log_file.h"
#include "app/stop_signals.h"
#include "app/window/windowed_game.h"
#include "engine/store/data_directory.h"
#include "engine/store/key_value_store.h"
#include "engine/store/run_lock.h"
#include "game/shell/content_check.h"

// The defaults named here are plain text, set separately in the code: 10 seconds in
// Run_Command_Line, 1800 in Autoplay_Default_Seconds, 3 for a screenshot. A change to one needs
// the same change here.
const char* const Usage_Text = R"(Usage: kelvar [options]

Plays Kelvar, a one-finger 3D crafting game, in a window (the default; it needs a
display), or runs the same game headless.

Options:
  --headless            run without a window, as fast as the machine allows, at a
                        fixed 1/60 s frame step; the game's log goes to standard output
  --seconds S           game time to run (headless: default 10, with --autoplay 1800;
                        windowed: until closed); headless runs longer than a minute
                        report their progress
  --autoplay            headless: a bot plays the level as a player would (the joystick
                        and presses on the screen's buttons only), following the target
                        arrow, and takes rewarded offers when the advertisements
                        succeed (--ads success, the headless default); it logs each
                        quest's start and completion and ends the run once the level
                        is completed
  --keep-playing        with --autoplay: at the level's end press next and play on
                        until --seconds ends the run
  --report FILE         with --autoplay: write what the run did as JSON: the seed, the
                        game time, whether the level was completed, each quest's start
                        and completion times in this run (null when this run did not
                        do it) and the item counts over time
  --report-svg FILE     with --autoplay: the same as a chart (quests on a time line,
                        item counts over time)
  --input FILE          scripted input, one event a line:
                          <seconds> down <x> <y> | drag <dx> <dy> | up <x> <y> | click <path>
                          | hit <path> (debug: one hit on an entity)
                          | window minimise|restore|focus-out|focus-in (windowed)
                          | key <name> down|up | pad <button> down|up
                        (screen pixels, x right, y up; the seconds of a windowed
                        run count on while the game is paused; keys by SDL's names
                        in any case: W, A, S, D, Up, Down, Left, Right, F11, Space,
                        Return, Escape, Tab, Left Shift...; pad buttons by SDL's
                        game controller names: a, b, x, y, back, start, dpup,
                        dpdown, dpleft, dpright, leftshoulder...; they come as the
                        real ones would: WASD and the arrows walk, F11 toggles
                        fullscreen in a window)
  --screen WxH          headless screen size in pixels (default 1080x1920)
  --window WxH          windowed: the window's starting size (default 540x960); wider
                        than tall, the HUD and the popups take their landscape layout
  --seed N              random seed, so that a run can be repeated (default 1)
  --data-dir D          where the save lives (default $XDG_DATA_HOME/kelvar,
                        else ~/.local/share/kelvar)
  --content DIR         the content folder (default: the one installed beside the
                        executable, ../share/kelvar; a build tree's kelvar reads the
                        source tree's content/)
  --save-on-exit        write the whole game when the run ends (headless; SIGTERM and
                        SIGINT always save, then exit with 128 + the signal's number)
  --frame-times FILE    headless: write the wall-clock time of every frame to FILE
                        (<game seconds> <milliseconds> a line) and print the worst
                        frame of the first minute against the median
  --analytics FILE      headless: append the analytics events to FILE, one JSON line
                        each, as the window writes them to analytics.jsonl in the data
                        folder (a headless run keeps them in memory otherwise)
  --level N             development: start at level index N, whatever the save says
  --autosave-every S    development, headless: also save the whole game every S seconds
                        of wall-clock time (e.g. 0.005), on top of the game's own saves,
                        to try what a kill at any moment leaves in the store
  --print-store         print the saved store as one JSON object and exit
  --check-content       judge the content folder as the launch does (settings, the
                        main scene, its level scenes), load every other scene and
                        template, and print what an author must mend (refused files,
                        numbers out of range, missing or broken meshes, animators,
                        sounds and icons, broken references, the game actions' and
                        quests' authoring lines, identifiers shared by saveables);
                        exits 1 when an error is found, as the launch refuses to start
  --ads MODE            advertisements: demo (the desktop sponsor cards, interstitial
                        ones included), or the outcome of every one: success, fail or
                        unavailable (default: in the window the sponsor cards, with
                        interstitials only when the settings turn them on; headless
                        success)
  --sample NAME         take part in the A/B sample NAME
  --screenshot FILE     windowed: run --seconds (default 3) at a fixed step and write a PNG
                        of the last frame
  --fullscreen          windowed: start in fullscreen (F11 toggles, also without a
                        window manager)
  --stats               windowed: print frames per second, frame time, draw calls and
                        triangles
  -h, --help            show this text
  --version             show the version

In the window: drag with the mouse or a finger to walk (WASD, the arrow keys and a
gamepad's left stick steer too), F11 toggles fullscreen, and closing the window saves
the game. Minimised or without the focus, the window saves and the game pauses, silent,
until the player comes back. The game also saves itself every 20 seconds. The window's log goes to
$XDG_STATE_HOME/kelvar/kelvar.log (else ~/.local/state/kelvar/kelvar.log), the run
before kept as kelvar.log.1.

One run at a time plays a save: a second run on the same data folder says that the
save is in use and exits 1. A save written by a newer version of the game is never
saved over: that run's progress is not saved.

Exit status: 0 when the run ended well, 1 when it could not start (no display, no
OpenGL 3.3, no save store, the save in use by another run) or a save failed, 2 for a
usage error, 128 + the signal's number when SIGTERM or SIGINT stopped a headless run.
)";

namespace {

// The whole text must be digits: "", "-1", "+1" and "12x" all fail, as does a number too large for
// 64 bits. On failure `out` may already hold the leading digits, as 12 for "12x", so callers must
// go by the result.
bool Parse_Unsigned(std::string_view text, uint64_t& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

bool Parse_Screen(std::string_view text, Engine::Vector2& out) {
  // Splits at the first x, so "1080x1920x2" fails on its second part, "1920x2". Both sides must
  // lie in 1 to 16384, and `out` is written only when everything holds.
  size_t x = text.find('x');
  uint64_t w = 0, h = 0;
  if (x == std::string_view::npos || !Parse_Unsigned(text.substr(0, x), w) || !Parse_Unsigned(text.substr(x + 1), h) ||
      w == 0 || h == 0 || w > 16384 || h > 16384)
    return false;
  out = {static_cast<float>(w), static_cast<float>(h)};
  return true;
}

bool Parse_Seconds(const std::string& text, double& out) {
  char* end = nullptr;
  double s = std::strtod(text.c_str(), &end);
  // The empty text needs its own test, since strtod stops at its end without having read a number.
  // Writing !(s >= 0) rather than s < 0 also refuses "nan", and the upper limit refuses "inf".
  if (text.empty() || end != text.c_str() + text.size() || !(s >= 0) || s > 1e7) return false;
  out = s;
  return true;
}

// Prints the whole store as one JSON object, key to value.
int Print_Store(const Command_Line& p) {
  std::filesystem::path dir = p.Data_Dir.empty() ? Engine::Default_Data_Directory() : std::filesystem::path(p.Data_Dir);
  std::filesystem::path file = Engine::Store_File(dir);
  std::error_code missing;
  // The error code separates two cases that both answer false: a file that does not exist leaves
  // it clear, and a path that could not be examined sets it. A store not yet written is no failure
  // and prints as an empty object with status 0.
  if (!std::filesystem::exists(file, missing)) {
    if (missing) {
      std::cerr << "kelvar: " << file.string() << ": " << missing.message() << "\n";
      return 1;
    }
    std::cout << "{}\n";
    return 0;
  }
  // A command that prints changes nothing: a broken store is reported, not set aside.
  std::string problem;
  // The last argument tells the reader whether a run holds this data folder at the moment.
  auto store = Engine::Key_Value_Store::Open_For_Reading(file, problem, Engine::Run_Lock::Is_Held(dir));
  if (!store) {
    std::cerr << "kelvar: " << problem << "\n";
    return 1;
  }
  // The ordered kind keeps the entries in the sequence the store lists them, where the plain json
  // object would sort them by key.
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  for (const auto& entry : store->All_Entries()) {
    // Values are 64-bit integers or strings. A further type in the store would need its own
    // branch, since std::get throws when the value holds something else.
    if (const auto* n = std::get_if<int64_t>(&entry.Value)) out[entry.Key] = *n;
    else out[entry.Key] = std::get<std::string>(entry.Value);
  }
  std::cout << out.dump(2) << "\n";
  return 0;
}

// The content folder: --content's, else the one found from the executable's place;
// empty, after one line on standard error, when there is none.
std::filesystem::path Content_Directory(const Command_Line& p) {
  // A folder given by the user is returned as it stands, with no look at whether it exists.
  if (!p.Content_Dir.empty()) return p.Content_Dir;
  std::filesystem::path found = Default_Content_Directory();
  if (found.empty())
    std::cerr << "kelvar: no content folder " << Built_Content_Places().Installed.string()
              << " beside the executable: pass --content DIR\n";
  return found;
}

// Prints the content check's findings, errors first, and a summary line.
int Print_Content_Check(const Command_Line& p) {
  const std::filesystem::path content = Content_Directory(p);
  // Content_Directory has already said why on standard error.
  if (content.empty()) return 1;
  Content_Check_Report report = Check_Content(content);
  for (const std::string& line : report.Errors) std::cout << "error: " << line << "\n";
  for (const std::string& line : report.Warnings) std::cout << "warning: " << line << "\n";
  std::cout << content.string() << ": " << report.Files_Checked << " files, " << report.Errors.size() << " errors, "
            << report.Warnings.size() << " warnings\n";
  // Warnings are printed and counted but leave the status at 0.
  return report.Errors.empty() ? 0 : 1;
}

// The windowed game's log file, with what was logged before it opened; null (and one
// line on standard error) when it cannot be written. Warnings and errors also go to
// standard error.
std::unique_ptr<Log_File> Open_Window_Log(Engine::Log& log) {
  const std::filesystem::path state = Engine::Default_State_Directory();
  // Stands as the reason when there is no state directory and Open is never called; otherwise Open
  // gets the string to put its own reason in.
  std::string problem = "no state directory: set XDG_STATE_HOME or HOME";
  std::unique_ptr<Log_File> file = state.empty() ? nullptr : Log_File::Open(state / Log_File::Name, problem);
  if (!file) {
    std::cerr << "kelvar: the log is not kept: " << problem << "\n";
    return nullptr;
  }
  // The lines logged so far go in before the sink is set, which keeps the file in the order of
  // logging.
  for (const Engine::Log_Line& line : log.Lines()) file->Write(Engine::Log::Format(line));
  // The sink holds a plain pointer to the file while the caller gets the ownership, so the
  // returned object must live as long as anything logs here.
  log.Set_Sink([file = file.get()](const Engine::Log_Line& line) {
    file->Write(Engine::Log::Format(line));
    if (line.Level >= Engine::e_Log_Level::Warning) std::fputs((Engine::Log::Format(line) + "\n").c_str(), stderr);
  });
  return file;
}

// What every headless run takes from the command line, with its mode's default game time.
Headless_Options Headless_Run_Options(const Command_Line& p, double default_seconds) {
  Headless_Options run;
  // An explicit --seconds wins, including 0; the mode's default applies only when the option was
  // not given.
  run.Seconds = p.Seconds.value_or(default_seconds);
  run.Save_On_Exit = p.Save_On_Exit;
  run.Autosave_Every = p.Autosave_Every;
  run.Frame_Times_File = p.Frame_Times_File;
  return run;
}

// Game time an autoplay run gets unless told: enough for the island's whole chain.
constexpr double Autoplay_Default_Seconds = 1800;

// The headless run played by the bot, and its reports, written however the run ended.
int Run_Autoplay(Game_Session& session, const Command_Line& p) {
  Autoplay_Options bot_options;
  bot_options.Seed = p.Seed;
  // Read from the session's options and not from p.Ads, which is empty when --ads was not given,
  // although the run then uses "success".
  bot_options.Rewarded_Ads = session.Options().Ads_Mode == "success";
  bot_options.Keep_Playing = p.Keep_Playing;
  Autoplay_Bot bot(session.World(), bot_options);
  Headless_Options run = Headless_Run_Options(p, Autoplay_Default_Seconds);
  // The hook refers to the local bot, which therefore has to outlive Run_Headless. The bot's
  // answer is handed on to the runner before a frame.
  run.Before_Frame = [&bot] { return bot.Before_Frame(); };
  int code = Run_Headless(session, run);
  const Play_Record record = bot.Record();
  std::string error;
  // The JSON report is written first, and if that fails the chart is not tried, so `error`
  // describes the first failure.
  if ((!p.Report_File.empty() && !Write_Text_File(p.Report_File, Play_Record_Json(record), error)) ||
      (!p.Report_Svg_File.empty() && !Write_Text_File(p.Report_Svg_File, Play_Chart_Svg(record), error))) {
    std::cerr << "kelvar: " << error << "\n";
    // A failed report turns a good run into status 1 but does not hide a status the run already
    // had, such as 143 (128 + 15) after SIGTERM.
    if (code == 0) code = 1;
  }
  return code;
}

}  // namespace

// Reads the arguments from left to right, and the first bad one ends the parse with its message. A
// repeated option overwrites the earlier value. Rules between options wait until the loop is done,
// so their order on the command line does not matter.
Parsed_Command_Line Parse_Command_Line(int argc, const char* const* argv) {
  Parsed_Command_Line parsed;
  Command_Line& p = parsed.Options;
  // Marks the result as a usage error and returns a copy of it, so that a branch can fail in one
  // statement.
  auto error = [&parsed](std::string message) {
    parsed.Action = Parsed_Command_Line::e_Action::Usage_Error;
    parsed.Error = std::move(message);
    return parsed;
  };
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    // Takes the next argument as the option's value and moves `i` past it; false when the option
    // was the last argument. The value is not examined, so in "--input --stats" the file name is
    // "--stats".
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    // Help and version return at once, and what follows them is not read: "--help --bogus" shows
    // the help, while "--bogus --help" is a usage error.
    if (a == "--help" || a == "-h") {
      parsed.Action = Parsed_Command_Line::e_Action::Help;
      return parsed;
    } else if (a == "--version") {
      parsed.Action = Parsed_Command_Line::e_Action::Version;
      return parsed;
    } else if (a == "--headless") {
      p.Headless = true;
    } else if (a == "--print-store") {
      p.Print_Store = true;
    } else if (a == "--check-content") {
      p.Check_Content = true;
    } else if (a == "--save-on-exit") {
      p.Save_On_Exit = true;
    } else if (a == "--fullscreen") {
      p.Fullscreen = true;
    } else if (a == "--stats") {
      p.Stats = true;
    } else if (a == "--autoplay") {
      p.Autoplay = true;
    } else if (a == "--keep-playing") {
      p.Keep_Playing = true;
    } else if (a == "--seconds") {
      double seconds = 0;
      if (!value(v)) return error("--seconds needs a value");
      if (!Parse_Seconds(v, seconds)) return error("--seconds takes seconds, e.g. 25");
      p.Seconds = seconds;
    } else if (a == "--autosave-every") {
      double seconds = 0;
      // Zero passes Parse_Seconds but is refused here, since an interval of nothing makes no sense
      // and the check after the loop reads it as not set.
      if (!value(v) || !Parse_Seconds(v, seconds) || seconds <= 0)
        return error("--autosave-every takes seconds of wall-clock time, e.g. 0.005");
      p.Autosave_Every = seconds;
    } else if (a == "--level") {
      uint64_t level = 0;
      // The limit also keeps the value well inside an int for the cast below.
      if (!value(v) || !Parse_Unsigned(v, level) || level > 1000000)
        return error("--level takes a level index, e.g. 2");
      p.Level = static_cast<int>(level);
    } else if (a == "--seed") {
      if (!value(v) || !Parse_Unsigned(v, p.Seed)) return error("--seed takes a whole number");
    } else if (a == "--screen") {
      if (!value(v) || !Parse_Screen(v, p.Screen)) return error("--screen takes WxH, e.g. 1080x1920");
    } else if (a == "--window") {
      // Parsed into a local first, because p.Window stays empty unless a size was given and
      // Run_Command_Line tests for that.
      Engine::Vector2 size;
      if (!value(v) || !Parse_Screen(v, size)) return error("--window takes WxH, e.g. 1280x720");
      p.Window = size;
    } else if (a == "--ads") {
      // The accepted words are stored as they are, and Run_Command_Line passes them on as the
      // session's Ads_Mode. An empty p.Ads means that the option was not given.
      if (!value(p.Ads) || (p.Ads != "demo" && p.Ads != "success" && p.Ads != "fail" && p.Ads != "unavailable"))
        return error("--ads takes demo, success, fail or unavailable");
    } else if (a == "--input" || a == "--screenshot" || a == "--sample" || a == "--data-dir" || a == "--content" ||
               a == "--frame-times" || a == "--report" || a == "--report-svg" || a == "--analytics") {
      // Picks the field that the text goes into. The last branch takes whatever the others did not
      // match, so an option added to the condition above also needs its own branch here, or its
      // value would land in Frame_Times_File.
      std::string& out = a == "--input"        ? p.Input_File
                         : a == "--screenshot" ? p.Screenshot
                         : a == "--sample"     ? p.Sample
                         : a == "--data-dir"   ? p.Data_Dir
                         : a == "--content"    ? p.Content_Dir
                         : a == "--report"     ? p.Report_File
                         : a == "--report-svg" ? p.Report_Svg_File
                         : a == "--analytics"  ? p.Analytics_File
                                               : p.Frame_Times_File;
      // An empty value, as from an unset shell variable in quotes, is refused, because an empty
      // string in these fields means that the option is absent.
      if (!value(out) || out.empty()) return error(std::string(a) + " needs a value");
    } else {
      return error("unknown option '" + std::string(a) + "'");
    }
  }
  // Run_Command_Line relies on this rule: it starts the autoplay run before it looks at Headless.
  if (p.Autoplay && !p.Headless) return error("--autoplay runs headless: add --headless");
  if (p.Autoplay && !p.Input_File.empty()) return error("--autoplay and --input both drive the pointer: pick one");
  // Refused rather than ignored, so that nobody waits for a report that a run without the bot
  // would not write.
  if (!p.Autoplay && (p.Keep_Playing || !p.Report_File.empty() || !p.Report_Svg_File.empty()))
    return error("--keep-playing, --report and --report-svg go with --autoplay");
  if (p.Autosave_Every && !p.Headless) return error("--autosave-every needs --headless");
  if (!p.Analytics_File.empty() && !p.Headless) return error("--analytics needs --headless");
  return parsed;
}

int Run_Command_Line(const Command_Line& p) {
  // These two actions return before a session, a signal handler or a window exists. With both
  // options given, the store is printed and the content is not checked.
  if (p.Print_Store) return Print_Store(p);
  if (p.Check_Content) return Print_Content_Check(p);
  // A headless run takes SIGTERM and SIGINT from its first instant: a stop while the
  // game starts still ends with the log complete and 128 + the signal.
  std::optional<Stop_Signals> stop;
  // Held in an optional so that a windowed run does not create it. It stays in place until this
  // function returns, and so covers the start, the run and the reports.
  if (p.Headless) stop.emplace();

  std::vector<Input_Event> input;
  // The script is read before the game starts, so a mistake in it costs no loading time. It ends
  // with status 2, like any other usage error.
  if (!p.Input_File.empty()) {
    std::string error;
    if (!Read_Input_Script(p.Input_File, input, error)) {
      std::cerr << "kelvar: " << error << "\n";
      return 2;
    }
  }
  // Before anything loads: without a display the player should learn it at once.
  if (!p.Headless) {
    std::string problem;
    if (!Display_Available(problem)) {
      std::cerr << "kelvar: " << problem << "\n";
      return 1;
    }
  }

  Session_Options options;
  // An empty result has already been explained on standard error, hence the silent return.
  options.Content_Dir = Content_Directory(p);
  if (options.Content_Dir.empty()) return 1;
  options.Data_Dir = p.Data_Dir;
  options.Seed = p.Seed;
  options.Screen_Size = p.Screen;
  options.Sample = p.Sample;
  options.Analytics_File = p.Analytics_File;
  // The session learns the mode here, at construction, long before the window itself is opened at
  // the end of this function.
  options.Windowed = !p.Headless;
  options.Level_Index = p.Level;
  // Headless runs need an outcome without a person to watch the card.
  options.Ads_Mode = !p.Ads.empty() ? p.Ads : (p.Headless ? "success" : "");
  // Locals are destroyed in reverse order, so this has to stay declared above the session even
  // though it is filled much later.
  std::unique_ptr<Log_File> log_file;  // the window's; outlives the session, which logs to it
  Game_Session session(options);
  // Line by line, so that a run killed outright still leaves every line it logged.
  if (p.Headless) std::setvbuf(stdout, nullptr, _IOLBF, 0);
  // The sinks are set before Start so that what it logs is heard. Headless prints every line to
  // stdout; the window shows warnings and errors on stderr for now, and Open_Window_Log later
  // copies the lines logged so far into the file.
  if (p.Headless)
    session.World().Log().Set_Sink(
        [](const Engine::Log_Line& line) { std::fputs((Engine::Log::Format(line) + "\n").c_str(), stdout); });
  else
    session.World().Log().Set_Sink([](const Engine::Log_Line& line) {
      if (line.Level >= Engine::e_Log_Level::Warning) std::fputs((Engine::Log::Format(line) + "\n").c_str(), stderr);
    });
  std::string error;
  if (!session.Start(error)) {
    std::cerr << "kelvar: " << error << "\n";
    return 1;
  }
  // Opened once the run holds its save: a second run, refused, leaves this one's log be.
  if (!p.Headless) log_file = Open_Window_Log(session.World().Log());
  // Needs no input script, as the parser refuses --input together with --autoplay.
  if (p.Autoplay) return Run_Autoplay(session, p);
  if (p.Headless) {
    Headless_Options run = Headless_Run_Options(p, 10);
    run.Input = std::move(input);
    return Run_Headless(session, run);
  }

  Window_Options window;
  window.Fullscreen = p.Fullscreen;
  // Without --window the width and height keep the defaults of Window_Options.
  if (p.Window) {
    window.Width = static_cast<int>(p.Window->x);
    window.Height = static_cast<int>(p.Window->y);
  }
  window.Stats = p.Stats;
  window.Screenshot_Path = p.Screenshot;
  // A screenshot run needs an end and gets 3 seconds. A plain windowed run gets 0, which stands
  // for no time limit: it goes on until the window is closed.
  window.Seconds = p.Seconds.value_or(p.Screenshot.empty() ? 0.0 : 3.0);
  window.Input = std::move(input);
  // A screenshot or a script calls for the same frames on each run, so the step does not follow
  // the clock. This reads window.Input and must stay below the move, which leaves `input` without
  // its events.
  window.Fixed_Step = !p.Screenshot.empty() || !window.Input.empty();
  return Run_Windowed_Game(session, window);
}

// The entry for raw arguments. Help and version print to stdout and give 0; a usage error goes to
// stderr with a pointer to --help and gives 2, so a script can tell it from a game that failed to
// start, which gives 1.
int Run_Command_Line(int argc, const char* const* argv) {
  Parsed_Command_Line parsed = Parse_Command_Line(argc, argv);
  switch (parsed.Action) {
    case Parsed_Command_Line::e_Action::Help: std::cout << Usage_Text; return 0;
    case Parsed_Command_Line::e_Action::Version: std::cout << "kelvar " << KELVAR_VERSION << "\n"; return 0;
    case Parsed_Command_Line::e_Action::Usage_Error:
      std::cerr << "kelvar: " << parsed.Error << "\n"
                << "Try 'kelvar --help'.\n";
      return 2;
    // Leaves the switch for the call below, the one case that goes on to the parsed options.
    case Parsed_Command_Line::e_Action::Run: break;
  }
  return Run_Command_Line(parsed.Options);
}
