/*
 * Runs one save at a time on a worker thread and hands its result back to the caller. Start resets
 * the result fields and launches Write, which fills them and then raises Finished_. Finish joins
 * the thread before it reads them, and until it has done so Start refuses another save.
 */
#include "engine/store/store_writer.h"

#include <type_traits>
#include <utility>
#include <variant>

namespace Engine {

bool Write_Save(Key_Value_Store& store, const std::vector<Key_Value_Store::Entry>& entries, std::string& failure) {
  auto transaction = store.Begin_Transaction();
  bool ok = transaction.Is_Active();
  for (size_t i = 0; ok && i < entries.size(); ++i)
    ok = std::visit(
        [&](const auto& value) {
          if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::string>)
            return store.Set_String(entries[i].Key, value);
          else return store.Set_Int(entries[i].Key, static_cast<int>(value));
        },
        entries[i].Value);
  if (ok && transaction.Commit()) return true;
  failure = store.Last_Error();
  return false;
}

Store_Writer::Store_Writer(std::unique_ptr<Key_Value_Store> store) : Store_(std::move(store)) {}

Store_Writer::~Store_Writer() {
  std::string ignored;
  Finish(ignored);
}

bool Store_Writer::Start(Entries entries) {
  if (Busy_) return false;
  Busy_ = true;
  Finished_.store(false, std::memory_order_relaxed);
  Committed_ = false;
  Failure_.clear();
  // From here to the join, the store and the result fields belong to the worker, so the resets
  // come first.
  Worker_ = std::thread([this, entries = std::move(entries)]() mutable { Write(std::move(entries)); });
  return true;
}

bool Store_Writer::Finish(std::string& failure) {
  if (!Busy_) return true;
  Worker_.join();
  Busy_ = false;
  failure = std::move(Failure_);
  if (Committed_) ++Committed_Saves_;
  return Committed_;
}

void Store_Writer::Wait_Until_Finished() const {
  while (Busy_ && !Finished()) std::this_thread::yield();
}

void Store_Writer::Write(Entries entries) {
  Committed_ = Write_Save(*Store_, entries, Failure_);
  // Stored last: whoever sees true through the acquire load also sees the result written above.
  Finished_.store(true, std::memory_order_release);
}

}  // namespace Engine
