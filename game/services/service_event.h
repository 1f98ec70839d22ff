// One event that an outside service was told of (an analytics event, an advertisement
// request): what kind, and its fields. Scripted services keep them for tests; the desktop
// analytics writes them to its file.
#pragma once

#include <cstddef>
#include <deque>
#include <string>

#include <nlohmann/json.hpp>

struct Service_Event {
  std::string Kind;  // "progression", "ad", "show_rewarded", ...
  nlohmann::ordered_json Fields = nlohmann::ordered_json::object();
};

// The events a scripted service keeps, oldest first. A headless run may play for hours,
// so only the newest Kept_Limit stay, as in the engine's log.
class Kept_Service_Events {
 public:
  static constexpr std::size_t Kept_Limit = 1000;

  void Add(Service_Event event) {
    if (Events_.size() == Kept_Limit) Events_.pop_front();
    Events_.push_back(std::move(event));
  }
  const std::deque<Service_Event>& All() const { return Events_; }

 private:
  std::deque<Service_Event> Events_;
};
