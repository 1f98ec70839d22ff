// The tweens and sequences of a world, advanced once a frame in the tween stage.
//
// Every tween plays from the moment it is made: its first step comes in the next tween
// stage, after its delay. A tween reads its start value when it starts (after its delay,
// or when its sequence reaches it). Targets are held weakly and checked at every step: a
// tween whose target has been destroyed ends silently, without its on-complete callback.
// Callbacks may make and kill tweens while the manager is updating; tweens made then take
// their first step in the next frame.
//
// Records are pooled and reused, so running tweens allocate nothing per frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/tween/fade_target.h"
#include "engine/tween/tween.h"

namespace Engine {

class World;
class Scene_Object;
struct Tween_Record;
enum class e_Tween_Property : uint8_t;
enum class e_Tween_Shape : uint8_t;

class Tween_Manager {
 public:
  explicit Tween_Manager(World& world);
  ~Tween_Manager();
  // The tweens of a world that hosts them (an Engine::Runtime does).
  static Tween_Manager& Of(World& world);
  Tween_Manager(const Tween_Manager&) = delete;
  Tween_Manager& operator=(const Tween_Manager&) = delete;

  // Advances every playing tween by `delta_seconds`.
  void Update(float delta_seconds);

  // --- Tweens towards a value ---
  // World position.
  Tween Move(Scene_Object& object, Vector3 to, float duration);
  // Local position.
  Tween Local_Move(Scene_Object& object, Vector3 to, float duration);
  // Local scale.
  Tween Scale(Scene_Object& object, Vector3 to, float duration);
  // World rotation to Euler angles in degrees, each axis the shorter way round.
  Tween Rotate(Scene_Object& object, Vector3 euler_to, float duration);
  // Local rotation to Euler angles in degrees, each axis the shorter way round.
  Tween Local_Rotate(Scene_Object& object, Vector3 euler_to, float duration);
  // Any float of `owner` (a camera's field of view), read and written through the given
  // functions, which must stay valid while `owner` lives.
  Tween Tween_Float(Ref_Target& owner, std::function<float()> getter, std::function<void(float)> setter, float to,
                    float duration);
  // The alpha of a fade target (an image's or a text's colour, a canvas group), held
  // weakly as the object it is.
  template <class T>
    requires std::is_base_of_v<Fade_Target, T> && std::is_base_of_v<Ref_Target, T>
  Tween Fade(T& target, float to, float duration) {
    Fade_Target* f = &target;
    return Tween_Float(
        target, [f] { return f->Fade_Alpha(); }, [f](float a) { f->Set_Fade_Alpha(a); }, to, duration);
  }

  // --- Punches: out along `punch` and back, oscillating, ending on the start value ---
  // `vibrato` is oscillations per second; `elasticity` (0..1) how far each swing goes
  // past the start value on the other side.
  Tween Punch_Position(Scene_Object& object, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
  Tween Punch_Scale(Scene_Object& object, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
  // `punch` in Euler degrees.
  Tween Punch_Rotation(Scene_Object& object, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);

  // --- Shakes: random offsets up to `strength` per axis, fading out, ending on the start
  // value. `vibrato` is changes of direction per second; `randomness` (0..180 degrees) how
  // far each new direction strays from the reverse of the last. Drawn from the world's
  // random generator, so a run with the same seed repeats. Punches and shakes act on the
  // local position, rotation (Euler degrees) and scale.
  Tween Shake_Position(Scene_Object& object, Vector3 strength, float duration, int vibrato = 10, float randomness = 90);
  Tween Shake_Rotation(Scene_Object& object, Vector3 strength, float duration, int vibrato = 10, float randomness = 90);
  Tween Shake_Scale(Scene_Object& object, Vector3 strength, float duration, int vibrato = 10, float randomness = 90);

  // A new empty sequence (it plays from now; see Sequence).
  Engine::Sequence Sequence();

  // Kills every tween whose target is `target`, or a component of it when it is a scene
  // object, including those inside sequences (the sequences play on without them).
  void Kill_Tweens_Of(const Ref_Target& target, bool complete = false);

 private:
  friend class Tween_Handle;
  friend class Tween;
  friend class Engine::Sequence;

  Tween_Record* Find(Tween_Id id) const;
  Tween_Id Id_Of(const Tween_Record& record) const;
  Tween_Record& Acquire();
  void Release(uint32_t slot);
  void Release_Dead();
  Tween_Record& Make(Ref_Target& target, e_Tween_Property property, e_Tween_Shape shape, Vector3 goal, float duration);
  Tween To(Scene_Object& object, e_Tween_Property property, Vector3 goal, float duration);
  Tween Punch(Scene_Object& object, e_Tween_Property property, Vector3 punch, float duration, int vibrato,
              float elasticity);
  Tween Shake(Scene_Object& object, e_Tween_Property property, Vector3 strength, float duration, int vibrato,
              float randomness);
  Tween_Record& Root_Of(Tween_Record& record) const;

  void Step(Tween_Record& root, float delta_seconds);
  void Advance(Tween_Record& record, double from, double to, bool fire);
  void Play_Round(Tween_Record& record, int64_t round, double from, double to, bool fire);
  void Play_Items(Tween_Record& sequence, double from, double to, bool fire);
  void Apply(Tween_Record& record, double position);
  void Finish(Tween_Record& record, bool fire);
  void Refresh_Duration(Tween_Record& sequence);

  void Kill(Tween_Id id, bool complete);
  void Complete_Now(Tween_Record& record);
  void Run_Pending_Completes();
  void Insert(Tween_Id sequence, double seconds, const Tween_Handle& child);
  void Insert_Callback(Tween_Id sequence, double seconds, Callback<> callback);
  void Append_Interval(Tween_Id sequence, float seconds);

  World& World_;
  std::vector<std::unique_ptr<Tween_Record>> Records_;  // stable addresses: callbacks may add records
  std::vector<uint32_t> Free_Slots_;
  std::vector<uint32_t> Playing_;            // records that play on their own, in making order
  std::vector<Tween_Id> Pending_Completes_;  // completing kills asked for while their tree steps
  int Busy_ = 0;                             // depth of stepping under way; records are released at 0
};

}  // namespace Engine
