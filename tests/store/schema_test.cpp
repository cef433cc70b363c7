// Every schema array a whole conversion leaves booked holds the length its
// rule gives for the counts of the control record: a stand-alone run of the
// driver with loads decoded, and a host's conversion of its own model.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/kelvorn.h"
#include "store/ar.h"
#include "store/dms.h"
#include "store/model.h"
#include "support/platform.h"
#include "support/workarray.h"
#include "tests/app/host.h"
#include "tests/e2e/harness.h"

namespace kelvorn {
namespace {

namespace fs = std::filesystem;

// Every array of the schema that has a length rule.
constexpr const ModelArray* kRuled[] = {
    &arr::MSTRU,  &arr::MNPEX,  &arr::NBOUN,    &arr::TCOORD, &arr::MUSRGE, &arr::MEXGEO,
    &arr::MGETYP, &arr::TCRGEO, &arr::MELEX,    &arr::MELTYP, &arr::MELGEO, &arr::MELMAT,
    &arr::MPMNPC, &arr::MNPC,   &arr::MELECC,   &arr::MELLOC, &arr::MELTRANS, &arr::MEXLOC,
    &arr::MEXTRA, &arr::MEXECC, &arr::ECC,      &arr::MNELNP, &arr::MELNP,  &arr::ZLOC,
    &arr::RNTRAN, &arr::TNMASS, &arr::ADMA,     &arr::X_ELMASS, &arr::MELFLD, &arr::MELFIX,
    &arr::ICHMAT, &arr::MEXLOA, &arr::ICLOTY,   &arr::MLOTYP, &arr::CONLOA, &arr::DISLOA,
    &arr::SURLOA, &arr::VOLMLO, &arr::ICRPRE,
};

// The arrays booked before their counts are final: the driver books the
// local systems for the element reader's count (one per element, NLC = NEL)
// and the local-axis reader's merge lowers NLC afterwards, so they keep
// room for more systems than the model ends with.
bool bookedBeforeFinalCounts(const ModelArray& a) { return &a == &arr::MEXLOC || &a == &arr::ZLOC; }

// The ruled arrays booked in the store IW whose booked length is not the
// rule's length for the counts at booking time, each as "NAME booked L,
// rule R".
std::vector<std::string> offRule(IntView IW) {
  int ierr = 0;
  const ModelCounts counts = modelCounts(modelControl(IW, 0, ierr), 0, ierr);
  EXPECT_EQ(ierr, 0);
  ModelCounts atBooking = counts;
  atBooking.NLC = counts.NEL;
  std::vector<std::string> off;
  for (const ModelArray* a : kRuled) {
    if (DMSINQ(IW, a->name, 3) <= 0) continue;  // not booked, or no storage
    const std::int64_t booked = DMSINQ(IW, a->name, 1);
    std::int64_t rule = a->len(counts);
    if (bookedBeforeFinalCounts(*a)) {
      EXPECT_GT(booked, rule) << a->name << ": the merge has nothing to lower in this model";
      rule = a->len(atBooking);
    }
    if (booked != rule) {
      off.push_back(std::string(a->name) + " booked " + std::to_string(booked) + ", rule " +
                    std::to_string(rule));
    }
  }
  return off;
}

// The ruled arrays of the list that IW holds.
int bookedCount(IntView IW) {
  int n = 0;
  for (const ModelArray* a : kRuled) n += DMSINQ(IW, a->name, 3) > 0;
  return n;
}

TEST(SchemaLengths, EveryArrayOfAStandAloneRunHasItsRuleLength) {
  const fs::path dir = e2e::freshDir("schema_lengths");
  e2e::writeFile(dir / "m.std", std::string(host::kModel));
  e2e::writeFile(dir / "answers.txt", "m.std\ny\nn\nout\n");
  fs::current_path(dir);
  ASSERT_EQ(plat::open(5, "answers.txt", plat::Status::Old), 0);
  ASSERT_EQ(plat::open(6, "console.txt", plat::Status::Unknown), 0);
  constexpr int kWords = 3000000;
  WorkArray wa;
  ASSERT_TRUE(wa.allocate(kWords));
  ASSERT_EQ(KELVORN(wa.IW(), wa.RW(), kWords, IntView(), IntView(), 1), 0)
      << e2e::readFile(dir / "kelvorn.out");
  plat::closeAll();
  EXPECT_EQ(offRule(wa.IW()), std::vector<std::string>{});
  EXPECT_EQ(bookedCount(wa.IW()), static_cast<int>(std::size(kRuled)));
}

TEST(SchemaLengths, EveryArrayOfAHostConversionHasItsRuleLength) {
  host::Host h("schema");
  h.book(arr::ICRPRE.name, kPrefixWords, arr::ICRPRE.dtype);
  ASSERT_EQ(h.call(3), 0) << h.log();
  EXPECT_EQ(offRule(h.IW()), std::vector<std::string>{});
  EXPECT_EQ(bookedCount(h.IW()), static_cast<int>(std::size(kRuled)));
}

}  // namespace
}  // namespace kelvorn
