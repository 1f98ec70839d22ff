#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "engine/core/fields.h"
#include "engine/core/json_read.h"
#include "engine/core/world.h"
#include "engine/physics/bullet_blocks.h"
#include "engine/physics/bullet_state.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"

namespace Engine {

namespace {

// Looked for directly under the content root; a world without it runs on the "Default" layer
// alone.
constexpr const char* Layers_File_Name = "physics_layers.json";
// Dynamic bodies never reach zero mass: Bullet would take them for static.
constexpr float Least_Mass = 0.0001f;
// The continuous sweep uses a sphere this share of the body's thinnest half-extent,
// so that it stays inside the shape and never catches on what the shape misses.
constexpr float Swept_Sphere_Share = 0.8f;
// A body with no collider turns like a ball of this radius.
constexpr float Bare_Body_Radius = 0.5f;
// Bodies this far (metres) outside the box of a static that came, went or moved are
// woken too: more than Bullet's contact margins, so a body resting on it is in reach.
constexpr float Static_Wake_Reach = 0.1f;

// content/physics_layers.json as authored.
struct Layers_File {
  // The position in this list is the layer's number, and so its bit in every mask.
  std::vector<std::string> Layers;
  std::vector<std::vector<std::string>> Ignore;  // pairs of layer names

  static void Describe(Record_Builder<Layers_File>& r) {
    r.Field("Layers", &Layers_File::Layers).Field("Ignore", &Layers_File::Ignore);
  }
};

// Reads the layer names and the collision matrix; false with the problems in `context`.
bool Parse_Layers(const Json& json, Read_Context& context, std::vector<std::string>& names,
                  std::array<uint32_t, Max_Physics_Layers>& masks) {
  // Nothing can be read from another kind of value, so this stops at once; the later checks gather
  // several problems before giving up.
  if (!context.Check(json.is_object(), "expected an object with \"Layers\" and \"Ignore\"")) return false;
  Layers_File file;
  Read_Fields(Record_Fields<Layers_File>(), &file, json, context);
  if (context.Failed()) return false;
  context.Check(!file.Layers.empty(), "\"Layers\" must be a list of layer names");
  context.Check(file.Layers.size() <= Max_Physics_Layers,
                "at most " + std::to_string(Max_Physics_Layers) + " layers, not " + std::to_string(file.Layers.size()));
  // Filled before the names are checked, so after a failure the caller must not use what is in
  // `names`.
  names = file.Layers;
  {
    Field_Scope field(context, "Layers");
    for (size_t i = 0; i < names.size(); ++i) {
      Field_Scope index(context, i);
      context.Check(!names[i].empty(), "a layer name must be a non-empty string");
      // Searches only the entries before this one. For A, B, A the third entry finds the first and
      // is reported; the first never reports itself.
      context.Check(std::find(names.begin(), names.begin() + i, names[i]) == names.begin() + i,
                    "layer \"" + names[i] + "\" is listed twice");
    }
  }
  // The pairs below are looked up by name and turned into bit positions, so the list of names has
  // to be sound first.
  if (context.Failed()) return false;
  masks.fill(All_Layers);
  Field_Scope field(context, "Ignore");
  for (size_t i = 0; i < file.Ignore.size(); ++i) {
    Field_Scope index(context, i);
    const std::vector<std::string>& pair = file.Ignore[i];
    if (!context.Check(pair.size() == 2, "must be a pair of layer names")) continue;
    int sides[2];
    for (int side = 0; side < 2; ++side) {
      // An unknown name gives names.size(), one past the last layer. The check below catches it
      // before it can be used as an index or a shift.
      sides[side] = static_cast<int>(std::find(names.begin(), names.end(), pair[side]) - names.begin());
      context.Check(sides[side] < static_cast<int>(names.size()), "unknown layer \"" + pair[side] + "\"");
    }
    // After any problem the masks are left alone, as the result is false anyway, but the remaining
    // pairs are still checked so that their errors are reported too.
    if (context.Failed()) continue;
    // Cleared on both sides, which keeps the matrix symmetric. If layers 1 and 2 ignore each
    // other, mask 1 loses bit 2 and mask 2 loses bit 1. A layer paired with itself stops colliding
    // with itself.
    masks[sides[0]] &= ~(1u << sides[1]);
    masks[sides[1]] &= ~(1u << sides[0]);
  }
  return !context.Failed();
}

// The pose leaves the scale out, since a Bullet transform is rigid; scale goes into the shapes
// when they are made.
btTransform Object_Pose(const Scene_Object& object) {
  const Transform& t = object.Transform();
  return btTransform(To_Bullet(t.Rotation()), To_Bullet(t.Position()));
}

// Where a collider's Bullet shape sits in the world.
btTransform Shape_Pose(const Collider& collider) {
  // The center is scaled before it is rotated. With center (0, 1, 0), scale 2, no rotation, no
  // shape offset and the object at (5, 0, 0), the shape sits at (5, 2, 0).
  const Transform& t = collider.Object().Transform();
  Vector3 scale = t.Lossy_Scale();
  Quaternion rotation = collider.Follows_Rotation() ? t.Rotation() : Quaternion::Identity();
  Vector3 position = t.Position() + rotation * (Scale(collider.Center(), scale) + collider.Shape_Offset(scale));
  return btTransform(To_Bullet(rotation), To_Bullet(position));
}

// Kinematic bodies get zero as well, because their motion comes from their transforms.
Vector3 Body_Gravity(const Rigid_Body& body, Vector3 gravity) {
  return body.Use_Gravity() && !body.Is_Kinematic() ? gravity : Vector3::Zero();
}

// The user index says which slot type the user pointer holds, so the two must be set together. The
// result is null for a collider that belongs to no body.
const Body_Slot* Body_Of(const btCollisionObject* object) {
  if (object->getUserIndex() == e_Bullet_Owner_Body) return static_cast<const Body_Slot*>(object->getUserPointer());
  return static_cast<const Collider_Slot*>(object->getUserPointer())->Body;
}

// A trigger riding on a dynamic body is a collision object of its own and does not count as
// dynamic here.
bool Is_Dynamic_Body(const btCollisionObject* object) {
  return object->getUserIndex() == e_Bullet_Owner_Body && !object->isStaticOrKinematicObject();
}

// Whether a query takes an object: its layer is in the mask, and it is solid unless
// triggers were asked for.
bool Query_Takes(const btBroadphaseProxy* proxy, uint32_t layer_mask, bool include_triggers) {
  // The group is compared as unsigned bits, since the highest layer's bit would make the int
  // negative. A body without shapes has group 0, so no query takes it.
  auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  return (static_cast<uint32_t>(proxy->m_collisionFilterGroup) & layer_mask) != 0 &&
         (include_triggers || object->hasContactResponse());
}

// Finds the closest hit and remembers which child of a compound it was, which Collider_Of needs to
// get from a body to one of its colliders.
struct Ray_Callback : btCollisionWorld::ClosestRayResultCallback {
  Ray_Callback(const btVector3& from, const btVector3& to, uint32_t layer_mask, bool include_triggers)
      : ClosestRayResultCallback(from, to), Layer_Mask(layer_mask), Include_Triggers(include_triggers) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return Query_Takes(proxy, Layer_Mask, Include_Triggers);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normal_in_world_space) override {
    // A compound reports the child it hit as the triangle index.
    Child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    // The base class keeps this hit as the closest so far. Bullet reports only hits nearer than
    // the last one kept, so Child and the stored hit belong together.
    return ClosestRayResultCallback::addSingleResult(result, normal_in_world_space);
  }
  uint32_t Layer_Mask;
  bool Include_Triggers;
  // Stays -1 when the object hit has a plain shape instead of a compound.
  int Child = -1;
};

// Gathers the colliders that touch a probe. One collider can be added several times, once per
// contact point, and in no fixed order; Overlap_Sphere sorts and thins the list.
struct Contact_Callback : btCollisionWorld::ContactResultCallback {
  Contact_Callback(const btCollisionObject& probe, uint32_t layer_mask, bool include_triggers,
                   std::vector<Collider*>& found)
      : Probe(probe), Layer_Mask(layer_mask), Include_Triggers(include_triggers), Found(found) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return Query_Takes(proxy, Layer_Mask, Include_Triggers);
  }
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int index_a,
                           const btCollisionObjectWrapper* b, int, int index_b) override {
    // Bullet also reports near misses within its contact margin.
    if (point.getDistance() > 0) return 0;
    // Bullet may put the probe on either side of the contact, so the other side and its child
    // index are picked together.
    bool probe_is_a = a->getCollisionObject() == &Probe;
    if (Collider* c =
            Collider_Of(probe_is_a ? b->getCollisionObject() : a->getCollisionObject(), probe_is_a ? index_b : index_a))
      Found.push_back(c);
    return 0;
  }
  const btCollisionObject& Probe;
  uint32_t Layer_Mask;
  bool Include_Triggers;
  std::vector<Collider*>& Found;
};

