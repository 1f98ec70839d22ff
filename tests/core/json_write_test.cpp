// JSON written straight into a text: the very bytes of the tree's dump() for every kind
// of value, every codec and every refusal of a string that is not UTF-8.
#include "engine/core/json_write.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/fields.h"

namespace {

// Compares the text that Json_Writer puts straight into a string with the text a Json tree gives
// from dump(), which serves as the expected result. Single values go through the helper Written,
// while the later tests call the writer directly for refused strings and for the count of nulls.
// The last test goes through whole records, with Record_To_Text on one side and the dump of
// Record_To_Json on the other. The writer works on a string owned by the caller, which has to
// outlive it.
std::string Written(const Engine::Json& value) {
  std::string text;
  Engine::Json_Writer out(text);
  out.Value(value);
  return text;
}

TEST(Json_Writer, Writes_The_Bytes_Of_The_Tree_s_Dump) {
  constexpr double Inf = std::numeric_limits<double>::infinity();
  // Covers the ends of the integer ranges, both zeros, numbers around a change of notation, and
  // nested and empty containers. The string with a zero byte is given its length, since a plain
  // literal would end at that byte. The keys of the last object are not in alphabetical order, so
  // the order of writing is compared too.
  const Engine::Json cases[] = {
      nullptr,
      true,
      0,
      -1,
      std::numeric_limits<int64_t>::min(),
      std::numeric_limits<uint64_t>::max(),
      0.0,
      -0.0,
      1.0,
      0.1f,
      1.0 / 3.0,
      1e15,
      1e16,
      1e-5,
      123456.789f,
      std::numeric_limits<float>::max(),
      std::numeric_limits<float>::denorm_min(),
      std::numeric_limits<double>::denorm_min(),
      Inf,
      -Inf,
      std::numeric_limits<double>::quiet_NaN(),
      "",
      "plain",
      "\"quoted\" \\ back/slash",
      "\b\f\n\r\t \x01\x1f\x7f",
      std::string("a\0b", 3),
      "\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8d\x93 \xf4\x8f\xbf\xbf",
      Engine::Json::array(),
      Engine::Json::object(),
      Engine::Json::parse(R"([1,[2,[]],{"a":{}},"x"])"),
      Engine::Json::parse(R"({"Zeta":1,"Alpha":[true,null,{"b":"c"}],"":0.5,"Zeta2":{"d":[]}})"),
  };
  for (const Engine::Json& value : cases) EXPECT_EQ(Written(value), value.dump());
}

TEST(Json_Writer, Refuses_A_String_That_Is_Not_Utf8_As_The_Dump_Does) {
  // Some texts fail at their first byte, others only after valid ones, such as "ok\x80". When
  // adding one, remember that a hex escape takes in every hex digit after it: "\xc3(" ends at the
  // bracket, but "\xc3b" would be a single escape.
  for (const std::string text :
       {"\xff", "ok\x80", "\xc0\xaf", "\xc3", "a\xc3(b", "\xe0\x80\x80", "\xed\xa0\x80", "\xe2\x82", "\xf0\x8f\xbf\xbf",
        "\xf4\x90\x80\x80", "\xf5\x80\x80\x80", "\xf0\x9f\x8d", "\xf0\x9f\x8dx"}) {
    SCOPED_TRACE(testing::PrintToString(text));
    std::string dump_error = "none";
    try {
      (void)Engine::Json(text).dump();
    } catch (const Engine::Json::exception& e) {
      dump_error = e.what();
    }
    std::string written;
    Engine::Json_Writer out(written);
    std::string write_error = "none";
    try {
      // Only type_error is caught, so an exception of another type leaves the test body and fails
      // the test.
      out.String(text);
    } catch (const Engine::Json::type_error& e) {
      write_error = e.what();
    }
    // If neither side threw, both messages would still be "none" and the comparison below would
    // pass; this check rules that out.
    EXPECT_NE(dump_error, "none");
    EXPECT_EQ(write_error, dump_error);
  }
}

TEST(Json_Writer, Counts_The_Nulls_Written_On_The_Thread_A_Number_That_Is_Not_Finite_Among_Them) {
  // The count runs on through everything the thread writes, earlier tests included, so only the
  // difference from this start means anything.
  const uint64_t before = Engine::Json_Writer::Nulls_Written();
  std::string text;
  Engine::Json_Writer out(text);
  // The values up to End_Array become elements of this array, and the writer sets the commas
  // between them itself.
  out.Begin_Array();
  out.Number(1.5);
  out.Value(Engine::Json::parse(R"({"a":[1,"null"]})"));
  // The string "null" inside the tree is text, not a null, so the count has not moved yet.
  EXPECT_EQ(Engine::Json_Writer::Nulls_Written(), before);
  out.Number(std::numeric_limits<double>::infinity());
  out.Value(Engine::Json::parse(R"({"a":[null]})"));
  out.End_Array();
  // One for the infinity, which is written as null, and one for the null inside the last tree.
  EXPECT_EQ(Engine::Json_Writer::Nulls_Written(), before + 2);
  EXPECT_EQ(text, R"([1.5,{"a":[1,"null"]},null,{"a":[null]}])");
}

enum class e_Shade { Light, Dark };

}  // namespace

