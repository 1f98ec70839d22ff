#include "engine/store/key_value_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "engine/store/data_directory.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

// Marks our files among SQLite files ("KLVR"); the format version below it changes
// whenever the table changes, so an older build never misreads a newer store.
// Format 1 had no serials; it is still read, and upgraded when opened for writing.
constexpr int Application_Id = 0x4B4C5652;
constexpr int Format_Version = 2;
constexpr int Oldest_Readable_Format = 1;
constexpr int First_Format_With_Serials = 2;

std::string Format_Mark_Sql() { return "PRAGMA user_version = " + std::to_string(Format_Version) + ";"; }

// Enforced by SQLite on every write: text keys, and only integer or text values, so a
// value's kind is its SQLite type. Table and marks are written in one transaction.
std::string Create_Schema_Sql() {
  const std::string table =
      "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL,"
      " value ANY NOT NULL CHECK (typeof(value) IN ('integer', 'text')),"
      " serial INTEGER NOT NULL DEFAULT 0) STRICT, WITHOUT ROWID;";
  const std::string marks = "PRAGMA application_id = " + std::to_string(Application_Id) + "; " + Format_Mark_Sql();
  return "BEGIN;" + table + marks + "COMMIT;";
}

// Format 1 to the current one: its keys keep their values, with serial 0.
std::string Upgrade_Schema_Sql() {
  return "BEGIN; ALTER TABLE entries ADD COLUMN serial INTEGER NOT NULL DEFAULT 0; " + Format_Mark_Sql() + " COMMIT;";
}

constexpr const char* Read_Only_Error = "cannot write: the store was opened for reading";

constexpr int Busy_Timeout_Milliseconds = 1000;  // waits this long for another process's lock
constexpr mode_t File_Mode = 0600;

// The database file itself (no suffix) and the files SQLite keeps beside it, which belong
// to it: they move, and are protected, together.
constexpr const char* Store_File_Suffixes[] = {"", "-wal", "-shm", "-journal"};

std::string Errno_Text() { return std::strerror(errno); }

// "20240131-235959", local time, for naming a set-aside file.
std::string Timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

bool Name_Taken(const std::string& name) {
  for (const char* suffix : Store_File_Suffixes) {
    std::error_code ignored;
    if (fs::exists(fs::symlink_status(name + suffix, ignored))) {
      return true;
    }
  }
  return false;
}

// Renames `file` and its companions to `<file>.broken-<time>[-n]`, keeping the
// companions' suffixes so SQLite can still open the set-aside copy; returns its name.
std::optional<fs::path> Set_Aside(const fs::path& file, std::string& problem) {
  const std::string base = file.string() + ".broken-" + Timestamp();
  std::string aside = base;
  for (int number = 2; Name_Taken(aside); ++number) {
    aside = base + "-" + std::to_string(number);
  }
  for (const std::string suffix : Store_File_Suffixes) {
    const std::string from = file.string() + suffix;
    const bool companion = !suffix.empty();
    if (std::rename(from.c_str(), (aside + suffix).c_str()) != 0 && !(companion && errno == ENOENT)) {
      problem = "cannot move " + from + " to " + aside + suffix + ": " + Errno_Text();
      return std::nullopt;
    }
  }
  return fs::path(aside);
}

// The failure as SQLite words it, preferring the connection's detailed message.
std::string Describe(sqlite3* database, int result) {
  return sqlite3_errcode(database) == result ? sqlite3_errmsg(database) : sqlite3_errstr(result);
}

std::string Column_String(sqlite3_stmt* statement, int column) {
  const unsigned char* text = sqlite3_column_text(statement, column);
  const int bytes = sqlite3_column_bytes(statement, column);
  return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(bytes)) : std::string();
}

// Runs `sql` and hands its first row, if any, to `read`; SQLite's result code.
template <typename Read>
int Query(sqlite3* database, const char* sql, Read read) {
  sqlite3_stmt* statement = nullptr;
  int result = sqlite3_prepare_v2(database, sql, -1, &statement, nullptr);
  if (result == SQLITE_OK) {
    result = sqlite3_step(statement);
    if (result == SQLITE_ROW) {
      read(statement);
    }
    result = result == SQLITE_ROW || result == SQLITE_DONE ? SQLITE_OK : result;
  }
  sqlite3_finalize(statement);
  return result;
}

int Query_Int(sqlite3* database, const char* sql, int64_t& value) {
  return Query(database, sql, [&](sqlite3_stmt* row) { value = sqlite3_column_int64(row, 0); });
}