// Takes a body off one of the step's lists, when its flag says it is there.
void Unlist(std::vector<Body_Slot*>& list, Body_Slot* slot, bool& listed) {
  if (!listed) return;
  std::erase(list, slot);
  listed = false;
}

// Puts a body on one of the step's lists, once.
void List(std::vector<Body_Slot*>& list, Body_Slot& slot, bool& listed) {
  if (listed) return;
  listed = true;
  list.push_back(&slot);
}

bool Lower_Index(const Body_Slot* a, const Body_Slot* b) { return a->Index < b->Index; }
bool Higher_Index(const Body_Slot* a, const Body_Slot* b) { return a->Index > b->Index; }

// Removes a slot from its owning list in constant time, keeping the indices right.
template <class S>
void Erase_Slot(std::vector<std::unique_ptr<S>>& list, S* slot) {
  // The last slot moves into the gap: erasing index 1 of four puts the slot from index 3 there and
  // sets its Index to 1. The order of the list is not kept, and `slot` is freed by this call.
  size_t index = slot->Index;
  if (index + 1 != list.size()) {
    list[index] = std::move(list.back());
    list[index]->Index = index;
  }
  list.pop_back();
}

// The shape a body collides with: the shape of its one collider when that sits at the
// body's origin, else the compound of all of them. Bullet sweeps only convex shapes in
// continuous mode, so a lone collider must not be wrapped.
btCollisionShape& Body_Shape(const Body_Slot& body) {
  // The answer changes with the children, so it is worked out again each time the body's settings
  // are applied. The tolerances, 0.00001 in distance and in radians, absorb rounding in the
  // offset.
  if (body.Shape->getNumChildShapes() == 1) {
    const btTransform& offset = body.Shape->getChildTransform(0);
    bool at_origin = offset.getOrigin().length2() < 1e-10f && std::fabs(offset.getRotation().getAngle()) < 1e-5f;
    if (at_origin) return *body.Shape->getChildShape(0);
  }
  return *body.Shape;
}

// Lists into `carried` the colliders a body carries: its riding triggers and its
// compound's children.
void List_Carried_By(const Body_Slot& body, std::vector<Collider_Slot*>& carried) {
  carried.assign(body.Riders.begin(), body.Riders.end());
  for (int i = 0; i < body.Shape->getNumChildShapes(); ++i)
    carried.push_back(static_cast<Collider_Slot*>(body.Shape->getChildShape(i)->getUserPointer()));
}

}  // namespace

// Decides which pairs Bullet goes on to test. Both masks must accept the other side. Pairs with a
// trigger pass even when nothing in them is dynamic, so a kinematic body can set off a static
// trigger; solid pairs need a dynamic body, since otherwise nothing could be pushed.
bool Pair_Filter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
  if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
      !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
    return false;
  auto* object_a = static_cast<const btCollisionObject*>(a->m_clientObject);
  auto* object_b = static_cast<const btCollisionObject*>(b->m_clientObject);
  if (Body_Of(object_a) == Body_Of(object_b)) return false;  // two statics, or one body
  if (!object_a->hasContactResponse() || !object_b->hasContactResponse()) return true;
  return Is_Dynamic_Body(object_a) || Is_Dynamic_Body(object_b);
}

void Dynamics_World::predictUnconstraintMotion(btScalar step_seconds) {
  for (Body_Slot* slot : *Maybe_Awake) {
    btRigidBody& body = *slot->Body;
    if (body.isStaticOrKinematicObject()) continue;
    body.applyDamping(step_seconds);
    body.predictIntegratedTransform(step_seconds, body.getInterpolationWorldTransform());
  }
}

void Dynamics_World::saveKinematicState(btScalar step_seconds) {
  for (Body_Slot* slot : *Kinematic)
    if (btRigidBody& body = *slot->Body; body.getActivationState() != ISLAND_SLEEPING && body.isKinematicObject())
      body.saveKinematicState(step_seconds);
}

