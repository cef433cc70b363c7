// The benchmark frame and its STAAD text; the QEX file taken apart for the
// bench's plain write pass.
#include "bench/model.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <string_view>
#include <vector>

#include "support/platform.h"

namespace kelvorn::bench {
namespace {

constexpr int kUnit = 41;
constexpr int kLevels = 5;
constexpr int kGirderEvery = 10;
constexpr int kRecordsPerLine = 4;  // as the STAAD editor writes them
constexpr int kIdsPerLine = 12;     // explicit ID lists
constexpr int kIdsPerList = 120;    // IDs of one continued list
constexpr int kRangeChunk = 1000;   // members or joints named by one TO range line
constexpr int kGroupSize = 10;      // members of each numbered group
constexpr int kSlabBays = 10;       // roof bays in z under the slab
constexpr int kColumnChunk = 100;   // columns given one user section by a line

// The user table, in mm: wide flanges (area, depth, web, width, flange) and
// pipes (outside and inside diameter).
struct UserSection {
  const char* name;
  double d[5];
};
constexpr UserSection kWideFlanges[] = {
    {"UB203X133", {3200, 206.8, 6.4, 133.9, 9.6}},  {"UB254X146", {4100, 259.6, 7.3, 147.3, 12.7}},
    {"UB305X165", {5600, 310.4, 7.9, 166.9, 13.7}}, {"UB356X171", {7300, 363.4, 9.1, 173.2, 15.7}},
    {"UB406X178", {8600, 412.8, 10.6, 179.5, 16.0}}, {"UB457X191", {10900, 467.2, 11.4, 192.8, 19.6}},
    {"UB533X210", {13300, 544.5, 12.7, 211.9, 21.3}}, {"UB610X229", {17500, 612.2, 14.0, 230.2, 22.1}},
    {"UC203X203", {5900, 215.8, 9.4, 206.4, 17.3}}, {"UC254X254", {9300, 266.7, 12.8, 258.8, 20.5}},
    {"UC305X305", {12300, 314.5, 15.0, 306.4, 21.3}}, {"UC356X368", {16100, 362.0, 17.2, 372.6, 25.0}},
};
constexpr UserSection kPipes[] = {
    {"CHS219X8", {219.1, 203.1}},  {"CHS273X10", {273.0, 253.0}}, {"CHS324X10", {323.9, 303.9}},
    {"CHS356X12", {355.6, 331.6}}, {"CHS406X12", {406.4, 382.4}}, {"CHS457X14", {457.0, 429.0}},
    {"CHS508X16", {508.0, 476.0}}, {"CHS610X16", {610.0, 578.0}},
};
constexpr int kWideFlangeCount = static_cast<int>(std::size(kWideFlanges));
constexpr int kUserSections = kWideFlangeCount + static_cast<int>(std::size(kPipes));

// Builds one physical line at a time and writes it through the platform.
class Text {
 public:
  explicit Text(int lun) : lun_(lun) {}
  Text& put(std::string_view s) {
    line_ += s;
    return *this;
  }
  // A dimension with one decimal.
  Text& dim(double v) {
    const long long tenths = std::llround(v * 10.0);
    num(tenths / 10).put(".").num(tenths % 10);
    return *this;
  }
  Text& num(long long v) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    line_.append(buf, r.ptr);
    return *this;
  }
  void end() {
    plat::writeLine(lun_, line_);
    line_.clear();
  }
  void line(std::string_view s) { put(s).end(); }

 private:
  int lun_;
  std::string line_;
};

bool onGirderLine(int index, int count) { return index % kGirderEvery == 0 || index == count - 1; }

int jointId(const Frame& f, int i, int j, int k) { return 1 + i + f.nx * (j + f.nz * k); }

struct Member {
  int a, b;
};

// Columns storey by storey, then the girders level by level: x lines, z lines.
std::vector<Member> members(const Frame& f) {
  std::vector<Member> m;
  m.reserve(static_cast<std::size_t>(f.members()));
  for (int k = 0; k + 1 < f.ny; ++k)
    for (int j = 0; j < f.nz; ++j)
      for (int i = 0; i < f.nx; ++i) m.push_back({jointId(f, i, j, k), jointId(f, i, j, k + 1)});
  for (int k = 1; k < f.ny; ++k) {
    for (int j = 0; j < f.nz; ++j)
      if (onGirderLine(j, f.nz))
        for (int i = 0; i + 1 < f.nx; ++i) m.push_back({jointId(f, i, j, k), jointId(f, i + 1, j, k)});
    for (int i = 0; i < f.nx; ++i)
      if (onGirderLine(i, f.nx))
        for (int j = 0; j + 1 < f.nz; ++j) m.push_back({jointId(f, i, j, k), jointId(f, i, j + 1, k)});
  }
  return m;
}

// Records of one block, kRecordsPerLine to a line, each closed by ";"; every
// second line is continued on the next with a trailing " -".
class Records {
 public:
  explicit Records(Text& t) : t_(t) {}
  Text& next() {
    if (inLine_ == kRecordsPerLine) {
      t_.put(++lines_ % 2 == 1 ? " -" : "").end();
      inLine_ = 0;
    }
    if (inLine_++ > 0) t_.put(" ");
    return t_;
  }
  void close() {
    if (inLine_ > 0) t_.end();
    inLine_ = 0;
    lines_ = 0;
  }