int Query_Text(sqlite3* database, const char* sql, std::string& value) {
  return Query(database, sql, [&](sqlite3_stmt* row) { value = Column_String(row, 0); });
}

bool Means_Not_A_Store(int result) { return result == SQLITE_NOTADB || result == SQLITE_CORRUPT; }

// Whether `result`, just returned on `database`, says that the disk has no room: a write
// refused as full, or the shared-memory index that cannot grow (SQLite calls that a
// disk I/O error).
bool Means_No_Space(sqlite3* database, int result) {
  const int extended = sqlite3_extended_errcode(database);
  return (result & 0xFF) == SQLITE_FULL || extended == SQLITE_IOERR_SHMSIZE ||
         ((result & 0xFF) == SQLITE_IOERR && sqlite3_system_errno(database) == ENOSPC);
}

int Bind(sqlite3_stmt* statement, int index, std::string_view text) {
  // An empty view may have no data, and a null pointer would bind SQL NULL. The text
  // is only read while the statement runs, which the caller's view outlives.
  return sqlite3_bind_text64(statement, index, text.data() ? text.data() : "", text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

int Bind(sqlite3_stmt* statement, int index, int64_t number) { return sqlite3_bind_int64(statement, index, number); }

// An absent number binds SQL NULL.
int Bind(sqlite3_stmt* statement, int index, std::optional<int64_t> number) {
  return number ? sqlite3_bind_int64(statement, index, *number) : sqlite3_bind_null(statement, index);
}

// Binds `values` to parameters 1, 2, ...; SQLITE_OK or the first failure (none: SQLITE_OK).
template <typename... Values>
int Bind_All([[maybe_unused]] sqlite3_stmt* statement, const Values&... values) {
  [[maybe_unused]] int index = 0;
  int result = SQLITE_OK;
  ((result = result == SQLITE_OK ? Bind(statement, ++index, values) : result), ...);
  return result;
}

// Leaves a statement ready for its next use, with no pointer to the caller's text.
class Statement_Use {
 public:
  explicit Statement_Use(sqlite3_stmt* statement) : Statement(statement) {}
  Statement_Use(const Statement_Use&) = delete;
  Statement_Use& operator=(const Statement_Use&) = delete;
  ~Statement_Use() {
    sqlite3_reset(Statement);
    sqlite3_clear_bindings(Statement);
  }

 private:
  sqlite3_stmt* Statement;
};

// Creates `file` if needed and makes it 0600 from its first moment, rather than leaving
// that to SQLite and the umask; SQLite then gives its log and index the same mode.
bool Create_File(const fs::path& file, std::string& reason, bool& no_space) {
  const int descriptor = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, File_Mode);
  if (descriptor < 0) {
    no_space = errno == ENOSPC;
    reason = Errno_Text();
    return false;
  }
  ::fchmod(descriptor, File_Mode);
  ::close(descriptor);
  return true;
}

bool Means_No_Write_Permission(int error) { return error == EACCES || error == EPERM || error == EROFS; }

// Why the game cannot write `file` or the folder that holds it (SQLite keeps its log
// and index beside the store, so the folder must take new files); empty when it can,
// as far as these checks see.
std::string Why_Not_Writable(const fs::path& file) {
  const int descriptor = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
  if (descriptor >= 0) {
    ::close(descriptor);
  } else if (Means_No_Write_Permission(errno)) {
    return "it is read-only (" + Errno_Text() + ")";
  }
  const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
  const fs::path probe = folder / (".kelvar-write-check-" + std::to_string(::getpid()));
  const int probe_descriptor = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, File_Mode);
  if (probe_descriptor < 0 && Means_No_Write_Permission(errno)) {
    return "its folder " + folder.string() + " cannot be written (" + Errno_Text() + ")";
  }
  if (probe_descriptor >= 0) {
    ::close(probe_descriptor);
    ::unlink(probe.c_str());
  }
  return {};
}

// True when `file` is empty but its write-ahead log is not.
bool Empty_Beside_A_Log(const fs::path& file) {
  std::error_code ignored;
  const std::uintmax_t log_size = fs::file_size(file.string() + "-wal", ignored);
  return fs::file_size(file, ignored) == 0 && log_size != 0 && log_size != static_cast<std::uintmax_t>(-1);
}

