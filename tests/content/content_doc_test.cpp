// The JSON examples in docs/content.md are taken from the shipped content: each must
// parse, name only registered component classes and fields, and name only templates
// that exist, so that an author who copies one gets a file the game reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/class_registry.h"
#include "support/game_world.h"

namespace {

// The page, the content folder and the template files are all looked up under this one root, so a
// wrong value here fails every lookup in the file.
const std::filesystem::path Source = KELVAR_SOURCE_DIR;

struct Json_Block {
  // Counts from 1, like an editor, so a failure can be reported as docs/content.md:<line>.
  int Line = 0;  // of the opening fence
  std::string Text;
};

// The ```json fenced blocks of a Markdown text.
std::vector<Json_Block> Json_Blocks(std::istream& in) {
  std::vector<Json_Block> blocks;
  std::string line;
  int number = 0;
  bool inside = false;
  while (std::getline(in, line)) {
    ++number;
    // Searching backwards from position 0 can match only at the start of the line, so this is a
    // prefix test. An indented fence does not open a block, and a fence of another language is
    // passed over together with its closing line.
    if (!inside && line.rfind("```json", 0) == 0) {
      inside = true;
      blocks.push_back({number, {}});
    } else if (inside && line.rfind("```", 0) == 0) {
      // The branch above needs inside to be false, so within a block any line that starts with
      // three backticks closes it, even one that reads ```json.
      inside = false;
    } else if (inside) {
      blocks.back().Text += line + "\n";
    }
  }
  if (inside) blocks.push_back({number, "an unclosed block"});
  return blocks;
}

// What in an object or component names something that does not exist.
void Check_Names(const Engine::Json& node, const Engine::Class_Registry& classes, std::vector<std::string>& faults) {
  // Anything but an object holds no names at this level and adds no fault.
  if (!node.is_object()) return;
  if (node.contains("Class")) {
    // A "Class" that is not a string makes get throw, which fails the running test instead of
    // adding to the list.
    const std::string name = node["Class"].get<std::string>();
    const Engine::Class_Info* info = classes.Find(name);
    if (!info) {
      faults.push_back("no class " + name);
      // Without class information there is no field list to compare with, so an unknown class
      // gives one fault and not one for each of its keys.
      return;
    }
    // "Class" and "Enabled" are accepted on every component without a lookup. Only the other keys
    // are checked, by name alone: their values are not examined.
    for (const auto& [key, value] : node.items())
      if (key != "Class" && key != "Enabled" && !info->Find_Field(key)) faults.push_back(name + " has no field " + key);
    // A node with a "Class" is a component and ends here, so a "Template" or "Children" key in it
    // counts as a field name and is not followed.
    return;
  }
  // The name is a file stem: "Rock" is looked for as content/templates/Rock.json.
  if (node.contains("Template") &&
      !std::filesystem::exists(Source / "content" / "templates" / (node["Template"].get<std::string>() + ".json")))
    faults.push_back("no template " + node["Template"].get<std::string>());
  // A node's own template fault comes first, then those of its components, then those of its
  // children, each depth first. The second test compares the whole list, so it relies on this
  // order.
  for (const char* list : {"Components", "Children"})
    if (node.contains(list))
      for (const Engine::Json& item : node[list]) Check_Names(item, classes, faults);
}

TEST(Content_Doc, Every_Json_Example_Reads_With_Registered_Classes_And_Fields) {
  std::ifstream doc(Source / "docs" / "content.md");
  ASSERT_TRUE(doc) << "docs/content.md is missing";
  std::vector<Json_Block> blocks = Json_Blocks(doc);
  // With no blocks found the loop below would pass without checking anything, so a minimum is
  // required first.
  ASSERT_GE(blocks.size(), 5u) << "the page lost its examples";
  auto world = Kelvar_Test::Make_Game_World(Source / "content");
  for (const Json_Block& block : blocks) {
    // The last argument turns parse exceptions off: bad text comes back as a discarded value, and
    // the assertion can then show the block and its line.
    Engine::Json json = Engine::Json::parse(block.Text, nullptr, false);
    ASSERT_FALSE(json.is_discarded()) << "docs/content.md:" << block.Line << " does not parse:\n" << block.Text;
    std::vector<std::string> faults;
    Check_Names(json, world->Classes(), faults);
    // Faults are reported without stopping, so one run lists every wrong name on the page, whereas
    // a block that does not parse ends the test.
    for (const std::string& fault : faults) ADD_FAILURE() << "docs/content.md:" << block.Line << ": " << fault;
  }
}

// Feeds the two helpers a page with known mistakes, so the test above cannot pass merely because
// the checker finds nothing.
TEST(Content_Doc, The_Checker_Catches_Unknown_Classes_Fields_And_Templates) {
  auto world = Kelvar_Test::Make_Game_World(Source / "content");
  std::istringstream page(
      "```json\n"
      "{ \"Name\": \"A\", \"Components\": [ { \"Class\": \"Mesh_Renderer\", \"Meshh\": \"Rock\" } ],\n"
      "  \"Children\": [ { \"Template\": \"No_Such_Template\" }, { \"Class\": \"No_Such_Class\" } ] }\n"
      "```\n"
      "```json\n"
      "{ \"Class\": \"Mesh_Renderer\", \"Enabled\": false, \"Mesh\": \"Rock\" }\n"
      "```\n");
  std::vector<Json_Block> blocks = Json_Blocks(page);
  ASSERT_EQ(blocks.size(), 2u);
  std::vector<std::string> faults;
  Check_Names(Engine::Json::parse(blocks[0].Text), world->Classes(), faults);
  EXPECT_EQ(faults, (std::vector<std::string>{"Mesh_Renderer has no field Meshh", "no template No_Such_Template",
                                              "no class No_Such_Class"}));
  // Check_Names appends and never clears, so the three faults of the first block would otherwise
  // still be in the list.
  faults.clear();
  Check_Names(Engine::Json::parse(blocks[1].Text), world->Classes(), faults);
  EXPECT_TRUE(faults.empty());
}

}  // namespace
