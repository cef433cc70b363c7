// Entry point: the work-array size from the command line (millions of words),
// the allocation, the stand-alone run and its exit status.
#include <unistd.h>

#include <csignal>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/kelvorn.h"
#include "app/size.h"
#include "support/platform.h"
#include "support/workarray.h"

namespace {

void onSignal(int sig) {
  // Ctrl-C and a closed console end the run at once.
  const char* msg = sig == SIGINT ? "kelvorn: interrupted\n" : "kelvorn: terminated\n";
  std::size_t n = 0;
  while (msg[n] != '\0') ++n;
  ssize_t ignored = write(2, msg, n);
  (void)ignored;
  std::_Exit(2);
}

void say(std::string_view text) { kelvorn::plat::writeNoAdvance(kelvorn::plat::kStdOut, text); }

}  // namespace

int main(int argc, char** argv) {
  using namespace kelvorn;
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);
  std::signal(SIGHUP, onSignal);
  prepareScratchHeap();

  float product = 0.0f;
  int NWIWA = 50000000;
  if (argc > 1) NWIWA = workArraySize(argv[1], product);
  else product = 50000000.0f;
  char buf[160];
  if (NWIWA <= 0) {
    std::snprintf(buf, sizeof buf, "\n The nwiwa value (%d) is zero or negative! \n", NWIWA);
    say(buf);
    return 1;
  }
  WorkArray wa;
  IntView placeholder;  // the host's work array: nothing reads it in a stand-alone run
  int millions = NWIWA / 1000000;
  if (!wa.allocate(NWIWA)) {
    say("\a");
    say("\n\n ***************************************************** ");
    std::snprintf(buf, sizeof buf, "\n ******  Allocating %4d million words failed!  ****** ",
                  millions);
    say(buf);
    say("\n ***************************************************** \n\n");
    return 1;
  }
  wa.trustZeros();  // only the store writes to it
  if (millions >= 1)
    std::snprintf(buf, sizeof buf, "\n\n %d million words successfully allocated \n\n", millions);
  else
    std::snprintf(buf, sizeof buf, "\n\n %.2f million words successfully allocated \n\n",
                  static_cast<double>(product / 1000000.0f));
  say(buf);

  int result = KELVORN(wa.IW(), wa.RW(), NWIWA, placeholder, placeholder, 1);
  if (result == 0) {
    plat::flushAll();
    return 0;
  }
  std::snprintf(buf, sizeof buf, "\n Return value from kelvorn: %d \n", result);
  say(buf);
  plat::flushAll();
  return 1;
}
