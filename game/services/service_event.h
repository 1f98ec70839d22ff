// One event that an outside service was told of (an analytics event, an advertisement
// request): what kind, and its fields. Scripted services keep them for tests; the desktop
// analytics writes them to its file.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

struct Service_Event {
  std::string Kind;  // "progression", "ad", "show_rewarded", ...
  nlohmann::ordered_json Fields = nlohmann::ordered_json::object();
};
