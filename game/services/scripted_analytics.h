// Analytics for tests and headless runs: every event is kept in memory, in order.
#pragma once

#include <vector>

#include "game/services/analytics_service.h"

class Scripted_Analytics final : public Analytics_Service {
 public:
  // Every event so far, oldest first.
  const std::vector<Service_Event>& Events() const { return Events_; }

 protected:
  void Record(const Service_Event& event) override { Events_.push_back(event); }

 private:
  std::vector<Service_Event> Events_;
};
