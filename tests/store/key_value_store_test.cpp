/*
 * Tests a key-value store kept in a SQLite file: values and their kinds, transactions, commit
 * serials, upgrades, broken files, permissions, full disks, log size and reading without changes.
 * The fixture supplies a temporary folder and a store path, and most tests write through one store
 * object, close it and open the file again to see what really landed. Crashes, file size limits
 * and dropped privileges are played out in forked children, which report back by exit code. Where
 * disk waits or a full disk matter, a seam object stands between the test and the disk.
 */
#include "engine/store/key_value_store.h"

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sqlite3.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>

#include "support/disk_seam.h"
#include "support/temp_content.h"

namespace {

namespace fs = std::filesystem;
using Engine::Key_Value_Store;

// A file that cannot be opened reads as an empty string, so callers that care whether it exists
// check that separately.
std::string Read_Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void Write_Bytes(const fs::path& file, const std::string& bytes) {
  // The stream is a temporary, so the bytes are flushed and the file closed by the end of this
  // statement, before anything opens it as a store.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Overwrites bytes of `file` from `offset` on, leaving the rest as it was.
void Patch_Bytes(const fs::path& file, std::size_t offset, const std::string& bytes) {
  std::string content = Read_Bytes(file);
  // The patch must lie wholly inside the file, so the file keeps its size. The assertion returns
  // from this helper only, not from the calling test.
  ASSERT_LE(offset + bytes.size(), content.size());
  content.replace(offset, bytes.size(), bytes);
  Write_Bytes(file, content);
}

std::string Random_Bytes(std::size_t count, unsigned seed) {
  // The standard fixes the output of mt19937 for a given seed, so a test can call this again with
  // the same seed to get the bytes it wrote earlier.
  std::mt19937 generator(seed);
  std::string bytes(count, '\0');
  for (char& byte : bytes) {
    byte = static_cast<char>(generator());
  }
  return bytes;
}

mode_t Mode_Of(const fs::path& path) {
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
  // Drops the file type bits, so the result compares directly with a mode such as 0600.
  return status.st_mode & 07777;
}

// Runs `body` in a child process that ends with _exit, as a crash would: no destructor,
// no commit. Returns the child's exit code.
template <typename Body>
int Run_And_Crash(Body body) {
  // The child gets a copy of the test's memory: it can use the fixture, but what it changes there
  // never reaches the parent. Only files and the exit code do.
  const pid_t child = ::fork();
  if (child == 0) {
    ::_exit(body());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // A child ended by a signal gives -1, which no exit code can equal since those run from 0 to
  // 255.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs `body` in a child process without the privilege to bypass file permissions (a
// test run as root has it), and hands back its exit code and what it wrote to `report`.
template <typename Body>
int Run_Without_Privileges(Body body, std::string& report) {
  // The child's text cannot come back through memory, so it travels through this pipe.
  int pipe_ends[2];
  if (::pipe(pipe_ends) != 0) {
    return -1;
  }
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe_ends[0]);
    // Version 3 of the capability interface describes 64 bits in two 32-bit halves, hence the
    // array of two. Process id 0 means the caller, and the zeroed sets leave it no capability at
    // all.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct none[2]{};
    // On failure the child leaves with 100, which the caller can tell from the codes of the body
    // it passes in.
    if (::syscall(SYS_capset, &header, none) != 0) {
      ::_exit(100);
    }
    std::string text;
    const int code = body(text);
    (void)!::write(pipe_ends[1], text.data(), text.size());
    ::_exit(code);
  }
  ::close(pipe_ends[1]);
  report.clear();
  char buffer[4096];
  // Reads until end of file, which comes only because the parent has closed its own writing end.
  // Reading comes before waitpid: a child with more text than the pipe holds would block in write
  // while the parent waited for it to end.
  for (ssize_t got; (got = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0;) {
    report.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(pipe_ends[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Gives a test its own folder and the path of a store in it that does not exist yet. A test may
// point File elsewhere, and the helpers then follow it.
class Key_Value_Store_Test : public testing::Test {
 protected:
  // Opens File and expects it to open cleanly.
  std::unique_ptr<Key_Value_Store> Open_Clean() {
    // Both results are checked because Open can return a working store and still report a problem,
    // as it does after setting a broken file aside.
    std::string problem;
    std::unique_ptr<Key_Value_Store> store = Key_Value_Store::Open(File, problem);
    EXPECT_TRUE(store) << problem;
    EXPECT_EQ(problem, "");
    return store;
  }

  // A store file with a few entries, closed, so all its pages are in the main file.
  void Make_Store_File() {
    std::unique_ptr<Key_Value_Store> store = Open_Clean();
    ASSERT_TRUE(store);
    for (int i = 0; i < 50; ++i) {
      ASSERT_TRUE(store->Set_String("key " + std::to_string(i), std::string(40, 'v')));
    }
  }

  // The set-aside copies of File in Directory.
  std::vector<fs::path> Set_Aside_Files() const {
    std::vector<fs::path> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(Directory)) {
      const std::string name = entry.path().filename().string();
      // The set-aside log and its index carry the same prefix as the store file. Leaving them out
      // makes one broken store count once, whether or not it had a log.
      if (name.rfind("kelvar.db.broken-", 0) == 0 && name.find("-wal") == std::string::npos &&
          name.find("-shm") == std::string::npos) {
        found.push_back(entry.path());
      }
    }
    return found;
  }

  // Members are initialised in the order they are declared, so the folder must come before
  // Directory, and Directory before File.
  Kelvar_Test::Temp_Content Folder;
  fs::path Directory = Folder.Root();
  fs::path File = Directory / "kelvar.db";
};

TEST_F(Key_Value_Store_Test, Values_Survive_Reopening) {
  const std::string long_text(100000, 'x');
  // The length is given because a string made from the bare literal would stop at the NUL and hold
  // only "a".
  const std::string with_nul("a\0b", 3);
  {
    std::unique_ptr<Key_Value_Store> store = Open_Clean();
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->Set_Int("coins", 1234));
    EXPECT_TRUE(store->Set_Int("lowest", INT_MIN));
    EXPECT_TRUE(store->Set_Int("highest", INT_MAX));
    EXPECT_TRUE(store->Set_String("name", "Ada \xE2\x9C\xA8"));
    EXPECT_TRUE(store->Set_String("long", long_text));
    EXPECT_TRUE(store->Set_String("nul", with_nul));
    // A default string_view has a null data pointer, which SQLite would bind as NULL instead of
    // empty text. Both the empty key and the empty value must survive as real entries.
    EXPECT_TRUE(store->Set_String("", std::string_view()));
    // The second write to this key must replace the 1234 from above.
    EXPECT_TRUE(store->Set_Int("coins", 99));
  }
  std::unique_ptr<Key_Value_Store> store = Open_Clean();
  ASSERT_TRUE(store);
  EXPECT_EQ(store->Get_Int("coins"), 99);
  EXPECT_EQ(store->Get_Int("lowest"), INT_MIN);
  EXPECT_EQ(store->Get_Int("highest"), INT_MAX);
  EXPECT_EQ(store->Get_String("name"), "Ada \xE2\x9C\xA8");
  EXPECT_EQ(store->Get_String("long"), long_text);
  EXPECT_EQ(store->Get_String("nul"), with_nul);
  EXPECT_TRUE(store->Has_Key(""));
  // An empty string here shows that the entry exists with an empty value; a lost entry would give
  // the fallback.
  EXPECT_EQ(store->Get_String("", "fallback"), "");
  EXPECT_EQ(store->Last_Error(), "");
}

TEST(Key_Value_Store_Kinds_Test, A_Key_Of_The_Other_Kind_Or_None_Gives_The_Fallback) {
  std::unique_ptr<Key_Value_Store> store = Key_Value_Store::Open_In_Memory();
  ASSERT_TRUE(store);
  ASSERT_TRUE(store->Set_Int("number", 7));
  ASSERT_TRUE(store->Set_String("text", "7"));

  EXPECT_EQ(store->Get_String("number", "fallback"), "fallback");
  // The stored text "7" would convert to a number, but no conversion takes place: the kind has to
  // match.
  EXPECT_EQ(store->Get_Int("text", -1), -1);
  EXPECT_EQ(store->Get_Int("missing", -1), -1);
  EXPECT_EQ(store->Get_String("missing", "fallback"), "fallback");
  EXPECT_TRUE(store->Has_Key("number"));
  EXPECT_TRUE(store->Has_Key("text"));
  EXPECT_FALSE(store->Has_Key("missing"));

  // Writing the other kind replaces the value and its kind.
  ASSERT_TRUE(store->Set_String("number", "seven"));
  // The old 7 must not linger behind the new text, so the integer getter falls back.
  EXPECT_EQ(store->Get_Int("number", -1), -1);
  EXPECT_EQ(store->Get_String("number"), "seven");
  EXPECT_EQ(store->Last_Error(), "");
}

TEST(Key_Value_Store_Kinds_Test, Deleting) {
  std::unique_ptr<Key_Value_Store> store = Key_Value_Store::Open_In_Memory();
  ASSERT_TRUE(store);
  ASSERT_TRUE(store->Set_Int("a", 1));
  ASSERT_TRUE(store->Set_Int("b", 2));

  EXPECT_TRUE(store->Delete_Key("a"));
  // Deleting a key that does not exist counts as success, so callers need not check first.
  EXPECT_TRUE(store->Delete_Key("never there"));
  EXPECT_FALSE(store->Has_Key("a"));
  EXPECT_EQ(store->Get_Int("b"), 2);

  EXPECT_TRUE(store->Delete_All());
  EXPECT_TRUE(store->All_Entries().empty());
}

TEST(Key_Value_Store_Kinds_Test, All_Entries_Come_Sorted_By_Key_Bytes) {
  std::unique_ptr<Key_Value_Store> store = Key_Value_Store::Open_In_Memory();
  ASSERT_TRUE(store);
  // The order of insertion is deliberately not sorted. The last key is two bytes, the first of
  // them 0xC3, and would come first if bytes were compared as signed numbers.
  for (const char* key : {"b", "a.b", "B", "a", "", "\xC3\xA9"}) {
    ASSERT_TRUE(store->Set_String(key, std::string("is ") + key));
  }
  // Replaces the text stored under "a", so seven writes leave six entries and the one at index 2
  // is an integer.
  ASSERT_TRUE(store->Set_Int("a", 1));

  const std::vector<Key_Value_Store::Entry> entries = store->All_Entries();
  std::vector<std::string> keys;
  for (const Key_Value_Store::Entry& entry : entries) {
    keys.push_back(entry.Key);
  }
  // Byte order puts the capital B (0x42) before a (0x61), and a prefix such as "a" before "a.b".
  EXPECT_EQ(keys, (std::vector<std::string>{"", "B", "a", "a.b", "b", "\xC3\xA9"}));
  ASSERT_EQ(entries.size(), 6u);
  EXPECT_EQ(entries[2].Value, (std::variant<int64_t, std::string>(int64_t{1})));
  EXPECT_EQ(entries[3].Value, (std::variant<int64_t, std::string>(std::string("is a.b"))));
}

TEST_F(Key_Value_Store_Test, A_Committed_Transaction_Lands_Whole) {
  {
    std::unique_ptr<Key_Value_Store> store = Open_Clean();
    ASSERT_TRUE(store);
    Key_Value_Store::Transaction save = store->Begin_Transaction();
    ASSERT_TRUE(save.Is_Active()) << store->Last_Error();
    EXPECT_TRUE(store->Set_Int("level", 3));
    EXPECT_TRUE(store->Set_String("hat", "red"));
    EXPECT_TRUE(save.Commit()) << store->Last_Error();
    EXPECT_FALSE(save.Is_Active());
    // A transaction commits once; a further call fails instead of reporting success for nothing.
    EXPECT_FALSE(save.Commit());
  }
  std::unique_ptr<Key_Value_Store> store = Open_Clean();
  ASSERT_TRUE(store);
  EXPECT_EQ(store->Get_Int("level"), 3);
  EXPECT_EQ(store->Get_String("hat"), "red");
}

TEST_F(Key_Value_Store_Test, A_Transaction_Destroyed_Before_Commit_Leaves_The_Old_Values) {
  std::unique_ptr<Key_Value_Store> store = Open_Clean();
  ASSERT_TRUE(store);
  ASSERT_TRUE(store->Set_Int("level", 2));
  {
    Key_Value_Store::Transaction save = store->Begin_Transaction();
    ASSERT_TRUE(save.Is_Active());
    ASSERT_TRUE(store->Set_Int("level", 3));
    ASSERT_TRUE(store->Set_String("hat", "red"));
    EXPECT_EQ(store->Get_Int("level"), 3);  // visible to the game while the save is open

    // One transaction at a time: a second one is inactive and its writes join the first.
    Key_Value_Store::Transaction inner = store->Begin_Transaction();
    // The inactive transaction must not end the outer one, neither by its failed Commit nor when
    // it is destroyed.
    EXPECT_FALSE(inner.Is_Active());
    EXPECT_NE(store->Last_Error(), "");
    EXPECT_FALSE(inner.Commit());
  }
  // Leaving the block destroyed the inner transaction first and then the outer one, whose
  // destructor rolled both writes back.
  EXPECT_EQ(store->Get_Int("level"), 2);
  EXPECT_FALSE(store->Has_Key("hat"));

  // The store takes a new transaction afterwards.
  Key_Value_Store::Transaction save = store->Begin_Transaction();
  EXPECT_TRUE(save.Is_Active()) << store->Last_Error();
}

TEST_F(Key_Value_Store_Test, A_Save_With_A_Refused_Write_Commits_None_Of_It) {
  std::unique_ptr<Key_Value_Store> store = Open_Clean();
  ASSERT_TRUE(store);
  ASSERT_TRUE(store->Set_Int("level", 2));
  // A value longer than SQLite takes is refused while SQLite keeps the transaction
  // open. Its pages are mapped but never touched, so they cost no memory.
  const size_t too_long = size_t{1} << 31;
  // Reserves 2147483648 bytes of address space, one more than the largest int. MAP_NORESERVE keeps
  // the kernel from setting aside swap for it.
  void* pages = ::mmap(nullptr, too_long, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  ASSERT_NE(pages, MAP_FAILED);
  {
    Key_Value_Store::Transaction save = store->Begin_Transaction();
    ASSERT_TRUE(save.Is_Active()) << store->Last_Error();
    ASSERT_TRUE(store->Set_Int("level", 3));
    EXPECT_FALSE(store->Set_String("huge", std::string_view(static_cast<const char*>(pages), too_long)));
    // The refused value marks the whole transaction as failed. Otherwise this small write would
    // succeed and could be committed without the one before it.
    EXPECT_FALSE(store->Set_Int("after", 1)) << "no later write of a failed save";
    EXPECT_FALSE(save.Commit());
    EXPECT_NE(store->Last_Error(), "");
  }
  ::munmap(pages, too_long);
  // The 3 written before the refusal was valid by itself, yet it has to go, because a save lands
  // whole or not at all.
  EXPECT_EQ(store->Get_Int("level"), 2) << "what the save wrote before the refusal is gone too";
  EXPECT_FALSE(store->Has_Key("after"));
}

// The serial of every key, by key.
std::map<std::string, int64_t> Serials(Key_Value_Store& store) {
  std::map<std::string, int64_t> serials;
  for (const Key_Value_Store::Entry& entry : store.All_Entries()) {
    serials[entry.Key] = entry.Serial;
  }
  return serials;
}

TEST_F(Key_Value_Store_Test, The_Keys_Of_One_Commit_Share_A_Serial_Above_Every_Earlier_One) {
  {
    std::unique_ptr<Key_Value_Store> store = Open_Clean();
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->Set_Int("hint", 1));  // a write of its own is a commit of its own
    ASSERT_TRUE(store->Set_Int("other hint", 1));
    {
      Key_Value_Store::Transaction save = store->Begin_Transaction();
      ASSERT_TRUE(store->Set_Int("coins", 5));
      ASSERT_TRUE(store->Set_String("scene", "first"));
      ASSERT_TRUE(save.Commit()) << store->Last_Error();
    }
    {
      Key_Value_Store::Transaction dropped = store->Begin_Transaction();
      // This write would have taken serial 4. The block ends without a commit, so both the value 6
      // and the number are given back.
      ASSERT_TRUE(store->Set_Int("coins", 6));
    }
    // The two single writes took 1 and 2, and the committed transaction gave 3 to both of its
    // keys.
    EXPECT_EQ(Serials(*store),
              (std::map<std::string, int64_t>{{"coins", 3}, {"hint", 1}, {"other hint", 2}, {"scene", 3}}))
        << "a rolled-back save leaves the serials as they were";
  }
  // The count goes on after reopening, and a save that writes a value again stamps it.
  std::unique_ptr<Key_Value_Store> store = Open_Clean();
  ASSERT_TRUE(store);
  {
    Key_Value_Store::Transaction save = store->Begin_Transaction();
    // The same value as before, on purpose: the serial must follow the write, not a change of
    // value.
    ASSERT_TRUE(store->Set_Int("coins", 5));
    ASSERT_TRUE(store->Set_String("scene", "second"));
    ASSERT_TRUE(save.Commit()) << store->Last_Error();
  }
  // The highest serial in the file was 3, so the first commit after reopening gets 4. The
  // untouched hint keeps its 1.
  EXPECT_EQ(Serials(*store)["coins"], 4);
  EXPECT_EQ(Serials(*store)["scene"], 4);
  EXPECT_EQ(Serials(*store)["hint"], 1);
}

// A store as the first format left it: the same table without serials.
void Make_First_Format_Store(const fs::path& file) {
  // Uses SQLite directly, so the old layout stays as spelled out here whatever tables the store
  // itself makes.
  sqlite3* database = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &database), SQLITE_OK);
  const char* sql =
      "PRAGMA journal_mode = WAL;"
      "BEGIN;"
      "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL,"
      " value ANY NOT NULL CHECK (typeof(value) IN ('integer', 'text'))) STRICT, WITHOUT ROWID;"
      "PRAGMA application_id = 1263294034; PRAGMA user_version = 1;"
      "INSERT INTO entries VALUES ('Coins', 42), ('Scene_Save_Data', '{\"Saveables\":[]}');"
      "COMMIT;";
  EXPECT_EQ(sqlite3_exec(database, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(database);
  // Closing the last connection folds the log into the main file and removes it, so the bytes of
  // that one file are the complete store.
  sqlite3_close(database);
}

TEST_F(Key_Value_Store_Test, A_Store_Of_The_First_Format_Is_Read_As_It_Is_And_Upgraded_When_Written) {
  Make_First_Format_Store(File);
  const std::string old_bytes = Read_Bytes(File);
  std::string problem;
  {
    std::unique_ptr<Key_Value_Store> reader = Key_Value_Store::Open_For_Reading(File, problem);
    ASSERT_TRUE(reader) << problem;
    EXPECT_EQ(reader->Get_Int("Coins"), 42);
    // Entries from before serials existed read as 0, below any serial a commit hands out.
    EXPECT_EQ(Serials(*reader), (std::map<std::string, int64_t>{{"Coins", 0}, {"Scene_Save_Data", 0}}));
  }
  EXPECT_TRUE(Read_Bytes(File) == old_bytes) << "reading changes nothing";

  {
    std::unique_ptr<Key_Value_Store> store = Open_Clean();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->Get_String("Scene_Save_Data"), "{\"Saveables\":[]}");
    Key_Value_Store::Transaction save = store->Begin_Transaction();
    ASSERT_TRUE(store->Set_Int("Coins", 43));
    ASSERT_TRUE(save.Commit()) << store->Last_Error();
    // The upgrade does not stamp existing entries: only the key written in this transaction gets
    // serial 1, and the other stays at 0.
    EXPECT_EQ(Serials(*store), (std::map<std::string, int64_t>{{"Coins", 1}, {"Scene_Save_Data", 0}}));
  }
  // An older format is upgraded in place; it must not be taken for a broken file.
  EXPECT_TRUE(Set_Aside_Files().empty());
  std::unique_ptr<Key_Value_Store> reader = Key_Value_Store::Open_For_Reading(File, problem);
  ASSERT_TRUE(reader) << problem;
  EXPECT_EQ(reader->Get_Int("Coins"), 43);
  EXPECT_EQ(Serials(*reader)["Coins"], 1) << "the upgraded file keeps its serials";
}

TEST_F(Key_Value_Store_Test, A_Crash_In_The_Middle_Of_A_Save_Leaves_The_Old_Save) {
  {
    std::unique_ptr<Key_Value_Store> store = Open_Clean();
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->Set_Int("level", 2));
    ASSERT_TRUE(store->Set_String("hat", "blue"));
  }
  const int exit_code = Run_And_Crash([this] {
    std::string problem;
    std::unique_ptr<Key_Value_Store> store = Key_Value_Store::Open(File, problem);
    if (!store) {
      return 2;
    }
    Key_Value_Store::Transaction save = store->Begin_Transaction();
    for (int i = 0; i < 2000; ++i)  // enough to spill pages into the log before the crash
    {
      store->Set_String("filler " + std::to_string(i), std::string(200, 'f'));
    }
    const bool wrote = store->Set_Int("level", 3) && store->Set_String("hat", "red");
    // The exit code tells the parent what went wrong: 2 means the store did not open, 3 that a
    // write was refused.
    return wrote ? 0 : 3;
  });
  ASSERT_EQ(exit_code, 0);

  std::unique_ptr<Key_Value_Store> store = Open_Clean();
  ASSERT_TRUE(store);
  EXPECT_EQ(store->Get_Int("level"), 2);
  EXPECT_EQ(store->Get_String("hat"), "blue");
  // The earliest filler is checked as well, to show that no part of the unfinished save was kept.
  EXPECT_FALSE(store->Has_Key("filler 0"));
}

TEST_F(Key_Value_Store_Test, A_Save_That_Runs_Out_Of_Space_Fails_Whole_And_Says_Why) {
  // A small save fails only when it commits; a large one already when SQLite spills
  // its cache to the log, and then no later write of it may land on its own.
  const struct {
    const char* Name;
    int Entries;
    // Says whether a write inside the transaction must already fail, or only the commit. The small
    // save holds about 200 KB of values and the large one about 4.8 MB, both well over the 64 KiB
    // file limit.
    bool Write_Fails;
  } cases[] = {{"small save", 500, false}, {"large save", 12000, true}};
  for (const auto& save_case : cases) {
    SCOPED_TRACE(save_case.Name);
    fs::remove_all(Directory);  // each case starts from an empty folder
    fs::create_directories(Directory);
    {
      std::unique_ptr<Key_Value_Store> store = Open_Clean();
      ASSERT_TRUE(store);
      ASSERT_TRUE(store->Set_Int("level", 2));
    }
    // The child may write files of 64 KiB at most, as if the disk were that full.
    const int exit_code = Run_And_Crash([&] {
      // Going over the file size limit raises this signal, which ends the process by default. With
      // it ignored, the write fails with an error that SQLite can report.
      std::signal(SIGXFSZ, SIG_IGN);
      // Only the soft limit is lowered. The hard limit stays unlimited, so the child can raise the
      // soft one again further down. The parent is not affected, since limits belong to a process.
      rlimit limit{64 * 1024, RLIM_INFINITY};
      ::setrlimit(RLIMIT_FSIZE, &limit);
      std::string problem;
      std::unique_ptr<Key_Value_Store> store = Key_Value_Store::Open(File, problem);
      if (!store) {
        return 2;
      }
      Key_Value_Store::Transaction save = store->Begin_Transaction();
      bool write_failed = !store->Set_Int("level", 3);
      for (int i = 0; i < save_case.Entries; ++i) {
        // The write stands on the left of the "or", so it is still attempted after an earlier
        // failure; the other way round the loop would stop writing at the first one.
        write_failed = !store->Set_String("filler " + std::to_string(i), std::string(400, 'f')) || write_failed;
      }
      // Code 3 means that the failure came at the wrong stage: during the writes of the small
      // save, or not before the commit of the large one.
      if (write_failed != save_case.Write_Fails) {
        return 3;
      }
      if (write_failed) {
        // Even once space is free again, the rest of a failed save must not land.
        limit.rlim_cur = RLIM_INFINITY;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // Space is available now, so only the store's memory of the failed transaction can refuse
        // this write. Without it the write would land outside the save it belongs to.
        if (store->Set_Int("after", 1)) {
          return 6;
        }
      }
      // The commit must fail and also leave a reason. The reason is read before the lookups below,
      // which succeed and are expected to leave the error empty.
      if (save.Commit() || store->Last_Error().empty()) {
        return 4;
      }
      // The failed save is gone, and the store still answers.
      return store->Get_Int("level") == 2 && !store->Has_Key("after") && store->Last_Error().empty() ? 0 : 5;
    });
    ASSERT_EQ(exit_code, 0);

    // Opened by the parent, without the limit: the file left by the failed save must still be a
    // clean store.
    std::unique_ptr<Key_Value_Store> store = Open_Clean();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->Get_Int("level"), 2);
    EXPECT_FALSE(store->Has_Key("filler 0"));
  }
}

TEST_F(Key_Value_Store_Test, Files_And_Directories_Are_The_Users_Only) {
  const mode_t old_mask = ::umask(0);  // so that only the store's own modes count
  // Neither of the two folders exists, so opening has to create both, and their modes are then the
  // store's own choice.
  File = Directory / "data" / "kelvar" / "kelvar.db";
  {
    std::unique_ptr<Key_Value_Store> store = Open_Clean();
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->Set_Int("level", 1));
    EXPECT_EQ(Mode_Of(Directory / "data"), 0700u);
    EXPECT_EQ(Mode_Of(Directory / "data" / "kelvar"), 0700u);
    EXPECT_EQ(Mode_Of(File), 0600u);
    // The log and its index are there only while the store is open, so their modes are checked
    // inside this block.
    EXPECT_EQ(Mode_Of(File.string() + "-wal"), 0600u);
    EXPECT_EQ(Mode_Of(File.string() + "-shm"), 0600u);
  }
  // A store left readable by others is closed up again.
  ASSERT_EQ(::chmod(File.c_str(), 0644), 0);
  // The store is a temporary and closes at the end of the statement, so the next line sees the
  // mode that opening left behind.
  EXPECT_TRUE(Open_Clean());
  EXPECT_EQ(Mode_Of(File), 0600u);
  ::umask(old_mask);
}

TEST_F(Key_Value_Store_Test, A_File_That_Is_Not_A_Store_Is_Set_Aside_And_A_Fresh_Store_Starts) {
  // Each case leaves File (and perhaps a log beside it) that must not be overwritten.
  const struct {
    const char* Name;
    std::function<void()> Make;
  } cases[] = {
      {"random bytes", [this] { Write_Bytes(File, Random_Bytes(8192, 1)); }},
      {"text", [this] { Write_Bytes(File, "level = 3\nhat = red\n"); }},
      {"random bytes with a log",
       [this] {
         Write_Bytes(File, Random_Bytes(4096, 2));
         Write_Bytes(File.string() + "-wal", Random_Bytes(4096, 3));
       }},
      {"an empty file beside a log",
       [this] {
         // SQLite takes a file of no bytes for a new, empty database. Here only the log beside it
         // shows that there is something to keep.
         Write_Bytes(File, "");
         Write_Bytes(File.string() + "-wal", Random_Bytes(4096, 5));
       }},
      {"another program's SQLite file",
       [this] {
         Make_Store_File();
         // The file stays a valid database with the expected table, so the id alone must be enough
         // to turn it away.
         Patch_Bytes(File, 68, "ABCD");  // the header's application id
       }},
      {"a newer store format",
       [this] {
         Make_Store_File();
         // The number is stored with its high byte first, so these four bytes read as version 9.
         // The length is given because the text starts with NUL bytes.
         Patch_Bytes(File, 60, std::string("\0\0\0\x09", 4));  // the header's user version
       }},
      {"a damaged table page",
       [this] {
         Make_Store_File();
         // With pages of 4096 bytes this spares the first page and the first 8 bytes of the
         // second. The file header still looks right, so the damage shows only when the table's
         // content is checked.
         Patch_Bytes(File, 4096 + 8, Random_Bytes(200, 4));
       }},
  };
  for (const auto& broken : cases) {
    SCOPED_TRACE(broken.Name);
    fs::remove_all(Directory);  // each case starts from an empty folder
    fs::create_directories(Directory);
    broken.Make();
    // Taken before the open, so that the set-aside copy can be compared byte for byte with what
    // was there.
    const std::string old_bytes = Read_Bytes(File);
    const bool had_log = fs::exists(File.string() + "-wal");
    const std::string old_log = had_log ? Read_Bytes(File.string() + "-wal") : "";

    std::string problem;
    std::unique_ptr<Key_Value_Store> store = Key_Value_Store::Open(File, problem);
    // A broken file is not fatal: the caller gets a working store together with a text saying what
    // happened.
    ASSERT_TRUE(store) << problem;
    const std::vector<fs::path> aside = Set_Aside_Files();
    ASSERT_EQ(aside.size(), 1u) << problem;
    EXPECT_TRUE(Read_Bytes(aside[0]) == old_bytes);
    if (had_log) {
      // The log has to move with its store and keep the matching name. Left behind, it would sit
      // beside the fresh store as if it belonged to that one.
      EXPECT_TRUE(Read_Bytes(aside[0].string() + "-wal") == old_log);
    }
    EXPECT_NE(problem.find(File.string()), std::string::npos) << problem;
    EXPECT_NE(problem.find(aside[0].string()), std::string::npos) << problem;
    // The report must fit on one line and name both the original path and the new one, so that the
    // old file can be found.
    EXPECT_EQ(problem.find('\n'), std::string::npos) << problem;

    EXPECT_TRUE(store->All_Entries().empty());
    EXPECT_TRUE(store->Set_Int("level", 1));
    // Closes the store before it is opened again. Assigning directly would run the second open
    // while the first store was still alive.
    store.reset();
    store = Open_Clean();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->Get_Int("level"), 1);
  }
}

