// The events a scripted service keeps: in order, and never more than the limit, however
// long a headless run plays.
#include "game/services/service_event.h"

#include <gtest/gtest.h>

namespace {

TEST(Kept_Service_Events, Keeps_The_Newest_In_Order_Up_To_The_Limit) {
  Kept_Service_Events events;
  const int total = static_cast<int>(Kept_Service_Events::Kept_Limit) + 5;
  for (int i = 0; i < total; ++i) events.Add({"ad", {{"number", i}}});

  ASSERT_EQ(events.All().size(), Kept_Service_Events::Kept_Limit);
  EXPECT_EQ(events.All().front().Fields["number"], 5) << "the oldest go first";
  EXPECT_EQ(events.All().back().Fields["number"], total - 1);
}

}  // namespace