template <>
struct Engine::Enum_Names<e_Shade> {
  // Listed in the order of the enumerators, so Dark, with the value 1, finds the second name.
  static constexpr std::string_view Names[] = {"Light", "Dark"};
};

namespace {

// A codec that writes only a tree, as a class of the game may give one.
struct Tree_Only {
  int Value = 0;
};

}  // namespace

template <>
struct Engine::Field_Codec<Tree_Only> {
  // Reading does nothing and leaves the value as it was; the test below only writes.
  static void Read(const Json&, Tree_Only&, Read_Context&) {}
  // There is only this overload for a tree and none for a text, yet the text of the record must
  // still hold {"Tree":4} for a Value of 4.
  static void Write(const Tree_Only& v, Json& out) { out = Json{{"Tree", v.Value}}; }
};

namespace {

struct Part {
  int Count = 0;
  std::optional<float> Cutoff;
  static void Describe(Engine::Record_Builder<Part>& r) {
    r.Field("Count", &Part::Count).Field("Cutoff", &Part::Cutoff);
  }
};

// A field of every type a codec writes.
struct Every_Codec {
  bool Flag = true;
  int Number = -7;
  float Speed = 0.1f;
  double Time = 1e-7;
  std::string Name = "tab\there \xc3\xa9";
  Engine::Vector2 Flat{0.5f, -2};
  Engine::Vector3 Where{1, 2, 3.25f};
  Engine::Quaternion Turn{0, 0.70710677f, 0, 0.70710677f};
  Engine::Color Tint{1, 0.5f, 0.25f, 1};
  e_Shade Shade = e_Shade::Dark;
  Engine::Json Free = Engine::Json::parse(R"({"k":[1,2.5,"s",false]})");
  std::vector<Part> Parts{{1, 2.5f}, {2, std::nullopt}};
  // The second point holds a very small number, one close to the top of the float range, and a
  // negative zero whose sign must be kept.
  std::vector<Engine::Vector3> Points{{0, 0, 0}, {1e-30f, 3.4e38f, -0.0f}};
  std::optional<Engine::Vector3> Maybe;
  // Cutoff is set to zero here, not empty, so it has to come out as 0.0 and not as null; Maybe
  // above is the empty case.
  std::optional<Part> Filled = Part{3, 0.0f};
  Engine::Template_Ref Template{"Berry_Item"};
  Engine::Callback<> Pressed;
  Tree_Only Legacy{4};

  static void Describe(Engine::Record_Builder<Every_Codec>& r) {
    // A member missing from this list is not written on either side and so is not compared; a new
    // codec needs both a member and a line here.
    r.Field("Flag", &Every_Codec::Flag)
        .Field("Number", &Every_Codec::Number)
        .Field("Speed", &Every_Codec::Speed)
        .Field("Time", &Every_Codec::Time)
        .Field("Name", &Every_Codec::Name)
        .Field("Flat", &Every_Codec::Flat)
        .Field("Where", &Every_Codec::Where)
        .Field("Turn", &Every_Codec::Turn)
        .Field("Tint", &Every_Codec::Tint)
        .Field("Shade", &Every_Codec::Shade)
        .Field("Free", &Every_Codec::Free)
        .Field("Parts", &Every_Codec::Parts)
        .Field("Points", &Every_Codec::Points)
        .Field("Maybe", &Every_Codec::Maybe)
        .Field("Filled", &Every_Codec::Filled)
        .Field("Template", &Every_Codec::Template)
        .Field("Pressed", &Every_Codec::Pressed)
        .Field("Legacy", &Every_Codec::Legacy);
  }
};

TEST(Json_Writer, Every_Codec_Writes_Into_A_Text_What_It_Writes_Into_A_Tree) {
  // A const object without an initializer compiles only while each member has a default of its own
  // or a type that sets itself up, so a new plain member needs a default value.
  const Every_Codec record;
  EXPECT_EQ(Engine::Record_To_Text(record), Engine::Record_To_Json(record).dump());
}

}  // namespace