TEST_F(Key_Value_Store_Test, Each_Broken_File_Gets_Its_Own_Name) {
  // Three broken files within moments of each other must get three names; if two shared one, a
  // later copy would replace an earlier one.
  for (unsigned seed : {1u, 2u, 3u}) {
    Write_Bytes(File, Random_Bytes(4096, seed));
    std::string problem;
    // The fresh store is a temporary and closes at once. The next pass then overwrites its file
    // with new random bytes.
    EXPECT_TRUE(Key_Value_Store::Open(File, problem)) << problem;
  }
  std::vector<std::string> contents;
  for (const fs::path& aside : Set_Aside_Files()) {
    contents.push_back(Read_Bytes(aside));
  }
  // A directory is listed in no particular order, so both lists are sorted before they are
  // compared.
  std::sort(contents.begin(), contents.end());
  std::vector<std::string> expected{Random_Bytes(4096, 1), Random_Bytes(4096, 2), Random_Bytes(4096, 3)};
  std::sort(expected.begin(), expected.end());
  EXPECT_TRUE(contents == expected);
}

TEST_F(Key_Value_Store_Test, A_Path_That_Cannot_Hold_A_Store_Gives_Null_And_Moves_Nothing) {
  Write_Bytes(Directory / "plain file", "keep me");
  fs::create_directory(Directory / "kelvar.db");
  // In the first path a plain file stands where a folder is needed; in the second a folder stands
  // where the store file should be. Neither is a broken store, so neither may be moved.
  for (const fs::path& file : {Directory / "plain file" / "kelvar.db", Directory / "kelvar.db"}) {
    std::string problem;
    EXPECT_FALSE(Key_Value_Store::Open(file, problem)) << file;
    EXPECT_NE(problem.find(file.string()), std::string::npos) << problem;
  }
  EXPECT_EQ(Read_Bytes(Directory / "plain file"), "keep me");
  EXPECT_TRUE(fs::is_directory(Directory / "kelvar.db"));
  EXPECT_TRUE(Set_Aside_Files().empty());
}

