/*
 * Builds the notice as an overlay holding a panel, the message and an OK button bound to Close,
 * which destroys the card's object.
 */
#include "game/services/notice_card.h"

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "game/services/card_ui.h"

namespace {

constexpr Engine::Color Card_Color{0.16f, 0.22f, 0.34f, 1};

}  // namespace

Notice_Card& Notice_Card::Show(Engine::World& world, std::string message) {
  Engine::Scene_Object& root = Card_Ui::Overlay(world, "Notice_Card");
  auto& card = root.Add_Component<Notice_Card>();
  Engine::Scene_Object& panel = Card_Ui::Box(root, "Panel", {{0.08f, 0.3f}, {0.92f, 0.7f}}, Card_Color);
  Card_Ui::Label(panel, "Message", std::move(message), 48, {{0.06f, 0.35f}, {0.94f, 0.92f}});
  // As the back button, OK also answers Esc, so the keyboard can dismiss the notice.
  Card_Ui::Button(panel, "OK", "OK", {{0.3f, 0.08f}, {0.7f, 0.28f}}, Engine::Bind<&Notice_Card::Close>(&card))
      .Back_Button = true;
  return card;
}

void Notice_Card::Close() { World().Destroy(Object()); }
