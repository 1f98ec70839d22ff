// The persistent key-value store: the game's save and settings, one SQLite file.
//
// Sections: opening (Open, Open_For_Reading, Open_In_Memory), reading (Has_Key, Get_Int, Get_String,
// All_Entries), writing (Set_Int, Set_String, Delete_Key, Delete_All), transactions
// (Begin_Transaction, Transaction) and failures (Last_Error).
//
// Promise kept by the file on disk:
// - A whole save is one Transaction, and SQLite commits it atomically, so whatever
//   stops the game (crash, kill, power loss) the store holds either the old save or
//   the new one, never a mix. A write outside a Transaction is a transaction of its own.
// - The journal is a write-ahead log (`<file>-wal`, `<file>-shm`) with
//   synchronous=NORMAL: commits do not wait for the disk. A crash of the game loses
//   nothing committed; a power cut may lose the last commits, never the store. We take
//   that trade because the game writes small changes often and must not stall a frame.
//   The log's own waits are kept out of the commits too: its header, when it begins
//   afresh, is written and waited for by Open, and the checkpoint that folds it into the
//   store at Log_Size_Limit_Bytes runs on a thread of the store's own, through a second
//   connection, which then begins the new log. A commit waits only when the log has
//   outgrown its limit by Log_Slack_Pages while that thread is still busy (a disk slower
//   than the saves), or when it falls between the thread's checkpoint and its new log.
// - The file, its log and its shared-memory index are readable by the user only (0600),
//   in a directory created 0700.
// - A file that is not a readable store is never overwritten: Open sets it aside, with
//   its log, under a new name and starts afresh. A store that is read-only, or whose
//   folder cannot take its log, is left as it is and Open says which in plain words;
//   on a full disk it says "disk full" with the folder. An open that fails so leaves
//   nothing it made (a new store, its index, an empty log).
//
// Serials: every commit that writes has a serial, one above the highest in the store
// when it began, and each key it writes carries it. So the keys of one save share one
// serial, and a checker can tell a whole save from a mix. Keys written by a build
// whose stores had no serials carry 0.
//
// Values are 64-bit integers (the API speaks int) or strings; a key holds one or the
// other. Nothing here throws or logs: run-time failures return false or the fallback and
// leave a one-line reason in Last_Error(), for the caller to log.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace Engine {

class Key_Value_Store {
 public:
  // One key and its value, as listed by All_Entries.
  struct Entry {
    std::string Key;                           // the key, as stored
    std::variant<int64_t, std::string> Value;  // an integer or a string
    int64_t Serial = 0;                        // the serial of the commit that wrote it last
  };

  // A save in progress: every write made while it is open lands together on Commit,
  // or not at all if the Transaction is destroyed first. It must not outlive its store.
  class Transaction {
   public:
    Transaction(Transaction&& other) noexcept;
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    Transaction& operator=(Transaction&&) = delete;
    // Rolls back unless Commit succeeded.
    ~Transaction();

    // True while the transaction is open and can still commit.
    bool Is_Active() const;
    // Writes everything since Begin_Transaction; false (and rolled back) if any write
    // in it failed or the commit itself failed.
    bool Commit();

   private:
    friend class Key_Value_Store;
    Transaction(Key_Value_Store* store, bool active);

    Key_Value_Store* Store_;  // the store it writes to
    bool Active_;             // false once committed, rolled back, moved from or never begun
  };

  // Opens or creates the store in `file`, creating its directory. A file that is not a
  // readable store is set aside (see the module note) and `problem` says where to. Returns
  // null, with `problem` saying why, when no usable store can be had at `file`; a store
  // that is merely busy or unreadable for now is left untouched then.
  static std::unique_ptr<Key_Value_Store> Open(const std::filesystem::path& file, std::string& problem);
  // Opens an existing store to read it, changing nothing: no file is made, moved or set
  // aside beside it. `run_writing` says that a run of the game has the store open (it
  // holds the run lock): the read then goes through that run's log and index. Otherwise
  // a log that holds commits is read in a private copy, and a store without one is read
  // as immutable. Null, with `problem` saying why in one line, when it is not a readable
  // store.
  static std::unique_ptr<Key_Value_Store> Open_For_Reading(const std::filesystem::path& file, std::string& problem,
                                                           bool run_writing = false);
  // A store that lives in memory only, for tests and tools.
  static std::unique_ptr<Key_Value_Store> Open_In_Memory();

  // The write-ahead log is checkpointed into the store once it holds about this much,
  // and cut back to it afterwards, so it never grows with the number of saves.
  static constexpr int64_t Log_Size_Limit_Bytes = 1 << 20;
  // How many pages past that limit a commit lets the log run while its checkpoint is
  // still busy, before it waits for the checkpoint to end.
  static constexpr int Log_Slack_Pages = 4;

