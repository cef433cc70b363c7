// Benchmark models: a regular space frame of a given size written as a STAAD
// input file the way real ones are written -- several ";" records per line,
// lines continued with a trailing " -", UNIT lines between the blocks, comment
// lines, TO ranges -- with supports, sections (a user table among them), plate
// thicknesses, a material, loads and load combinations, so that every reader
// of the converter has work to do.
#pragma once

#include <string>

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

}  // namespace kelvorn::bench