 private:
  Text& t_;
  int inLine_ = 0;
  int lines_ = 0;
};

// "first TO last <tail>" lines covering FIRST..LAST in chunks.
void rangeLines(Text& t, int first, int last, std::string_view tail) {
  for (int a = first; a <= last; a += kRangeChunk) {
    int b = std::min(last, a + kRangeChunk - 1);
    t.num(a).put(" TO ").num(b).put(" ").put(tail).end();
  }
}

// IDs written out one by one, kIdsPerLine to a line, in lists of kIdsPerList
// continued over several lines.
void idList(Text& t, const std::vector<int>& ids, std::string_view tail) {
  for (std::size_t n = 0; n < ids.size(); ++n) {
    t.num(ids[n]);
    const std::size_t inList = n % kIdsPerList + 1;
    if (n + 1 == ids.size() || inList == kIdsPerList) t.put(" ").put(tail).end();
    else if (inList % kIdsPerLine == 0) t.put(" -").end();
    else t.put(" ");
  }
}

// MATERIAL lines over ranges of members.
void materialRanges(Text& t, std::string_view name, int first, int last) {
  for (int a = first; a <= last; a += kRangeChunk) {
    int b = std::min(last, a + kRangeChunk - 1);
    t.put("MATERIAL ").put(name).put(" MEMB ").num(a).put(" TO ").num(b).end();
  }
}

// MATERIAL lines over members written out one by one, as idList writes them.
void materialList(Text& t, std::string_view name, const std::vector<int>& ids) {
  for (std::size_t n = 0; n < ids.size(); ++n) {
    const std::size_t inList = n % kIdsPerList + 1;
    if (inList == 1) t.put("MATERIAL ").put(name).put(" MEMB ");
    t.num(ids[n]);
    if (n + 1 == ids.size() || inList == kIdsPerList) t.end();
    else if (inList % kIdsPerLine == 0) t.put(" -").end();
    else t.put(" ");
  }
}

}  // namespace

Frame frameFor(int joints) {
  Frame f;
  f.ny = kLevels;
  double perLevel = std::max(4.0, static_cast<double>(joints) / kLevels);
  f.nx = std::max(2, static_cast<int>(std::lround(std::sqrt(perLevel))));
  f.nz = std::max(2, static_cast<int>(std::lround(perLevel / f.nx)));
  f.joints = f.nx * f.nz * f.ny;
  f.columns = f.nx * f.nz * (f.ny - 1);
  int xLines = 0, zLines = 0;
  for (int j = 0; j < f.nz; ++j) xLines += onGirderLine(j, f.nz) ? 1 : 0;
  for (int i = 0; i < f.nx; ++i) zLines += onGirderLine(i, f.nx) ? 1 : 0;
  f.girders = (f.ny - 1) * (xLines * (f.nx - 1) + zLines * (f.nz - 1));
  f.slabBays = std::min(kSlabBays, f.nz - 1);
  return f;
}

