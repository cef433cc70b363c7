// kelvorn_bench KELVORN [JOINTS...]: converts benchmark frames of 1,000,
// 10,000 and 50,000 joints (or the sizes given) with the KELVORN binary and
// reports for each the conversion time against a floor that no change to the
// converter moves: one plain read pass over the STAAD file plus one plain
// write pass of the QEX file the conversion wrote.  Also shown: the read pass
// alone and its ratio, the peak memory of the conversion and the growth
// exponent from the size before.  Exit status 1 when a conversion fails or a
// target is missed: at the largest size the conversion costs at most 3.5
// floors and grows with an exponent of at most 1.10 from the size before
// (10,000 joints by default), both with the axes as they are and with the Y
// and Z axes swapped.
//
// Small models: the smallest frame and every STAAD file of
// ../shared/corpus/staad (from the current folder, when it is there), each
// against a floor of its own: an empty process (this program run again with
// --empty, which returns at once) plus its read pass plus its write pass.
// Target: the median at most 2.5 floors.  Beside them, the cost per call of
// a hundred conversions of examples/frame.std through the host entry in one
// process, and the stand-alone run of the same file.
//
// The read pass: C stdio reads every line and splits it into blank- or
// comma-separated tokens; nothing of the converter takes part.  The write pass
// writes a file of the QEX file's size in which every number of the QEX file
// (IDs, coordinates, boundary code digits, loads: every token that spells a
// number) is edited again with std::to_chars into its own column, the rest of
// the text copied; the whole file goes out with one fwrite.  A converter that
// must read every line and edit every number it writes cannot beat the two.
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

#include "bench/hostloop.h"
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
constexpr int kPasses = 7;        // plain read and write passes per size; the fastest counts
constexpr double kMaxFloors = 3.5;
constexpr double kMaxSmallFloors = 2.5;  // the median of the small models
constexpr int kHostCalls = 100;
const char* const kCorpus = "../shared/corpus/staad";
const char* const kExample = "examples/frame.std";
constexpr double kMaxExponent = 1.10;
const char* const kQexFile = "frame_qex.fem";     // what the answers name the output
const char* const kWrittenFile = "write_pass.fem";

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

// The whole of the file at PATH in TEXT (untimed); false when it cannot be read.
bool slurp(const std::string& path, std::string& text) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  text.clear();
  char chunk[65536];
  for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) text.append(chunk, n);
  bool failed = std::ferror(f) != 0;
  std::fclose(f);
  return !failed;
}

// One plain write pass: the numbers of LAYOUT edited into BUF (kept between
// passes, so that its first touch is not timed) and BUF written to PATH with
// one fwrite.
double writePass(const bench::QexLayout& layout, std::string& buf, const std::string& path) {
  double t0 = cpuNow();
  bench::editNumbers(layout, buf);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return -1.0;
  bool failed = std::fwrite(buf.data(), 1, buf.size(), f) != buf.size();
  failed = std::fclose(f) != 0 || failed;
  double t = cpuNow() - t0;
  return failed ? -1.0 : t;
}

struct WriteFloor {
  std::uintmax_t bytes = 0;  // of the QEX file
  long long numbers = 0, integers = 0;
  double seconds = -1.0;
};

