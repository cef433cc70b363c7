// kelvorn_bench KELVORN [JOINTS...]: converts benchmark frames of 1,000,
// 10,000 and 50,000 joints (or the sizes given) with the KELVORN binary and
// reports for each the conversion time, the time of one plain pass over the
// same file (C stdio reads every line and splits it into blank- or
// comma-separated tokens; nothing of the converter takes part), their ratio,
// the peak memory of the conversion and the growth exponent from the size
// before.  Exit status 1 when a conversion fails or a target is missed: at the
// largest size the conversion costs at most 12 plain passes and grows with an
// exponent of at most 1.10 from the size before (10,000 joints by default).
// Each size is also converted with the Y and Z axes swapped, within the same
// number of passes.
//
// Times are processor times (user + system), the fastest of several runs, so
// that other work on the machine disturbs them little; the wall time of the
// fastest conversion is shown beside.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/model.h"
#include "support/format.h"
#include "support/platform.h"
#include "support/text.h"

namespace {

using namespace kelvorn;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kReadUnit = 42;
constexpr int kRuns = 5;          // conversions per size; the fastest counts
constexpr int kPasses = 7;        // plain passes per size; the fastest counts
constexpr double kMaxPasses = 12.0;
constexpr double kMaxExponent = 1.10;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }
double seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; }