bool writeFrame(const std::string& path, const Frame& f) {
  if (plat::open(kUnit, path, plat::Status::Unknown) != 0) return false;
  Text t(kUnit);
  const std::vector<Member> ms = members(f);

  t.line("STAAD SPACE");
  t.line("START JOB INFORMATION");
  t.put("JOB NAME Regular frame ").num(f.nx - 1).put(" x ").num(f.nz - 1).put(" bays, ")
      .num(f.ny - 1).put(" storeys").end();
  t.line("ENGINEER DATE 15-Dec-26");
  t.line("END JOB INFORMATION");
  t.line("INPUT WIDTH 79");
  t.put("* ").num(f.joints).put(" joints, ").num(f.members()).put(" members, ").num(f.plates()).put(" plates").end();
  t.line("UNIT MMS KN");
  t.line("JOINT COORDINATES");
  Records rec(t);
  for (int k = 0; k < f.ny; ++k) {
    rec.close();
    t.put("* level ").num(k + 1).end();
    for (int j = 0; j < f.nz; ++j)
      for (int i = 0; i < f.nx; ++i)
        rec.next().num(jointId(f, i, j, k)).put(" ").num(6000LL * i).put(" ").num(3500LL * k)
            .put(" ").num(5000LL * j).put(";");
  }
  rec.close();

  t.line("MEMBER INCIDENCES");
  t.line("* columns");
  for (std::size_t m = 0; m < ms.size(); ++m) {
    if (static_cast<int>(m) == f.columns) {
      rec.close();
      t.line("* girders");
    }
    rec.next().num(static_cast<long long>(m) + 1).put(" ").num(ms[m].a).put(" ").num(ms[m].b)
        .put(";");
  }
  rec.close();

  // Groups: one of every kGroupSize members in order, the columns, and under
  // a FLOOR header the girders of every level; the joint groups between
  // them are passed over by the converter.
  const int girdersPerLevel = f.girders / (f.ny - 1);
  const int firstRoof = f.columns + girdersPerLevel * (f.ny - 2) + 1;
  t.line("START GROUP DEFINITION");
  t.line("MEMBER");
  for (int a = 1, g = 1; a <= f.members(); a += kGroupSize, ++g) {
    t.put("_G").num(g).put(" ").num(a).put(" TO ").num(std::min(f.members(), a + kGroupSize - 1)).end();
  }
  t.put("_COLUMNS 1 TO ").num(f.columns).end();
  t.line("JOINT");
  t.put("_BASE 1 TO ").num(f.nx * f.nz).end();
  t.line("FLOOR");
  for (int k = 1; k < f.ny; ++k) {
    const int a = f.columns + girdersPerLevel * (k - 1) + 1;
    if (k + 1 == f.ny) t.put("_ROOF ");
    else t.put("_LEVEL").num(k).put(" ");
    t.num(a).put(" TO ").num(a + girdersPerLevel - 1).end();
  }
  t.line("END GROUP DEFINITION");

  // The slab: quads over the first roof bays in z, numbered after the members.
  t.line("ELEMENT INCIDENCES SHELL");
  for (int j = 0, e = f.members() + 1; j < f.slabBays; ++j)
    for (int i = 0; i + 1 < f.nx; ++i, ++e)
      rec.next().num(e).put(" ").num(jointId(f, i, j, f.ny - 1)).put(" ").num(jointId(f, i + 1, j, f.ny - 1))
          .put(" ").num(jointId(f, i + 1, j + 1, f.ny - 1)).put(" ").num(jointId(f, i, j + 1, f.ny - 1))
          .put(";");
  rec.close();

  t.line("START USER TABLE");
  t.line("UNIT MMS KN");
  t.line("TABLE 1");
  t.line("WIDE FLANGE");
  for (const UserSection& u : kWideFlanges) {
    t.line(u.name);
    t.dim(u.d[0]).put(" ").dim(u.d[1]).put(" ").dim(u.d[2]).put(" ").dim(u.d[3]).put(" ").dim(u.d[4]).end();
  }
  t.line("TABLE 2");
  t.line("PIPE");
  for (const UserSection& u : kPipes) {
    t.line(u.name);
    t.dim(u.d[0]).put(" ").dim(u.d[1]).end();
  }
  t.line("END");

  t.line("UNIT METER KN");
  t.line("DEFINE MATERIAL START");
  t.line("ISOTROPIC CONCRETE");
  t.line("E 2.17185e+007");
  t.line("POISSON 0.17");
  t.line("DENSITY 23.5616");
  t.line("ALPHA 1e-005");
  t.line("DAMP 0.05");
  t.line("ISOTROPIC STEEL");
  t.line("E 2.05e+008");
  t.line("POISSON 0.3");
  t.line("DENSITY 76.8195");
  t.line("ALPHA 1.2e-005");
  t.line("ISOTROPIC ALUMINUM");
  t.line("E 6.89476e+007");
  t.line("POISSON 0.33");
  t.line("DENSITY 26.6018");
  t.line("ALPHA 2.3e-005");
  t.line("END DEFINE MATERIAL");
  t.line("MEMBER PROPERTY AMERICAN");
  // The columns take the user sections in turn, kColumnChunk at a time.
  for (int a = 1, c = 0; a <= f.columns; a += kColumnChunk, ++c) {
    const int s = c % kUserSections;
    t.num(a).put(" TO ").num(std::min(f.columns, a + kColumnChunk - 1));
    if (s < kWideFlangeCount) t.put(" UPTABLE 1 ").put(kWideFlanges[s].name).end();
    else t.put(" UPTABLE 2 ").put(kPipes[s - kWideFlangeCount].name).end();
  }
  // The girders of the roof one by one, the others by ranges.
  rangeLines(t, f.columns + 1, firstRoof - 1, "TABLE ST W24X68");
  std::vector<int> roof;
  for (int m = firstRoof; m <= f.members(); ++m) roof.push_back(m);
  idList(t, roof, "PRIS YD 0.45 ZD 0.3");
  t.line("ELEMENT PROPERTY");
  rangeLines(t, f.members() + 1, f.elements(), "THICKNESS 0.2");
  // Girders pinned about their strong axis at the start, roof girders at
  // the end and in torsion at both ends, one by one.
  t.line("MEMBER RELEASE");
  rangeLines(t, f.columns + 1, firstRoof - 1, "START MZ");
  idList(t, roof, "END MY MZ");
  idList(t, roof, "BOTH MX");
  t.line("CONSTANTS");
  t.line("MATERIAL CONCRETE ALL");
  materialRanges(t, "STEEL", f.columns + 1, firstRoof - 1);
  materialList(t, "ALUMINUM", roof);
  // Every column turned, by an angle that changes from range to range: one
  // new local system per column, merged down to one per angle.
  for (int a = 1; a <= f.columns; a += kRangeChunk) {
    const int b = std::min(f.columns, a + kRangeChunk - 1);
    t.put("BETA ").num((a / kRangeChunk % 12 + 1) * 15).put(" MEMB ").num(a).put(" TO ").num(b).end();
  }
  // The same members again through their group.
  t.line("MATERIAL ALUMINUM MEMB _ROOF");

  t.line("SUPPORTS");
  for (int j = 0; j < f.nz; ++j) {
    int a = jointId(f, 0, j, 0), b = jointId(f, f.nx - 1, j, 0);
    t.num(a).put(" TO ").num(b);
    if (j == f.nz - 1) t.put(" FIXED BUT MX MZ").end();
    else t.put(j % 3 == 1 ? " PINNED" : " FIXED").end();
  }

  const int firstRoofJoint = jointId(f, 0, 0, f.ny - 1);
  t.line("LOAD 1 LOADTYPE Dead  TITLE DEAD LOAD");
  t.line("SELFWEIGHT Y -1");
  t.line("LOAD 2 LOADTYPE Live  TITLE LIVE LOAD");
  t.line("MEMBER LOAD");
  rangeLines(t, f.columns + 1, f.members(), "UNI GY -12.5");
  t.line("LOAD 3 LOADTYPE Wind  TITLE WIND X");
  t.line("JOINT LOAD");
  rangeLines(t, firstRoofJoint, f.joints, "FX 5");
  t.line("LOAD 4 LOADTYPE Live  TITLE ROOF FLOOR");
  t.line("UNIT MMS KN");
  t.line("FLOOR LOAD");
  t.put("YRANGE ").num(3500LL * (f.ny - 1) - 100).put(" ").num(3500LL * (f.ny - 1) + 100)
      .put(" XRANGE -1 ").num(6000LL * (f.nx - 1) + 1).put(" ZRANGE -1 ").num(5000LL * (f.nz - 1) + 1)
      .put(" FLOAD -1.5E-6 GY").end();
  t.line("UNIT METER KN");
  t.line("LOAD 5 LOADTYPE None  TITLE ULS");
  t.line("REPEAT LOAD");
  t.line("1 1.35 2 1.5 4 1.5");
  t.line("LOAD COMBINATION 101 1.2 DEAD + 1.6 LIVE");
  t.line("1 1.2 2 1.6");
  t.line("LOAD COMBINATION 102 DEAD + LIVE + WIND");
  t.line("1 1.0 2 0.5 3 1.0");
  t.line("PERFORM ANALYSIS PRINT STATICS CHECK   ! the converter skips this");
  t.line("FINISH");
  plat::close(kUnit);
  return true;
}