TEST_F(Key_Value_Store_Test, A_Store_That_Cannot_Be_Written_Is_Reported_Plainly_And_Left_As_It_Is) {
  const struct {
    const char* Name;
    mode_t File_Mode;       // of an existing store
    mode_t Directory_Mode;  // of its folder
    bool Store_Exists;
    const char* Says;
  } cases[] = {
      {"a read-only store", 0400, 0700, true, "is read-only"},
      {"a store in a folder that cannot be written", 0600, 0500, true, "cannot be written"},
      {"a new store in a folder that cannot be written", 0600, 0500, false, "cannot be written"},
  };
  for (const auto& locked : cases) {
    SCOPED_TRACE(locked.Name);
    fs::remove_all(Directory);
    fs::create_directories(Directory);
    std::string old_bytes;
    if (locked.Store_Exists) {
      {
        std::unique_ptr<Key_Value_Store> store = Open_Clean();
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->Set_Int("level", 4));
      }
      old_bytes = Read_Bytes(File);
      ASSERT_EQ(::chmod(File.c_str(), locked.File_Mode), 0);
    }
    // Done last, because the store could not be made in a folder with mode 0500. The mode goes
    // back to 0700 after the child ends, so the next case can empty the folder.
    ASSERT_EQ(::chmod(Directory.c_str(), locked.Directory_Mode), 0);
    std::string problem;
    // The open runs without privileges because root would pass over these modes and simply
    // succeed.
    const int code = Run_Without_Privileges(
        [&](std::string& report) {
          std::unique_ptr<Key_Value_Store> store = Key_Value_Store::Open(File, report);
          // Here 0 is the wanted result, no store; 1 means that the store opened in spite of the
          // modes.
          return store ? 1 : 0;
        },
        problem);
    ::chmod(Directory.c_str(), 0700);
    EXPECT_EQ(code, 0) << "no store: " << problem;
    EXPECT_NE(problem.find(File.string()), std::string::npos) << problem;
    EXPECT_NE(problem.find(locked.Says), std::string::npos) << problem;
    EXPECT_EQ(problem.find('\n'), std::string::npos) << problem;
    EXPECT_TRUE(Set_Aside_Files().empty()) << "nothing is set aside: the store is not broken";
    EXPECT_EQ(locked.Store_Exists ? Read_Bytes(File) : "", old_bytes);
    // In the case without a store, the failed open must not leave a new file behind.
    EXPECT_EQ(fs::exists(File), locked.Store_Exists);
  }
}

