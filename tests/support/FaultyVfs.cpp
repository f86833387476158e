/*
 * Puts a thin layer between SQLite and the platform's own file layer, and lets a test make chosen
 * calls return an error. Each opened file is a small header followed by the real layer's file; the
 * methods find the real file behind the header and forward to it, and those that can be made to
 * fail ask Check first. Rules, counters and the registered layer sit in one process-wide state, so
 * two FaultyVfs objects alive at once would share it.
 */
#include "tests/support/FaultyVfs.h"

#include <cstring>

namespace testing_support {
namespace {

using Op = FaultyVfs::Op;
using Kind = FaultyVfs::File;

// Lives for the whole process: a connection opened through the layer may outlive the test.
struct State {
  sqlite3_vfs vfs{};
  sqlite3_vfs* real = nullptr;
  std::vector<FaultyVfs::Rule> rules;
  int calls[static_cast<int>(Op::Count)] = {};
  int failures = 0;
};
State& S() {
  static State s;
  return s;
}

// Our header first, the real layer's file right after it.
struct FaultFile {
  // Has to stay first: SQLite hands back a pointer to this member, and F casts it to the whole
  // header.
  sqlite3_file base;
  Kind kind;
  sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};
// The real file starts right where this header ends, so a size that is a multiple of 8 keeps it
// aligned to 8 bytes.
static_assert(sizeof(FaultFile) % 8 == 0);

FaultFile* F(sqlite3_file* f) { return reinterpret_cast<FaultFile*>(f); }
sqlite3_file* R(sqlite3_file* f) { return F(f)->real(); }
const sqlite3_io_methods* M(sqlite3_file* f) { return R(f)->pMethods; }

// Counts the call, then walks the rules in the order they were added; the first one that is due
// returns its error and leaves the later ones untouched. With skip 3 and count 1, matching calls
// one to three pass, the fourth fails, and from the fifth on the spent rule is passed over. A
// negative count is never used up.
int Check(Op op, Kind kind) {
  State& s = S();
  ++s.calls[static_cast<int>(op)];
  for (auto& r : s.rules) {
    if (r.op != op || (r.file != Kind::Any && r.file != kind)) continue;
    if (r.skip > 0) {
      --r.skip;
      continue;
    }
    if (r.count == 0) continue;
    if (r.count > 0) --r.count;
    ++s.failures;
    return r.error;
  }
  return SQLITE_OK;
}

int Close(sqlite3_file* f) { return M(f)->xClose(R(f)); }
int Read(sqlite3_file* f, void* buf, int n, sqlite3_int64 off) {
  if (int rc = Check(Op::Read, F(f)->kind)) return rc;
  return M(f)->xRead(R(f), buf, n, off);
}
int Write(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
  if (int rc = Check(Op::Write, F(f)->kind)) return rc;
  return M(f)->xWrite(R(f), buf, n, off);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  if (int rc = Check(Op::Truncate, F(f)->kind)) return rc;
  return M(f)->xTruncate(R(f), size);
}
int Sync(sqlite3_file* f, int flags) {
  if (int rc = Check(Op::Sync, F(f)->kind)) return rc;
  return M(f)->xSync(R(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return M(f)->xFileSize(R(f), size); }
int Lock(sqlite3_file* f, int l) { return M(f)->xLock(R(f), l); }
int Unlock(sqlite3_file* f, int l) { return M(f)->xUnlock(R(f), l); }
int CheckReserved(sqlite3_file* f, int* out) { return M(f)->xCheckReservedLock(R(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return M(f)->xFileControl(R(f), op, arg); }
int SectorSize(sqlite3_file* f) { return M(f)->xSectorSize(R(f)); }
int Device(sqlite3_file* f) { return M(f)->xDeviceCharacteristics(R(f)); }
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  if (int rc = Check(Op::ShmMap, F(f)->kind)) return rc;
  return M(f)->xShmMap(R(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return M(f)->xShmLock(R(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) { M(f)->xShmBarrier(R(f)); }
int ShmUnmap(sqlite3_file* f, int del) { return M(f)->xShmUnmap(R(f), del); }
int Fetch(sqlite3_file* f, sqlite3_int64 off, int n, void** out) {
  return M(f)->xFetch(R(f), off, n, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 off, void* p) { return M(f)->xUnfetch(R(f), off, p); }

const sqlite3_io_methods kMethods = {
    3,       Close,      Read,          Write,       Truncate,   Sync,   FileSize,
    Lock,    Unlock,     CheckReserved, FileControl, SectorSize, Device, ShmMap,
    ShmLock, ShmBarrier, ShmUnmap,      Fetch,       Unfetch,
};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  FaultFile* f = F(file);
  // SQLite calls xClose even after a failed open unless pMethods is null, so it is cleared before
  // an injected error can return.
  f->base.pMethods = nullptr;
  f->kind = (flags & SQLITE_OPEN_MAIN_DB) ? Kind::Main
            : (flags & SQLITE_OPEN_WAL)   ? Kind::Wal
                                          : Kind::Other;
  if (int rc = Check(Op::Open, f->kind)) return rc;
  sqlite3_vfs* real = S().real;
  std::memset(f->real(), 0, static_cast<size_t>(real->szOsFile));
  int rc = real->xOpen(real, name, f->real(), flags, outFlags);
  if (rc != SQLITE_OK || !f->real()->pMethods) return rc;
  f->base.pMethods = &kMethods;
  return SQLITE_OK;
}

}  // namespace

FaultyVfs::FaultyVfs() {
  State& s = S();
  // The real default is looked up once, before this layer is first registered; a lookup made while
  // the layer is the default would find the layer itself and make it forward to itself.
  if (!s.real) {
    s.real = sqlite3_vfs_find(nullptr);
    s.vfs = *s.real;
    s.vfs.zName = "faulty";
    // SQLite allocates this many bytes for each file, so it must cover our header and the real
    // file behind it.
    s.vfs.szOsFile = static_cast<int>(sizeof(FaultFile)) + s.real->szOsFile;
    s.vfs.xOpen = &Open;
    s.vfs.pNext = nullptr;
  }
  Clear();
  for (int& c : s.calls) c = 0;
  s.failures = 0;
  sqlite3_vfs_register(&s.vfs, 1);
}

FaultyVfs::~FaultyVfs() {
  Clear();
  sqlite3_vfs_unregister(&S().vfs);
  sqlite3_vfs_register(S().real, 1);
}

void FaultyVfs::Fail(const Rule& rule) { S().rules.push_back(rule); }
void FaultyVfs::Clear() { S().rules.clear(); }
int FaultyVfs::Calls(Op op) const { return S().calls[static_cast<int>(op)]; }
int FaultyVfs::Failures() const { return S().failures; }

}  // namespace testing_support