// The store and any companions left by an older build or another umask: user only.
void Restrict_Store_Files(const fs::path& file) {
  for (const char* suffix : Store_File_Suffixes) {
    ::chmod((file.string() + suffix).c_str(), File_Mode);
  }
}

// Which of the store's files (Store_File_Suffixes, in order) are there.
using Present_Files = std::array<bool, std::size(Store_File_Suffixes)>;

Present_Files Files_Present(const fs::path& file) {
  Present_Files present{};
  for (std::size_t i = 0; i < present.size(); ++i) {
    std::error_code ignored;
    present[i] = fs::exists(fs::symlink_status(file.string() + Store_File_Suffixes[i], ignored));
  }
  return present;
}

// After an open that failed for want of room or rights, removes what that attempt made
// (`before` is what was there): everything of a store it created, else the index and an
// empty log, which hold nothing. A folder is left as the attempt found it.
void Remove_Made_Files(const fs::path& file, const Present_Files& before) {
  const bool made_store = !before[0];
  for (std::size_t i = 0; i < before.size(); ++i) {
    const std::string name = file.string() + Store_File_Suffixes[i];
    const std::string_view suffix = Store_File_Suffixes[i];
    std::error_code ignored;
    const bool disposable = made_store || suffix == "-shm" || (suffix == "-wal" && fs::file_size(name, ignored) == 0);
    if (!before[i] && disposable) {
      fs::remove(name, ignored);
    }
  }
}

// `file` written as the path of an SQLite URI: every byte but letters, digits and
// "/._~-" percent-encoded.
std::string Uri_Path(const fs::path& file) {
  static constexpr char Hex[] = "0123456789ABCDEF";
  std::string uri;
  for (const unsigned char c : fs::absolute(file).string()) {
    if (std::isalnum(c) || std::strchr("/._~-", c)) {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += Hex[c >> 4];
      uri += Hex[c & 0xF];
    }
  }
  return uri;
}

// A private folder under the system's temporary one holding copies of `file` and its
// log, to be read there; nothing with `problem` saying why.
std::optional<fs::path> Copy_To_Scratch(const fs::path& file, std::string& problem) {
  std::string pattern = (fs::temp_directory_path() / "kelvar-read-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    problem = "cannot make a folder to read " + file.string() + " in: " + Errno_Text() + "; nothing was changed";
    return std::nullopt;
  }
  const fs::path folder(pattern);
  for (const std::string suffix : {"", "-wal"}) {
    std::error_code error;
    fs::copy_file(file.string() + suffix, folder / (file.filename().string() + suffix), error);
    if (error) {
      problem = "cannot copy " + file.string() + suffix + " to read it: " + error.message() + "; nothing was changed";
      fs::remove_all(folder, error);
      return std::nullopt;
    }
  }
  return folder;
}

