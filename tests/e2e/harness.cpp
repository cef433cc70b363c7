// The end-to-end harness: fork and exec of the real binary, bounded in time.
#include "tests/e2e/harness.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace kelvorn::e2e {

namespace fs = std::filesystem;

// The name joins the tag, the process id and a counter that grows with each call, so calls in one
// test process never share a directory; remove_all clears anything left from an earlier process
// that had the same pid.
fs::path freshDir(std::string_view tag) {
  static int serial = 0;
  fs::path d = fs::temp_directory_path() /
               ("kelvorn-" + std::string(tag) + "-" + std::to_string(::getpid()) + "-" +
                std::to_string(++serial));
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

// Binary mode keeps CR LF as written, which the log checks depend on. A file that cannot be opened
// gives an empty string.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Truncates and writes in binary, so the text lands byte for byte with no line-end translation.
void writeFile(const fs::path& p, std::string_view text) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// Puts a CR before each LF, so "a\nb\n" becomes "a\r\nb\r\n"; a CR already there is not looked at,
// so CR LF becomes CR CR LF.
std::string crlf(std::string_view lfText) {
  std::string r;
  for (char c : lfText) {
    if (c == '\n') r += '\r';
    r += c;
  }
  return r;
}

// Replaces what follows each "Max used space: " to the line's end with '#', so console outputs can
// be compared even when that figure differs.
std::string maskConsole(std::string_view console) {
  std::string r(console);
  const std::string key = "     Max used space: ";
  std::size_t at = 0;
  while ((at = r.find(key, at)) != std::string::npos) {
    std::size_t from = at + key.size();
    std::size_t end = r.find('\n', from);
    if (end == std::string::npos) end = r.size();
    // The whole I10 field, blanks included, so the mask does not depend on
    // how many digits the figure has.
    for (std::size_t i = from; i < end; ++i) r[i] = '#';
    at = end;
  }
  return r;
}

// Standard input comes from a file written first, and output and errors go to files, so no pipe
// can fill and block the child while the parent polls.
RunResult run(const fs::path& dir, std::string_view stdinText, const std::vector<std::string>& args,
              int timeoutSeconds) {
  RunResult res;
  res.dir = dir;
  fs::path in = dir / ".stdin", out = dir / ".stdout", err = dir / ".stderr";
  writeFile(in, stdinText);
  pid_t pid = ::fork();
  if (pid == 0) {
    // Exit code 126 marks a failed setup in the child and 127 a failed exec, both before the
    // binary runs.
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    int fi = ::open(in.c_str(), O_RDONLY);
    int fo = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int fe = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fi < 0 || fo < 0 || fe < 0) ::_exit(126);
    ::dup2(fi, 0);
    ::dup2(fo, 1);
    ::dup2(fe, 2);
    std::vector<std::string> argvs{KELVORN_BIN};
    argvs.insert(argvs.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argvs) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  // Polls every 5 ms. Past the deadline the child is killed and reaped, and status -1 marks the
  // time-out; its files are kept.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  int wstatus = 0;
  for (;;) {
    pid_t r = ::waitpid(pid, &wstatus, WNOHANG);
    if (r == pid) break;
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &wstatus, 0);
      res.status = -1;
      res.console = readFile(out);
      res.errors = readFile(err);
      return res;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // A child ended by a signal reports 128 plus the signal number, as shells do.
  if (WIFEXITED(wstatus)) res.status = WEXITSTATUS(wstatus);
  else if (WIFSIGNALED(wstatus)) res.status = 128 + WTERMSIG(wstatus);
  res.console = readFile(out);
  res.errors = readFile(err);
  // Removed only after a normal end, so the leftovers of a timed-out run stay in the directory.
  fs::remove(in);
  fs::remove(out);
  fs::remove(err);
  return res;
}

// Right-justifies in 7 columns, so 10 becomes five blanks then "10"; wider numbers are returned
// without padding.
std::string i7(int v) {
  const std::string n = std::to_string(v);
  return std::string(n.size() < 7 ? 7 - n.size() : 0, ' ') + n;
}

std::string atLine(int line) { return "   At line" + i7(line) + " of the STAAD file"; }

std::string warning(std::string_view text) { return " *** Warning:  " + std::string(text); }

}  // namespace kelvorn::e2e