// Processor time of this process so far.
double cpuNow() {
  timespec t{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Where the plain pass leaves its token sum, so that it is not optimised away.
volatile long long passSink = 0;

// One plain pass over PATH with C stdio: every line read with getline and
// split into tokens at blanks, tabs and commas; the sum of the token lengths
// and their count is kept.  LINES receives the number of lines.
double plainPass(const std::string& path, int& lines) {
  double t0 = cpuNow();
  std::FILE* f = std::fopen(path.c_str(), "r");
  if (f == nullptr) return -1.0;
  char* buf = nullptr;
  std::size_t cap = 0;
  long long tokens = 0, chars = 0;
  lines = 0;
  for (ssize_t n; (n = ::getline(&buf, &cap, f)) >= 0;) {
    ++lines;
    bool inToken = false;
    for (ssize_t i = 0; i < n; ++i) {
      char c = buf[i];
      if (c == ' ' || c == '\t' || c == ',' || c == '\r' || c == '\n') {
        inToken = false;
        continue;
      }
      if (!inToken) ++tokens;
      inToken = true;
      ++chars;
    }
  }
  std::free(buf);
  bool failed = std::ferror(f) != 0;
  std::fclose(f);
  passSink = passSink + tokens + chars;
  double t = cpuNow() - t0;
  return failed ? -1.0 : t;
}

struct Conversion {
  double seconds = -1.0;  // processor time
  double wall = -1.0;
  long peakKb = 0;
  bool completed = false;
};

// Runs KELVORN in DIR on model.std with the dialogue answers of the file
// ANSWERS on standard input; the console goes to a file there.
Conversion convert(const std::string& kelvorn, const fs::path& dir, const char* answers) {
  Conversion c;
  Clock::time_point t0 = Clock::now();
  pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    int in = ::open(answers, O_RDONLY);
    int out = ::open("console", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0) ::_exit(126);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(out, 2);
    ::execl(kelvorn.c_str(), kelvorn.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  if (pid < 0) return c;
  int status = 0;
  rusage ru{};
  if (::wait4(pid, &status, 0, &ru) != pid) return c;
  c.wall = seconds(Clock::now() - t0);
  c.seconds = seconds(ru.ru_utime) + seconds(ru.ru_stime);
  c.peakKb = ru.ru_maxrss;
  std::string console;
  if (plat::open(kReadUnit, (dir / "console").string(), plat::Status::Old) == 0) {
    FixedText<132> line;
    while (plat::readLine(kReadUnit, line) == 0) console += std::string(line.view()) + "\n";
    plat::close(kReadUnit);
  }
  c.completed = WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
                console.find("C O M P L E T E D") != std::string::npos;
  return c;
}

struct Row {
  bench::Frame frame;
  int lines = 0;
  std::uintmax_t bytes = 0;
  double convert = 0.0, wall = 0.0, pass = 0.0;
  double swap = 0.0;  // the conversion with the Y and Z axes swapped
  long peakKb = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    plat::writeLine(plat::kStdOut, "usage: kelvorn_bench KELVORN [JOINTS...]");
    return 2;
  }
  const std::string kelvorn = fs::absolute(argv[1]).string();
  std::vector<int> sizes;
  for (int k = 2; k < argc; ++k) sizes.push_back(std::atoi(argv[k]));
  if (sizes.empty()) sizes = {1000, 10000, 50000};

  fs::path root = fs::temp_directory_path() / ("kelvorn-bench-" + std::to_string(::getpid()));
  fs::create_directories(root);
  std::vector<Row> rows;
  bool ok = true;
  for (int n : sizes) {
    Row r;
    r.frame = bench::frameFor(n);
    fs::path dir = root / std::to_string(n);
    fs::create_directories(dir);
    const std::string model = (dir / "model.std").string();
    if (!bench::writeFrame(model, r.frame) ||
        plat::open(kReadUnit, (dir / "answers").string(), plat::Status::Unknown) != 0) {
      writeFmt(plat::kStdOut, R"("cannot write in " A)", {dir.string()});
      return 1;
    }
    plat::writeLine(kReadUnit, "model.std");
    plat::writeLine(kReadUnit, "Y");
    plat::writeLine(kReadUnit, "N");
    plat::writeLine(kReadUnit, "frame");
    plat::close(kReadUnit);
    if (plat::open(kReadUnit, (dir / "answers_swap").string(), plat::Status::Unknown) != 0) {
      writeFmt(plat::kStdOut, R"("cannot write in " A)", {dir.string()});
      return 1;
    }
    plat::writeLine(kReadUnit, "model.std");
    plat::writeLine(kReadUnit, "Y");
    plat::writeLine(kReadUnit, "Y");
    plat::writeLine(kReadUnit, "frame");
    plat::close(kReadUnit);
    r.bytes = fs::file_size(model);

    r.pass = 1e30;
    for (int p = 0; p < kPasses; ++p) r.pass = std::min(r.pass, plainPass(model, r.lines));
    if (r.pass < 0.0) {
      writeFmt(plat::kStdOut, R"("cannot read " A)", {model});
      return 1;
    }
    r.convert = 1e30;
    for (int k = 0; k < kRuns; ++k) {
      Conversion c = convert(kelvorn, dir, "answers");
      if (!c.completed) {
        writeFmt(plat::kStdOut, R"("conversion of " I8 " joints did not complete; see " A)",
                 {r.frame.joints, (dir / "console").string()});
        return 1;
      }
      if (c.seconds < r.convert) {
        r.convert = c.seconds;
        r.wall = c.wall;
      }
      r.peakKb = std::max(r.peakKb, c.peakKb);
    }
    r.swap = 1e30;
    for (int k = 0; k < kRuns; ++k) {
      Conversion c = convert(kelvorn, dir, "answers_swap");
      if (!c.completed) {
        writeFmt(plat::kStdOut, R"("swapped conversion of " I8 " joints did not complete; see " A)",
                 {r.frame.joints, (dir / "console").string()});
        return 1;
      }
      r.swap = std::min(r.swap, c.seconds);
      r.peakKb = std::max(r.peakKb, c.peakKb);
    }
    rows.push_back(r);
  }

  plat::writeLine(plat::kStdOut, "");
  plat::writeLine(plat::kStdOut,
                  "  joints members   lines    bytes  convert ms  (wall ms)    pass ms   ratio  peak MB  exponent");
  double lastRatio = 0.0, lastExponent = 0.0;
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const Row& r = rows[k];
    lastRatio = r.convert / std::max(r.pass, 1e-9);
    std::vector<FmtArg> v{r.frame.joints,          r.frame.members(),
                          r.lines,                 static_cast<long long>(r.bytes),
                          r.convert * 1000.0,      r.wall * 1000.0,
                          r.pass * 1000.0,
                          lastRatio,               static_cast<double>(r.peakKb) / 1024.0};
    if (k > 0) {
      const Row& q = rows[k - 1];
      lastExponent = std::log(r.convert / q.convert) /
                     std::log(static_cast<double>(r.frame.joints) / q.frame.joints);
      v.push_back(lastExponent);
      writeFmt(plat::kStdOut, R"f(I8 I8 I8 I9 F12.1 2X "(" F8.1 ")" F11.2 F8.1 F9.1 F10.2)f",
               std::span<const FmtArg>(v.data(), v.size()));
    } else {
      writeFmt(plat::kStdOut, R"f(I8 I8 I8 I9 F12.1 2X "(" F8.1 ")" F11.2 F8.1 F9.1)f",
               std::span<const FmtArg>(v.data(), v.size()));
    }
  }
  plat::writeLine(plat::kStdOut, "");
  plat::writeLine(plat::kStdOut, "  joints     swapped ms   ratio");
  double swapRatio = 0.0;
  for (const Row& r : rows) {
    swapRatio = r.swap / std::max(r.pass, 1e-9);
    writeFmt(plat::kStdOut, R"(I8 F15.1 F8.1)", {r.frame.joints, r.swap * 1000.0, swapRatio});
  }
  plat::writeLine(plat::kStdOut, "");
  if (rows.size() >= 2) {
    bool ratioOk = lastRatio <= kMaxPasses, expOk = lastExponent <= kMaxExponent;
    writeFmt(plat::kStdOut, R"("  ratio at the largest size    " F8.1 "  (target <= 12)    " A)",
             {lastRatio, ratioOk ? "met" : "MISSED"});
    writeFmt(plat::kStdOut, R"("  exponent to the largest size " F8.2 "  (target <= 1.10)  " A)",
             {lastExponent, expOk ? "met" : "MISSED"});
    bool swapOk = swapRatio <= kMaxPasses;
    writeFmt(plat::kStdOut, R"("  swapped ratio at the largest  " F7.1 "  (target <= 12)    " A)",
             {swapRatio, swapOk ? "met" : "MISSED"});
    ok = ratioOk && expOk && swapOk;
  }
  fs::remove_all(root);
  return ok ? 0 : 1;
}
