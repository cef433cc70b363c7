// kelvorn_host: a host program of our own.  It converts the model into the
// converter's work array (mode 2, no questions: no terminal), takes the
// counts (mode 4), books the arrays they call for and takes the model's
// arrays (mode 5), checks that a call of mode 7 changes nothing, and then
// has the QEX file written with a prefix of its own (mode 3).  Then it
// converts a file that ends inside a block, which must come back as -1, and
// a good file after it in the same process.  Every value received is
// compared with the converter's own; exit status 1 on any difference.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "tests/app/host.h"

namespace {

using namespace kelvorn;
using namespace kelvorn::host;

int failures = 0;

void check(bool ok, const std::string& what) {
  std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
  if (!ok) ++failures;
}

}  // namespace

int main() {
  Host h("program");

  // Mode 2: loads decoded and the axes swapped without a question.
  check(h.call(2) == 0, "mode 2 converts");
  check(h.converted(ctl::NLDCS) == 2, "both load cases decoded");
  {
    const std::vector<std::int32_t> t = Host::words(h.IW(), arr::TCOORD);
    std::vector<double> xyz(t.size() / 2);
    std::memcpy(xyz.data(), t.data(), t.size() * sizeof(std::int32_t));
    check(xyz.size() == 12 && xyz[0] == 1 && xyz[1] == -3 && xyz[2] == 2, "joint 1 at (1, -3, 2)");
  }

  // Mode 4: the counts, with the four derived ones.
  check(h.call(4) == 0, "mode 4 gives the counts");
  const CtlName same[] = {ctl::NNP,    ctl::NEL,    ctl::NBEAM,  ctl::NMA,      ctl::NGE,
                          ctl::NLC,    ctl::NTRANS, ctl::NECC,   ctl::MXELNP,   ctl::NWMNPC,
                          ctl::NLDCS,  ctl::MXGEPR, ctl::MXMAPR, ctl::NELGRP,   ctl::MXICEGPR,
                          ctl::NwMMGRUP, ctl::NwMEGR};
  for (CtlName n : same)
    check(h.value(n) == h.converted(n), std::string(n.name) + " = " + std::to_string(h.value(n)));
  check(h.value(ctl::MXLDCX) == h.converted(ctl::NLDCS), "MXLDCX = NLDCS");
  check(h.value(ctl::NELLOA) == h.converted(ctl::NEL), "NELLOA = NEL");
  check(h.value(ctl::NNPLOA) == h.converted(ctl::NNP), "NNPLOA = NNP");
  check(h.value(ctl::MXGRUP) == h.converted(ctl::NELGRP), "MXGRUP = NELGRP");
  check(h.value(ctl::NNP) == 4 && h.value(ctl::NEL) == 3 && h.value(ctl::NLDCS) == 2, "4 joints, 3 elements, 2 cases");

  // Mode 5: every array, into receivers booked from those counts; the model
  // has groups, so every array is there and every copy succeeds.
  check(h.value(ctl::NELGRP) == 2, "NELGRP = 2 (the two groups)");
  bookReceivers(h);
  const int r5 = h.call(5);
  check(r5 == 0, "mode 5 returns " + std::to_string(r5));
  for (const Copied& c : copiedArrays()) {
    const std::string_view name = c.array->name;
    const std::vector<std::int32_t> src = Host::words(h.IW(), name), dst = Host::words(h.IW2(), name);
    if (DMSINQ(h.IW(), name, 3) <= 0) {
      check(false, std::string(name) + " is not in the model");
      continue;
    }
    bool ok = false;
    if (c.rule == Rule::Partly) {
      ok = dst.size() <= src.size() && std::equal(dst.begin(), dst.end(), src.begin());
    } else {
      ok = dst == src && DMSINQ(h.IW2(), name, 1) == DMSINQ(h.IW(), name, 1);
    }
    check(ok, std::string(name) + " received (" + std::to_string(DMSINQ(h.IW2(), name, 1)) + ")");
  }

  // Mode 7: the units are read again, nothing changes.
  {
    const std::vector<std::int32_t> before(h.IW2().data(), h.IW2().data() + h.IW2().size());
    check(h.call(7) == 0, "mode 7 returns 0");
    check(std::equal(before.begin(), before.end(), h.IW2().data()), "mode 7 changes nothing");
  }

  // Mode 3 on the rewound file: the QEX file under the host's prefix, the
  // unit left open for the host.
  {
    const std::string prefix = "hostrun";
    h.book(arr::ICRPRE.name, kPrefixWords, "IN");
    int e = 0;
    const int p = ARGTIP(h.IW2(), arr::ICRPRE, 0, e);
    for (std::size_t k = 0; k < prefix.size(); ++k) h.IW2()(p + static_cast<int>(k)) = prefix[k];
    plat::rewind(kLRUSTD);
    check(h.call(3) == 0, "mode 3 converts and writes");
    check(plat::isOpen(kLPUQEX), "the QEX unit is left open");
    plat::close(kLPUQEX);
    check(std::filesystem::exists(h.dir / "hostrun_qex.fem"), "hostrun_qex.fem written");
    check(h.converted(ctl::LPUQEX) == kLPUQEX, "the host's QEX unit stored");
  }
  const std::string log = h.log();
  check(log.find("F A I L E D") == std::string::npos, "no FAILED banner");

  // A file that ends inside a block: the reader's stop comes back to this
  // host as -1, with the reason and FAILED in its log and its units open;
  // the process goes on, and a good file converts after it.
  {
    std::ofstream(h.dir / "cut.std", std::ios::binary)
        << "STAAD SPACE\r\ncut\r\nshort\r\nJOINT COORDINATES\r\n1 0 0 0; 2 1 0 0\r\nMEMBER INCIDENCES\r\n1 1 2\r\n";
    plat::open(kLRUSTD, "cut.std", plat::Status::Old);
    check(h.call(2) == -1, "a file that ends inside a block gives -1");
    check(plat::isOpen(kLRUSTD) && plat::isOpen(kLPU), "the host's units stay open");
    const std::string cut = h.log().substr(log.size());
    check(cut.find("     ATTEMPT TO READ THROUGH AN END OF FILE\r\n     (    1 TIMES )\r\n") != std::string::npos,
          "the log says why");
    const std::string banner = "  ======    S T A A D     C O N V E R T I O N     F A I L E D    ======\r\n";
    check(cut.size() >= banner.size() && cut.substr(cut.size() - banner.size()) == banner, "FAILED ends the log");
    check(h.call(4) == -1, "nothing to copy from after it");
    plat::open(kLRUSTD, "model.std", plat::Status::Old);
    check(h.call(2) == 0, "the next file converts");
    check(h.call(4) == 0 && h.value(ctl::NNP) == 4 && h.value(ctl::NLDCS) == 2, "and gives its counts");
  }

  std::printf("%d failures\n", failures);
  return failures == 0 ? 0 : 1;
}