void Dynamics_World::updateAabbs() {
  Awake_Objects_.clear();
  for (const std::vector<Body_Slot*>* bodies : {Maybe_Awake, Kinematic})
    for (Body_Slot* slot : *bodies)
      if (slot->Body->isActive()) Awake_Objects_.push_back(slot->Body.get());
  for (Collider_Slot* rider : *Riders)
    if (rider->Object->isActive()) Awake_Objects_.push_back(rider->Object.get());
  std::sort(Awake_Objects_.begin(), Awake_Objects_.end(), [](const btCollisionObject* a, const btCollisionObject* b) {
    return a->getWorldArrayIndex() < b->getWorldArrayIndex();
  });
  Awake_Objects_.erase(std::unique(Awake_Objects_.begin(), Awake_Objects_.end()), Awake_Objects_.end());
  for (btCollisionObject* object : Awake_Objects_) updateSingleAabb(object);
}

void Dynamics_World::synchronizeMotionStates() {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
    if (btRigidBody* body = m_nonStaticRigidBodies[i]; body->isActive() && !body->isStaticOrKinematicObject())
      Awake_After->push_back(static_cast<Body_Slot*>(body->getUserPointer()));
}

Physics_World& Physics_World::Of(World& world) { return *world.Service<Physics_World>(); }

namespace {
// Before any Bullet object can exist, so that every Bullet block is freed by the
// allocator that made it.
[[maybe_unused]] const bool Bullet_Blocks_Cached = (Cache_Bullet_Blocks(), true);
}  // namespace

Physics_World::Physics_World(World& world) : World_(world), Bullet_(std::make_unique<Bullet_State>()) {
  Read_Layers();
  // Static colliders keep their boxes; the ones that move are refreshed one by one.
  Bullet_->Dynamics.setForceUpdateAllAabbs(false);
  Bullet_->Dynamics.Maybe_Awake = &Awake_Bodies_;
  Bullet_->Dynamics.Kinematic = &Kinematic_Bodies_;
  Bullet_->Dynamics.Riders = &Riders_;
  Bullet_->Dynamics.Awake_After = &Awake_After_Step_;
  Bullet_->Broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&Bullet_->Filter);
  World_.Set_Watcher(this);
}

Physics_World::~Physics_World() {
  // Another watcher may have taken over since; that one is left in place.
  if (World_.Watcher() == this) World_.Set_Watcher(nullptr);
  // The world's scenes are gone by now and took their slots along; whatever is left
  // must leave Bullet before its world does.
  for (auto& c : Colliders_)
    if (c->Object) Bullet_->Dynamics.removeCollisionObject(c->Object.get());
  for (auto& b : Bodies_)
    if (b->Body && b->Body->isInWorld()) Bullet_->Dynamics.removeRigidBody(b->Body.get());
}

// ---------------------------------------------------------------------------------
// Layers
// ---------------------------------------------------------------------------------
void Physics_World::Read_Layers() {
  // The defaults go in first, so every early return below leaves a usable table with one layer.
  Layer_Names_ = {"Default"};
  Collision_Masks_.fill(All_Layers);
  if (World_.Content_Root().empty()) return;
  std::filesystem::path file = World_.Content_Root() / Layers_File_Name;
  // Passing an error code picks the overload that does not throw; a failed lookup counts as no
  // file.
  std::error_code missing;
  if (!std::filesystem::exists(file, missing)) return;
  std::string error;
  std::optional<Json> json = Read_Json_File(file, error);
  // Parsed into locals and moved over only on success, so a file with errors never leaves half of
  // its layers behind.
  std::vector<std::string> names;
  std::array<uint32_t, Max_Physics_Layers> masks{};
  if (json) {
    Read_Context context;
    context.File = file.string();
    if (!Parse_Layers(*json, context, names, masks)) error = context.Errors_Text();
  }
  if (!error.empty()) {
    World_.Log().Error("Physics layers not read: " + error + "; only the \"Default\" layer is used.");
    return;
  }
  Layer_Names_ = std::move(names);
  Collision_Masks_ = masks;
}

// Gives -1 for an unknown name; names are compared exactly, including case.
int Physics_World::Layer_Index(std::string_view name) const {
  for (size_t i = 0; i < Layer_Names_.size(); ++i)
    if (Layer_Names_[i] == name) return static_cast<int>(i);
  return -1;
}

const std::string& Physics_World::Layer_Name(int index) const {
  // The function returns a reference, so the empty name needs storage that outlives the call.
  static const std::string none;
  return index >= 0 && index < Layer_Count() ? Layer_Names_[index] : none;
}

// Numbers outside the list collide with nothing, whereas Layer_Of turns them into layer 0 for real
// objects.
bool Physics_World::Layers_Collide(int a, int b) const {
  if (a < 0 || b < 0 || a >= Layer_Count() || b >= Layer_Count()) return false;
  return (Collision_Masks_[a] >> b) & 1u;
}

// With three layers, an object on layer 5 is treated as being on layer 0. This keeps the shifts
// and the mask lookup below in range.
int Physics_World::Layer_Of(int object_layer) const {
  return object_layer >= 0 && object_layer < Layer_Count() ? object_layer : 0;
}

// One bit per layer: layer 3 gives 8. The argument must already have gone through Layer_Of.
int Physics_World::Filter_Group(int layer) const { return static_cast<int>(1u << layer); }

int Physics_World::Filter_Mask(int layer) const { return static_cast<int>(Collision_Masks_[layer]); }

// ---------------------------------------------------------------------------------
// Bodies and colliders coming and going
// ---------------------------------------------------------------------------------
void Physics_World::Add_Body(Rigid_Body& body) {
  auto slot = std::make_unique<Body_Slot>();
  slot->Owner = &body;
  slot->Index = Bodies_.size();
  body.Slot_ = slot.get();
  body.Object().Transform().Add_Watch();
  Pending_Bodies_.push_back(slot.get());
  // Its first step looks at its queued move and push, if any.
  Mark_Body_Moved(*slot);
  Mark_Pushed(*slot);
  Bodies_.push_back(std::move(slot));
}

