// The render registry's live lists: members keep the order they came in, whichever
// of them leave.
#include "engine/render/render_registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Member {
  int Id = 0;
};

struct Leaving {
  const char* Name;
  std::vector<int> Leave;  // the ids that leave, in turn, of members 0 to 4
  std::vector<int> Kept;   // the ids left, in order
};

class Live_List_Test : public testing::TestWithParam<Leaving> {};

TEST_P(Live_List_Test, The_Others_Keep_Their_Order) {
  Member members[5] = {{0}, {1}, {2}, {3}, {4}};
  Engine::Live_List<Member> list;
  for (Member& m : members) list.Add(&m);
  for (int id : GetParam().Leave) list.Remove(&members[id]);
  std::vector<int> kept;
  for (const Member* m : list.Items()) kept.push_back(m->Id);
  EXPECT_EQ(kept, GetParam().Kept);
}

INSTANTIATE_TEST_SUITE_P(Cases, Live_List_Test,
                         testing::Values(Leaving{"The_Last", {4}, {0, 1, 2, 3}},
                                         Leaving{"The_First", {0}, {1, 2, 3, 4}},
                                         Leaving{"One_Between", {2}, {0, 1, 3, 4}},
                                         Leaving{"Several_And_One_Twice", {3, 1, 3}, {0, 2, 4}},
                                         Leaving{"All", {4, 0, 2, 1, 3}, {}}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