// The fastest write pass of the QEX file the conversion left in DIR.
WriteFloor writeFloor(const fs::path& dir) {
  WriteFloor w;
  std::string qex;
  if (!slurp((dir / kQexFile).string(), qex)) return w;
  const bench::QexLayout layout = bench::qexLayout(qex);
  w.bytes = qex.size();
  w.numbers = static_cast<long long>(layout.numbers.size());
  w.integers = layout.integers();
  std::string buf;
  w.seconds = 1e30;
  for (int p = 0; p < kPasses; ++p) {
    double t = writePass(layout, buf, (dir / kWrittenFile).string());
    if (t < 0.0) return WriteFloor{};
    w.seconds = std::min(w.seconds, t);
  }
  return w;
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


// One way of converting a size: the fastest of its conversions and the write
// pass of the QEX file it wrote.
struct Timing {
  double convert = 0.0, wall = 0.0;
  WriteFloor write;
};

struct Row {
  bench::Frame frame;
  int lines = 0;
  std::uintmax_t bytes = 0;
  double pass = 0.0;
  Timing plain, swapped;  // the axes as they are; the Y and Z axes swapped
  long peakKb = 0;
  double floor(const Timing& t) const { return pass + t.write.seconds; }
  double floors(const Timing& t) const { return t.convert / std::max(floor(t), 1e-9); }
};

// The growth exponent of a time from the size before (Q) to this one (R).
double growth(const Row& q, double tq, const Row& r, double tr) {
  return std::log(tr / tq) / std::log(static_cast<double>(r.frame.joints) / q.frame.joints);
}

// The dialogue answers NAME in DIR: the model, loads decoded, SWAP for the
// axes, the output name.
bool writeAnswers(const fs::path& dir, const char* name, const char* swap) {
  if (plat::open(kReadUnit, (dir / name).string(), plat::Status::Unknown) != 0) return false;
  plat::writeLine(kReadUnit, "model.std");
  plat::writeLine(kReadUnit, "Y");
  plat::writeLine(kReadUnit, swap);
  plat::writeLine(kReadUnit, "frame");
  plat::close(kReadUnit);
  return true;
}

// Converts in DIR with ANSWERS kRuns times and keeps the fastest in T, then
// times the write pass of the QEX file written; false, with a message, when a
// conversion does not complete or its QEX file cannot be read or rewritten.
bool timeConversions(const std::string& kelvorn, const fs::path& dir, const char* answers,
                     const char* what, Row& r, Timing& t) {
  t.convert = 1e30;
  for (int k = 0; k < kRuns; ++k) {
    Conversion c = convert(kelvorn, dir, answers);
    if (!c.completed) {
      writeFmt(plat::kStdOut, R"(A " of " I8 " joints did not complete; see " A)",
               {what, r.frame.joints, (dir / "console").string()});
      return false;
    }
    if (c.seconds < t.convert) {
      t.convert = c.seconds;
      t.wall = c.wall;
    }
    r.peakKb = std::max(r.peakKb, c.peakKb);
  }
  t.write = writeFloor(dir);
  if (t.write.seconds < 0.0) {
    writeFmt(plat::kStdOut, R"("cannot read " A " or write " A)",
             {(dir / kQexFile).string(), (dir / kWrittenFile).string()});
    return false;
  }
  return true;
}

// Writes the frame of about N joints in its folder under ROOT and times its
// read pass and both conversions into R; false, with a message, on a failure.
bool measure(const std::string& kelvorn, const fs::path& root, int n, Row& r) {
  r.frame = bench::frameFor(n);
  fs::path dir = root / std::to_string(n);
  fs::create_directories(dir);
  const std::string model = (dir / "model.std").string();
  if (!bench::writeFrame(model, r.frame) || !writeAnswers(dir, "answers", "N") ||
      !writeAnswers(dir, "answers_swap", "Y")) {
    writeFmt(plat::kStdOut, R"("cannot write in " A)", {dir.string()});
    return false;
  }
  r.bytes = fs::file_size(model);
  r.pass = 1e30;
  for (int p = 0; p < kPasses; ++p) r.pass = std::min(r.pass, plainPass(model, r.lines));
  if (r.pass < 0.0) {
    writeFmt(plat::kStdOut, R"("cannot read " A)", {model});
    return false;
  }
  return timeConversions(kelvorn, dir, "answers", "conversion", r, r.plain) &&
         timeConversions(kelvorn, dir, "answers_swap", "swapped conversion", r, r.swapped);
}

// The conversions against the read pass alone.
void printConversions(const std::vector<Row>& rows) {
  plat::writeLine(plat::kStdOut, "");
  plat::writeLine(plat::kStdOut,
                  "  joints members   lines    bytes  convert ms  (wall ms)    pass ms   ratio  peak MB  exponent");
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const Row& r = rows[k];
    std::vector<FmtArg> v{r.frame.joints,           r.frame.members(),
                          r.lines,                  static_cast<long long>(r.bytes),
                          r.plain.convert * 1000.0, r.plain.wall * 1000.0,
                          r.pass * 1000.0,          r.plain.convert / std::max(r.pass, 1e-9),
                          static_cast<double>(r.peakKb) / 1024.0};
    if (k > 0) {
      v.push_back(growth(rows[k - 1], rows[k - 1].plain.convert, r, r.plain.convert));
      writeFmt(plat::kStdOut, R"f(I8 I8 I8 I9 F12.1 2X "(" F8.1 ")" F11.2 F8.1 F9.1 F10.2)f",
               std::span<const FmtArg>(v.data(), v.size()));
    } else {
      writeFmt(plat::kStdOut, R"f(I8 I8 I8 I9 F12.1 2X "(" F8.1 ")" F11.2 F8.1 F9.1)f",
               std::span<const FmtArg>(v.data(), v.size()));
    }
  }
}

