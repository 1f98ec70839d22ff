// Cost of a whole save: one transaction of 10,000 strings of about 100 bytes written to
// a store file, and every value of it read back.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/store/key_value_store.h"

namespace {

namespace fs = std::filesystem;
using Engine::Key_Value_Store;

constexpr int Entry_Count = 10000;
constexpr std::size_t Value_Size = 100;

// A fresh directory under the system's temporary directory, removed afterwards.
class Scratch_Directory {
 public:
  // mkdtemp rewrites the XXXXXX of `pattern` in place, so `pattern` ends up holding the name of
  // the directory it made. On failure Path stays empty, which Bench_Store checks before it opens a
  // store.
  Scratch_Directory() {
    std::string pattern = (fs::temp_directory_path() / "kelvar_store_bench_XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) {
      Path = pattern;
    }
  }
  // Not copyable, because the destructor of a copy would delete the directory while the original
  // still uses it.
  Scratch_Directory(const Scratch_Directory&) = delete;
  Scratch_Directory& operator=(const Scratch_Directory&) = delete;
  ~Scratch_Directory() {
    std::error_code ignored;
    fs::remove_all(Path, ignored);
  }

  fs::path Path;
};

struct Save {
  std::vector<std::string> Keys;
  std::vector<std::string> Values;
  std::size_t Bytes = 0;  // keys and values together
};

Save Make_Save() {
  Save save;
  for (int i = 0; i < Entry_Count; ++i) {
    save.Keys.push_back("item." + std::to_string(i));
    // The key overwrites the start of the filler without changing the length, so every value is
    // distinct and exactly Value_Size bytes: for i = 27, "item.27" and then 93 times 'b'. The
    // longest key, "item.9999", has 9 characters and fits.
    std::string value(Value_Size, static_cast<char>('a' + i % 26));
    value.replace(0, save.Keys.back().size(), save.Keys.back());
    save.Values.push_back(std::move(value));
    save.Bytes += save.Keys.back().size() + save.Values.back().size();
  }
  return save;
}

std::uintmax_t File_Size(const fs::path& file) {
  std::error_code missing;
  const std::uintmax_t size = fs::file_size(file, missing);
  // A file that does not exist counts as 0, so Report can add the -wal file whether or not there
  // is one.
  return missing ? 0 : size;
}

// A store in a scratch directory, for one benchmark run.
struct Bench_Store {
  // Declared before Store, so that the store is destroyed first and its directory is removed after
  // it.
  Scratch_Directory Scratch;
  std::unique_ptr<Key_Value_Store> Store;

  explicit Bench_Store(benchmark::State& state) {
    // This text is reported when there is no directory, since the || then skips Open.
    std::string problem = "cannot create a temporary directory";
    if (Scratch.Path.empty() || !(Store = Key_Value_Store::Open(Scratch.Path / "kelvar.db", problem))) {
      state.SkipWithError(problem.c_str());
    }
  }

  bool Write(const Save& save, benchmark::State& state) {
    Key_Value_Store::Transaction transaction = Store->Begin_Transaction();
    for (int i = 0; i < Entry_Count; ++i) {
      Store->Set_String(save.Keys[i], save.Values[i]);
    }
    if (!transaction.Commit()) {
      state.SkipWithError(Store->Last_Error().c_str());
      return false;
    }
    return true;
  }

  void Report(const Save& save, benchmark::State& state) const {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * save.Bytes));
    state.counters["save_bytes"] = static_cast<double>(save.Bytes);
    state.counters["file_bytes"] =
        static_cast<double>(File_Size(Scratch.Path / "kelvar.db") + File_Size(Scratch.Path / "kelvar.db-wal"));
  }
};

void Write_A_Save(benchmark::State& state) {
  const Save save = Make_Save();
  Bench_Store bench(state);
  if (!bench.Store) {
    return;
  }
  for (auto _ : state) {
    // Write has already marked the run as skipped, and the loop must be left at once after that.
    if (!bench.Write(save, state)) {
      return;
    }
  }
  bench.Report(save, state);
}

void Read_A_Save(benchmark::State& state) {
  const Save save = Make_Save();
  Bench_Store bench(state);
  // The save is written before the timed loop, so only the reads are measured.
  if (!bench.Store || !bench.Write(save, state)) {
    return;
  }
  for (auto _ : state) {
    std::size_t read_bytes = 0;
    for (int i = 0; i < Entry_Count; ++i) {
      read_bytes += bench.Store->Get_String(save.Keys[i]).size();
    }
    // Keeps the compiler from dropping the sum, and the reads with it, as unused.
    benchmark::DoNotOptimize(read_bytes);
  }
  bench.Report(save, state);
}

}  // namespace

BENCHMARK(Write_A_Save)->Unit(benchmark::kMillisecond);
BENCHMARK(Read_A_Save)->Unit(benchmark::kMillisecond);