void Physics_World::Remove_Body(Rigid_Body& body) {
  Body_Slot* slot = body.Slot_;
  if (!slot) return;
  std::erase(Pending_Bodies_, slot);
  if (slot->Body) {
    body.Velocity_ = From_Bullet(slot->Body->getLinearVelocity());
    body.Angular_Velocity_ = From_Bullet(slot->Body->getAngularVelocity());
    // Its colliders stay live: they find their new place at the next step or query.
    Detach_Carried(*slot);
    Bullet_->Dynamics.removeRigidBody(slot->Body.get());
  }
  body.Object().Transform().Remove_Watch();
  Unlist(Moved_Bodies_, slot, slot->Moved);
  Unlist(Pushed_Bodies_, slot, slot->Pushed);
  Unlist(Awake_Bodies_, slot, slot->Maybe_Awake);
  Unlist(Kinematic_Bodies_, slot, slot->Kinematic);
  Unlist(Carry_Bodies_, slot, slot->Carry);
  body.Slot_ = nullptr;
  Erase_Slot(Bodies_, slot);
}

// The body must have a slot. One that is not built yet is only marked, and picks the settings up
// when it is flushed.
void Physics_World::Body_Settings_Changed(Rigid_Body& body) {
  Body_Slot& slot = *body.Slot_;
  Mark_Settings_Dirty(slot);
  if (slot.Body) Apply_Body_Settings(slot);
}

void Physics_World::Body_Move_Queued(Rigid_Body& body) {
  if (body.Slot_) Mark_Body_Moved(*body.Slot_);
}

void Physics_World::Body_Push_Queued(Rigid_Body& body) {
  if (body.Slot_) Mark_Pushed(*body.Slot_);
}

void Physics_World::Body_Woken(Rigid_Body& body) {
  if (body.Slot_) Mark_Maybe_Awake(*body.Slot_);
}

void Physics_World::Add_Collider(Collider& collider) {
  auto slot = std::make_unique<Collider_Slot>();
  slot->Owner = &collider;
  // Serials grow with every collider added and never change, unlike Index, so overlaps and query
  // results can be ordered by them.
  slot->Serial = Next_Serial_++;
  slot->Index = Colliders_.size();
  collider.Slot_ = slot.get();
  collider.Object().Transform().Add_Watch();
  Set_Pending(*slot);
  // Gets the collider into the next sync, which reads the world cache; until that is read, later
  // changes to the object may go unheard.
  Mark_Moved(*slot);
  Colliders_.push_back(std::move(slot));
}

// Takes the collider out of every list that holds its slot before the slot is freed. Its overlaps
// are dropped silently, so nobody gets an exit call for them.
void Physics_World::Remove_Collider(Collider& collider) {
  Collider_Slot* slot = collider.Slot_;
  if (!slot) return;
  Detach(*slot);
  if (slot->Pending) std::erase(Pending_Colliders_, slot);
  if (slot->Moved) std::erase(Moved_Colliders_, slot);
  // Pairs with the Add_Watch in Add_Collider; each collider on an object adds and removes its own.
  collider.Object().Transform().Remove_Watch();
  Forget_Overlaps(collider);
  collider.Slot_ = nullptr;
  Erase_Slot(Colliders_, slot);
}

// The old shape goes at once and the new one is made at the next flush, so several changes in a
// row cost one rebuild.
void Physics_World::Collider_Settings_Changed(Collider& collider) {
  Collider_Slot& slot = *collider.Slot_;
  Detach(slot);
  Set_Pending(slot);
}

// The flag keeps a slot from being queued twice and lets Remove_Collider skip the search when it
// is not queued.
void Physics_World::Set_Pending(Collider_Slot& slot) {
  if (slot.Pending) return;
  slot.Pending = true;
  Pending_Colliders_.push_back(&slot);
}

// The shared flag lets Flush_Pending return early without looking at every body.
void Physics_World::Mark_Settings_Dirty(Body_Slot& slot) {
  slot.Settings_Dirty = true;
  Any_Settings_Dirty_ = true;
}

void Physics_World::Mark_Moved(Collider_Slot& slot) {
  if (slot.Moved) return;
  slot.Moved = true;
  Moved_Colliders_.push_back(&slot);
}

void Physics_World::Mark_Body_Moved(Body_Slot& slot) {
  if (slot.Moved) return;
  slot.Moved = true;
  // A body after the one being synced is synced in the same pass, as a pass over
  // every body in order would; one before it waits for the next step.
  if (Syncing_Bodies_ && slot.Index > Sync_Cursor_) {
    Sync_Queue_.push_back(&slot);
    std::push_heap(Sync_Queue_.begin(), Sync_Queue_.end(), Higher_Index);
  } else {
    Moved_Bodies_.push_back(&slot);
  }
}

void Physics_World::Mark_Pushed(Body_Slot& slot) { List(Pushed_Bodies_, slot, slot.Pushed); }

void Physics_World::Mark_Maybe_Awake(Body_Slot& slot) {
  if (!slot.Owner->Is_Kinematic()) List(Awake_Bodies_, slot, slot.Maybe_Awake);
}

void Physics_World::Mark_Carry(Body_Slot& slot) { List(Carry_Bodies_, slot, slot.Carry); }

void Physics_World::On_Watched_Object_Changed(Scene_Object& object) {
  for (size_t i = 0; i < object.Component_Count(); ++i) {
    Component* component = object.Component_At(i);
    if (auto* collider = dynamic_cast<Collider*>(component); collider && collider->Slot_) Mark_Moved(*collider->Slot_);
    else if (auto* body = dynamic_cast<Rigid_Body*>(component); body && body->Slot_) Mark_Body_Moved(*body->Slot_);
  }
}

void Physics_World::Flush_Pending() {
  // Queries call this between steps, mostly with nothing to do.
  if (Pending_Bodies_.empty() && Pending_Colliders_.empty() && !Any_Settings_Dirty_) return;
  // Each batch is taken in exchange for the emptied list of the one before, so that
  // both keep their capacity.
  std::vector<Body_Slot*> bodies = std::move(Flushed_Bodies_);
  bodies.swap(Pending_Bodies_);
  for (Body_Slot* body : bodies) Create_Body(*body);
  bodies.clear();
  Flushed_Bodies_ = std::move(bodies);
  // After the bodies, so that each collider finds the body it belongs to.
  std::vector<Collider_Slot*> colliders = std::move(Flushed_Colliders_);
  colliders.swap(Pending_Colliders_);
  for (Collider_Slot* collider : colliders) {
    collider->Pending = false;
    Attach(*collider);
  }
  colliders.clear();
  Flushed_Colliders_ = std::move(colliders);
  if (!Any_Settings_Dirty_) return;
  // A body not yet built stays dirty and is marked again when it is built.
  Any_Settings_Dirty_ = false;
  for (auto& body : Bodies_)
    if (body->Settings_Dirty && body->Body) Apply_Body_Settings(*body);
}

