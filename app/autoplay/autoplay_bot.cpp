#include "app/autoplay/autoplay_bot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/autoplay/quest_needs.h"
#include "app/autoplay/screen_offers.h"
#include "engine/core/world.h"
#include "engine/ui/pointer_dispatch.h"

namespace {

using Engine::Vector2;
using Phase = Engine::e_Pointer_Phase;

// How far the finger drags from its touch-down point: past half the stick's travel, so
// the character runs at full speed.
constexpr float Drag_Pixels = 60;
// Where the thumb goes down to walk, as shares of the screen: low and central first,
// clear of the popups and buttons in the middle.
constexpr Vector2 Joystick_Spots[] = {{0.5f, 0.2f}, {0.5f, 0.32f}, {0.3f, 0.2f}, {0.7f, 0.2f}, {0.5f, 0.45f}};
constexpr double First_Sample_Every = 2;  // seconds of game time between item counts, at first
// The most item counts a run keeps: a run of hours thins them out (every other one goes
// and the interval doubles), so they still span the whole run in bounded memory.
constexpr size_t Max_Count_Samples = 2048;
constexpr double Plan_Every = 2;      // seconds between two plans of the way
constexpr double Stuck_Window = 0.5;  // a walk that moves less than Stuck_Distance in this is stuck
constexpr float Stuck_Distance = 0.15f;
constexpr double Detour_Seconds = 0.5;      // the sidestep out of a stuck place
constexpr double Idle_Before_Circling = 4;  // at the target with nothing happening: try another side
constexpr float Circle_Degrees = 70;        // round the target, a step
constexpr float Circle_Step_Out = 2.5f;     // metres further out, every other step
constexpr int Circles_Before_Errand = 2;    // then go and pick up the nearest item lying about
constexpr double Repress_After = 0.5;       // the same button is not pressed again sooner
constexpr double Longest_Hold = 8;          // a held button is let go and pressed anew after this
constexpr float Item_Reach = 0.25f;         // walk onto a lying item; stop this near anything else
constexpr float Target_Reach = 1.0f;
constexpr float Plan_Margin = 20;
constexpr int Water_To_Set_Out = 3;  // water held before walking to a plant to water          // metres of ground
                                     // mapped round the walker and the goal

Vector2 Flat(Engine::Vector3 p) { return {p.x, p.z}; }

Vector2 Turned(Vector2 v, float degrees) {
  const float a = degrees * 3.14159265f / 180, c = std::cos(a), s = std::sin(a);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

std::string Seconds_Text(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f s", seconds);
  return text;
}

}  // namespace

Autoplay_Bot::Autoplay_Bot(Engine::World& world, Autoplay_Options options)
    : World_(world), Face_(world), Options_(options), Sample_Every_(First_Sample_Every) {}

Seen_Thing Autoplay_Bot::Target() {
  Seen_Thing target = Face_.Arrow_Target();
  // With no arrow to follow, a player picks up what lies about (a found piece may be what
  // the quest waits for).
  if (!target) return Face_.Nearest_Item();
  // Walking to one station's supply can bring another station nearer; turning to that
  // one's supply each time leaves the player standing between the two.
  if (target.Kind != e_Seen_Kind::Station) {
    Serving_ = {};
  } else {
    if (Seen_Thing served = Face_.Arrow_Lists(Serving_)) target = served;
    Serving_ = target;
    // At a station that cannot make what the quest wants, a player fetches what it takes;
    // with it in hand, the player goes to the part of the station that takes it.
    if (const std::optional<Station_Seen> station = Face_.Station(target.Id)) {
      if (Seen_Thing supply = Supply_For(*station)) return supply;
      if (Seen_Thing unit = Unit_To_Feed(*station)) return unit;
    }
  }
  // At a merchant with nothing to sell, a player fetches something it buys.
  if (target.Kind == e_Seen_Kind::Merchant)
    if (const std::optional<Merchant_Seen> merchant = Face_.Merchant(target.Id))
      if (Seen_Thing supply = Goods_For(*merchant)) return supply;
  // The arrow shows no way to a plant to water: it points at the quest's own giver, and
  // the quest bar shows the plant's picture. The bot walks to the plant the bar names,
  // filling the water collector at the nearest water source first (the watering can's
  // button shows water as the missing item).
  if (target.Kind != e_Seen_Kind::Quest) return target;
  const std::optional<Quest_Bar_Seen> bar = Face_.Quest_Bar();
  if (!bar || bar->Quest != target.Id || bar->Plants_To_Water.empty()) return target;
  const Seen_Thing& plant = bar->Plants_To_Water.front();
  const Item_Kind water = Game_Face::Kind_Of(e_Item_Type::Water_Item);
  if (Held(water) >= Water_To_Set_Out || (Held(water) > 0 && Target_ == plant.Id)) return plant;
  Seen_Thing source = Face_.Nearest_Source(water);
  return source ? source : plant;
}

const Seen_Thing& Autoplay_Bot::Frame_Target() {
  if (Frame_Target_Frame_ != Frames_) {
    Frame_Target_ = Target();
    Frame_Target_Frame_ = Frames_;
  }
  return Frame_Target_;
}

Seen_Thing Autoplay_Bot::Supply_For(const Station_Seen& station) const {
  const Item_Kind made = station.Makes;
  if (Still_Wanted(Face_, made) <= 0) return {};
  // The worker's food, when it has none: without it not even the stack is worked.
  if (const auto& worker = station.Worker; worker && !worker->Fed && Held(worker->Eats) == 0)
    if (Seen_Thing source = Source_Of(worker->Eats, station.Thing.Id)) return source;
  const int per_batch = std::max(station.Takes_A_Batch, 1);
  const int coming = station.Inlet ? station.Inlet->Stacked / per_batch * station.Makes_A_Batch : 0;
  const int batches = (Still_Wanted(Face_, made) - coming + std::max(station.Makes_A_Batch, 1) - 1) /
                      std::max(station.Makes_A_Batch, 1);
  // The inlet's kind, while its stack will not do: fetched until there is enough for
  // every batch still wanted, or nothing more to fetch; a single batch's worth sends the
  // bot back.
  const bool fetching = Target_ && Target_ != station.Thing.Id;
  if (batches > 0 && Held(station.Takes) < (fetching ? batches * per_batch : per_batch))
    if (Seen_Thing source = Source_Of(station.Takes, station.Thing.Id)) return source;
  return {};
}

Seen_Thing Autoplay_Bot::Goods_For(const Merchant_Seen& merchant) const {
  auto for_sale = [&](Item_Kind kind) { return Face_.Quest_Asks_For(kind) == 0; };
  // A row its open popup shows greyed out cannot be sold from there (the popup shows what
  // was held when it opened): walking off and back opens it afresh.
  const std::optional<Merchant_Popup_Seen> popup = Face_.Merchant_Popup();
  const bool open = popup && popup->Merchant == merchant.Thing.Id;
  auto greyed = [&](Item_Kind kind) {
    if (!open) return false;
    for (const Merchant_Row_Seen& row : popup->Rows)
      if (row.Kind == kind) return row.Greyed;
    return false;
  };
  for (Item_Kind kind : merchant.Buys)
    if (for_sale(kind) && Held(kind) > 0 && !greyed(kind)) return {};  // something to sell now
  for (Item_Kind kind : merchant.Buys)
    if (for_sale(kind))
      if (Seen_Thing source = Source_Of(kind, {})) return source;
  return {};
}

Seen_Thing Autoplay_Bot::Unit_To_Feed(const Station_Seen& station) const {
  if (const auto& worker = station.Worker; worker && !worker->Fed && worker->Shown && Held(worker->Eats) > 0)
    return worker->Thing;
  if (const auto& inlet = station.Inlet; inlet && inlet->Shown && Worth_Feeding(Face_, station, inlet->Stacked) &&
                                         Held(station.Takes) >= std::max(station.Takes_A_Batch, 1))
    return inlet->Thing;
  return {};
}

Seen_Thing Autoplay_Bot::Source_Of(Item_Kind kind, const Seen_Id& besides) const {
  if (Seen_Thing lying = Face_.Nearest_Item_Of(kind)) return lying;
  if (Seen_Thing living = Face_.Nearest_Source(kind)) return living;
  return Face_.Nearest_Station_Making(kind, besides);
}

bool Autoplay_Bot::Before_Frame() {
  ++Frames_;
  // The first frame restores the saved game: what stands after it was done before this run.
  if (Frames_ >= 2) Follow_Quests();
  const bool playing = Face_.Playing();
  if (playing) Sample_Counts();

  if (Face_.Level_Completed_Showing()) {
    if (!Level_Completed_) World_.Log().Info("Autoplay: level completed at " + Seconds_Text(World_.Time()));
    Level_Completed_ = true;
    if (!Options_.Keep_Playing) {
      Let_Go();
      return false;
    }
  }
  // A cover (a popup coming up under the thumb) takes the joystick's pointer away.
  if (Pointer_ == e_Pointer::Joystick && !Face_.Touch_Surface_Held()) Let_Go();
  if (Use_Screen()) {
    Idle_Since_ = -1;
    return true;
  }
  if (playing) Walk();
  else Let_Go();
  return true;
}

void Autoplay_Bot::Follow_Quests() {
  using State = e_Quest_Seen;
  const bool first_look = Quests_.empty();
  for (int index = 0; index < Face_.Quest_Count(); ++index) {
    const size_t i = static_cast<size_t>(index);
    const int state = static_cast<int>(Face_.Quest_State(index));
    if (first_look) {
      Quests_.push_back({Face_.Quest_Name(index), {}, {}});
      Quest_States_.push_back(state);
      continue;
    }
    if (state == Quest_States_[i]) continue;
    const auto before = static_cast<State>(Quest_States_[i]), now = static_cast<State>(state);
    Quest_States_[i] = state;
    Quest_Times& times = Quests_[i];
    const bool was_going = before == State::Started || before == State::Paused || before == State::Completed;
    const bool completed = now == State::Completed;
    // A quest that starts and completes in one frame is seen completed only.
    if ((now == State::Started || completed) && !was_going && !times.Started) {
      times.Started = World_.Time();
      World_.Log().Info("Autoplay: quest " + times.Name + " started at " + Seconds_Text(World_.Time()));
    }
    if (completed && !times.Completed) {
      times.Completed = World_.Time();
      World_.Log().Info("Autoplay: quest " + times.Name + " completed at " + Seconds_Text(World_.Time()));
    }
  }
}

Count_Sample Autoplay_Bot::Counts_Now() const {
  Count_Sample sample;
  sample.Time = World_.Time();
  sample.Counts = Face_.Held_Counts();
  return sample;
}

void Autoplay_Bot::Sample_Counts() {
  if (World_.Time() < Next_Sample_) return;
  if (Counts_.size() >= Max_Count_Samples) {
    Halve_Count_Samples(Counts_);
    Sample_Every_ *= 2;
  }
  Next_Sample_ = World_.Time() + Sample_Every_;
  Counts_.push_back(Counts_Now());
}

Play_Record Autoplay_Bot::Record() const {
  Play_Record record;
  record.Seed = Options_.Seed;
  record.Game_Seconds = World_.Time();
  record.Level_Completed = Level_Completed_;
  record.Quests = Quests_;
  record.Counts = Counts_;
  if (!record.Counts.empty() && record.Counts.back().Time < World_.Time()) record.Counts.push_back(Counts_Now());
  return record;
}

void Autoplay_Bot::Queue(Phase phase, Vector2 at, Vector2 delta) {
  Engine::Pointer_Dispatch::Of(World_).Queue({phase, at, delta});
}

void Autoplay_Bot::Let_Go() {
  if (Pointer_ != e_Pointer::Free) Queue(Phase::Up, Finger_);
  Pointer_ = e_Pointer::Free;
  Pressed_ = {};
}

bool Autoplay_Bot::Use_Screen() {
  if (Pointer_ == e_Pointer::Pressing && !Holding_) {
    // A tap: the press went down in the last frame, it comes up in this one.
    Let_Go();
    return true;
  }
  const Offer_Policy policy{Options_.Rewarded_Ads, Options_.Keep_Playing, Frame_Target()};
  std::vector<Screen_Offer> offers = Screen_Offers(Face_, policy);
  // Where a press lands on an offer, or none: then it is not on offer.
  auto point_of = [this](const Screen_Offer& offer) { return Face_.Press_Point(offer.Element); };
  if (Pointer_ == e_Pointer::Pressing) {
    // A hold goes on while its button is offered and nothing to tap comes first.
    for (const Screen_Offer& offer : offers) {
      if (offer.Hold && offer.Element != Pressed_) continue;  // another hold: on offer or not, the same
      if (!point_of(offer)) continue;
      if (!offer.Hold) break;
      if (World_.Time() - Press_Since_ < Longest_Hold) return true;
    }
    Let_Go();
    return true;
  }
  for (const Screen_Offer& offer : offers) {
    if (offer.Element == Last_Pressed_ && World_.Time() - Press_Since_ < Repress_After) continue;
    const std::optional<Vector2> point = point_of(offer);
    if (!point) continue;
    Let_Go();
    Queue(Phase::Down, *point);
    Finger_ = *point;
    Pointer_ = e_Pointer::Pressing;
    Holding_ = offer.Hold;
    Pressed_ = offer.Element;
    Last_Pressed_ = offer.Element;
    Press_Since_ = World_.Time();
    World_.Log().Info("Autoplay: " + std::string(offer.Hold ? "hold" : "tap") + " " + offer.What);
    return true;
  }
  return false;
}

void Autoplay_Bot::Steer(Vector2 direction) {
  if (direction.Sqr_Magnitude() < 1e-6f) return Let_Go();
  if (Pointer_ == e_Pointer::Pressing) return;
  if (Pointer_ == e_Pointer::Free) {
    const Engine::Pointer_Dispatch& pointers = Engine::Pointer_Dispatch::Of(World_);
    bool found = false;
    for (Vector2 share : Joystick_Spots) {
      const Vector2 at{pointers.Screen_Size().x * share.x, pointers.Screen_Size().y * share.y};
      if (Face_.Touch_Surface_At(at)) {
        Anchor_ = at;
        found = true;
        break;
      }
    }
    if (!found) return;  // covered everywhere: wait
    Queue(Phase::Down, Anchor_);
    Finger_ = Anchor_;
    Pointer_ = e_Pointer::Joystick;
  }
  // The screen's up is the ground's +z (the movement reads the stick so).
  const Vector2 want = Anchor_ + direction.Normalized() * Drag_Pixels;
  if ((want - Finger_).Sqr_Magnitude() < 1) return;
  Queue(Phase::Drag, want, want - Finger_);
  Finger_ = want;
}

void Autoplay_Bot::Plan(Vector2 from, Vector2 goal, float reach) {
  const std::optional<Player_Seen> player = Face_.Player();
  const Engine::Scene_Object* island = Face_.Island();
  Path_.clear();
  Path_Index_ = 0;
  Path_Found_ = false;
  if (!player || !island) return;
  Walk_Body body;
  body.Layer = player->Layer;
  body.Bottom = player->Feet.y;
  body.Top = player->Feet.y + 2;
  if (player->Capsule) {
    body.Radius = player->Capsule->Radius;
    body.Bottom = player->Capsule->Bottom;
    body.Top = player->Capsule->Top;
  }
  const Vector2 low{std::min(from.x, goal.x) - Plan_Margin, std::min(from.y, goal.y) - Plan_Margin};
  const Vector2 high{std::max(from.x, goal.x) + Plan_Margin, std::max(from.y, goal.y) + Plan_Margin};
  Map_.Build(World_, *island, body, low, high);
  for (Vector2 stuck : Stuck_Points_) Map_.Block(stuck);
  Path_ = Map_.Find_Path(from, goal, reach);
  Path_Index_ = 0;
  Path_Found_ = !Path_.empty();
}

void Autoplay_Bot::Watch_For_Stuck(Vector2 position, bool pushing) {
  const double now = World_.Time();
  if (!pushing) {
    Last_Position_ = position;
    Last_Position_Time_ = now;
    return;
  }
  if (now - Last_Position_Time_ < Stuck_Window) return;
  const Vector2 moved = position - Last_Position_;
  const Vector2 heading = Walking_Direction_;
  Last_Position_ = position;
  Last_Position_Time_ = now;
  if (moved.Magnitude() >= Stuck_Distance) return;
  // Something the map does not know stops the body: mark it, step aside, plan anew.
  ++Stuck_Count_;
  Stuck_Points_.push_back(position + heading * 0.6f);
  Detour_Direction_ = Turned(heading, Stuck_Count_ % 2 ? 90.0f : -90.0f);
  Detour_Until_ = now + Detour_Seconds;
  Next_Plan_ = 0;
}

void Autoplay_Bot::Walk() {
  const std::optional<Engine::Vector3> feet = Face_.Player_Position();
  // An errand ends with the first item picked up: the quests judge again on that action.
  if (Errand_ && Counts_Now().Counts != Errand_Counts_.Counts) Errand_ = false;
  Seen_Thing target = !feet ? Seen_Thing{} : Errand_ ? Face_.Nearest_Item() : Frame_Target();
  if (Errand_ && !target) {
    Errand_ = false;
    target = Frame_Target();
  }
  if (!target || !Face_.Input_Enabled()) {
    Let_Go();
    Watch_For_Stuck({}, false);
    return;
  }
  const double now = World_.Time();
  const Vector2 position = Flat(*feet);
  const Vector2 goal = Flat(target.Position);
  if (target.Id != Target_) {
    World_.Log().Debug("Autoplay: heading for " + Face_.Name_Of(target.Id));
    Target_ = target.Id;
    Stuck_Points_.clear();
    Circle_Step_ = 0;
    Idle_Since_ = -1;
    Next_Plan_ = 0;
  } else if ((goal - Planned_Goal_).Magnitude() > 1) {
    Next_Plan_ = 0;  // it moved (a hunted animal)
  }

  auto walk_towards = [&](Vector2 direction) {
    if (Pointer_ == e_Pointer::Free) Watch_For_Stuck(position, false);
    Walking_Direction_ = direction.Normalized();
    Steer(Walking_Direction_);
    Watch_For_Stuck(position, true);
  };
  if (now < Detour_Until_) return walk_towards(Detour_Direction_);

  const float reach = target.Kind == e_Seen_Kind::Item ? Item_Reach : Target_Reach;
  // Standing at the target with nothing happening: try another side of it, every other
  // time from further out, so that a volume the bot already stood in is entered anew.
  Vector2 aim_at = goal;
  if (Circle_Step_ > 0) {
    const Vector2 side = Turned(Circle_From_, Circle_Degrees * static_cast<float>(Circle_Step_));
    aim_at = goal + side.Normalized() * (side.Magnitude() + (Circle_Step_ % 2 ? Circle_Step_Out : 0.0f));
  }
  auto advance = [&] {
    while (Path_Index_ < Path_.size() && (Path_[Path_Index_] - position).Magnitude() < Walk_Map::Cell * 0.7f)
      ++Path_Index_;
  };
  advance();
  // The way is planned anew now and then while walking; once there, only when the
  // target moves or changes, or the bot tries another side.
  const bool arrived = Path_Found_ && Path_Index_ >= Path_.size();
  if (Next_Plan_ == 0 || (now >= Next_Plan_ && !arrived)) {
    Plan(position, aim_at, Circle_Step_ > 0 ? Item_Reach : reach);
    Planned_Goal_ = goal;
    Next_Plan_ = now + Plan_Every;
    advance();
  }
  if (!Path_Found_) return walk_towards(aim_at - position);  // no way known: straight on, unsticking as it goes
  if (Path_Index_ < Path_.size()) {
    // The farthest of the next path points in a straight free line.
    size_t aim = std::min(Path_.size(), Path_Index_ + 16) - 1;
    while (aim > Path_Index_ && !Map_.Clear_Line(position, Path_[aim])) --aim;
    Idle_Since_ = -1;
    return walk_towards(Path_[aim] - position);
  }

  // Arrived: stand while the tools, the volumes and the popups do their work.
  Let_Go();
  Watch_For_Stuck(position, false);
  const Count_Sample counts = Counts_Now();
  if (Idle_Since_ < 0 || counts.Counts != Idle_Counts_.Counts) {
    Idle_Since_ = now;
    Idle_Counts_ = counts;
    return;
  }
  if (now - Idle_Since_ < Idle_Before_Circling) return;
  if (Circle_Step_ == 0) {
    Circle_From_ = position - goal;
    if (Circle_From_.Sqr_Magnitude() < 0.25f) Circle_From_ = {0, 1};
  }
  ++Circle_Step_;
  Idle_Since_ = -1;
  Next_Plan_ = 0;
  // Round the target and still nothing: a player would do something else meanwhile (a
  // structure built by a scripted moment is judged only at the player's next action).
  if (Circle_Step_ > Circles_Before_Errand) {
    Errand_ = true;
    Errand_Counts_ = counts;
  }
}