// The floors: the QEX file's size and numbers, the write pass, read + write,
// and the conversion against them.
void printFloors(const std::vector<Row>& rows) {
  plat::writeLine(plat::kStdOut, "");
  plat::writeLine(plat::kStdOut, "  joints  QEX bytes  numbers integers   write ms   floor ms  floors");
  for (const Row& r : rows) {
    writeFmt(plat::kStdOut, R"(I8 I11 I9 I9 F11.2 F11.2 F8.2)",
             {r.frame.joints, static_cast<long long>(r.plain.write.bytes), r.plain.write.numbers,
              r.plain.write.integers, r.plain.write.seconds * 1000.0, r.floor(r.plain) * 1000.0,
              r.floors(r.plain)});
  }
}

// The conversions with the axes swapped, against the read pass and against
// their own floor (the write pass of the QEX file they wrote).
void printSwapped(const std::vector<Row>& rows) {
  plat::writeLine(plat::kStdOut, "");
  plat::writeLine(plat::kStdOut,
                  "  joints     swapped ms   ratio   write ms   floor ms  floors  exponent");
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const Row& r = rows[k];
    std::vector<FmtArg> v{r.frame.joints,
                          r.swapped.convert * 1000.0,
                          r.swapped.convert / std::max(r.pass, 1e-9),
                          r.swapped.write.seconds * 1000.0,
                          r.floor(r.swapped) * 1000.0,
                          r.floors(r.swapped)};
    if (k > 0) {
      v.push_back(growth(rows[k - 1], rows[k - 1].swapped.convert, r, r.swapped.convert));
      writeFmt(plat::kStdOut, R"(I8 F15.1 F8.1 F11.2 F11.2 F8.2 F10.2)",
               std::span<const FmtArg>(v.data(), v.size()));
    } else {
      writeFmt(plat::kStdOut, R"(I8 F15.1 F8.1 F11.2 F11.2 F8.2)",
               std::span<const FmtArg>(v.data(), v.size()));
    }
  }
}

