// A general event hub: named events keyed by enumeration values, with listeners that
// take a small payload or nothing. The two kinds are kept apart: emitting a name
// without payload reaches only the listeners registered without one, and the reverse.
// A key is a value together with its enumeration type, so equal numbers of two
// enumerations are different events. Adding a listener already registered on an event
// leaves one registration (the listener-list rule); removing takes it away.
#pragma once

#include <map>
#include <string>
#include <typeindex>
#include <utility>

#include "engine/core/callback.h"
#include "engine/core/class_registry.h"
#include "engine/core/component.h"

// The payload of an event: a number and a text, copied when passed.
struct Event_Payload {
  int i1 = 0;
  std::string s1;

  Event_Payload(int i) : i1(i) {}
  Event_Payload(std::string s) : s1(std::move(s)) {}
  Event_Payload(const char* s) : s1(s) {}
  Event_Payload(int i, std::string s) : i1(i), s1(std::move(s)) {}
};

// An event: its listeners, called in the order they were added.
template <class... Args>
class Event {
 public:
  void Add(const Engine::Callback<Args...>& listener) { Engine::Add_Listener(Listeners_, listener); }
  void Remove(const Engine::Callback<Args...>& listener) { Engine::Remove_Listener(Listeners_, listener); }
  void Invoke(Args... args) { Engine::Invoke_Listeners(Listeners_, args...); }

 private:
  Engine::Listener_List<Args...> Listeners_;
};

using Event_1p = Event<Event_Payload>;

class Event_Target : public Engine::Component {
 public:
  template <class E>
  void On_Event(E event_name, const Engine::Callback<Event_Payload>& listener) {
    eventDictionary[Key(event_name)].Add(listener);
  }
  template <class E>
  void On_Event(E event_name, const Engine::Callback<>& listener) {
    eventDictionary_np[Key(event_name)].Add(listener);
  }
  template <class E>
  void Off_Event(E event_name, const Engine::Callback<Event_Payload>& listener) {
    if (auto it = eventDictionary.find(Key(event_name)); it != eventDictionary.end()) it->second.Remove(listener);
  }
  template <class E>
  void Off_Event(E event_name, const Engine::Callback<>& listener) {
    if (auto it = eventDictionary_np.find(Key(event_name)); it != eventDictionary_np.end()) it->second.Remove(listener);
  }
  template <class E>
  void Emit_Event(E event_name, const Event_Payload& param1) {
    if (auto it = eventDictionary.find(Key(event_name)); it != eventDictionary.end()) it->second.Invoke(param1);
  }
  template <class E>
  void Emit_Event(E event_name) {
    if (auto it = eventDictionary_np.find(Key(event_name)); it != eventDictionary_np.end()) it->second.Invoke();
  }

  static void Describe(Engine::Class_Builder<Event_Target>&) {}

 private:
  using Event_Key = std::pair<std::type_index, long long>;

  template <class E>
    requires std::is_enum_v<E>
  static Event_Key Key(E value) {
    return {std::type_index(typeid(E)), static_cast<long long>(value)};
  }

  std::map<Event_Key, Event_1p> eventDictionary;
  std::map<Event_Key, Event<>> eventDictionary_np;
};
