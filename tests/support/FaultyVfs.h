#pragma once
// An SQLite file layer over the real one that fails chosen calls the way a full or failing disk
// does, so tests can take the settings store through "disk full" and I/O errors at exact moments.
//   FaultyVfs vfs;                                   // installed as SQLite's default until gone
//   vfs.Fail({FaultyVfs::Op::Write, SQLITE_FULL});   // every write from now on fails
//   vfs.Fail({FaultyVfs::Op::Write, SQLITE_IOERR_WRITE, FaultyVfs::File::Wal, 3, 1});
//   vfs.Clear();                                     // the disk is well again
#include <sqlite3.h>

#include <vector>

namespace testing_support {

class FaultyVfs {
 public:
  enum class Op { Write, Sync, Truncate, Read, ShmMap, Open, Count };
  enum class File { Any, Main, Wal, Other };
  struct Rule {
    Op op;
    int error;  // what the call returns, e.g. SQLITE_FULL, SQLITE_IOERR_WRITE
    File file = File::Any;
    int skip = 0;    // matching calls that still succeed first
    int count = -1;  // calls that fail after those; -1: all of them
  };

  FaultyVfs();
  ~FaultyVfs();
  FaultyVfs(const FaultyVfs&) = delete;
  FaultyVfs& operator=(const FaultyVfs&) = delete;

  void Fail(const Rule& rule);
  void Clear();
  // Calls of a kind seen since the layer was installed (failed ones included), and failures.
  int Calls(Op op) const;
  int Failures() const;
};

}  // namespace testing_support