// Processor time of the fastest of kPasses runs of this program with
// --empty: the start and end of a process that does nothing.
double emptyProcess(const std::string& self) {
  double best = 1e30;
  for (int k = 0; k < kPasses; ++k) {
    pid_t pid = ::fork();
    if (pid == 0) {
      ::execl(self.c_str(), self.c_str(), "--empty", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    int status = 0;
    rusage ru{};
    if (pid < 0 || ::wait4(pid, &status, 0, &ru) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
      return -1.0;
    best = std::min(best, seconds(ru.ru_utime) + seconds(ru.ru_stime));
  }
  return best;
}

// A small model against its own floor: an empty process + read + write.
struct Small {
  std::string name;
  std::uintmax_t bytes = 0;
  double convert = 0.0, pass = 0.0, write = 0.0;
  bool completed = false;
  double floor(double empty) const { return empty + pass + write; }
};

// Copies MODEL into DIR as model.std with the answers of the frames.
bool smallFolder(const fs::path& dir, const fs::path& model) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  fs::copy_file(model, dir / "model.std", fs::copy_options::overwrite_existing, ec);
  return !ec && writeAnswers(dir, "answers", "N");
}

// Times the read pass, the conversions and the write pass of the model in
// DIR; a model that does not convert is kept as such (not counted).
Small measureSmall(const std::string& kelvorn, const fs::path& dir, const std::string& name) {
  Small m;
  m.name = name;
  const std::string model = (dir / "model.std").string();
  m.bytes = fs::file_size(model);
  int lines = 0;
  m.pass = 1e30;
  for (int p = 0; p < kPasses; ++p) m.pass = std::min(m.pass, plainPass(model, lines));
  m.convert = 1e30;
  for (int k = 0; k < kRuns; ++k) {
    const Conversion c = convert(kelvorn, dir, "answers");
    if (!c.completed) return m;
    m.convert = std::min(m.convert, c.seconds);
  }
  m.write = writeFloor(dir).seconds;
  m.completed = m.pass >= 0.0 && m.write >= 0.0;
  return m;
}

// The smallest frame (already timed in ROW) and the corpus files.
std::vector<Small> smallModels(const std::string& kelvorn, const fs::path& root, const Row& row) {
  std::vector<Small> models;
  Small f;
  f.name = "frame of " + std::to_string(row.frame.joints) + " joints";
  f.bytes = row.bytes;
  f.convert = row.plain.convert;
  f.pass = row.pass;
  f.write = row.plain.write.seconds;
  f.completed = true;
  models.push_back(f);
  std::error_code ec;
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(kCorpus, ec))
    if (e.path().extension() == ".std") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  for (std::size_t k = 0; k < files.size(); ++k) {
    const fs::path dir = root / ("corpus" + std::to_string(k + 1));
    if (!smallFolder(dir, files[k])) continue;
    models.push_back(measureSmall(kelvorn, dir, files[k].stem().string()));
  }
  return models;
}

// The small models against their floors; the median of those that convert.
double printSmall(const std::vector<Small>& models, double empty) {
  plat::writeLine(plat::kStdOut, "");
  writeFmt(plat::kStdOut, R"f("  small models: floor = empty process (" F5.2 " ms) + read pass + write pass")f",
           {empty * 1000.0});
  plat::writeLine(plat::kStdOut, "  model                                       bytes  convert ms   floor ms  floors");
  std::vector<double> floors;
  for (const Small& m : models) {
    std::string name = m.name.substr(0, std::min<std::size_t>(m.name.size(), 40));
    name.resize(40, ' ');  // left-justified in its column
    if (!m.completed) {
      writeFmt(plat::kStdOut, R"f(2X A40 I9 "   does not convert (not counted)")f", {name, static_cast<long long>(m.bytes)});
      continue;
    }
    const double fl = m.floor(empty);
    floors.push_back(m.convert / std::max(fl, 1e-9));
    writeFmt(plat::kStdOut, R"(2X A40 I9 F12.2 F11.2 F8.2)",
             {name, static_cast<long long>(m.bytes), m.convert * 1000.0, fl * 1000.0, floors.back()});
  }
  if (floors.empty()) return 0.0;
  std::sort(floors.begin(), floors.end());
  const std::size_t n = floors.size();
  return n % 2 == 1 ? floors[n / 2] : 0.5 * (floors[n / 2 - 1] + floors[n / 2]);
}

// Processor time per call of kHostCalls conversions of the model in DIR
// through the host entry, in a child process of its own.
double hostPerCall(const fs::path& dir) {
  int fds[2];
  if (::pipe(fds) != 0) return -1.0;
  plat::flushAll();  // the child must not write what the bench has written
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    double t = -1.0;
    if (::chdir(dir.c_str()) == 0) t = bench::hostCalls("model.std", kHostCalls);
    const bool sent = ::write(fds[1], &t, sizeof t) == static_cast<ssize_t>(sizeof t);
    ::_exit(sent ? 0 : 1);
  }
  ::close(fds[1]);
  double t = -1.0;
  if (pid < 0 || ::read(fds[0], &t, sizeof t) != static_cast<ssize_t>(sizeof t)) t = -1.0;
  ::close(fds[0]);
  int status = 0;
  if (pid > 0) ::waitpid(pid, &status, 0);
  return t;
}

