/*
 * Lets the owner's check fill a local context, then logs the errors found, followed by the
 * warnings.
 */
#include "game/quests/authoring_check.h"

#include "engine/core/log.h"
#include "engine/core/read_context.h"

void Log_Authoring(const Authoring_Check& owner, Engine::Log& log) {
  Engine::Read_Context context;
  owner.Check_Authoring(context);
  for (const std::string& line : context.Errors()) log.Error(line);
  for (const std::string& line : context.Warnings()) log.Warning(line);
}