// One save of the game's size: a few keys and a record text of `bytes`.
bool Save_Once(Key_Value_Store& store, int number, std::size_t bytes) {
  Key_Value_Store::Transaction save = store.Begin_Transaction();
  // Stops at the first step that fails, and the destructor of the uncommitted transaction then
  // rolls the rest back. The number leads the text, so successive saves differ: number 2 with 4000
  // bytes stores 4001 characters.
  return save.Is_Active() && store.Set_Int("level", number) &&
         store.Set_String("world", std::to_string(number) + std::string(bytes, 'w')) && save.Commit();
}

TEST_F(Key_Value_Store_Test, A_Full_Disk_Is_Named_And_Saving_Resumes_When_Space_Returns) {
  // Declared before the store, so it still exists when the store closes at the end of the test.
  Kelvar_Test::Disk_Seam disk;
  std::unique_ptr<Key_Value_Store> store = Open_Clean();
  ASSERT_TRUE(store);
  ASSERT_TRUE(Save_Once(*store, 1, 4000));
  disk.Full = true;
  // Repeated so that a failed save is followed by another attempt. A transaction left open by the
  // first would make the second inactive, and the reason would no longer be the full disk.
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(Save_Once(*store, 2, 4000));
    EXPECT_EQ(store->Last_Error().rfind("disk full: ", 0), 0u) << store->Last_Error();
  }
  EXPECT_EQ(store->Get_Int("level"), 1) << "the failed saves are gone whole";
  disk.Full = false;
  // The same store object is used without reopening, so a full disk does not disable it for good.
  EXPECT_TRUE(Save_Once(*store, 3, 4000)) << store->Last_Error();
  store.reset();
  store = Open_Clean();
  ASSERT_TRUE(store);
  EXPECT_EQ(store->Get_Int("level"), 3);
}

