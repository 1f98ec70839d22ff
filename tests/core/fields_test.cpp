// Records as JSON: declaration order, exact floats, enumerations as numbers, and
// hostile texts refused without a crash.
#include "engine/core/fields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace {

// Turns records into JSON text and back, and checks both the accepted texts and the refused ones.
// Each record type lists its members in a Describe function, and the keys, their order and the
// rules on values come from that list. Record_To_Text gives the text, while Record_From_Text fills
// a record the caller owns, returns whether it succeeded and explains a refusal in an error
// string. The small record types stand next to the tests that use them.
enum class e_Kind { Zero, One, Two };

}  // namespace

// The specialization has to stand in a namespace that encloses Engine, so the unnamed namespace is
// closed before it and opened again after it.
template <>
struct Engine::Enum_Names<e_Kind> {
  // A name's place in the list is the value of its enumerator, Zero 0 to Two 2, so a new
  // enumerator needs its name at the same place.
  static constexpr std::string_view Names[] = {"Zero", "One", "Two"};
};

namespace {

struct Inner {
  int Count = 0;
  static void Describe(Engine::Record_Builder<Inner>& r) { r.Field("Count", &Inner::Count); }
};

struct Sample_Record {
  float Zeta = 0;
  std::string Alpha;
  e_Kind Kind = e_Kind::Zero;
  Engine::Vector3 Where;
  std::vector<Inner> Items;
  bool Flag = false;
  static void Describe(Engine::Record_Builder<Sample_Record>& r) {
    // The order of these calls is the order of the keys in the written text, which the layout test
    // compares character by character.
    r.Field("Zeta", &Sample_Record::Zeta)
        .Field("Alpha", &Sample_Record::Alpha)
        .Field("Kind", &Sample_Record::Kind)
        .Field("Where", &Sample_Record::Where)
        .Field("Items", &Sample_Record::Items)
        .Field("Flag", &Sample_Record::Flag);
  }
};

struct Optional_Record {
  std::optional<float> Cutoff;
  std::optional<Inner> Part;
  static void Describe(Engine::Record_Builder<Optional_Record>& r) {
    r.Field("Cutoff", &Optional_Record::Cutoff).Field("Part", &Optional_Record::Part);
  }
};

TEST(Record_Json, Optional_Fields_Are_Empty_When_Absent_Or_Null_And_Round_Trip) {
  std::string error;
  // Both members start out set, so that the null in the text has a value to clear; an empty Cutoff
  // would pass without any work done.
  Optional_Record absent{1.0f, Inner{1}};
  ASSERT_TRUE(Engine::Record_From_Text(R"({"Cutoff":null})", absent, error)) << error;
  EXPECT_FALSE(absent.Cutoff) << "null empties a set value";

  Optional_Record fresh;
  ASSERT_TRUE(Engine::Record_From_Text("{}", fresh, error)) << error;
  EXPECT_FALSE(fresh.Cutoff);
  EXPECT_FALSE(fresh.Part);

  const Optional_Record half{2.5f, std::nullopt};
  const std::string text = Engine::Record_To_Text(half);
  EXPECT_EQ(text, R"({"Cutoff":2.5,"Part":null})");
  // Starts as the opposite of the record written: the read has to set the empty Cutoff to 2.5 and
  // clear the Part that holds 7.
  Optional_Record back{std::nullopt, Inner{7}};
  ASSERT_TRUE(Engine::Record_From_Text(text, back, error)) << error;
  EXPECT_EQ(back.Cutoff, 2.5f);
  EXPECT_FALSE(back.Part);

  // Part is empty after the read before, so this one has to make an Inner before it can set its
  // Count to 3.
  ASSERT_TRUE(Engine::Record_From_Text(R"({"Part":{"Count":3}})", back, error)) << error;
  ASSERT_TRUE(back.Part);
  EXPECT_EQ(back.Part->Count, 3);

  // A wrong type directly in the optional, a wrong type one level further down, and a number where
  // an object is expected.
  for (const char* bad : {R"({"Cutoff":"high"})", R"({"Part":{"Count":"x"}})", R"({"Part":4})"}) {
    Optional_Record r;
    EXPECT_FALSE(Engine::Record_From_Text(bad, r, error)) << bad << ": the value inside must still be right";
  }
}

TEST(Record_Json, Writes_Fields_In_Declaration_Order_With_Layout_Rules) {
  // The values follow the order of the members, so moving a member of Sample_Record means moving
  // its value here too. The whole numbers in Where come out as 1.0, 2.0 and 3.0 because they are
  // floats.
  Sample_Record r{0.5f, "a\"b", e_Kind::Two, {1, 2, 3}, {{4}}, true};
  EXPECT_EQ(
      Engine::Record_To_Text(r),
      R"({"Zeta":0.5,"Alpha":"a\"b","Kind":2,"Where":{"x":1.0,"y":2.0,"z":3.0},"Items":[{"Count":4}],"Flag":true})");
}

TEST(Record_Json, Floats_Round_Trip_Exactly) {
  // 0.1 and a third have no exact binary form, and the last two values are the largest finite
  // float and the smallest one above zero.
  for (float f : {0.1f, 1.0f / 3.0f, 123456.789f, -1e-30f, std::numeric_limits<float>::max(),
                  std::numeric_limits<float>::denorm_min()}) {
    Sample_Record out{f}, in;
    std::string error;
    ASSERT_TRUE(Engine::Record_From_Text(Engine::Record_To_Text(out), in, error)) << error;
    // Compares the bits, so an error of one unit in the last place fails; EXPECT_FLOAT_EQ would
    // let up to four pass.
    EXPECT_EQ(std::memcmp(&in.Zeta, &f, sizeof f), 0) << f;
  }
}

