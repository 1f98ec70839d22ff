/*
 * Pins down how strictly JSON is read and how failures are told. Valid input gives a value that
 * keeps its key order; refused input gives no value and a one-line reason, led by the path when it
 * came from a file. The suite cases are found by file name in the fixtures folder, while limits on
 * depth, size and message length are tested with texts built here.
 */
#include "engine/core/json_read.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/temp_content.h"

namespace {

namespace fs = std::filesystem;

// The JSONTestSuite cases whose names start with `prefix` ("y_" or "n_").
std::vector<fs::path> Suite_Cases(const std::string& prefix) {
  std::vector<fs::path> cases;
  for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(KELVAR_FIXTURES_DIR) / "json")) {
    const std::string name = entry.path().filename().string();
    // rfind with position 0 can match only at the start, so a name with the prefix further in is
    // not taken.
    if (name.rfind(prefix, 0) == 0 && entry.path().extension() == ".json") {
      cases.push_back(entry.path());
    }
  }
  return cases;
}

std::string Repeat(std::string_view piece, int count) {
  std::string text;
  // The count must not be negative: the cast would turn it into an enormous size.
  text.reserve(piece.size() * static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    text += piece;
  }
  return text;
}

// `depth` arrays, one inside the other, around a number.
std::string Nested_Arrays(int depth) { return Repeat("[", depth) + "1" + Repeat("]", depth); }

TEST(Json_Read_Test, Accepts_Every_Valid_Suite_Case) {
  const std::vector<fs::path> cases = Suite_Cases("y_");
  // With no files found the loop would run zero times and the test would pass without checking a
  // thing.
  ASSERT_FALSE(cases.empty()) << "fixtures missing";
  for (const fs::path& file : cases) {
    std::string error;
    EXPECT_TRUE(Engine::Read_Json_File(file, error)) << file.filename() << ": " << error;
    EXPECT_EQ(error, "");
  }
}