// The example converted stand-alone (the fastest of kRuns) and through the
// host entry; false when either fails or the example is not there.
bool printHost(const std::string& kelvorn, const fs::path& root, double empty) {
  const fs::path dir = root / "example";
  if (!fs::exists(kExample) || !smallFolder(dir, kExample)) return true;
  const Small alone = measureSmall(kelvorn, dir, kExample);
  const double host = alone.completed ? hostPerCall(dir) : -1.0;
  plat::writeLine(plat::kStdOut, "");
  if (host < 0.0) {
    writeFmt(plat::kStdOut, R"("  " A " does not convert stand-alone or through the host entry")", {kExample});
    return false;
  }
  writeFmt(plat::kStdOut,
           R"f("  " A ": " I3 " conversions through the host entry " F8.2 " ms per call;" /)f"
           R"f("  the stand-alone run " F8.2 " ms (floor " F6.2 " ms, empty process " F6.2 " ms)")f",
           {kExample, kHostCalls, host * 1000.0, alone.convert * 1000.0, alone.floor(empty) * 1000.0,
            empty * 1000.0});
  return true;
}

// One line of the verdict; true when VALUE is within TARGET.
bool verdict(std::string_view label, double value, double target, const char* targetText) {
  const bool ok = value <= target;
  writeFmt(plat::kStdOut, R"("  " A F8.2 "  (target <= " A ")  " A)",
           {label, value, targetText, ok ? "met" : "MISSED"});
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "--empty") return 0;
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
  for (int n : sizes) {
    Row r;
    if (!measure(kelvorn, root, n, r)) return 1;
    rows.push_back(r);
  }
  const double empty = emptyProcess(fs::read_symlink("/proc/self/exe").string());
  if (empty < 0.0) {
    plat::writeLine(plat::kStdOut, "cannot run the empty process");
    return 1;
  }
  const std::vector<Small> small = smallModels(kelvorn, root, rows.front());
  printConversions(rows);
  printFloors(rows);
  printSwapped(rows);
  const double median = printSmall(small, empty);
  bool ok = printHost(kelvorn, root, empty);
  plat::writeLine(plat::kStdOut, "");
  if (rows.size() >= 2) {
    const Row& r = rows.back();
    const Row& q = rows[rows.size() - 2];
    ok = verdict("floors at the largest size        ", r.floors(r.plain), kMaxFloors, "3.5") && ok;
    ok = verdict("exponent to the largest size      ", growth(q, q.plain.convert, r, r.plain.convert),
                 kMaxExponent, "1.10") && ok;
    ok = verdict("swapped floors at the largest     ", r.floors(r.swapped), kMaxFloors, "3.5") && ok;
    ok = verdict("swapped exponent to the largest   ",
                 growth(q, q.swapped.convert, r, r.swapped.convert), kMaxExponent, "1.10") && ok;
  }
  ok = verdict("median floors of the small models ", median, kMaxSmallFloors, "2.5") && ok;
  if (rows.size() >= 2) {
    const Row& r = rows.back();
    writeFmt(plat::kStdOut, R"f("  read passes at the largest size  " F8.1 "  (shown only)")f",
             {r.plain.convert / std::max(r.pass, 1e-9)});
  }
  fs::remove_all(root);
  return ok ? 0 : 1;
}
