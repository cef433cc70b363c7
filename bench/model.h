// Benchmark models: a regular space frame of a given size written as a STAAD
// input file the way real ones are written -- several ";" records per line,
// lines continued with a trailing " -", UNIT lines between the blocks, comment
// lines, TO ranges -- with supports, sections (a user table among them), plate
// thicknesses, a material, loads and load combinations, so that every reader
// of the converter has work to do.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelvorn::bench {

// The frame: NX x NZ joints on each of NY levels (Y is up), columns at every
// joint below the roof, and at every level above the ground girders along
// every tenth grid line and along the edges, both ways.  The girder spacing
// keeps the members near the joint count (48,712 members at 50,000 joints).
// A slab of plates covers the roof bays of the first grid lines in z (990
// plates at 50,000 joints), numbered after the members.
struct Frame {
  int nx = 0, nz = 0, ny = 0;
  int joints = 0;
  int columns = 0;
  int girders = 0;
  int slabBays = 0;  // bays in z under the slab; all nx - 1 bays in x
  int members() const { return columns + girders; }
  int plates() const { return slabBays * (nx - 1); }
  int elements() const { return members() + plates(); }
};

// The frame of five levels whose joint count is nearest to JOINTS (at least
// one bay each way).
Frame frameFor(int joints);

// Writes FRAME as a STAAD file at PATH (CR LF lines).  Returns false when the
// file cannot be opened.
bool writeFrame(const std::string& path, const Frame& frame);

// A QEX file taken apart for the plain write pass: its text with every number
// blanked, and each number with where it stands and how it was edited.  A
// number is a blank-separated token of digits with an optional sign, point
// and exponent (IDs, coordinates, the digits of boundary codes, loads); a
// token of another form stays text.
struct QexNumber {
  double value = 0.0;
  std::size_t start = 0;      // where the edited number begins, right-aligned in its token
  std::uint8_t length = 0;    // its length as edited
  std::int8_t decimals = -1;  // digits after the point; -1 for an integer
  bool exponent = false;
};
struct QexLayout {
  std::string text;
  std::vector<QexNumber> numbers;
  long long integers() const;
  long long reals() const { return static_cast<long long>(numbers.size()) - integers(); }
};

QexLayout qexLayout(std::string_view file);

// The file again in OUT: the text copied, every number edited with
// std::to_chars (as an integer, with fixed decimals or with an exponent) into
// its field.
void editNumbers(const QexLayout& layout, std::string& out);

}  // namespace kelvorn::bench