// Builds the body with an empty compound and no mass, and does not add it to the Bullet world.
// Apply_Body_Settings does that later in the same flush, when its colliders are in place.
void Physics_World::Create_Body(Body_Slot& slot) {
  Rigid_Body& owner = *slot.Owner;
  Scene_Object& object = owner.Object();
  slot.Shape = std::make_unique<btCompoundShape>();
  slot.Body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, slot.Shape.get()));
  btRigidBody& body = *slot.Body;
  body.setUserIndex(e_Bullet_Owner_Body);
  body.setUserPointer(&slot);
  btTransform pose = Object_Pose(object);
  body.setWorldTransform(pose);
  // Bullet derives a kinematic body's velocity from the gap between these two poses, so both start
  // equal.
  body.setInterpolationWorldTransform(pose);
  if (!owner.Is_Kinematic()) {
    body.setLinearVelocity(To_Bullet(owner.Velocity_));
    body.setAngularVelocity(To_Bullet(owner.Angular_Velocity_));
  }
  slot.Built_Scale = object.Transform().Lossy_Scale();
  slot.Watch.Take(object, nullptr);
  Mark_Settings_Dirty(slot);
  // Colliders already built below it now move with it.
  std::vector<Collider*> below;
  // This also reaches colliders under a nested body; they are rebuilt too, and Body_Above gives
  // them to the nearest body again.
  object.Get_Components_In_Children(below);
  for (Collider* collider : below)
    if (collider->Slot_) {
      Detach(*collider->Slot_);
      Set_Pending(*collider->Slot_);
    }
}

void Physics_World::Apply_Body_Settings(Body_Slot& slot) {
  const Rigid_Body& owner = *slot.Owner;
  btRigidBody& body = *slot.Body;
  btDiscreteDynamicsWorld& dynamics = Bullet_->Dynamics;
  // Out and back in, so that Bullet takes the new filter and kind and pairs afresh.
  if (body.isInWorld()) dynamics.removeRigidBody(&body);
  bool has_shape = slot.Shape->getNumChildShapes() > 0;
  btCollisionShape& shape = Body_Shape(slot);
  body.setCollisionShape(&shape);
  int flags =
      body.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
  if (owner.Is_Kinematic()) {
    body.setMassProps(0, btVector3(0, 0, 0));
    body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.setInterpolationWorldTransform(body.getWorldTransform());
  } else {
    float mass = std::max(owner.Mass(), Least_Mass);
    btVector3 inertia(1, 1, 1);
    if (has_shape) shape.calculateLocalInertia(mass, inertia);
    else inertia *= 0.4f * mass * Bare_Body_Radius * Bare_Body_Radius;
    body.setMassProps(mass, inertia);
    body.setCollisionFlags(flags);
  }
  body.updateInertiaTensor();
  body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  body.setGravity(To_Bullet(Body_Gravity(owner, Gravity_)));
  body.setDamping(std::clamp(owner.Linear_Damping(), 0.0f, 1.0f), std::clamp(owner.Angular_Damping(), 0.0f, 1.0f));
  body.setAngularFactor(btVector3(owner.Freeze_Rotation_X() ? 0 : 1, owner.Freeze_Rotation_Y() ? 0 : 1,
                                  owner.Freeze_Rotation_Z() ? 0 : 1));
  float swept = 0;
  if (has_shape && owner.Collision_Mode() == e_Collision_Mode::Continuous) {
    btVector3 low, high;
    shape.getAabb(btTransform::getIdentity(), low, high);
    btVector3 half = (high - low) * 0.5f;
    swept = Swept_Sphere_Share * half[half.minAxis()];
  }
  body.setCcdMotionThreshold(swept);
  body.setCcdSweptSphereRadius(swept);
  slot.Layer = Layer_Of(owner.Object().Layer());
  dynamics.addRigidBody(&body, has_shape ? Filter_Group(slot.Layer) : 0, has_shape ? Filter_Mask(slot.Layer) : 0);
  body.forceActivationState(owner.Is_Kinematic() ? DISABLE_DEACTIVATION : ACTIVE_TAG);
  body.setDeactivationTime(0);
  Mark_Maybe_Awake(slot);
  if (owner.Is_Kinematic()) List(Kinematic_Bodies_, slot, slot.Kinematic);
  else Unlist(Kinematic_Bodies_, &slot, slot.Kinematic);
  slot.Settings_Dirty = false;
}

// Walks up from the collider's own object and takes the nearest body that is already built.
// Unbuilt bodies are passed over, which is why a flush creates bodies before it attaches
// colliders.
Body_Slot* Physics_World::Body_Above(const Collider& collider) const {
  if (!collider.Can_Ride_Body()) return nullptr;
  for (const Scene_Object* o = &collider.Object(); o; o = o->Parent())
    if (Rigid_Body* body = o->Get_Component<Rigid_Body>(); body && body->Slot_ && body->Slot_->Body) return body->Slot_;
  return nullptr;
}

