/*
 * Runs Check_Content over a content folder and compares its report, errors and warnings, with
 * exact texts. One test points it at the game's own folder; the others build a temporary one,
 * holding nothing or one small JSON scene and sometimes a string table. Has_Line looks up the
 * expected lines, and Joined puts the whole report into the failure message, so a mismatch shows
 * what was reported instead.
 */
#include "game/shell/content_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "support/temp_content.h"

namespace {

// Compares whole lines, so a change in a report's path prefix, quoting or punctuation fails the
// test as well.
bool Has_Line(const std::vector<std::string>& lines, const std::string& text) {
  return std::find(lines.begin(), lines.end(), text) != lines.end();
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines) all += line + "\n";
  return all;
}

// A content folder with the game's physics layers and settings and the given scene.
void Write_Content(const Kelvar_Test::Temp_Content& content, const std::string& scene) {
  // The layers and settings are copied from the shipped content, which leaves the scene as the
  // part a test varies; one test below counts on exactly one error per scene.
  for (const char* file : {"physics_layers.json", "settings.json"}) {
    std::ifstream shipped(std::filesystem::path(KELVAR_SOURCE_DIR) / "content" / file);
    std::stringstream text;
    text << shipped.rdbuf();
    content.Write(file, text.str());
  }
  content.Write_Scene("Main", scene);
}

}  // namespace

TEST(Content_Check, The_Games_Own_Content_Is_Clean) {
  Content_Check_Report report = Check_Content(std::filesystem::path(KELVAR_SOURCE_DIR) / "content");
  EXPECT_TRUE(report.Errors.empty()) << Joined(report.Errors);
  EXPECT_TRUE(report.Warnings.empty()) << Joined(report.Warnings);
  // An empty report could also come from a check that read next to nothing, so more than two files
  // must have been read.
  EXPECT_GT(report.Files_Checked, 2);
}

TEST(Content_Check, Reports_Authoring_Lines_Of_Inactive_Owners_And_Shared_Identifiers) {
  Kelvar_Test::Temp_Content content;
  // Each expected line has its cause here: a Kill requirement without a target, a Show_Object
  // without an object, an Unlock_Tool with a tool but no text, and two quests with the same _ID.
  // Giver is inactive, so the lines about it also show that inactive objects are checked.
  Write_Content(content, R"({"Objects": [{"Name": "Root", "Children": [
      {"Name": "Giver", "Active": false, "Components": [{"Class": "Quest", "_ID": "same",
        "Requirements": [{"Type": "Kill"}],
        "Start_Actions": [{"Action_Type": "Show_Object"}, {"Action_Type": "Unlock_Tool", "Tool": "Axe_Tool"}]}]},
      {"Name": "Other", "Components": [{"Class": "Quest", "_ID": "same"}]}]}]})");
  Content_Check_Report report = Check_Content(content.Root());
  EXPECT_TRUE(Has_Line(report.Errors, "scenes/Main.json: Quest (Giver): Kill requirement is null! Req: 0"))
      << Joined(report.Errors);
  EXPECT_TRUE(Has_Line(report.Errors, "scenes/Main.json: Game_Action (Giver): Action Show_Object is null!"));
  // The owners of a shared identifier are listed by their path from the root, because the clash
  // can lie between distant objects.
  EXPECT_TRUE(
      Has_Line(report.Errors, "scenes/Main.json: saveables share the identifier \"same\": Root/Giver Root/Other"));
  // A missing text is only a warning, while the missing targets above are errors.
  EXPECT_TRUE(Has_Line(report.Warnings, "scenes/Main.json: Game_Action (Giver): Action Unlock_Tool_Text is empty!"))
      << Joined(report.Warnings);
}