// The wait for the disk that a log begins with belongs to the open, behind the loading
// screen: the first write of play, a single key or a whole save, does not wait for it.
TEST_F(Key_Value_Store_Test, Writes_After_Opening_Do_Not_Wait_For_The_Disk) {
  const struct {
    const char* Name;
    std::function<void()> Before;  // what the folder holds before the open
  } cases[] = {
      {"a new store", [] {}},
      {"a store closed by the last run, its log folded in",
       [&] {
         std::unique_ptr<Key_Value_Store> last_run = Open_Clean();
         ASSERT_TRUE(last_run && Save_Once(*last_run, 1, 4000));
       }},
      {"a store whose last run was killed, its log holding commits",
       [&] {
         ASSERT_EQ(Run_And_Crash([&] {
                     // Never closed: the process ends as a kill ends it.
                     Key_Value_Store* last_run = Open_Clean().release();
                     // Releasing the pointer keeps the store from being destroyed when this
                     // function returns. Closing it would fold the log in and leave nothing to
                     // test.
                     return last_run && Save_Once(*last_run, 1, 4000) ? 0 : 1;
                   }),
                   0);
         // Confirms that the setup worked: without commits in the log this case would be the same
         // as the one before.
         ASSERT_GT(fs::file_size(File.string() + "-wal"), 0u);
       }},
  };
  const struct {
    const char* Name;
    std::function<bool(Key_Value_Store&)> Write;
  } first_writes[] = {
      {"a single key", [](Key_Value_Store& store) { return store.Set_Int("Swipe_Freely_Shown", 1); }},
      {"a save", [](Key_Value_Store& store) { return Save_Once(store, 2, 4000); }},
  };
  for (const auto& c : cases) {
    for (const auto& write : first_writes) {
      SCOPED_TRACE(std::string(c.Name) + ", then " + write.Name);
      // The folder itself is removed and not made again here, so where the setup does nothing, the
      // open has to create it.
      fs::remove_all(Directory);
      c.Before();
      // Made after the setup, so only the open and the first write happen under it.
      Kelvar_Test::Disk_Seam disk;
      std::unique_ptr<Key_Value_Store> store = Open_Clean();
      ASSERT_TRUE(store);
      // Cleared after the open, whose own waits are allowed; from here on a wait counts against
      // the write.
      disk.Synced = false;
      EXPECT_TRUE(write.Write(*store)) << store->Last_Error();
      EXPECT_FALSE(disk.Synced);
    }
  }
}

