// The reading context every content reader shares: messages name the file, the object
// and the field path as scopes open and close, and the errors read as one line.
#include "engine/core/read_context.h"

#include <gtest/gtest.h>

namespace {

TEST(Read_Context, Messages_Name_The_Place_Of_The_Scopes_Open_At_The_Time) {
  Engine::Read_Context context;
  // Put in front of every message recorded from here on.
  context.File = "content/meshes/Tree.json";
  context.Error("at the top");
  {
    // A name and an index join without a dot to "Parts[3]", and a field checked inside follows
    // after one, as in "Parts[3].Scale". Both scopes close at the brace, the index first.
    Engine::Field_Scope list(context, "Parts");
    Engine::Field_Scope item(context, 3);
    // Check hands its condition back, so a reader can test and branch in one step, and it records
    // a message only when the condition is false.
    EXPECT_FALSE(context.Check(false, "Scale", "must be above 0"));
    EXPECT_TRUE(context.Check(true, "Scale", "never recorded"));
    // This form names no field, so the place ends at "Parts[3]".
    context.Check(false, "a part has a \"Shape\" or a \"Mesh\"");
    // "Name" is present and "Type" is not, so just one error is added, with the missing key as the
    // end of its path.
    context.Require_Keys(Engine::Json::parse(R"({"Name": "x"})"), {"Name", "Type"});
  }
  context.Object_Path = "Root/Child";
  context.Error("after the scopes closed");
  EXPECT_EQ(context.Errors(), (std::vector<std::string>{
                                  "content/meshes/Tree.json: at the top",
                                  "content/meshes/Tree.json: Parts[3].Scale: must be above 0",
                                  "content/meshes/Tree.json: Parts[3]: a part has a \"Shape\" or a \"Mesh\"",
                                  "content/meshes/Tree.json: Parts[3].Type: missing",
                                  "content/meshes/Tree.json: Root/Child: after the scopes closed",
                              }));
  EXPECT_TRUE(context.Field_Path().empty());
}

// No file is set, so the messages carry no prefix. The count leaves out the error shown: three
// errors read as "(and 2 more)", and a single one has no count.
TEST(Read_Context, The_Errors_Text_Is_The_First_Problem_And_A_Count_On_One_Line) {
  Engine::Read_Context context;
  EXPECT_EQ(context.Errors_Text(), "");
  context.Error("first");
  EXPECT_EQ(context.Errors_Text(), "first");
  context.Error("second");
  context.Error("third");
  EXPECT_EQ(context.Errors_Text(), "first (and 2 more)");
}

}  // namespace