TEST(Record_Json, Reads_Leniently_But_Refuses_Wrong_Types) {
  Sample_Record r;
  std::string error;
  EXPECT_TRUE(Engine::Record_From_Text(R"({"Alpha":"x","Unknown":1})", r, error)) << "unknown keys are ignored";
  EXPECT_EQ(r.Alpha, "x");
  // First come values that do not fit: wrong types, an enumeration value past 2, two or four
  // numbers for a Vector3, a number too large for a float and a fraction for an int. Then come
  // broken texts, a null in place of the object, and words after a complete object.
  for (const char* bad :
       {R"({"Zeta":"fast"})", R"({"Kind":9})", R"({"Where":[1,2]})", R"({"Where":[1,2,3,4]})", R"({"Zeta":1e999})",
        R"({"Items":[{"Count":1.5}]})", "[", "", "null", R"({"Zeta":1} trailing)"}) {
    Sample_Record s;
    EXPECT_FALSE(Engine::Record_From_Text(bad, s, error)) << bad;
    EXPECT_FALSE(error.empty());
  }
}

TEST(Record_Json, Refuses_Hostile_Nesting_Without_Crashing) {
  // A reader that calls itself for each open bracket could run out of stack here. The text never
  // closes its brackets, so it has to be refused in any case; the point is that the call returns.
  std::string deep(200000, '[');
  Sample_Record r;
  std::string error;
  EXPECT_FALSE(Engine::Record_From_Text(deep, r, error));
}

// Rules given where fields are described: ranges at both ends, for each number of a
// list and an optional number when present, non-empty strings, and a default that
// breaks its rule when the text leaves the field out.
struct Ruled_Record {
  int Count = 0;
  std::vector<float> Sizes;
  std::optional<double> Limit;
  std::string Name;
  static void Describe(Engine::Record_Builder<Ruled_Record>& r) {
    // Range takes in both its ends, so 10 passes and 11 does not. Above shuts out its bound and
    // At_Least lets it in: a size of 0 is refused, a limit of 0 is accepted.
    r.Field("Count", &Ruled_Record::Count, Engine::Range(0, 10))
        .Field("Sizes", &Ruled_Record::Sizes, Engine::Above(0))
        .Field("Limit", &Ruled_Record::Limit, Engine::At_Least(0))
        .Field("Name", &Ruled_Record::Name, Engine::Not_Empty());
  }
};

TEST(Record_Json, Field_Rules_Refuse_What_Their_Field_Cannot_Hold) {
  const struct {
    const char* Text;
    const char* Error;  // empty: accepted
  } cases[] = {
      {R"({"Name": "n", "Count": 10, "Sizes": [0.5], "Limit": 0})", ""},
      {R"({"Name": "n", "Limit": null})", ""},
      {R"({"Name": "n", "Count": 11})", "Count: must be from 0 to 10, not 11"},
      {R"({"Name": "n", "Count": -5})", "Count: must be from 0 to 10, not -5"},
      {R"({"Name": "n", "Sizes": [1, 0]})", "Sizes[1]: must be above 0, not 0"},
      {R"({"Name": "n", "Limit": -0.5})", "Limit: must be at least 0, not -0.5"},
      {R"({"Name": ""})", "Name: must not be empty"},
      {R"({"Count": 3})", "Name: must not be empty"},
  };
  for (const auto& c : cases) {
    Ruled_Record record;
    std::string error;
    // The expected result is read from the message: an empty one means the text must be accepted.
    EXPECT_EQ(Engine::Record_From_Text(c.Text, record, error), *c.Error == 0) << c.Text;
    EXPECT_EQ(error, c.Error) << c.Text;
  }
}

// A field renamed since older texts were written: read under its old name or its new
// one, written under the new one only; a ruled field given under its old name counts as
// given.
struct Renamed_Record {
  float Wait_Seconds = 0;
  std::string Title = "untitled";
  static void Describe(Engine::Record_Builder<Renamed_Record>& r) {
    // Old_Name belongs to the Field call just before it, so the two must stay together when fields
    // are moved or added.
    r.Field("Wait_Seconds", &Renamed_Record::Wait_Seconds)
        .Old_Name("Wait_Time")
        .Field("Title", &Renamed_Record::Title, Engine::Not_Empty())
        .Old_Name("Caption");
  }
};

TEST(Record_Json, Renamed_Fields_Read_Their_Old_Names_And_Write_The_New_Ones) {
  const struct {
    const char* Text;
    float Wait_Seconds;
    const char* Title;
  } cases[] = {
      {R"({"Wait_Time": 2.5, "Caption": "old"})", 2.5f, "old"},
      {R"({"Wait_Seconds": 4, "Title": "new"})", 4, "new"},
  };
  for (const auto& c : cases) {
    Renamed_Record record;
    std::string error;
    ASSERT_TRUE(Engine::Record_From_Text(c.Text, record, error)) << c.Text << ": " << error;
    EXPECT_EQ(record.Wait_Seconds, c.Wait_Seconds) << c.Text;
    EXPECT_EQ(record.Title, c.Title) << c.Text;
    const Engine::Json written = Engine::Record_To_Json(record);
    // Exactly two keys, so an old name written beside the new one would be noticed.
    EXPECT_EQ(written.size(), 2u) << written.dump();
    EXPECT_TRUE(written.contains("Wait_Seconds") && written.contains("Title")) << written.dump();
  }
  Renamed_Record record;
  std::string error;
  // The default title would satisfy the rule, so a refusal shows that the empty value was taken in
  // through Caption.
  EXPECT_FALSE(Engine::Record_From_Text(R"({"Caption": ""})", record, error));
  EXPECT_EQ(error, "Title: must not be empty") << "an old name is checked as the field it names";
}

}  // namespace
