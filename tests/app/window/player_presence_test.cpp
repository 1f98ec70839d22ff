// Whether the player is at the window, from the window events as SDL reports them: away
// while minimised or without the focus, back only once neither holds, and each leaving
// and return told once.
#include "app/window/player_presence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Change = e_Presence_Change;

// One run of window events with the answer expected to each, matched by position. Name ends up in
// the test's own name, so it must be unique among the cases and hold no spaces or punctuation
// other than underscores.
struct Presence_Case {
  std::string Name;
  std::vector<SDL_WindowEventID> Events;
  std::vector<Change> Changes;  // one for each event
};

// Adds nothing of its own: it hands a Presence_Case to the test below and gives the suite its
// name.
class Player_Presence_After : public testing::TestWithParam<Presence_Case> {};

// One Player_Presence takes all the events of a case in turn, so what it remembers of the earlier
// ones decides its answer to the later ones. It is built anew for each case and starts with the
// player present.
TEST_P(Player_Presence_After, Events) {
  Player_Presence presence;
  const Presence_Case& c = GetParam();
  // Stops the test when the lists differ in length, since the loop uses one index for both and
  // could read past the end of Changes.
  ASSERT_EQ(c.Events.size(), c.Changes.size());
  for (size_t i = 0; i < c.Events.size(); ++i) {
    const Change change = presence.Handle(c.Events[i]);
    // A wrong answer does not end the loop, so the events after it are still checked and reported
    // by their index.
    EXPECT_EQ(change, c.Changes[i]) << "event " << i;
    // Away from the first leaving to the return that follows it.
    if (change != Change::None) EXPECT_EQ(presence.Away(), change == Change::Left) << "event " << i;
  }
}

// The cases turn on two separate conditions, minimised and unfocused. In the long minimise and
// restore, losing the focus gives Left; minimising gives None, as the player is already away;
// restoring gives None, as the focus is still missing; gaining it gives Returned. Maximising ends
// a minimise just as restoring does. The last argument names each test by its case, as in
// Window_Events/Player_Presence_After.Events/Focus_Lost_Then_Gained.
INSTANTIATE_TEST_SUITE_P(
    Window_Events, Player_Presence_After,
    testing::Values(Presence_Case{"A_New_Window_Is_Played_In",
                                  {SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_FOCUS_GAINED},
                                  {Change::None, Change::None}},
                    Presence_Case{"Focus_Lost_Then_Gained",
                                  {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
                                  {Change::Left, Change::Returned}},
                    Presence_Case{"Minimised_Then_Restored",
                                  {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
                                  {Change::Left, Change::Returned}},
                    Presence_Case{"Minimised_Then_Maximised",
                                  {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_MAXIMIZED},
                                  {Change::Left, Change::Returned}},
                    // What a window manager sends for a minimise and a restore: one leaving, one return.
                    Presence_Case{"Minimised_Losing_The_Focus_Then_Restored_With_It",
                                  {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED,
                                   SDL_WINDOWEVENT_FOCUS_GAINED},
                                  {Change::Left, Change::None, Change::None, Change::Returned}},
                    Presence_Case{"Restored_But_Still_Unfocused_Stays_Away",
                                  {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_RESTORED},
                                  {Change::Left, Change::None, Change::None}},
                    Presence_Case{"Focused_But_Still_Minimised_Stays_Away",
                                  {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_FOCUS_GAINED},
                                  {Change::Left, Change::None, Change::None}},
                    Presence_Case{"Repeated_Events_Change_Nothing",
                                  {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED,
                                   SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_RESTORED},
                                  {Change::Left, Change::None, Change::Returned, Change::None, Change::None}},
                    Presence_Case{"Other_Events_Away_Change_Nothing",
                                  {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_SIZE_CHANGED,
                                   SDL_WINDOWEVENT_LEAVE},
                                  {Change::Left, Change::None, Change::None, Change::None}}),
    [](const testing::TestParamInfo<Presence_Case>& info) { return info.param.Name; });

}  // namespace