TEST(Content_Check, Reports_Refused_Files_With_Their_Place) {
  struct Case {
    const char* Scene;
    const char* Fragment;
  };
  // Each scene holds one mistake: an unknown class, a number where Silent takes none, a link to an
  // object that does not exist, and a link to an object that exists but carries only a Quest. The
  // fragment is the part of the message that points at it.
  for (Case c : {Case{R"({"Objects": [{"Name": "A", "Components": [{"Class": "No_Such_Class"}]}]})", "No_Such_Class"},
                 Case{R"({"Objects": [{"Name": "A", "Components": [{"Class": "Quest", "Silent": 3}]}]})", "Silent"},
                 Case{R"({"Objects": [{"Name": "A", "Components": [{"Class": "Quest", "_ID": "q",
                        "Linked_Structure": "Nowhere"}]}]})",
                      "Nowhere"},
                 // A structure is read by the world's codec, with the message the loader gives.
                 Case{R"({"Objects": [{"Name": "A", "Components": [{"Class": "Quest", "_ID": "q",
                        "Requirements": [{"Type": "Build", "Structure": "A"}]}]}]})",
                      "\"A\" has no Structure"}}) {
    // A new folder for each case keeps an earlier scene out of the count.
    Kelvar_Test::Temp_Content content;
    Write_Content(content, c.Scene);
    Content_Check_Report report = Check_Content(content.Root());
    // Must be an ASSERT: it leaves the test before Errors[0] is read from an empty list.
    ASSERT_EQ(report.Errors.size(), 1u) << c.Scene;
    EXPECT_NE(report.Errors[0].find("Main.json"), std::string::npos) << report.Errors[0];
    EXPECT_NE(report.Errors[0].find(c.Fragment), std::string::npos) << report.Errors[0];
  }
}

TEST(Content_Check, A_Folder_Without_Content_Is_An_Error) {
  Kelvar_Test::Temp_Content content;
  // The folder is left empty, and the absence is reported once in total.
  EXPECT_EQ(Check_Content(content.Root()).Errors.size(), 1u);
}

TEST(Content_Check, Reports_Texts_A_String_Table_Lacks_And_Tags_That_Do_Not_Close) {
  Kelvar_Test::Temp_Content content;
  Write_Content(content, R"({"Objects": [{"Name": "Root", "Children": [
      {"Name": "Label", "Components": [{"Class": "Text", "Text": "Play"}]},
      {"Name": "Count", "Components": [{"Class": "Text", "Text": "3/5"}]},
      {"Name": "Giver", "Components": [{"Class": "Quest", "_ID": "q", "Quest_Text": "Find the <red>map"}]}]}]})");
  content.Write("strings/de.json", R"({"Name": "Deutsch", "Texts": {
      "Find the <red>map": "Finde die <red>Karte</red>", "Settings": "Einstellungen</blue>",
      "Gone": "Weg", "A <red>bridge</red>": "Eine Brücke"}})");
  Content_Check_Report report = Check_Content(content.Root());
  // The unclosed <red> is expected twice, once for the scene's text and once for the same text as
  // a key of the table, although its German value closes the tag. "Close" stands in no scene here:
  // it is a text of the code, so every table needs it.
  for (const char* line : {"scenes/Main.json: \"Play\" has no entry in strings/de.json",
                           "scenes/Main.json: \"Find the <red>map\": <red> does not close",
                           "strings/de.json: \"Find the <red>map\": \"Find the <red>map\": <red> does not close",
                           "strings/de.json: \"Settings\": \"Einstellungen</blue>\": </blue> closes no tag",
                           "the game's code: \"Close\" has no entry in strings/de.json",
                           "strings/de.json: \"A <red>bridge</red>\": \"Eine Brücke\" does not keep the colour tags of "
                           "its English"})
    EXPECT_TRUE(Has_Line(report.Errors, line)) << line << "\n" << Joined(report.Errors);
  // Searches the joined report, because the text must not turn up within any line.
  EXPECT_EQ(Joined(report.Errors).find("3/5"), std::string::npos) << "a text without words needs no entry";
  EXPECT_TRUE(Has_Line(report.Warnings, "strings/de.json: \"Gone\" is no text of the game")) << Joined(report.Warnings);
}

TEST(Content_Check, Reports_A_String_Table_That_Does_Not_Read) {
  Kelvar_Test::Temp_Content content;
  Write_Content(content, R"({"Objects": [{"Name": "Root"}]})");
  content.Write("strings/de.json", R"({"Name": "Deutsch", "Texts": {"Play": 3}})");
  Content_Check_Report report = Check_Content(content.Root());
  EXPECT_TRUE(Has_Line(report.Errors, "strings/de.json: \"Play\" is not a string")) << Joined(report.Errors);
}
