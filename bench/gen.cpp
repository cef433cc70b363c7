// kelvorn_gen JOINTS FILE: writes the benchmark frame nearest to JOINTS joints
// as a STAAD file and tells its size.
#include <cstdlib>
#include <string>

#include "bench/model.h"
#include "support/format.h"
#include "support/platform.h"

int main(int argc, char** argv) {
  using namespace kelvorn;
  if (argc != 3 || std::atoi(argv[1]) < 1) {
    plat::writeLine(plat::kStdOut, "usage: kelvorn_gen JOINTS FILE");
    return 2;
  }
  bench::Frame f = bench::frameFor(std::atoi(argv[1]));
  if (!bench::writeFrame(argv[2], f)) {
    writeFmt(plat::kStdOut, R"("kelvorn_gen: cannot write " A)", {argv[2]});
    return 1;
  }
  writeFmt(plat::kStdOut, R"(A ":" I8 " joints," I8 " members")", {argv[2], f.joints, f.members()});
  return 0;
}
