/*
 * Trades the player's items for coins and shows the exchange. The object's collider tells when the
 * player is near; entering, leaving and disabling raise events on the Merchant_Events channel,
 * each carrying the merchant. Sell_Item does the trade: it looks up the price, spends the items,
 * grants the coins and then starts two short flights of display copies. The flights are only for
 * show, so a missing copy leaves the sale intact.
 */
#include "game/world/merchant.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/tween/tween_manager.h"
#include "game/items/display_copy.h"
#include "game/player/player_control.h"
#include "game/services/audio_control.h"
#include "game/services/kelvar.h"
#include "game/util/world_channel.h"

namespace {
constexpr float Flight_Seconds = 0.25f;
constexpr float Flight_Height = 1.2f;  // above the character's feet
constexpr float Flight_Scale = 0.7f;
constexpr float Flight_Turn = 120;  // degrees either way on each axis
// Both points are in the merchant's local space: the sold item lands at x 0.5 and the coin sets
// off from x -0.5, one unit apart at the same height.
constexpr Engine::Vector3 Counter_In{0.5f, 1.5f, 0};
constexpr Engine::Vector3 Counter_Out{-0.5f, 1.5f, 0};

bool Is_Player(const Engine::Collider& other) {
  ::Player_Control* player = Kelvar::Player_Control.Get();
  return player && &other.Object() == &player->Object();
}

// Destroys the flying copy when its flight ends.
Engine::Callback<> Destroy_Later(Engine::World& world, Engine::Scene_Object& copy) {
  // A weak reference, since the copy may be gone before its flight ends; Get then returns null and
  // nothing is destroyed twice. The world is captured by reference and has to outlive the
  // callback.
  Engine::Ref<Engine::Scene_Object> flying(&copy);
  return Engine::Callback<>::From_Function([&world, flying] {
    if (Engine::Scene_Object* o = flying.Get()) world.Destroy(*o);
  });
}
}  // namespace

void Merchant::Describe(Engine::Class_Builder<Merchant>& c) {
  Saveable::Describe(c);
  // Set_Enabled is named for the saved value because writing Enabled alone would leave the
  // collider as it was.
  c.Field("Enabled", &Merchant::Enabled)
      .Saved(&Merchant::Set_Enabled)
      .Field("Item_Prices", &Merchant::Item_Prices)
      .Operation<&Merchant::Enable_Merchant>("Enable_Merchant")
      .Operation<&Merchant::Disable_Merchant>("Disable_Merchant");
}

// Carries the authored Enabled over to the collider; if it is false, Closed is raised already at
// creation.
void Merchant::On_Create() { Set_Enabled(Enabled); }

void Merchant::On_Trigger_Enter(Engine::Collider& other) {
  if (!Is_Player(other)) return;
  Engine::Invoke_Listeners(World_Channel<Merchant_Events>(World()).Entered, this);
}

void Merchant::On_Trigger_Exit(Engine::Collider& other) {
  if (!Is_Player(other)) return;
  Engine::Invoke_Listeners(World_Channel<Merchant_Events>(World()).Closed, this);
}

void Merchant::Set_Enabled(bool enabled) {
  Enabled = enabled;
  if (auto* volume = Object().Get_Component<Engine::Collider>()) volume->Set_Enabled(enabled);
  if (!enabled) Engine::Invoke_Listeners(World_Channel<Merchant_Events>(World()).Closed, this);
}

bool Merchant::Can_Sell_Item(Item_Kind kind, int count) {
  ::Player_Control* player = Kelvar::Player_Control.Get();
  return player && player->Inventory_Has_Item(kind, count);
}

void Merchant::Sell_Item(Item_Kind kind, int count) {
  const Item_Price* price = nullptr;
  // The first match wins; a second entry for the same kind is never reached.
  for (const Item_Price& p : Item_Prices)
    if (p.Type() == kind) {
      price = &p;
      break;
    }
  ::Player_Control* player = Kelvar::Player_Control.Get();
  // Spend_Item stands last so that items are taken only when a price and a player are known. If it
  // fails, no coins are granted and nothing flies.
  if (!price || !player || !player->Spend_Item(kind, count)) return;
  // The price covers the whole sale, whatever the count: with a Price of 3 and a count of 2, two
  // items go and three coins come.
  player->Earn_Item(Item::Get_Item_Type(e_Item_Type::Coin_Item), price->Price);
  if (::Audio_Control* audio = Kelvar::Audio_Control.Get()) audio->Play("Coin_Earn", 0.02f, true, true);
  // Read once, so both flights use the place where the player stood at the sale: with the feet at
  // y 2 the point lies at y 3.2.
  Engine::Vector3 hands = player->Object().Transform().Position() + Engine::Vector3{0, Flight_Height, 0};
  Fly_Sold_Item(kind, hands);
  Fly_Coin(hands);
}

// Each axis draws its own angle, and the flight then turns the copy back to zero. The scale is not
// animated and stays at 0.7.
void Merchant::Randomly_Turned(Engine::Scene_Object& copy) {
  Engine::Random& random = World().Random();
  copy.Transform().Set_Local_Euler_Angles({random.Range(-Flight_Turn, Flight_Turn),
                                           random.Range(-Flight_Turn, Flight_Turn),
                                           random.Range(-Flight_Turn, Flight_Turn)});
  copy.Transform().Set_Local_Scale({Flight_Scale, Flight_Scale, Flight_Scale});
}

void Merchant::Fly_Sold_Item(Item_Kind kind, Engine::Vector3 from) {
  Engine::Scene_Object* copy = Make_Display_Copy(kind, Object());
  if (!copy) return;
  // The start is a world position, while the target below is local to the merchant, the copy's
  // parent.
  copy->Transform().Set_Position(from);
  Randomly_Turned(*copy);
  auto& tweens = Engine::Tween_Manager::Of(World());
  // The move and the turn both begin at 0 and end at 0.25 s, when the callback destroys the copy.
  tweens.Sequence()
      .Insert(0, tweens.Local_Move(*copy, Counter_In, Flight_Seconds).Ease(Engine::e_Ease::Linear))
      .Insert(0, tweens.Local_Rotate(*copy, {0, 0, 0}, Flight_Seconds).Ease(Engine::e_Ease::Linear))
      .Insert_Callback(Flight_Seconds, Destroy_Later(World(), *copy));
}

// The reverse of Fly_Sold_Item: it starts at a local point of the merchant and uses Move instead
// of Local_Move, because the target is a world position.
void Merchant::Fly_Coin(Engine::Vector3 to) {
  Engine::Scene_Object* copy = Make_Display_Copy(Item::Get_Item_Type(e_Item_Type::Coin_Item), Object());
  if (!copy) return;
  copy->Transform().Set_Local_Position(Counter_Out);
  Randomly_Turned(*copy);
  auto& tweens = Engine::Tween_Manager::Of(World());
  tweens.Sequence()
      .Insert(0, tweens.Move(*copy, to, Flight_Seconds).Ease(Engine::e_Ease::Linear))
      .Insert(0, tweens.Local_Rotate(*copy, {0, 0, 0}, Flight_Seconds).Ease(Engine::e_Ease::Linear))
      .Insert_Callback(Flight_Seconds, Destroy_Later(World(), *copy));
}