void Physics_World::Attach(Collider_Slot& slot) {
  Collider& collider = *slot.Owner;
  Scene_Object& object = collider.Object();
  Body_Slot* body = Body_Above(collider);
  Vector3 scale = object.Transform().Lossy_Scale();
  slot.Watch.Take(object, body ? &body->Owner->Object() : nullptr);
  slot.Built_Scale = scale;
  std::string error;
  std::unique_ptr<btCollisionShape> shape = collider.Make_Shape(scale, error);
  slot.Failed = !shape;
  if (!shape) {
    World_.Log().Error("The collider of \"" + object.Path() + "\" is left out of physics: " + error + ".");
    return;
  }
  shape->setUserPointer(&slot);
  slot.Shape = std::move(shape);
  slot.Body = body;
  slot.Attached = true;
  btTransform pose = Shape_Pose(collider);
  if (body) slot.Offset = Object_Pose(body->Owner->Object()).inverse() * pose;
  if (body && !collider.Is_Trigger()) {
    body->Shape->addChildShape(slot.Offset, slot.Shape.get());
    Mark_Settings_Dirty(*body);
    return;
  }
  slot.Layer = Layer_Of(object.Layer());
  slot.Object = std::make_unique<btCollisionObject>();
  btCollisionObject& own = *slot.Object;
  own.setCollisionShape(slot.Shape.get());
  own.setUserIndex(e_Bullet_Owner_Collider);
  own.setUserPointer(&slot);
  int flags = body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (collider.Is_Trigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  own.setCollisionFlags(flags);
  own.setWorldTransform(pose);
  Bullet_->Dynamics.addCollisionObject(&own, Filter_Group(slot.Layer), Filter_Mask(slot.Layer));
  if (body) {
    // It moves every step, so Bullet must refresh its box every step.
    own.forceActivationState(DISABLE_DEACTIVATION);
    body->Riders.push_back(&slot);
    Riders_.push_back(&slot);
    Mark_Carry(*body);
  } else {
    own.forceActivationState(ISLAND_SLEEPING);
    Note_Static_Change(own);
  }
}

void Physics_World::Detach_Carried(Body_Slot& body) {
  List_Carried_By(body, Carried_);
  for (Collider_Slot* carried : Carried_) {
    Detach(*carried);
    Set_Pending(*carried);
  }
}

void Physics_World::Detach(Collider_Slot& slot) {
  if (!slot.Attached) return;
  if (slot.Object) {
    if (!slot.Body) Note_Static_Change(*slot.Object);
    Bullet_->Dynamics.removeCollisionObject(slot.Object.get());
    if (slot.Body) {
      std::erase(slot.Body->Riders, &slot);
      std::erase(Riders_, &slot);
    }
    slot.Object.reset();
  } else {
    // The body must never hold a freed shape, even until its settings are applied.
    btRigidBody& body = *slot.Body->Body;
    if (body.getCollisionShape() == slot.Shape.get()) body.setCollisionShape(slot.Body->Shape.get());
    slot.Body->Shape->removeChildShape(slot.Shape.get());
    Mark_Settings_Dirty(*slot.Body);
  }
  slot.Shape.reset();
  slot.Body = nullptr;
  slot.Attached = false;
}

// ---------------------------------------------------------------------------------
// The step
// ---------------------------------------------------------------------------------
void Physics_World::Step(float step_seconds) {
  // After this every body is built, and the passes below use slot->Body without checking it.
  Flush_Pending();
  Sync_Bodies_From_Transforms();
  Sync_Colliders_From_Transforms();
  // Both syncs may detach colliders for a rebuild; this puts them back before anything is
  // simulated.
  Flush_Pending();
  // Comes after the second flush, because attaching and detaching add to the list of changed
  // statics.
  Wake_Bodies_At_Changed_Statics();
  Apply_Queued_Motion();
  Carry_Riding_Triggers();
  // With 0 substeps Bullet advances by exactly step_seconds in one go and does not split or save
  // up time.
  Bullet_->Dynamics.stepSimulation(step_seconds, 0);
  ++Step_Count_;
  // Before the overlaps, so that trigger callbacks see the transforms this step produced.
  Write_Back_Bodies();
  Update_Overlaps();
}

void Physics_World::Note_Static_Change(const btCollisionObject& object) {
  btVector3 low, high;
  object.getCollisionShape()->getAabb(object.getWorldTransform(), low, high);
  Changed_Static_Boxes_.push_back({From_Bullet(low), From_Bullet(high)});
}

void Physics_World::Wake_Bodies_At_Changed_Statics() {
  if (Changed_Static_Boxes_.empty()) return;
  struct Wake_Bodies : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
      auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
      if (btRigidBody* body = btRigidBody::upcast(object); body && !body->isStaticOrKinematicObject()) {
        body->activate(true);
        Physics.Mark_Maybe_Awake(*static_cast<Body_Slot*>(body->getUserPointer()));
      }
      return true;
    }
    explicit Wake_Bodies(Physics_World& physics) : Physics(physics) {}
    Physics_World& Physics;
  } wake(*this);
  // A body resting on a static touches its box only within the contact margins.
  const btVector3 reach(Static_Wake_Reach, Static_Wake_Reach, Static_Wake_Reach);
  for (const Box& box : Changed_Static_Boxes_)
    Bullet_->Broadphase.aabbTest(To_Bullet(box.Min) - reach, To_Bullet(box.Max) + reach, wake);
  Changed_Static_Boxes_.clear();
}

void Physics_World::Set_Gravity(Vector3 gravity) {
  Gravity_ = gravity;
  for (auto& slot : Bodies_) {
    if (!slot->Body) continue;
    slot->Body->setGravity(To_Bullet(Body_Gravity(*slot->Owner, Gravity_)));
    slot->Body->activate();
    Mark_Maybe_Awake(*slot);
  }
}

void Physics_World::Sync_Bodies_From_Transforms() {
  // Only the bodies whose objects were touched or that have a move queued, in the order
  // of Bodies_.
  Sync_Queue_.swap(Moved_Bodies_);
  std::make_heap(Sync_Queue_.begin(), Sync_Queue_.end(), Higher_Index);
  Syncing_Bodies_ = true;
  while (!Sync_Queue_.empty()) {
    std::pop_heap(Sync_Queue_.begin(), Sync_Queue_.end(), Higher_Index);
    Body_Slot& slot = *Sync_Queue_.back();
    Sync_Queue_.pop_back();
    Sync_Cursor_ = slot.Index;
    Sync_Body(slot);
  }
  Syncing_Bodies_ = false;
}

void Physics_World::Sync_Body(Body_Slot& slot) {
  Rigid_Body& owner = *slot.Owner;
  Scene_Object& object = owner.Object();
  Transform& transform = object.Transform();
  if (owner.Has_Move_Position_) transform.Set_Position(owner.Move_Position_Target_);
  if (owner.Has_Move_Rotation_) transform.Set_Rotation(owner.Move_Rotation_Target_);
  owner.Has_Move_Position_ = owner.Has_Move_Rotation_ = false;
  if (Layer_Of(object.Layer()) != slot.Layer) Apply_Body_Settings(slot);
  if (slot.Watch.Changed(object)) {
    Vector3 scale = transform.Lossy_Scale();
    if (!(scale == slot.Built_Scale)) {
      slot.Built_Scale = scale;
      Detach_Carried(slot);
    }
    // A kinematic body travels to its transform, so Bullet gives it the velocity to
    // push with; a dynamic one is placed there and keeps its velocity.
    btTransform pose = Object_Pose(object);
    slot.Body->setWorldTransform(pose);
    if (!owner.Is_Kinematic()) {
      slot.Body->setInterpolationWorldTransform(pose);
      slot.Body->activate(true);
      Mark_Maybe_Awake(slot);
    }
    Mark_Carry(slot);
    slot.Watch.Take(object, nullptr);
  }
  // Read now, so that the next change of the object is heard of again; until then a
  // change of its own is no news.
  transform.Update_World_Cache();
  slot.Moved = false;
}