// Folding the log into the store waits for the disk twice, and the new log once more:
// all on the store's own thread, not in the save that fills the log nor the one after.
TEST_F(Key_Value_Store_Test, Saves_That_Fill_The_Log_Do_Not_Wait_For_The_Disk) {
  Kelvar_Test::Disk_Seam disk;
  std::unique_ptr<Key_Value_Store> store = Open_Clean();
  ASSERT_TRUE(store);
  // Cleared once and not again inside the loop, so one wait in any of the 600 saves would still
  // show at the end.
  disk.Synced = false;
  std::uintmax_t largest = 0;
  for (int i = 0; i < 600; ++i) {  // about 2.4 MB of saves: the log's limit, twice over
    ASSERT_TRUE(Save_Once(*store, i, 4000)) << store->Last_Error();
    // As the game saves, seconds apart: the checkpoint has ended before the next save.
    store->Settle_Log();
    // Measured after each save because the log may shrink again; its size at the end would hide an
    // earlier peak.
    largest = std::max(largest, fs::file_size(File.string() + "-wal"));
  }
  EXPECT_FALSE(disk.Synced);
  // The extra 64 KiB leaves room for the log to pass its limit a little before it is folded in.
  EXPECT_LE(largest, Key_Value_Store::Log_Size_Limit_Bytes + 64 * 1024) << "the log was folded in";
  store.reset();
  store = Open_Clean();
  ASSERT_TRUE(store);
  // The loop counts from 0 to 599, so the last save must be the one found after reopening.
  EXPECT_EQ(store->Get_Int("level"), 599);
}

