/*
 * Turns pose JSON into a Pose_Set and evaluates the set at a given time. Read_Pose_Set fills the
 * records first; Pose_Checker then compares them with the JSON and writes the limb indices that
 * evaluation matches on. In an accepted set, Pose_Of maps the state's time through Pose_Time and
 * sums Pose_Move::Value per channel. Reading and checking record their problems in one
 * Read_Context, and a single problem discards the whole set.
 */
#include "engine/animation/pose_set.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

float Ease(float t) {
  t = Clamp01(t);
  return t * t * (3 - 2 * t);
}

float Keyed(const std::vector<Vector2>& keys, float t) {
  // 1 is the neutral factor, so a move without keys is shaped by its scale, wave and parameter
  // alone.
  if (keys.empty()) return 1;
  auto k = keys.begin();
  if (t <= k->x) return k->y;
  // Strictly rising key times, which Pose_Checker demands, keep the divisor above zero. With keys
  // (0, 0) and (0.35, -155), time 0.175 is halfway and gives -77.5.
  for (auto next = k + 1; next != keys.end(); k = next, ++next)
    if (t <= next->x) return Lerp(k->y, next->y, Ease((t - k->x) / (next->x - k->x)));
  return k->y;
}

float Wave_At(e_Pose_Wave wave, float frequency, float t) {
  switch (wave) {
    case e_Pose_Wave::None: return 1;
    case e_Pose_Wave::Sine: return std::sin(2 * Pi * frequency * t);
    case e_Pose_Wave::Abs_Sine: return std::fabs(std::sin(2 * Pi * frequency * t));
  }
  return 1;
}

// Relies on the enum listing the Offset channels after the Turn channels.
bool Is_Offset(e_Pose_Channel channel) { return channel >= e_Pose_Channel::Offset_X; }

// Checks what the structure alone cannot and resolves limb names to indices.
class Pose_Checker {
 public:
  Pose_Checker(Pose_Set& set, Read_Context& context) : Set_(set), Context_(context) {}

  void Check(const Json& json) {
    Context_.Require_Keys(json, {"Limbs", "States"});
    {
      Field_Scope field(Context_, "Limbs");
      for (size_t i = 0; i < Set_.Limbs.size(); ++i) {
        Field_Scope index(Context_, i);
        const std::string& limb = Set_.Limbs[i];
        Context_.Check(!limb.empty(), "must not be empty");
        // Find_Limb returns the first match, so a repeated name yields an earlier index than i.
        Context_.Check(Set_.Find_Limb(limb) == static_cast<int>(i), "limb \"" + limb + "\" is already named");
      }
    }
    {
      Field_Scope field(Context_, "Carried");
      for (size_t i = 0; i < Set_.Carried.size(); ++i) {
        Field_Scope index(Context_, i);
        Pose_Carry& carry = Set_.Carried[i];
        Context_.Require_Keys(json["Carried"][i], {"Limb", "By"});
        carry.Limb_Index = Resolve_Limb("Limb", carry.Limb);
        carry.By_Index = Resolve_Limb("By", carry.By);
        Context_.Check(carry.Limb != carry.By, "By", "a limb is not carried by itself");
        // Later entries still hold -1 here, so Carry_Of can only find this entry or an earlier
        // duplicate. A limb that failed to resolve is already reported and skips the test.
        Context_.Check(carry.Limb_Index < 0 || Set_.Carry_Of(carry.Limb_Index) == &carry, "Limb", "is carried twice");
      }
    }
    Field_Scope field(Context_, "States");
    for (size_t i = 0; i < Set_.States.size(); ++i) {
      Field_Scope index(Context_, i);
      Check_State(json["States"][i], Set_.States[i]);
    }
  }

 private:
  void Check_State(const Json& json, State_Pose& pose) {
    Context_.Require_Keys(json, {"State", "Time", "Moves"});
    // Compares addresses: a second pose of the same state finds the first one instead of itself.
    Context_.Check(Set_.Find_State(pose.State) == &pose, "State", "state \"" + pose.State + "\" is posed twice");
    Field_Scope field(Context_, "Moves");
    for (size_t i = 0; i < pose.Moves.size(); ++i) {
      Field_Scope index(Context_, i);
      Check_Move(json["Moves"][i], pose.Moves[i]);
    }
  }

