/*
 * Keeps the single Structure_Link, created on first use, that callers share.
 */
#include "game/quests/structure_link.h"

Structure_Link& Structure_Link::Game() {
  static Structure_Link link;
  return link;
}