TEST_F(Key_Value_Store_Test, The_Write_Ahead_Log_Stays_Small_Over_Many_Saves) {
  std::unique_ptr<Key_Value_Store> store = Open_Clean();
  ASSERT_TRUE(store);
  std::uintmax_t largest = 0;
  // Runs without settling the log between saves, so saves may come while folding is still under
  // way. The values add up to about 12 MB, far more than either file may reach.
  for (int i = 0; i < 3000; ++i) {
    ASSERT_TRUE(Save_Once(*store, i, 4000)) << store->Last_Error();
    largest = std::max(largest, fs::file_size(File.string() + "-wal"));
  }
  EXPECT_LE(largest, Key_Value_Store::Log_Size_Limit_Bytes + 64 * 1024);
  // Each save replaces the same two keys, so the space of old values has to be used again.
  EXPECT_LE(fs::file_size(File), 256u * 1024) << "the store holds one save, not every save";
}

// Every file of the folder, by name, with its bytes.
std::map<std::string, std::string> Folder_Contents(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    // Names and bytes together make two snapshots differ when a file is added, removed, renamed or
    // rewritten.
    files[entry.path().filename().string()] = Read_Bytes(entry.path());
  }
  return files;
}

std::vector<std::string> Names(const std::map<std::string, std::string>& files) {
  std::vector<std::string> names;
  for (const auto& [name, bytes] : files) {
    // The map is ordered by name, so two such lists can be compared directly. They also keep raw
    // file bytes out of failure messages.
    names.push_back(name);
  }
  return names;
}