void Physics_World::Sync_Colliders_From_Transforms() {
  // Only the colliders whose objects were touched, in the order of Colliders_. Each is
  // compared with the pose it was built with: a move of the body it rides on is not its
  // own move.
  std::sort(Moved_Colliders_.begin(), Moved_Colliders_.end(),
            [](const Collider_Slot* a, const Collider_Slot* b) { return a->Index < b->Index; });
  for (Collider_Slot* slot : Moved_Colliders_) {
    slot->Moved = false;
    const Scene_Object& object = slot->Owner->Object();
    // Read now, so that the next change of the object is heard of again.
    object.Transform().Update_World_Cache();
    // A pending slot reads its pose when it is attached. A failed one goes on, so that a change to
    // its object gives it another try.
    if (slot->Pending || (!slot->Attached && !slot->Failed)) continue;
    bool moved = slot->Watch.Changed(object);
    // Only colliders with an object of their own have a layer here; a solid one on a body uses the
    // layer of the body.
    bool relayered = slot->Object && Layer_Of(object.Layer()) != slot->Layer;
    if (!moved && !relayered) continue;
    // The cheap path, for a static that stays one. Body_Above is asked again because the object
    // may have been moved under a body, and the scale must match because it is part of the shape.
    bool static_in_place = slot->Attached && !slot->Body && !relayered && !Body_Above(*slot->Owner) &&
                           object.Transform().Lossy_Scale() == slot->Built_Scale;
    if (static_in_place) {
      Note_Static_Change(*slot->Object);  // where it was
      slot->Object->setWorldTransform(Shape_Pose(*slot->Owner));
      // The box of a sleeping static is not refreshed by the step, so it would stay at the old
      // place.
      Bullet_->Dynamics.updateSingleAabb(slot->Object.get());
      slot->Watch.Take(object, nullptr);
      Note_Static_Change(*slot->Object);  // where it is
    } else {
      // Reshaped, relayered, reparented, or moved on its body: built afresh.
      Detach(*slot);
      Set_Pending(*slot);
    }
  }
  Moved_Colliders_.clear();
}

void Physics_World::Apply_Queued_Motion() {
  for (Body_Slot* slot : Pushed_Bodies_) {
    slot->Pushed = false;
    Rigid_Body& owner = *slot->Owner;
    btRigidBody& body = *slot->Body;
    bool pushed = !(owner.Queued_Force_ == Vector3::Zero()) || !(owner.Queued_Impulse_ == Vector3::Zero()) ||
                  !(owner.Queued_Velocity_Change_ == Vector3::Zero());
    if (pushed && !owner.Is_Kinematic()) {
      body.applyCentralForce(To_Bullet(owner.Queued_Force_));
      body.applyCentralImpulse(To_Bullet(owner.Queued_Impulse_));
      body.setLinearVelocity(body.getLinearVelocity() + To_Bullet(owner.Queued_Velocity_Change_));
      body.activate();
      Mark_Maybe_Awake(*slot);
    }
    owner.Queued_Force_ = owner.Queued_Impulse_ = owner.Queued_Velocity_Change_ = Vector3::Zero();
  }
  Pushed_Bodies_.clear();
  // The last word on waking before the step. A body off the list is asleep.
  for (Body_Slot* slot : Awake_Bodies_) slot->Asleep_Before_Step = !slot->Body->isActive();
}

void Physics_World::Carry_Riding_Triggers() {
  // Only a body that may move in the step, or moved or took a rider since the last,
  // is not already where its riders were carried to.
  auto carry = [](const Body_Slot& slot) {
    for (Collider_Slot* rider : slot.Riders)
      rider->Object->setWorldTransform(slot.Body->getWorldTransform() * rider->Offset);
  };
  for (Body_Slot* slot : Awake_Bodies_) carry(*slot);
  for (Body_Slot* slot : Carry_Bodies_) {
    slot->Carry = false;
    carry(*slot);
  }
  Carry_Bodies_.clear();
}

void Physics_World::Write_Back_Bodies() {
  // The bodies awake before or after the step, in the order of Bodies_; the ones
  // awake now are the ones that may be awake at the next step.
  Written_Back_.clear();
  for (Body_Slot* slot : Awake_Bodies_) {
    slot->Maybe_Awake = false;
    slot->Written = true;
    Written_Back_.push_back(slot);
  }
  Awake_Bodies_.clear();
  for (Body_Slot* slot : Awake_After_Step_) {
    List(Awake_Bodies_, *slot, slot->Maybe_Awake);
    if (!slot->Written) {
      slot->Written = true;
      Written_Back_.push_back(slot);
    }
  }
  Awake_After_Step_.clear();
  std::sort(Written_Back_.begin(), Written_Back_.end(), Lower_Index);
  for (Body_Slot* slot : Written_Back_) {
    slot->Written = false;
    Rigid_Body& owner = *slot->Owner;
    // Asleep through the whole step, it is where its transform already says.
    if (owner.Is_Kinematic() || (slot->Asleep_Before_Step && !slot->Body->isActive())) continue;
    const btTransform& pose = slot->Body->getWorldTransform();
    Transform& transform = owner.Object().Transform();
    transform.Set_Position(From_Bullet(pose.getOrigin()));
    transform.Set_Rotation(From_Bullet(pose.getRotation()));
    slot->Watch.Take(owner.Object(), nullptr);
  }
}