  void Check_Move(const Json& json, Pose_Move& move) {
    Context_.Require_Keys(json, {"Channel"});
    // An unknown name also resolves to -1, the value of Whole_Figure, but the recorded problem
    // keeps such a set from being returned.
    if (json.contains("Limb")) move.Limb_Index = Resolve_Limb("Limb", move.Limb);
    else Context_.Check(Is_Offset(move.Channel), "Channel", "the whole figure moves by offsets only");
    if (json.contains("Keys")) {
      Field_Scope field(Context_, "Keys");
      Context_.Check(!move.Keys.empty(), "needs at least one key");
      for (size_t i = 1; i < move.Keys.size(); ++i)
        Context_.Check(move.Keys[i].x > move.Keys[i - 1].x, "key times must rise");
    }
    Context_.Check(move.Frequency > 0, "Frequency", "must be above 0");
    Context_.Check(!json.contains("Parameter") || !move.Parameter.empty(), "Parameter", "names no parameter");
    Context_.Check(move.Parameter_Range.x <= move.Parameter_Range.y, "Parameter_Range", "must be [lowest, highest]");
  }

  // The index of the limb named `name`, or -1 after recording the problem.
  int Resolve_Limb(std::string_view field, const std::string& name) {
    int index = Set_.Find_Limb(name);
    Context_.Check(index >= 0, field, "no limb \"" + name + "\" in \"Limbs\"");
    return index;
  }

  Pose_Set& Set_;
  Read_Context& Context_;
};

}  // namespace

float Pose_Move::Value(float time, float parameter) const {
  // Scale 30 without keys, on a Sine of frequency 1 at time 0.25, gives 30; a parameter of 2
  // clamped to [0.6, 1.5] makes it 45.
  float value = Scale * Keyed(Keys, time) * Wave_At(Wave, Frequency, time);
  if (!Parameter.empty()) value *= std::clamp(parameter, Parameter_Range.x, Parameter_Range.y);
  return value;
}

float State_Pose::Pose_Time(float normalized_time) const {
  // At 2.25 a Cycle reads 0.25, while Once holds at 1.
  return Time == e_Pose_Time::Cycle ? normalized_time - std::floor(normalized_time) : Clamp01(normalized_time);
}

Limb_Pose State_Pose::Pose_Of(int limb, float normalized_time,
                              const std::function<float(std::string_view)>& parameter) const {
  const float t = Pose_Time(normalized_time);
  // Indexed by the channel's enum value: 0 to 2 become the angles, 3 to 5 the offset.
  float channels[6] = {};
  for (const Pose_Move& move : Moves)
    if (move.Limb_Index == limb)
      channels[static_cast<int>(move.Channel)] += move.Value(t, move.Parameter.empty() ? 1 : parameter(move.Parameter));
  return {{channels[0], channels[1], channels[2]}, {channels[3], channels[4], channels[5]}};
}

int Pose_Set::Find_Limb(std::string_view name) const {
  for (size_t i = 0; i < Limbs.size(); ++i)
    if (Limbs[i] == name) return static_cast<int>(i);
  return -1;
}

// The pointer reaches into States and is valid only while that vector is unchanged.
const State_Pose* Pose_Set::Find_State(std::string_view name) const {
  for (const State_Pose& pose : States)
    if (pose.State == name) return &pose;
  return nullptr;
}

const Pose_Carry* Pose_Set::Carry_Of(int limb) const {
  for (const Pose_Carry& carry : Carried)
    if (carry.Limb_Index == limb) return &carry;
  return nullptr;
}

std::optional<Pose_Set> Read_Pose_Set(const Json& json, std::string_view file, std::string_view name,
                                      std::string& error) {
  error.clear();
  Read_Context context;
  context.File = std::string(file);
  if (!context.Check(json.is_object(), "a pose file holds one JSON object")) {
    error = context.Errors_Text();
    return std::nullopt;
  }
  Pose_Set set;
  set.Name = std::string(name);
  Read_Fields(Record_Fields<Pose_Set>(), &set, json, context);
  // The checks below read the JSON alongside the records, so they need its shape right.
  if (!context.Failed()) Pose_Checker(set, context).Check(json);
  if (context.Failed()) {
    error = context.Errors_Text();
    return std::nullopt;
  }
  // Limbs are linked by index, not by pointer, so the links survive moving or copying the set.
  return set;
}

}  // namespace Engine