// The QEX file taken apart.

namespace {

constexpr std::size_t kMaxNumberToken = 30;
constexpr int kMaxIntegerDigits = 15;  // exact as a double

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Edits N into [FIRST, LAST) as the write pass does; the end of the edited
// text, or nullptr when it does not fit.
char* editNumber(const QexNumber& n, char* first, char* last) {
  std::to_chars_result r{};
  if (n.decimals < 0) {
    r = std::to_chars(first, last, static_cast<long long>(n.value));
  } else if (n.exponent) {
    r = std::to_chars(first, last, n.value, std::chars_format::scientific, n.decimals);
    for (char* p = first; p != r.ptr && r.ec == std::errc(); ++p) {
      if (*p == 'e') *p = 'E';
    }
  } else {
    r = std::to_chars(first, last, n.value, std::chars_format::fixed, n.decimals);
  }
  return r.ec == std::errc() ? r.ptr : nullptr;
}

// Whether TOKEN is a number: sign, digits, point and digits, exponent with its
// sign and digits, at least one digit before the exponent.  N receives its
// value and kind.
bool spellsNumber(std::string_view token, QexNumber& n) {
  if (token.empty() || token.size() > kMaxNumberToken) return false;
  const std::size_t first = (token[0] == '+' || token[0] == '-') ? 1 : 0;
  int mantissa = 0, decimals = -1, expDigits = -1;
  for (std::size_t i = first; i < token.size(); ++i) {
    const char c = token[i];
    if (isDigit(c)) {
      if (expDigits >= 0) {
        ++expDigits;
      } else {
        ++mantissa;
        if (decimals >= 0) ++decimals;
      }
    } else if (c == '.' && decimals < 0 && expDigits < 0) {
      decimals = 0;
    } else if ((c == 'E' || c == 'e') && expDigits < 0 && mantissa > 0) {
      expDigits = 0;
      if (i + 1 < token.size() && (token[i + 1] == '+' || token[i + 1] == '-')) ++i;
    } else {
      return false;
    }
  }
  if (mantissa == 0 || expDigits == 0) return false;
  // from_chars takes no leading plus.
  const char* begin = token.data() + (token[0] == '+' ? 1 : 0);
  const char* end = token.data() + token.size();
  n.exponent = expDigits > 0;
  n.decimals = static_cast<std::int8_t>(n.exponent ? std::max(decimals, 0) : decimals);
  if (n.decimals < 0) {
    if (mantissa > kMaxIntegerDigits) return false;
    long long v = 0;
    const std::from_chars_result r = std::from_chars(begin, end, v);
    n.value = static_cast<double>(v);
    return r.ec == std::errc() && r.ptr == end;
  }
  const std::from_chars_result r = std::from_chars(begin, end, n.value);
  return r.ec == std::errc() && r.ptr == end;
}

}  // namespace

