// Enumerations written once: the name table and count follow the list, with written-out
// values, implicit ones or a trailing comma, and content reads a value by name or number.
#include "engine/core/named_enum.h"

#include <gtest/gtest.h>

#include <string>

ENGINE_NAMED_ENUM(e_Test_Fruit, Test_Fruit_Count, Apple = 0, Pear = 1, Plum = 2);
ENGINE_NAMED_ENUM(e_Test_Step, Test_Step_Count, First, Second, );

namespace {

static_assert(Test_Fruit_Count == 3);
static_assert(Test_Step_Count == 2);
static_assert(Engine::Named_Enum_Detail::Values_Run_From_Zero("A = 0, B, C = 2"));
static_assert(!Engine::Named_Enum_Detail::Values_Run_From_Zero("A = 0, B = 2"));
static_assert(!Engine::Named_Enum_Detail::Values_Run_From_Zero("A = 1, B = 0"));
static_assert(!Engine::Named_Enum_Detail::Values_Run_From_Zero("A = 0x0"));

TEST(Named_Enum, Names_Are_The_Listed_Names_Without_Their_Values) {
  EXPECT_EQ((std::array<std::string_view, 3>{"Apple", "Pear", "Plum"}), Engine::Enum_Names<e_Test_Fruit>::Names);
  EXPECT_EQ((std::array<std::string_view, 2>{"First", "Second"}), Engine::Enum_Names<e_Test_Step>::Names);
}

TEST(Named_Enum, Content_Reads_A_Value_By_Name_Or_Number) {
  struct Case {
    Engine::Json Authored;
    e_Test_Fruit Expected;
  };
  for (const Case& c : {Case{"Plum", e_Test_Fruit::Plum}, Case{1, e_Test_Fruit::Pear}}) {
    e_Test_Fruit fruit = e_Test_Fruit::Apple;
    Engine::Read_Context context;
    Engine::Field_Codec<e_Test_Fruit>::Read(c.Authored, fruit, context);
    EXPECT_FALSE(context.Failed()) << context.First_Error();
    EXPECT_EQ(c.Expected, fruit) << c.Authored.dump();
  }
}

}  // namespace