  Key_Value_Store(const Key_Value_Store&) = delete;
  Key_Value_Store& operator=(const Key_Value_Store&) = delete;
  ~Key_Value_Store();

  // True if `key` holds a value of either kind.
  bool Has_Key(std::string_view key);
  // The integer under `key`; `fallback` if it is missing, holds a string or does not fit an int.
  int Get_Int(std::string_view key, int fallback = 0);
  // The string under `key`; `fallback` if it is missing or holds an integer.
  std::string Get_String(std::string_view key, std::string_view fallback = "");
  // Every entry, sorted by key (byte order), for printing the whole store.
  std::vector<Entry> All_Entries();

  // Stores an integer under `key`, replacing what was there.
  bool Set_Int(std::string_view key, int value);
  // Stores a string under `key`, replacing what was there.
  bool Set_String(std::string_view key, std::string_view value);
  // Removes `key`; true also when it was not there.
  bool Delete_Key(std::string_view key);
  // Removes every key.
  bool Delete_All();

  // Opens a transaction; one at a time, so while one is open this returns an inactive
  // one and Last_Error says why, and the writes join the open transaction.
  Transaction Begin_Transaction();

  // Why the latest operation failed; empty when it succeeded.
  const std::string& Last_Error() const;
  // How many transactions have committed since the store was opened.
  int Committed_Transactions() const { return Committed_Transactions_; }
  // Waits until the log's checkpoint, if one was asked for, has ended: for a caller
  // that must see the log at rest.
  void Settle_Log();

 private:
  struct Database_Closer {
    void operator()(sqlite3* database) const;
  };
  struct Statement_Finalizer {
    void operator()(sqlite3_stmt* statement) const;
  };
  using Database = std::unique_ptr<sqlite3, Database_Closer>;
  using Statement = std::unique_ptr<sqlite3_stmt, Statement_Finalizer>;

  // A folder removed with the store once its database has closed: where a copy is read.
  class Scratch_Folder {
   public:
    Scratch_Folder() = default;
    explicit Scratch_Folder(std::filesystem::path path) : Path_(std::move(path)) {}
    Scratch_Folder(Scratch_Folder&& other) noexcept : Path_(std::exchange(other.Path_, {})) {}
    Scratch_Folder& operator=(Scratch_Folder&& other) noexcept {
      std::swap(Path_, other.Path_);
      return *this;
    }
    ~Scratch_Folder();
    const std::filesystem::path& Path() const { return Path_; }

   private:
    std::filesystem::path Path_;
  };

  class Log_Checkpointer;

  explicit Key_Value_Store(Database database);
  // Opens `file` as a store; null with `reason`, and `broken` set when the file is not a
  // store at all or `no_space` when the disk has no room for it.
  static std::unique_ptr<Key_Value_Store> Try_Open(const std::filesystem::path& file, std::string& reason, bool& broken,
                                                   bool& no_space);
  // SQLite's result code for preparing the statements below for a file of `format`
  // (the writing ones only when not `read_only`).
  int Prepare_Statements(int format, bool read_only);

  // Binds `key` to the value query and steps it: SQLITE_ROW, SQLITE_DONE or a recorded failure.
  int Look_Up(std::string_view key);
  // The open Transaction's serial; none outside one, where each write takes its own.
  std::optional<int64_t> Open_Serial() const;
  // Binds `values` to a write statement and runs it, keeping a failed Transaction from
  // committing.
  template <typename... Values>
  bool Write(sqlite3_stmt* statement, const Values&... values);
  // Runs a statement that returns no rows.
  bool Run(sqlite3_stmt* statement, std::string_view action);
  // Records why `action` failed; always false.
  bool Fail(std::string_view action, int result);
  // Commits or rolls back the open transaction; true only for a successful commit.
  bool End_Transaction(bool commit);

  Scratch_Folder Scratch_;  // before Db_: removed after the database closes
  Database Db_;
  std::unique_ptr<Log_Checkpointer> Checkpointer_;  // after Db_: stopped before it closes; null for none
  int Committed_Transactions_ = 0;
  Statement Select_Value_;
  Statement Upsert_Value_;
  Statement Delete_Value_;
  Statement Delete_Every_Value_;
  Statement Select_All_;
  Statement Begin_Statement_;
  Statement Commit_Statement_;
  Statement Rollback_Statement_;
  Statement Select_Next_Serial_;
  bool Read_Only_ = false;           // opened for reading: every write is refused
  bool In_Transaction_ = false;      // a Transaction is open
  int64_t Transaction_Serial_ = 0;   // the open Transaction's serial
  bool Transaction_Failed_ = false;  // a write in the open Transaction failed
  std::string Error_;                // see Last_Error
};

}  // namespace Engine