TEST_F(Key_Value_Store_Test, Opening_For_Reading_Changes_Nothing) {
  std::string problem;
  // Opening to write would create this file; opening to read must fail instead and name the path.
  EXPECT_FALSE(Key_Value_Store::Open_For_Reading(File, problem));
  EXPECT_NE(problem.find(File.string()), std::string::npos) << problem;
  EXPECT_FALSE(fs::exists(File)) << "no store is made";

  const struct {
    const char* Name;
    bool Log_Left;  // the last writer was killed, so its log holds commits
  } cases[] = {{"a store closed cleanly", false}, {"a store whose writer was killed", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    fs::remove_all(Directory);
    fs::create_directories(Directory);
    {
      std::unique_ptr<Key_Value_Store> store = Open_Clean();
      ASSERT_TRUE(store);
      ASSERT_TRUE(store->Set_Int("level", 6));
    }
    if (c.Log_Left) {
      ASSERT_EQ(Run_And_Crash([&] {
                  // Never closed: the crash leaves the connection as it was.
                  Key_Value_Store* store = Open_Clean().release();
                  return store && store->Set_Int("level", 8) ? 0 : 1;
                }),
                0);
      // Makes sure the 8 is waiting in a log, so that the reader has to combine both files.
      ASSERT_GT(fs::file_size(File.string() + "-wal"), 0u);
    }
    // Taken after the setup and before the reader, so any difference later on comes from the
    // reader.
    const std::map<std::string, std::string> before = Folder_Contents(Directory);
    {
      std::unique_ptr<Key_Value_Store> reader = Key_Value_Store::Open_For_Reading(File, problem);
      ASSERT_TRUE(reader) << problem;
      // The main file was closed with 6 and the killed writer's 8 went to the log, so a reader
      // that skipped the log would give 6.
      EXPECT_EQ(reader->Get_Int("level"), c.Log_Left ? 8 : 6) << "the log's commits are read";
      EXPECT_FALSE(reader->Set_Int("level", 7));
      EXPECT_EQ(Names(Folder_Contents(Directory)), Names(before)) << "nothing is made beside the store";
    }
    // Compared after the reader has closed, because closing an ordinary last connection folds the
    // log in and deletes it. That would change a store that was only being read.
    EXPECT_TRUE(Folder_Contents(Directory) == before) << "every file keeps its name and bytes";
  }

  const std::string broken = Random_Bytes(4096, 9);
  Write_Bytes(File, broken);
  // The case before left a log and an index. They go, so that the broken file stands alone;
  // removing a file that is not there is no error.
  fs::remove(File.string() + "-wal");
  fs::remove(File.string() + "-shm");
  // Opening to write would move this file aside and start afresh. A reader has to leave it in
  // place and give no store.
  EXPECT_FALSE(Key_Value_Store::Open_For_Reading(File, problem));
  EXPECT_NE(problem.find("is not a readable store"), std::string::npos) << problem;
  EXPECT_NE(problem.find("nothing was changed"), std::string::npos) << problem;
  EXPECT_TRUE(Read_Bytes(File) == broken) << "not set aside, not overwritten";
  EXPECT_TRUE(Set_Aside_Files().empty());
}

TEST_F(Key_Value_Store_Test, Reading_Beside_A_Running_Writer_Sees_Its_Commits) {
  std::unique_ptr<Key_Value_Store> writer = Open_Clean();
  ASSERT_TRUE(writer);
  ASSERT_TRUE(writer->Set_Int("level", 3));
  std::string problem;
  // The writer stays open throughout, and the last argument is given as true for this live store.
  std::unique_ptr<Key_Value_Store> reader = Key_Value_Store::Open_For_Reading(File, problem, true);
  ASSERT_TRUE(reader) << problem;
  EXPECT_EQ(reader->Get_Int("level"), 3);
  ASSERT_TRUE(writer->Set_Int("level", 4));
  // The same reader sees the later commit, so it must not hold on to the view of the store from
  // its first read.
  EXPECT_EQ(reader->Get_Int("level"), 4);
}

TEST_F(Key_Value_Store_Test, A_Disk_Full_At_Start_Is_Named_With_Its_Folder_And_Leaves_Nothing) {
  const struct {
    const char* Name;
    bool Store_Exists;  // closed cleanly: the store file alone
  } cases[] = {{"no store yet", false}, {"a store from an earlier run", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    fs::remove_all(Directory);
    fs::create_directories(Directory);
    if (c.Store_Exists) {
      std::unique_ptr<Key_Value_Store> store = Open_Clean();
      ASSERT_TRUE(store);
      ASSERT_TRUE(store->Set_Int("level", 5));
    }
    const std::map<std::string, std::string> before = Folder_Contents(Directory);
    // Made after the earlier store has closed, so the setup runs on a disk with space and only the
    // open below meets a full one.
    Kelvar_Test::Disk_Seam disk;
    disk.Full = true;
    std::string problem;
    EXPECT_FALSE(Key_Value_Store::Open(File, problem));
    // The text has to begin with the cause, so the message for a full disk can be told from that
    // for a broken store.
    EXPECT_EQ(problem.rfind("disk full: ", 0), 0u) << problem;
    EXPECT_NE(problem.find(Directory.string()), std::string::npos) << problem;
    // With no earlier store the folder was empty and must be empty again, without a half-made
    // file. On failure the names alone are printed, since the bytes would be unreadable.
    EXPECT_TRUE(Folder_Contents(Directory) == before) << testing::PrintToString(Names(Folder_Contents(Directory)));
  }
}

}  // namespace
