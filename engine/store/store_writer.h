// Writes a save on a thread of its own, so that a frame need not wait for the disk.
//
// The caller gathers the save on the main thread (the values to write), hands them to
// Start, and learns how the write ended with Finish once Finished says so. The writer
// writes through a store of its own on the same file: SQLite lets one connection write
// while another reads, and a write of the other connection waits for this one (the
// store's busy timeout). Each save is one transaction, so the crash promise of the
// store holds: the file holds the old save or the new one, never a mix. One save is in
// flight at a time.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/store/key_value_store.h"

namespace Engine {

// Writes `entries` into `store` as one transaction; false, with why in `failure`, when
// it did not commit. The writer and a save written at once both use it.
bool Write_Save(Key_Value_Store& store, const std::vector<Key_Value_Store::Entry>& entries, std::string& failure);

class Store_Writer {
 public:
  using Entries = std::vector<Key_Value_Store::Entry>;

  // `store` is opened on the same file as the game's store, for this writer only.
  explicit Store_Writer(std::unique_ptr<Key_Value_Store> store);
  Store_Writer(const Store_Writer&) = delete;
  Store_Writer& operator=(const Store_Writer&) = delete;
  // Waits for the save in flight.
  ~Store_Writer();

  // Starts writing `entries` as one transaction; false, starting nothing, while a save
  // is in flight or its end has not been taken with Finish.
  bool Start(Entries entries);
  // Whether a save was started and its end not yet taken.
  bool Busy() const { return Busy_; }
  // Whether the save in flight has ended (committed or failed).
  bool Finished() const { return Finished_.load(std::memory_order_acquire); }
  // Waits for the save in flight to end and takes its end: true when it committed (or
  // nothing was in flight), else false with why in `failure`.
  bool Finish(std::string& failure);
  // How many saves have committed and been taken with Finish.
  int Committed_Saves() const { return Committed_Saves_; }
  // Waits for the save in flight to end without taking its end (tests wait with it).
  void Wait_Until_Finished() const;

 private:
  void Write(Entries entries);

  std::unique_ptr<Key_Value_Store> Store_;
  std::thread Worker_;
  bool Busy_ = false;
  int Committed_Saves_ = 0;
  std::atomic<bool> Finished_{false};
  // Written by the worker before Finished_, read after the join.
  bool Committed_ = false;
  std::string Failure_;
};

}  // namespace Engine