long long QexLayout::integers() const {
  return std::count_if(numbers.begin(), numbers.end(), [](const QexNumber& n) { return n.decimals < 0; });
}

QexLayout qexLayout(std::string_view file) {
  QexLayout q;
  q.text.assign(file);
  char edited[64];
  for (std::size_t i = 0; i < file.size();) {
    if (isBlank(file[i])) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < file.size() && !isBlank(file[j])) ++j;
    QexNumber n;
    if (spellsNumber(file.substr(i, j - i), n)) {
      // Only a number whose edit fits its token is taken, so that the pass
      // writes exactly the file's size.
      const char* e = editNumber(n, edited, edited + sizeof edited);
      const std::size_t length = e == nullptr ? 0 : static_cast<std::size_t>(e - edited);
      if (length > 0 && length <= j - i) {
        n.start = j - length;
        n.length = static_cast<std::uint8_t>(length);
        std::fill(q.text.begin() + static_cast<std::ptrdiff_t>(i),
                  q.text.begin() + static_cast<std::ptrdiff_t>(j), ' ');
        q.numbers.push_back(n);
      }
    }
    i = j;
  }
  return q;
}

void editNumbers(const QexLayout& layout, std::string& out) {
  out.assign(layout.text);
  char* base = out.data();
  for (const QexNumber& n : layout.numbers) {
    editNumber(n, base + n.start, base + n.start + n.length);
  }
}

}  // namespace kelvorn::bench
