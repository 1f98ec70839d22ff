// Comparable callbacks and the listener-list rules.
#include "engine/core/callback.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/frame/runtime.h"

namespace {

class Listener : public Engine::Component {
 public:
  int Calls = 0;
  Engine::Listener_List<>* List = nullptr;
  void Hear() { ++Calls; }
  void Other() {}
  void Remove_Self() {
    ++Calls;
    Engine::Remove_Listener(*List, Engine::Bind<&Listener::Remove_Self>(this));
  }
};

TEST(Callback, Equal_When_Same_Receiver_And_Operation) {
  Engine::Runtime world;
  auto& a = world.Create_Object("A").Add_Component<Listener>();
  auto& b = world.Create_Object("B").Add_Component<Listener>();
  EXPECT_EQ(Engine::Bind<&Listener::Hear>(&a), Engine::Bind<&Listener::Hear>(&a));
  EXPECT_FALSE(Engine::Bind<&Listener::Hear>(&a) == Engine::Bind<&Listener::Hear>(&b));
  EXPECT_FALSE(Engine::Bind<&Listener::Hear>(&a) == Engine::Bind<&Listener::Other>(&a));
}

TEST(Callback, Does_Nothing_Once_Its_Receiver_Is_Destroyed) {
  Engine::Runtime world;
  auto& o = world.Create_Object("A");
  auto& a = o.Add_Component<Listener>();
  auto callback = Engine::Bind<&Listener::Hear>(&a);
  world.Destroy(o);
  world.Step_Frame(0.01f);
  EXPECT_FALSE(callback);
  callback();  // must not touch freed memory (run under the sanitizer preset)
}

TEST(Listener_List, Adds_Once_Removes_First_And_Survives_Removal_While_Walking) {
  Engine::Runtime world;
  auto& a = world.Create_Object("A").Add_Component<Listener>();
  auto& b = world.Create_Object("B").Add_Component<Listener>();
  auto& c = world.Create_Object("C").Add_Component<Listener>();
  Engine::Listener_List<> list;
  Engine::Add_Listener(list, Engine::Bind<&Listener::Hear>(&a));
  Engine::Add_Listener(list, Engine::Bind<&Listener::Hear>(&a));
  EXPECT_EQ(list.size(), 1u);
  Engine::Remove_Listener(list, Engine::Bind<&Listener::Hear>(&a));
  EXPECT_TRUE(list.empty());

  // b removes itself while the list is walked: c moves forward one place and, as the
  // walk goes on by position, is skipped this time.
  b.List = &list;
  Engine::Add_Listener(list, Engine::Bind<&Listener::Hear>(&a));
  Engine::Add_Listener(list, Engine::Bind<&Listener::Remove_Self>(&b));
  Engine::Add_Listener(list, Engine::Bind<&Listener::Hear>(&c));
  Engine::Invoke_Listeners(list);
  EXPECT_EQ(a.Calls, 1);
  EXPECT_EQ(b.Calls, 1);
  EXPECT_EQ(c.Calls, 0);
  Engine::Invoke_Listeners(list);
  EXPECT_EQ(c.Calls, 1);
}

}  // namespace