// Begins the write-ahead log now, while the game opens: the first commit to a log that
// is new or was wholly checkpointed writes the log's header and waits for the disk to
// take it (synchronous=NORMAL spares every later commit that wait), and the directory's
// new entry with it. One commit that rewrites the format mark, which changes no key,
// pays that here instead of in the first write of play. A failure (a full disk) leaves
// that wait to the first save, which reports any failure of its own.
void Start_Log(sqlite3* database) {
  const std::string rewrite_mark = "BEGIN IMMEDIATE; " + Format_Mark_Sql() + " COMMIT;";
  if (sqlite3_exec(database, rewrite_mark.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK &&
      !sqlite3_get_autocommit(database)) {
    sqlite3_exec(database, "ROLLBACK", nullptr, nullptr, nullptr);
  }
}

// Makes the file open on `database` a store of ours: creates the table in an empty file,
// checks any other, then turns on the write-ahead log and its limits and upgrades an
// older format. Only checks when `read_only`, and leaves the file's format in `format`.
// False with `reason`, and `broken` set when the file is not a store at all or
// `no_space` when the disk is full, if it cannot be used.
bool Adopt_File(sqlite3* database, bool read_only, int& format, std::string& reason, bool& broken, bool& no_space) {
  const auto failed = [&](int result) {
    reason = Describe(database, result);
    broken = Means_Not_A_Store(result);
    no_space = Means_No_Space(database, result);
    return false;
  };
  const auto not_a_store = [&](std::string why) {
    reason = std::move(why);
    broken = true;
    return false;
  };

  int64_t application_id = 0;
  int64_t version = 0;
  int64_t objects = 0;
  int result = SQLITE_OK;
  if ((result = Query_Int(database, "PRAGMA application_id", application_id)) != SQLITE_OK ||
      (result = Query_Int(database, "PRAGMA user_version", version)) != SQLITE_OK ||
      (result = Query_Int(database, "SELECT count(*) FROM sqlite_schema", objects)) != SQLITE_OK) {
    return failed(result);
  }
  if (objects == 0 && application_id == 0 && version == 0) {
    if (read_only) {
      return not_a_store("an empty file");
    }
    if ((result = sqlite3_exec(database, Create_Schema_Sql().c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK) {
      failed(result);
      sqlite3_exec(database, "ROLLBACK", nullptr, nullptr, nullptr);
      return false;
    }
    version = Format_Version;
  } else if (application_id != Application_Id) {
    return not_a_store("an SQLite file of some other program");
  } else if (version < Oldest_Readable_Format || version > Format_Version) {
    return not_a_store("store format " + std::to_string(version) + ", this build reads formats " +
                       std::to_string(Oldest_Readable_Format) + " to " + std::to_string(Format_Version));
  }
  format = static_cast<int>(version);

  std::string verdict;
  if ((result = Query_Text(database, "PRAGMA integrity_check(1)", verdict)) != SQLITE_OK) {
    return failed(result);
  }
  if (verdict != "ok") {
    std::replace(verdict.begin(), verdict.end(), '\n', ' ');
    return not_a_store("integrity check failed: " + verdict);
  }
  if (read_only) {
    return true;
  }

  std::string journal;
  if ((result = Query_Text(database, "PRAGMA journal_mode = WAL", journal)) != SQLITE_OK ||
      (result = sqlite3_exec(database, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr)) != SQLITE_OK) {
    return failed(result);
  }
  if (journal != "wal") {
    reason = "cannot use a write-ahead log here (journal mode stays " + journal + ")";
    return false;
  }
  int64_t page_size = 0;
  if ((result = Query_Int(database, "PRAGMA page_size", page_size)) != SQLITE_OK) {
    return failed(result);
  }
  const std::string log_limits =
      "PRAGMA journal_size_limit = " + std::to_string(Key_Value_Store::Log_Size_Limit_Bytes) +
      "; PRAGMA wal_autocheckpoint = " +
      std::to_string(Key_Value_Store::Log_Size_Limit_Bytes / std::max<int64_t>(page_size, 512)) + ";";
  if ((result = sqlite3_exec(database, log_limits.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK) {
    return failed(result);
  }
  if (format < Format_Version) {
    if ((result = sqlite3_exec(database, Upgrade_Schema_Sql().c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK) {
      failed(result);
      sqlite3_exec(database, "ROLLBACK", nullptr, nullptr, nullptr);
      return false;
    }
    format = Format_Version;
  }
  return true;
}

}  // namespace

// Folds the log into the store on a thread of its own, through a second connection to
// the file, whenever the store's connection reports a commit that took the log to its
// limit; once the log is wholly folded in, begins the new log there as well. The waits
// for the disk that both cost stay on this thread.
class Key_Value_Store::Log_Checkpointer {
 public:
  // Null when the second connection cannot be had (or SQLite was built for one thread):
  // the store's connection then checkpoints by itself, as SQLite does by default.
  static std::unique_ptr<Log_Checkpointer> Start(const fs::path& file) {
    if (!sqlite3_threadsafe()) {
      return nullptr;
    }
    sqlite3* raw = nullptr;
    const int result = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    Database database(raw);
    int64_t page_size = 0;
    const std::string settings =
        "PRAGMA synchronous = NORMAL; PRAGMA journal_size_limit = " + std::to_string(Log_Size_Limit_Bytes) + ";";
    if (result != SQLITE_OK || Query_Int(raw, "PRAGMA page_size", page_size) != SQLITE_OK ||
        sqlite3_exec(raw, settings.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
      return nullptr;
    }
    // Never the last connection to close, but should it be: the store's own close folds the log.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(raw, Busy_Timeout_Milliseconds);
    const int limit_pages = static_cast<int>(Log_Size_Limit_Bytes / std::max<int64_t>(page_size, 512));
    return std::unique_ptr<Log_Checkpointer>(new Log_Checkpointer(std::move(database), limit_pages));
  }

  Log_Checkpointer(const Log_Checkpointer&) = delete;
  Log_Checkpointer& operator=(const Log_Checkpointer&) = delete;
  ~Log_Checkpointer() {
    {
      std::lock_guard<std::mutex> lock(Mutex_);
      Stopping_ = true;
    }
    Changed_.notify_all();
    Thread_.join();
  }

  // After a commit of the store's connection that left `log_pages` in the log.
  void After_Commit(int log_pages) {
    if (log_pages < Limit_Pages_) {
      return;
    }
    std::unique_lock<std::mutex> lock(Mutex_);
    if (!Asked_ && !Running_) {
      Asked_ = true;
      Changed_.notify_all();
    }
    if (log_pages >= Limit_Pages_ + Log_Slack_Pages) {
      Changed_.wait(lock, [this] { return !Asked_ && !Running_; });
    }
  }

  void Settle() {
    std::unique_lock<std::mutex> lock(Mutex_);
    Changed_.wait(lock, [this] { return !Asked_ && !Running_; });
  }

 private:
  Log_Checkpointer(Database database, int limit_pages)
      : Db_(std::move(database)), Limit_Pages_(limit_pages), Thread_([this] { Run(); }) {}

  void Run() {
    std::unique_lock<std::mutex> lock(Mutex_);
    for (;;) {
      Changed_.wait(lock, [this] { return Asked_ || Stopping_; });
      if (Stopping_) {
        return;
      }
      Asked_ = false;
      Running_ = true;
      lock.unlock();
      // Passive: the store's connection goes on committing meanwhile. A checkpoint that
      // fails (a full disk, a reader of an old state) is tried again at the next commit.
      int log_frames = 0;
      int folded_frames = 0;
      if (sqlite3_wal_checkpoint_v2(Db_.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, &log_frames, &folded_frames) ==
              SQLITE_OK &&
          log_frames > 0 && folded_frames == log_frames) {
        Start_Log(Db_.get());
      }
      lock.lock();
      Running_ = false;
      Changed_.notify_all();
    }
  }

  Database Db_;            // this thread's own connection
  const int Limit_Pages_;  // the log's limit, in pages
  std::mutex Mutex_;
  std::condition_variable Changed_;
  bool Asked_ = false;     // a commit asked for a checkpoint
  bool Running_ = false;   // a checkpoint runs
  bool Stopping_ = false;  // the store closes
  std::thread Thread_;     // last: starts once the rest is ready
};

void Key_Value_Store::Database_Closer::operator()(sqlite3* database) const { sqlite3_close_v2(database); }

void Key_Value_Store::Statement_Finalizer::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

Key_Value_Store::Key_Value_Store(Database database) : Db_(std::move(database)) {}

Key_Value_Store::~Key_Value_Store() = default;

Key_Value_Store::Scratch_Folder::~Scratch_Folder() {
  if (!Path_.empty()) {
    std::error_code ignored;
    fs::remove_all(Path_, ignored);
  }
}

std::unique_ptr<Key_Value_Store> Key_Value_Store::Open(const fs::path& file, std::string& problem) {
  problem.clear();
  if (!Create_Private_Directories(file.parent_path(), problem)) {
    return nullptr;
  }
  std::string reason;
  bool broken = false;
  bool no_space = false;
  const Present_Files before = Files_Present(file);
  if (std::unique_ptr<Key_Value_Store> store = Try_Open(file, reason, broken, no_space)) {
    return store;
  }
  if (!broken) {
    Remove_Made_Files(file, before);
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    const std::string not_writable = no_space ? std::string() : Why_Not_Writable(file);
    problem = no_space
                  ? "disk full: no room left in " + folder.string() + " for the store (" + reason + ")"
                  : "cannot open the store " + file.string() + ": " + (not_writable.empty() ? reason : not_writable);
    return nullptr;
  }
  const std::optional<fs::path> aside = Set_Aside(file, problem);
  if (!aside) {
    problem = file.string() + " is not a readable store (" + reason + ") and " + problem;
    return nullptr;
  }
  problem = file.string() + " was not a readable store (" + reason + "); it was moved to " + aside->string();
  std::unique_ptr<Key_Value_Store> fresh = Try_Open(file, reason, broken, no_space);
  problem += fresh ? " and a fresh store was started" : ", and a fresh store cannot be created: " + reason;
  return fresh;
}

std::unique_ptr<Key_Value_Store> Key_Value_Store::Open_For_Reading(const fs::path& file, std::string& problem,
                                                                   bool run_writing) {
  problem.clear();
  // Beside a run, its log and index are there already and SQLite's locks keep the read
  // whole. Alone, a log that holds commits is read in a copy; without one, the file is
  // read as immutable, which makes no index beside it.
  std::error_code no_log;
  const std::uintmax_t log_size = fs::file_size(file.string() + "-wal", no_log);
  const bool copy = !run_writing && !no_log && log_size > 0;
  Scratch_Folder scratch;
  std::string name = file.string();
  int flags = SQLITE_OPEN_READONLY;
  if (copy) {
    std::optional<fs::path> folder = Copy_To_Scratch(file, problem);
    if (!folder) {
      return nullptr;
    }
    scratch = Scratch_Folder(std::move(*folder));
    name = (scratch.Path() / file.filename()).string();
  } else if (!run_writing) {
    name = "file:" + Uri_Path(file) + "?immutable=1";
    flags |= SQLITE_OPEN_URI;
  }
  sqlite3* raw = nullptr;
  int result = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
  std::unique_ptr<Key_Value_Store> store(new Key_Value_Store(Database(raw)));
  store->Scratch_ = std::move(scratch);
  std::string reason;
  bool broken = false;
  bool no_space = false;
  if (result == SQLITE_OK) {
    sqlite3_busy_timeout(raw, Busy_Timeout_Milliseconds);
    int format = 0;
    if (Adopt_File(raw, true, format, reason, broken, no_space) &&
        (result = store->Prepare_Statements(format, true)) == SQLITE_OK) {
      return store;
    }
  }
  if (reason.empty()) {
    reason = Describe(raw, result);
  }
  problem = file.string() +
            (broken || Means_Not_A_Store(result) ? " is not a readable store (" + reason + ")"
                                                 : " cannot be read: " + reason) +
            "; nothing was changed";
  return nullptr;
}

std::unique_ptr<Key_Value_Store> Key_Value_Store::Open_In_Memory() {
  sqlite3* raw = nullptr;
  const int result = sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  std::unique_ptr<Key_Value_Store> store(new Key_Value_Store(Database(raw)));
  if (result != SQLITE_OK || sqlite3_exec(raw, Create_Schema_Sql().c_str(), nullptr, nullptr, nullptr) != SQLITE_OK ||
      store->Prepare_Statements(Format_Version, false) != SQLITE_OK) {
    return nullptr;
  }
  return store;
}

std::unique_ptr<Key_Value_Store> Key_Value_Store::Try_Open(const fs::path& file, std::string& reason, bool& broken,
                                                           bool& no_space) {
  broken = false;
  no_space = false;
  if (!Create_File(file, reason, no_space)) {
    return nullptr;
  }
  if (Empty_Beside_A_Log(file)) {
    // SQLite would delete that log as stale; it is all that is left of the store.
    reason = "an empty file beside a write-ahead log";
    broken = true;
    return nullptr;
  }
  sqlite3* raw = nullptr;
  int result = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
  std::unique_ptr<Key_Value_Store> store(new Key_Value_Store(Database(raw)));
  if (result != SQLITE_OK) {
    reason = Describe(raw, result);
    broken = Means_Not_A_Store(result);
    no_space = Means_No_Space(raw, result);
    return nullptr;
  }
  // Until the file proves to be a store, closing must not fold its log into it or delete
  // the log: a file that is set aside keeps the bytes it had.
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_busy_timeout(raw, Busy_Timeout_Milliseconds);
  int format = 0;
  if (!Adopt_File(raw, false, format, reason, broken, no_space)) {
    return nullptr;
  }
  if ((result = store->Prepare_Statements(format, false)) != SQLITE_OK) {
    // Our marks on a file whose table does not fit them: not a store we can read.
    reason = Describe(raw, result);
    broken = result == SQLITE_ERROR || Means_Not_A_Store(result);
    return nullptr;
  }
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  Start_Log(raw);
  store->Checkpointer_ = Log_Checkpointer::Start(file);
  if (store->Checkpointer_) {
    // Replaces SQLite's own checkpoint after a commit, which would run in the commit.
    sqlite3_wal_hook(
        raw,
        [](void* checkpointer, sqlite3*, const char*, int log_pages) {
          static_cast<Log_Checkpointer*>(checkpointer)->After_Commit(log_pages);
          return SQLITE_OK;
        },
        store->Checkpointer_.get());
  }
  Restrict_Store_Files(file);
  return store;
}

int Key_Value_Store::Prepare_Statements(int format, bool read_only) {
  Read_Only_ = read_only;
  // Only a store opened for reading can still be of a format without serials.
  const bool has_serials = format >= First_Format_With_Serials;
  // A commit's serial is one above the highest in the store; a write outside a
  // Transaction (?3 null) is a commit of its own.
  const std::string next_serial = "SELECT coalesce(max(serial), 0) + 1 FROM entries";
  const std::string upsert = "INSERT INTO entries (key, value, serial) VALUES (?1, ?2, coalesce(?3, (" + next_serial +
                             "))) ON CONFLICT (key) DO UPDATE SET value = excluded.value, serial = excluded.serial";
  const std::pair<Statement*, const char*> statements[] = {
      {&Select_Value_, "SELECT value FROM entries WHERE key = ?1"},
      {&Select_All_, has_serials ? "SELECT key, value, serial FROM entries ORDER BY key"
                                 : "SELECT key, value, 0 FROM entries ORDER BY key"},
      {&Begin_Statement_, "BEGIN IMMEDIATE"},
      {&Commit_Statement_, "COMMIT"},
      {&Rollback_Statement_, "ROLLBACK"},
      {&Upsert_Value_, read_only ? nullptr : upsert.c_str()},
      {&Delete_Value_, read_only ? nullptr : "DELETE FROM entries WHERE key = ?1"},
      {&Delete_Every_Value_, read_only ? nullptr : "DELETE FROM entries"},
      {&Select_Next_Serial_, read_only ? nullptr : next_serial.c_str()},
  };
  for (const auto& [statement, sql] : statements) {
    if (!sql) {
      continue;
    }
    sqlite3_stmt* raw = nullptr;
    const int result = sqlite3_prepare_v3(Db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    statement->reset(raw);
    if (result != SQLITE_OK) {
      return result;
    }
  }
  return SQLITE_OK;
}

int Key_Value_Store::Look_Up(std::string_view key) {
  Error_.clear();
  int result = Bind_All(Select_Value_.get(), key);
  if (result == SQLITE_OK) {
    result = sqlite3_step(Select_Value_.get());
  }
  if (result != SQLITE_ROW && result != SQLITE_DONE) {
    Fail("cannot read", result);
  }
  return result;
}

bool Key_Value_Store::Has_Key(std::string_view key) {
  Statement_Use use(Select_Value_.get());
  return Look_Up(key) == SQLITE_ROW;
}

int Key_Value_Store::Get_Int(std::string_view key, int fallback) {
  Statement_Use use(Select_Value_.get());
  if (Look_Up(key) != SQLITE_ROW || sqlite3_column_type(Select_Value_.get(), 0) != SQLITE_INTEGER) {
    return fallback;
  }
  // Only Set_Int writes integers, but the file may come from elsewhere.
  const int64_t value = sqlite3_column_int64(Select_Value_.get(), 0);
  return value >= INT_MIN && value <= INT_MAX ? static_cast<int>(value) : fallback;
}

std::string Key_Value_Store::Get_String(std::string_view key, std::string_view fallback) {
  Statement_Use use(Select_Value_.get());
  if (Look_Up(key) != SQLITE_ROW || sqlite3_column_type(Select_Value_.get(), 0) != SQLITE_TEXT) {
    return std::string(fallback);
  }
  return Column_String(Select_Value_.get(), 0);
}

std::vector<Key_Value_Store::Entry> Key_Value_Store::All_Entries() {
  Error_.clear();
  Statement_Use use(Select_All_.get());
  std::vector<Entry> entries;
  int result = SQLITE_OK;
  while ((result = sqlite3_step(Select_All_.get())) == SQLITE_ROW) {
    Entry entry{Column_String(Select_All_.get(), 0), int64_t{0}, sqlite3_column_int64(Select_All_.get(), 2)};
    if (sqlite3_column_type(Select_All_.get(), 1) == SQLITE_INTEGER) {
      entry.Value = sqlite3_column_int64(Select_All_.get(), 1);
    } else {
      entry.Value = Column_String(Select_All_.get(), 1);
    }
    entries.push_back(std::move(entry));
  }
  if (result != SQLITE_DONE) {
    Fail("cannot read", result);
    entries.clear();
  }
  return entries;
}

std::optional<int64_t> Key_Value_Store::Open_Serial() const {
  return In_Transaction_ ? std::optional<int64_t>(Transaction_Serial_) : std::nullopt;
}

template <typename... Values>
bool Key_Value_Store::Write(sqlite3_stmt* statement, const Values&... values) {
  Error_.clear();
  if (Read_Only_) {
    Error_ = Read_Only_Error;
    return false;
  }
  if (In_Transaction_ && Transaction_Failed_) {
    Error_ = "cannot write: an earlier write in this transaction failed";
    return false;
  }
  Statement_Use use(statement);
  int result = Bind_All(statement, values...);
  if (result == SQLITE_OK && (result = sqlite3_step(statement)) == SQLITE_DONE) {
    return true;
  }
  Transaction_Failed_ = In_Transaction_;
  return Fail("cannot write", result);
}

bool Key_Value_Store::Set_Int(std::string_view key, int value) {
  return Write(Upsert_Value_.get(), key, int64_t{value}, Open_Serial());
}

bool Key_Value_Store::Set_String(std::string_view key, std::string_view value) {
  return Write(Upsert_Value_.get(), key, value, Open_Serial());
}

bool Key_Value_Store::Delete_Key(std::string_view key) { return Write(Delete_Value_.get(), key); }

bool Key_Value_Store::Delete_All() { return Write(Delete_Every_Value_.get()); }

bool Key_Value_Store::Run(sqlite3_stmt* statement, std::string_view action) {
  Statement_Use use(statement);
  const int result = sqlite3_step(statement);
  return result == SQLITE_DONE || Fail(action, result);
}

bool Key_Value_Store::Fail(std::string_view action, int result) {
  // SQLite's own words ("database or disk is full") do not tell a player what to do.
  const bool out_of_space = (result & 0xFF) == SQLITE_FULL;
  Error_ = (out_of_space ? "disk full: " : "") + std::string(action) + ": " + Describe(Db_.get(), result);
  return false;
}

Key_Value_Store::Transaction Key_Value_Store::Begin_Transaction() {
  Error_.clear();
  if (In_Transaction_) {
    Error_ = "cannot begin a transaction: one is already open";
    return Transaction(this, false);
  }
  if (Read_Only_) {
    Error_ = Read_Only_Error;
    return Transaction(this, false);
  }
  if (!Run(Begin_Statement_.get(), "cannot begin a transaction")) {
    return Transaction(this, false);
  }
  {
    Statement_Use use(Select_Next_Serial_.get());
    const int result = sqlite3_step(Select_Next_Serial_.get());
    if (result != SQLITE_ROW) {
      Fail("cannot begin a transaction", result);
      const std::string reason = Error_;
      Run(Rollback_Statement_.get(), "cannot roll back");
      Error_ = reason;
      return Transaction(this, false);
    }
    Transaction_Serial_ = sqlite3_column_int64(Select_Next_Serial_.get(), 0);
  }
  In_Transaction_ = true;
  Transaction_Failed_ = false;
  return Transaction(this, true);
}

bool Key_Value_Store::End_Transaction(bool commit) {
  Error_.clear();
  In_Transaction_ = false;
  // SQLite may already have rolled back by itself after a failed write (disk full).
  const bool open = !sqlite3_get_autocommit(Db_.get());
  if (commit && !Transaction_Failed_ && open) {
    if (Run(Commit_Statement_.get(), "cannot commit")) {
      ++Committed_Transactions_;
      return true;
    }
    const std::string reason = Error_;
    if (!sqlite3_get_autocommit(Db_.get())) {
      Run(Rollback_Statement_.get(), "cannot roll back");
    }
    Error_ = reason;
    return false;
  }
  if (open) {
    Run(Rollback_Statement_.get(), "cannot roll back");
  }
  if (commit) {
    Error_ = "cannot commit: the transaction failed earlier and was rolled back";
  }
  return false;
}

const std::string& Key_Value_Store::Last_Error() const { return Error_; }

void Key_Value_Store::Settle_Log() {
  if (Checkpointer_) {
    Checkpointer_->Settle();
  }
}

Key_Value_Store::Transaction::Transaction(Key_Value_Store* store, bool active) : Store_(store), Active_(active) {}

Key_Value_Store::Transaction::Transaction(Transaction&& other) noexcept
    : Store_(other.Store_), Active_(std::exchange(other.Active_, false)) {}

Key_Value_Store::Transaction::~Transaction() {
  if (Active_) {
    Store_->End_Transaction(false);
  }
}

bool Key_Value_Store::Transaction::Is_Active() const { return Active_; }

bool Key_Value_Store::Transaction::Commit() {
  if (!Active_) {
    Store_->Error_ = "cannot commit: the transaction is not open";
    return false;
  }
  Active_ = false;
  return Store_->End_Transaction(true);
}

}  // namespace Engine
