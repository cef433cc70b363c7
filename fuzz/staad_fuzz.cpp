// Fuzz target: arbitrary bytes as the STAAD file of a whole stand-alone
// conversion, run in this process.  Each input is written to model.std in a
// private temporary folder; the dialogue (file name, decode loads, swap,
// prefix) comes from a fixed answers file on unit 5 and the console goes to
// /dev/null; a small user_prof.txt stands beside the model.  Every reader and the writer that the driver calls are reached
// without changes here.
//
// A run may end in two ways: KELVORN returns 0 or -1 (a file too short for
// its title lines included), or the free-format reader stops the run with
// status 1 (reading past the end of the file).  Anything else -- another
// result or status, a fatal message, a sanitizer report, a crash or a hang
// -- is a defect and aborts with the reason on stderr.
#include <sys/mman.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "app/kelvorn.h"
#include "store/dms.h"
#include "support/platform.h"
#include "support/workarray.h"

namespace {

using namespace kelvorn;

// A few million words: enough for every reader's scratch areas on small
// models, small enough to clear for each input.
constexpr std::int64_t kWords = 4'000'000;
constexpr std::size_t kPage = 4096;

constexpr std::string_view kAnswers = "model.std\nY\nY\nqex\n";

// A user profile file beside the model, so that the lookup of sections that
// no table resolves is reached: comments, data lines, a line that does not
// read and a type of no section row.
constexpr std::string_view kUserProf =
    "! user sections\n"
    "IPE999          2 999 10 300 20\n"
    "BADLINE         2 100 abc\n"
    "he300a          2, 290, 8.5, 300, 14\n"
    "ODD7            7 1 1 1 1\n"
    "PIPE60          1 60.3 4 0 0\n";
// A user section table file that inputs can name on a TABLE line (the
// dictionary holds "TABLE 2 USERTAB.TXT"); lower case on disk, as a table
// file written by hand often is.
constexpr std::string_view kTableFile =
    "* sections for the fuzzer\nUNIT MM\nISECTION\nI1\n300 8 150 12 150 12\nI2\n200 6 100 8\n";

struct RunEnded {
  int status;
  std::string message;
};

void unwind(int status, std::string_view message) { throw RunEnded{status, std::string(message)}; }

[[noreturn]] void defect(const std::string& why) {
  std::fprintf(stderr, "\nkelvorn fuzz: DEFECT: %s\n", why.c_str());
  std::fflush(stderr);
  std::abort();
}

void writeWhole(const char* name, const void* data, std::size_t size) {
  int fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) defect(std::string("harness: cannot write ") + name);
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = ::write(fd, p, size);
    if (n <= 0) defect(std::string("harness: cannot write ") + name);
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  ::close(fd);
}

// The work array lives in its own mapping with an inaccessible page behind
// it, so a write past its end faults.  Before each run the words the last
// run used are cleared, so every run starts from the zeroed memory that a
// fresh process gets.  The store's storage never has holes and its
// high-water mark is the highest word it ever handed out; when it cannot
// tell (no store, or a mark out of range) the whole array is cleared.
std::int32_t* words = nullptr;
std::size_t wordBytes = 0;
std::size_t dirtyBytes = 0;  // what the last run may have written

void mapWorkArray() {
  wordBytes = (static_cast<std::size_t>(kWords) * 4 + kPage - 1) / kPage * kPage;
  void* p = ::mmap(nullptr, wordBytes + kPage, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) defect("harness: cannot map the work array");
  if (::mprotect(static_cast<char*>(p) + wordBytes, kPage, PROT_NONE) != 0)
    defect("harness: cannot protect the guard page");
  words = static_cast<std::int32_t*>(p);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Each process (libFuzzer's fork mode starts many) converts in a folder of
  // its own under KELVORN_FUZZ_TMP (the run script's, which it removes) or,
  // without it, in memory (/dev/shm) where there is such a folder, else the
  // system's temporary folder; removed when the process ends normally.  Every
  // input rewrites the model, the log and the QEX file: on a disk file system
  // each rewrite of a truncated file costs a flush.
  static std::string folder;
  const char* base = std::getenv("KELVORN_FUZZ_TMP");
  bool made = false;
  for (const char* b : {base != nullptr && *base != '\0' ? base : "/dev/shm", "/tmp"}) {
    folder = std::string(b) + "/kelvorn-fuzz-XXXXXX";
    made = ::mkdtemp(folder.data()) != nullptr;
    if (made || b == base) break;
  }
  if (!made || ::chdir(folder.c_str()) != 0) defect("harness: no temporary folder");
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  });
  writeWhole("answers", kAnswers.data(), kAnswers.size());
  writeWhole("user_prof.txt", kUserProf.data(), kUserProf.size());
  writeWhole("usertab.txt", kTableFile.data(), kTableFile.size());
  mapWorkArray();
  plat::setExitHandler(unwind);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  writeWhole("model.std", data, size);
  std::memset(words, 0, dirtyBytes);
  plat::resetUnits();
  if (plat::open(plat::kStdIn, "answers", plat::Status::Old) != 0 ||
      plat::open(plat::kStdOut, "/dev/null", plat::Status::Unknown) != 0)
    defect("harness: cannot connect the console");

  IntView IW(words, kWords);
  RealView RW(reinterpret_cast<double*>(words), kWords / 2);
  IntView placeholder;
  try {
    int result = KELVORN(IW, RW, static_cast<int>(kWords), placeholder, placeholder, 1);
    if (result != 0 && result != -1) defect("KELVORN returned " + std::to_string(result));
  } catch (const RunEnded& end) {
    if (end.message.empty()) {
      if (end.status != 1) defect("stop with status " + std::to_string(end.status));
    } else {
      defect("fatal: " + end.message);
    }
  }
  plat::resetUnits();
  const int mark = DMSINF(IW, 6);
  dirtyBytes = mark >= 1 && mark <= kWords ? static_cast<std::size_t>(mark) * 4 : wordBytes;
  return 0;
}
