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
  Listener* Other_Listener = nullptr;  // whom Remove_Other and Add_Other act on
  void Hear() { ++Calls; }
  void Other() {}
  void Remove_Self() {
    ++Calls;
    Engine::Remove_Listener(*List, Engine::Bind<&Listener::Remove_Self>(this));
  }
  void Remove_Other() {
    ++Calls;
    Engine::Remove_Listener(*List, Engine::Bind<&Listener::Hear>(Other_Listener));
  }
  void Add_Other() {
    ++Calls;
    Engine::Add_Listener(*List, Engine::Bind<&Listener::Hear>(Other_Listener));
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

TEST(Listener_List, Adds_Once_And_Removes_The_First_Equal_Entry) {
  Engine::Runtime world;
  auto& a = world.Create_Object("A").Add_Component<Listener>();
  Engine::Listener_List<> list;
  Engine::Add_Listener(list, Engine::Bind<&Listener::Hear>(&a));
  Engine::Add_Listener(list, Engine::Bind<&Listener::Hear>(&a));
  EXPECT_EQ(list.size(), 1u);
  Engine::Remove_Listener(list, Engine::Bind<&Listener::Other>(&a));
  EXPECT_EQ(list.size(), 1u) << "another operation of the same receiver is not equal";
  Engine::Remove_Listener(list, Engine::Bind<&Listener::Hear>(&a));
  EXPECT_TRUE(list.empty());
}

// A pass walks the list as it stood when it began: changes made by the listeners
// themselves never hide anyone else from it.
TEST(Listener_List, A_Pass_Skips_Nobody_When_Listeners_Change_The_List) {
  Engine::World world;
  auto& a = world.Create_Object("A").Add_Component<Listener>();
  auto& b = world.Create_Object("B").Add_Component<Listener>();
  auto& c = world.Create_Object("C").Add_Component<Listener>();
  auto& d = world.Create_Object("D").Add_Component<Listener>();
  Engine::Listener_List<> list;
  for (Listener* l : {&a, &b, &c, &d}) l->List = &list;

  // b removes itself: c, behind it, is still called.
  Engine::Add_Listener(list, Engine::Bind<&Listener::Hear>(&a));
  Engine::Add_Listener(list, Engine::Bind<&Listener::Remove_Self>(&b));
  Engine::Add_Listener(list, Engine::Bind<&Listener::Hear>(&c));
  Engine::Invoke_Listeners(list);
  EXPECT_EQ(a.Calls, 1);
  EXPECT_EQ(b.Calls, 1);
  EXPECT_EQ(c.Calls, 1) << "the listener behind a self-removing one";
  Engine::Invoke_Listeners(list);
  EXPECT_EQ(b.Calls, 1) << "gone from the next pass";
  EXPECT_EQ(c.Calls, 2);

  // a removes c before c's turn: c is not called; a adds d: d waits for the next pass.
  list.clear();
  a.Calls = c.Calls = 0;
  a.Other_Listener = &c;
  b.Other_Listener = &d;
  Engine::Add_Listener(list, Engine::Bind<&Listener::Remove_Other>(&a));
  Engine::Add_Listener(list, Engine::Bind<&Listener::Add_Other>(&b));
  Engine::Add_Listener(list, Engine::Bind<&Listener::Hear>(&c));
  Engine::Invoke_Listeners(list);
  EXPECT_EQ(c.Calls, 0) << "removed before its turn";
  EXPECT_EQ(d.Calls, 0) << "added during the pass";
  Engine::Invoke_Listeners(list);
  EXPECT_EQ(d.Calls, 1);
}

}  // namespace
