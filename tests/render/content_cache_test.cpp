// The one cache of named content: an item is read once and shared; a name that cannot
// be read is kept or read again as its kind asks; a read that asks for itself is
// refused; Release_Unused drops only what nobody else holds.
#include "engine/render/content_cache.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace {

using Cache = Engine::Content_Cache<const std::string>;

// A reader over a table of names, counting its reads; "Loop" asks the cache for itself.
struct Counting_Reader {
  std::map<std::string, std::string, std::less<>> Table;
  std::map<std::string, int, std::less<>> Reads;
  Cache* Self = nullptr;

  std::shared_ptr<const std::string> operator()(std::string_view name, std::string& error) {
    ++Reads[std::string(name)];
    if (name == "Loop") {
      std::string inner;
      if (!Self->Find(name, inner)) error = inner;
      return nullptr;
    }
    auto it = Table.find(name);
    if (it == Table.end()) {
      error = "no " + std::string(name);
      return nullptr;
    }
    return std::make_shared<const std::string>(it->second);
  }
};

struct Cache_Case {
  const char* Name;
  Cache::e_Failures Failures;
  int Reads_Of_A_Missing_Name_Asked_Twice;
};

class Content_Cache_Test : public testing::TestWithParam<Cache_Case> {
 protected:
  Content_Cache_Test()
      : Items([this](std::string_view name, std::string& error) { return Reader(name, error); }, GetParam().Failures) {
    Reader.Table = {{"Lamp", "a lamp"}, {"Door", "a door"}};
    Reader.Self = &Items;
  }
  Counting_Reader Reader;
  Cache Items;
};

TEST_P(Content_Cache_Test, Reads_Once_Shares_And_Keeps_Or_Forgets_Failures) {
  std::string error;
  std::shared_ptr<const std::string> first = Items.Find("Lamp", error);
  ASSERT_TRUE(first) << error;
  EXPECT_EQ(Items.Find("Lamp", error), first) << "one shared copy";
  EXPECT_TRUE(error.empty());
  EXPECT_EQ(Reader.Reads["Lamp"], 1);

  EXPECT_FALSE(Items.Find("Gate", error));
  EXPECT_FALSE(Items.Find("Gate", error));
  EXPECT_EQ(error, "no Gate") << "the reason comes back either way";
  EXPECT_EQ(Reader.Reads["Gate"], GetParam().Reads_Of_A_Missing_Name_Asked_Twice);
}

TEST_P(Content_Cache_Test, A_Read_That_Asks_For_Itself_Is_Refused) {
  std::string error;
  EXPECT_FALSE(Items.Find("Loop", error));
  EXPECT_EQ(error, "\"Loop\" includes itself");
}

TEST_P(Content_Cache_Test, Release_Unused_Drops_Only_Items_Nobody_Holds) {
  std::string error;
  std::shared_ptr<const std::string> held = Items.Find("Lamp", error);
  Items.Find("Door", error);
  Items.Release_Unused();
  EXPECT_EQ(Items.Cached("Lamp"), held);
  EXPECT_FALSE(Items.Cached("Door"));
  Items.Find("Door", error);
  EXPECT_EQ(Reader.Reads["Door"], 2) << "read again once dropped";
}

INSTANTIATE_TEST_SUITE_P(Policies, Content_Cache_Test,
                         testing::Values(Cache_Case{"Kept", Cache::e_Failures::Kept, 1},
                                         Cache_Case{"Read_Again", Cache::e_Failures::Read_Again, 2}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