TEST(Json_Read_Test, Rejects_Every_Invalid_Suite_Case_With_One_Line_Naming_The_File) {
  const std::vector<fs::path> cases = Suite_Cases("n_");
  ASSERT_FALSE(cases.empty()) << "fixtures missing";
  for (const fs::path& file : cases) {
    std::string error;
    EXPECT_FALSE(Engine::Read_Json_File(file, error)) << file.filename();
    EXPECT_EQ(error.rfind(file.string() + ": ", 0), 0u) << error;
    // The 2 stands for the colon and space after the path, so a reason must follow them.
    EXPECT_GT(error.size(), file.string().size() + 2) << file.filename();
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

TEST(Json_Read_Test, Rejects_Hostile_Texts) {
  const struct {
    const char* Name;
    // A std::string rather than a char pointer, so the NUL case keeps all 7 of its bytes; a
    // pointer would end at the NUL and leave the valid text [1].
    std::string Text;
  } cases[] = {
      {"100000 open arrays", Repeat("[", 100000)},
      {"open arrays and objects", Repeat("[{\"\":", 50000)},
      {"well-formed but 100000 deep", Nested_Arrays(100000)},
      {"deep objects", Repeat("{\"a\":", 100000) + "1" + Repeat("}", 100000)},
      {"trailing garbage", "{\"a\": 1} x"},
      {"second value", "[1] [2]"},
      {"extra close", "[1]]"},
      {"garbage after a NUL byte", std::string("[1]\0[2]", 7)},
      {"number too large", "1e999"},
      {"negative number too large", "[-1e999]"},
      {"empty text", ""},
      {"only spaces", "  \n "},
  };
  // Text 100000 levels deep must be refused early even when well formed, since recursion that
  // deep, in parsing or in freeing the value, can exhaust the stack. 1e999 is refused because a
  // double ends near 1.8e308.
  for (const auto& hostile : cases) {
    std::string error;
    EXPECT_FALSE(Engine::Parse_Json(hostile.Text, error)) << hostile.Name;
    EXPECT_NE(error, "") << hostile.Name;
    EXPECT_EQ(error.find('\n'), std::string::npos) << hostile.Name << ": " << error;
  }
  // The reason quotes where the parse stopped, cut short: one line for a log, however
  // long the token.
  for (const std::string& long_token : {"{\"a\":\"" + std::string(100000, 'x'), "[" + std::string(100000, '1') + "x]",
                                        "[1e" + std::string(100000, '9') + "]", "[\"" + Repeat("\xC3\xA9", 50000)}) {
    // Each text holds a run of 100000 bytes: in an open string, in digits, in an exponent, and in
    // two-byte characters.
    std::string error;
    EXPECT_FALSE(Engine::Parse_Json(long_token, error));
    EXPECT_LE(error.size(), 220u) << error.substr(0, 300);
    EXPECT_NE(error.find("... (cut)"), std::string::npos) << error.substr(0, 300);
  }
}

TEST(Json_Read_Test, Depth_Limit_Is_Exact_And_Named) {
  std::string error;
  const std::optional<nlohmann::ordered_json> deepest = Engine::Parse_Json(Nested_Arrays(128), error);
  ASSERT_TRUE(deepest) << error;
  // dump adds no spaces, so the size is 128 + 1 + 128 = 257 and a lost level would show.
  EXPECT_EQ(deepest->dump().size(), Nested_Arrays(128).size());

  EXPECT_FALSE(Engine::Parse_Json(Nested_Arrays(129), error));
  // The whole text is compared, so a reason must replace what an earlier call left in the string.
  EXPECT_EQ(error, "nesting deeper than 128 levels");

  // Object, array, object make 3 levels and the number adds none. In the next text the empty array
  // is a fourth, so empty containers count too.
  EXPECT_TRUE(Engine::Parse_Json("{\"a\": [{\"b\": 1}]}", error, 3)) << error;
  EXPECT_FALSE(Engine::Parse_Json("{\"a\": [{\"b\": []}]}", error, 3));
  EXPECT_EQ(error, "nesting deeper than 3 levels");
}

TEST(Json_Read_Test, Errors_Give_The_Position) {
  std::string error;
  EXPECT_FALSE(Engine::Parse_Json("{\n  \"a\": 1,\n  \"b\" 2\n}", error));
  EXPECT_NE(error.find("line 3"), std::string::npos) << error;
  // The JSON library's own exception prefix must not reach the reader of the message.
  EXPECT_EQ(error.find("json.exception"), std::string::npos) << error;
}

TEST(Json_Read_Test, Keeps_Values_And_Key_Order) {
  std::string error;
  const std::optional<nlohmann::ordered_json> value =
      Engine::Parse_Json(" {\"z\": [1, 2.5, \"t\\u00e9\"], \"a\": {\"n\": null, \"b\": true}} \n", error);
  ASSERT_TRUE(value) << error;
  EXPECT_EQ(value->dump(), "{\"z\":[1,2.5,\"t\xC3\xA9\"],\"a\":{\"n\":null,\"b\":true}}");
}

TEST(Json_Read_Test, Repeated_Keys_Keep_The_First_Place_And_The_Last_Value) {
  std::string error;
  const std::optional<nlohmann::ordered_json> value =
      Engine::Parse_Json(R"({"a": 1, "b": {"c": [1]}, "a": {"x": 2}, "b": 3, "d": 4})", error);
  ASSERT_TRUE(value) << error;
  // The second a replaces a number with an object yet stays first; b loses its object to 3.
  EXPECT_EQ(value->dump(), R"({"a":{"x":2},"b":3,"d":4})");
}

TEST(Json_Read_Test, An_Object_With_100000_Keys_Is_Read_Whole_In_Order) {
  std::string text = "{";
  for (int i = 0; i < 100000; ++i) {
    text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
  }
  text += "}";
  std::string error;
  // ordered_json finds a key by scanning, so a search before each insertion would cost about 5
  // billion comparisons here.
  const std::optional<nlohmann::ordered_json> value = Engine::Parse_Json(text, error);
  ASSERT_TRUE(value) << error;
  ASSERT_EQ(value->size(), 100000u);
  EXPECT_EQ(value->begin().key(), "k0");
  EXPECT_EQ((*value)["k99999"], 99999);
  // The text was built without spaces, so a whole round trip has the same length.
  EXPECT_EQ(value->dump().size(), text.size());
}

TEST(Json_Read_Test, File_Errors_Name_The_File) {
  const Kelvar_Test::Temp_Content content;
  const fs::path missing = content.Root() / "missing.json";
  const fs::path directory = fs::path(KELVAR_FIXTURES_DIR) / "json";
  // On Linux a directory can be opened and then fails on reading, so the two files may fail at
  // different steps but must report alike.
  for (const fs::path& file : {missing, directory}) {
    std::string error;
    EXPECT_FALSE(Engine::Read_Json_File(file, error)) << file;
    EXPECT_EQ(error.rfind(file.string() + ": cannot", 0), 0u) << error;
  }
  // A device that never ends is read up to the limit, not until the memory runs out.
  std::string error;
  // The device gives its size as 0, so the limit has to hold for the bytes actually read.
  EXPECT_FALSE(Engine::Read_Json_File("/dev/zero", error));
  EXPECT_EQ(error, "/dev/zero: larger than 64 MiB");
}

}  // namespace
