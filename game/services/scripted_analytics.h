// Analytics for tests and headless runs: the events are kept in memory, in order (the
// newest Kept_Service_Events::Kept_Limit of them).
#pragma once

#include <deque>

#include "game/services/analytics_service.h"
#include "game/services/service_event.h"

class Scripted_Analytics final : public Analytics_Service {
 public:
  // The events kept so far, oldest first.
  const std::deque<Service_Event>& Events() const { return Events_.All(); }

 protected:
  void Record(const Service_Event& event) override { Events_.Add(event); }

 private:
  Kept_Service_Events Events_;
};
