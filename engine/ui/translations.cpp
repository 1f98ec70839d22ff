/*
 * Holds one string table per world and answers lookups by English key, falling back to the key
 * itself.
 */
#include "engine/ui/translations.h"

#include "engine/core/world.h"

namespace Engine {

namespace {

// The world's current table, as a world service.
struct Current_Table {
  std::shared_ptr<const String_Table> Table;
};

}  // namespace

void Translations::Set(World& world, std::shared_ptr<const String_Table> table) {
  if (Current_Table* current = world.Service<Current_Table>()) current->Table = std::move(table);
  else world.Set_Service(std::make_unique<Current_Table>(Current_Table{std::move(table)}));
}

// The view points into the table or into `english`, so it must not outlive either.
std::string_view Translations::Display(const World& world, std::string_view english) {
  const Current_Table* current = world.Service<Current_Table>();
  if (!current || !current->Table) return english;
  auto found = current->Table->find(english);
  return found == current->Table->end() ? english : std::string_view(found->second);
}

std::string Translations::Format(const World& world, std::string_view pattern, std::string_view value) {
  std::string text(Display(world, pattern));
  // "Close in {}" with "5s" gives "Close in 5s"; a translated pattern without "{}" comes back
  // unchanged, without the value.
  if (size_t at = text.find("{}"); at != std::string::npos) text.replace(at, 2, value);
  return text;
}

}  // namespace Engine