// ---------------------------------------------------------------------------------
// Triggers
// ---------------------------------------------------------------------------------
void Physics_World::Update_Overlaps() {
  New_Overlaps_.clear();
  btCollisionDispatcher& dispatcher = Bullet_->Dispatcher;
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
    const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
    const btCollisionObject* a = manifold->getBody0();
    const btCollisionObject* b = manifold->getBody1();
    // Pairs of two solid objects are of no interest here; at least one side must be a trigger.
    if (a->hasContactResponse() && b->hasContactResponse()) continue;
    for (int p = 0; p < manifold->getNumContacts(); ++p) {
      const btManifoldPoint& point = manifold->getContactPoint(p);
      // Bullet keeps points of shapes that are near but apart: only touching counts.
      if (point.getDistance() > 0) continue;
      Collider* first = Collider_Of(a, point.m_index0);
      Collider* second = Collider_Of(b, point.m_index1);
      if (!first || !second) break;
      // The lower serial goes first, so serials 7 and 3 give the pair (3, 7) whichever side Bullet
      // lists first.
      if (second->Slot_->Serial < first->Slot_->Serial) std::swap(first, second);
      New_Overlaps_.push_back({first->Slot_->Serial, second->Slot_->Serial, first, second});
      // One touching point is enough for a pair.
      break;
    }
  }
  std::sort(New_Overlaps_.begin(), New_Overlaps_.end());
  // Two objects can share more than one manifold; sorting puts equal pairs side by side so that
  // one remains.
  New_Overlaps_.erase(std::unique(New_Overlaps_.begin(), New_Overlaps_.end()), New_Overlaps_.end());

  // Leaves, then enters, each in order.
  Calls_.clear();
  // Walks two sorted lists side by side and queues what is only in the first. If the old list is
  // (1,2), (3,5) and the new one is (3,5), (4,6), then (1,2) leaves and (4,6) enters.
  auto add_missing = [this](const std::vector<Overlap>& from, const std::vector<Overlap>& other, bool enter) {
    size_t j = 0;
    for (const Overlap& o : from) {
      while (j < other.size() && other[j] < o) ++j;
      if (j == other.size() || !(other[j] == o)) Calls_.push_back({o, enter});
    }
  };
  add_missing(Overlaps_, New_Overlaps_, false);
  add_missing(New_Overlaps_, Overlaps_, true);
  // Swapped before any callback runs, so that a collider removed in a callback is erased from the
  // new list and not brought back by it.
  Overlaps_.swap(New_Overlaps_);
  // Callbacks may switch colliders off, which forgets their calls here as it goes.
  for (size_t i = 0; i < Calls_.size(); ++i) Deliver(i);
  Calls_.clear();
}

void Physics_World::Deliver(size_t index) {
  Trigger_Call call = Calls_[index];
  // Forget_Overlaps blanks the pair when one of its colliders is removed, and the call is then
  // skipped.
  if (!call.Pair.A) return;
  Notify(*call.Pair.A, *call.Pair.B, call.Enter, index);
  Notify(*call.Pair.B, *call.Pair.A, call.Enter, index);
}

// Tells the components on the receiver's object, not just the collider.
void Physics_World::Notify(Collider& receiver, Collider& other, bool enter, size_t index) {
  Scene_Object& object = receiver.Object();
  for (size_t i = 0; i < object.Component_Count(); ++i) {
    // Checked before each component, since the one before may have removed either collider. The
    // component count is read anew each round for the same reason.
    if (!Calls_[index].Pair.A) return;
    Component* c = object.Component_At(i);
    if (!c->Is_Live()) continue;
    if (enter) c->On_Trigger_Enter(other);
    else c->On_Trigger_Exit(other);
  }
}

void Physics_World::Forget_Overlaps(const Collider& collider) {
  std::erase_if(Overlaps_, [&collider](const Overlap& o) { return o.A == &collider || o.B == &collider; });
  // Calls are blanked and not erased, because Update_Overlaps may be walking this list by index.
  for (Trigger_Call& call : Calls_)
    if (call.Pair.A == &collider || call.Pair.B == &collider) call.Pair.A = call.Pair.B = nullptr;
}

// ---------------------------------------------------------------------------------
// Queries
// ---------------------------------------------------------------------------------
bool Physics_World::Raycast(Vector3 origin, Vector3 direction, float max_distance, uint32_t layer_mask,
                            Raycast_Hit& hit, bool include_triggers) {
  // Cleared first, so a miss leaves no values from an earlier ray.
  hit = {};
  Vector3 unit = direction.Normalized();
  // A zero direction has no ray to follow. Written as a negation, the test also turns away a
  // distance that is not a number.
  if (unit == Vector3::Zero() || !(max_distance > 0)) return false;
  // Brings in colliders and bodies added or changed since the last step. Moves of those already
  // built wait for the next step.
  Flush_Pending();
  btVector3 from = To_Bullet(origin);
  btVector3 to = To_Bullet(origin + unit * max_distance);
  Ray_Callback ray(from, to, layer_mask, include_triggers);
  Bullet_->Dynamics.rayTest(from, to, ray);
  if (!ray.hasHit()) return false;
  hit.Collider = Collider_Of(ray.m_collisionObject, ray.Child);
  hit.Point = From_Bullet(ray.m_hitPointWorld);
  hit.Normal = From_Bullet(ray.m_hitNormalWorld).Normalized();
  // The fraction runs from 0 to 1 along the ray: 0.25 of a ray 20 long is a distance of 5.
  hit.Distance = ray.m_closestHitFraction * max_distance;
  return hit.Collider != nullptr;
}

void Physics_World::Overlap_Sphere(Vector3 center, float radius, uint32_t layer_mask, std::vector<Collider*>& out,
                                   bool include_triggers) {
  // Cleared before the radius test, so a radius of zero or less gives an empty list.
  out.clear();
  if (!(radius > 0)) return;
  Flush_Pending();
  btSphereShape sphere(radius);
  // The probe lives on the stack and is never added to the Bullet world, so it has no slot and
  // other queries cannot meet it.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), To_Bullet(center)));
  Contact_Callback contacts(probe, layer_mask, include_triggers, out);
  Bullet_->Dynamics.contactTest(&probe, contacts);
  std::sort(out.begin(), out.end(),
            [](const Collider* a, const Collider* b) { return a->Slot_->Serial < b->Slot_->Serial; });
  // The sort by serial puts repeats of a collider next to each other, and gives the caller the
  // same order every time.
  out.erase(std::unique(out.begin(), out.end()), out.end());
}

void Physics_World::Touching(const Collider& collider, std::vector<Collider*>& out) const {
  out.clear();
  // Overlaps_ is sorted by the pair's serials, so each side comes out in serial order.
  for (const Overlap& o : Overlaps_) {
    if (o.A == &collider) out.push_back(o.B);
    else if (o.B == &collider) out.push_back(o.A);
  }
  std::sort(out.begin(), out.end(),
            [](const Collider* a, const Collider* b) { return a->Slot_->Serial < b->Slot_->Serial; });
}

}  // namespace Engine
