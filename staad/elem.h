// Member and element incidences: the element topology of the STAAD file.
//
// Stad_Elem reads the first MEMBER INCIDENCES block (2-node members) and the
// first ELEMENT INCIDENCES block (3- and 4-node plates), with their
// generation forms, and books the element arrays of the model:
//   MELEX  external ID     MELTYP type code (15 member, 25 3-node, 24 4-node)
//   MPMNPC / MNPC          connectivity: internal node numbers of element i
//                          at MNPC(MPMNPC(i)) .. MNPC(MPMNPC(i+1)-1)
//   MELGEO MELMAT MELLOC MELTRANS MELECC (per element node)  zeroed for the
//                          readers that fill them
//   MEXLOC MEXTRA MEXECC ECC                                 the (empty)
//                          local-system, transformation, eccentricity tables
//   MNELNP MELNP           the node-to-element table
// and the control values NEL, NBEAM, NWMNPC, NLC, NTRANS, MXELNP and NECC.
// Members always come first: internal elements 1..NBEAM are members.
//
// The lines of a block are parsed into the command store (MPCMDS / CMDS)
// first and executed batch by batch, so that REPEAT and REPEAT ALL can
// replay them.  Commands carry their kind in their first word:
//   member       kind, id, node 1, node 2, last id, id inc, node inc
//   3-node       kind, 3, id, node 1..3, last id, id inc, node inc
//   4-node       kind, 4, id, node 1..4, last id, id inc, node inc
//   REPEAT       kind, count, id inc, node inc
//   REPEAT ALL   kind, count, id inc, node inc
//
// Every failure writes "*** ERROR IN <routine>" to the log LPU and sets the
// routine's error counter to -1; each caller adds its own line, so an error
// shows as a cascade that ends with Stad_Elem's line.
#pragma once

#include <string_view>

#include "staad/scan.h"
#include "support/idindex.h"
#include "support/text.h"
#include "support/workarray.h"

namespace kelvorn {

// Block kinds.
constexpr int kElemMembers = 1;
constexpr int kElemPlates = 2;

// The element limit and the scratch areas sized for it.
constexpr int kElemLimit = 50000;

// Hashed forms of the two searches the builders repeat for every element:
// external node ID to its first position in MNPEX, and the element IDs built
// so far.  Stad_Elem sets one up for its blocks; the routines below take it
// as an optional last argument and search linearly without it, with the
// same results.
struct ElemLookup {
  IdIndex nodes;     // MNPEX(1..NNP)
  IdIndex elements;  // element IDs(1..NEL)
};

// Reads the incidences and builds the element arrays (see above).  Nothing
// when LRUSTD < 1.  Any failure writes "*** ERROR IN Stad_Elem" to LPU and
// lowers IERR by 1; a file without elements writes "*** No Element data
// found ***" instead.  The terminal LTO gets the summary of lines and
// elements.
// Stad_Elem is its three steps in this order, ending at the first that
// fails; the driver runs them as steps of its own.
void Stad_Elem(IntView IA, RealView RA, int LRUSTD, int LTO, int LPU, int& IERR);

// The steps of Stad_Elem.  Each does nothing when LRUSTD < 1 and ends a
// failure with Stad_Elem's error line, lowering IERR by 1.
//   stadElemRead        the incidences and the element arrays above
//   stadElemGroups      the member groups (STAD_GROUP), before the
//                       property passes that may name them
//   stadElemProperties  the property passes, which give every element its
//                       geometry (stadPropertyPasses)
void stadElemRead(IntView IA, RealView RA, int LRUSTD, int LTO, int LPU, int& IERR);
void stadElemGroups(IntView IA, RealView RA, int LRUSTD, int LTO, int LPU, int& IERR);
void stadElemProperties(IntView IA, RealView RA, int LRUSTD, int LTO, int LPU, int& IERR);

// Parses the records of one logical line (split by STAD_RDPACK) into stored
// commands behind the NCMD held in MPCMDS / CMDS (capacity MXCMD commands,
// and the words of CMDS).  WORD1 and WORD2 are the line's first two words
// (blank when not a word); KIND is kElemMembers or kElemPlates.  IREPAL = 1
// when a REPEAT ALL was stored (the records behind it are ignored), else 0.
void Stad_ElmPack01(int& NCMD, int MXCMD, std::string_view WORD1, std::string_view WORD2,
                    IntView ITYPES, TextArray WORDS, RealView RVALS, int NREC, IntView RECSTART,
                    IntView MPCMDS, RealView CMDS, int& IREPAL, int KIND, int LPU, int& IERR);

// Executes the NCMD stored commands of a batch, building elements behind the
// NEL built so far into the areas IDS, IPTR (IPTR(1) = 1), NODES and ITYP.
// A REPEAT ALL (the batch's last command) runs the batch again count times,
// the k-th time with every ID raised by k times its ID increment and every
// node by k times its node increment.
void Stad_Elem01(int& NEL, IntView IDS, IntView MNPEX, int NNP, IntView IPTR, IntView NODES,
                 IntView ITYP, int MXEL, int NCMD, IntView MPCMDS, RealView CMDS, int KIND, int LPU,
                 int& IERR, ElemLookup* LOOKUP = nullptr);

// Builds the elements of one stored command CMD (LCMD words), its IDs and
// last ID raised by IDOFF + IDREP and its nodes by NDOFF + NDREP.
void Stad_Elem03(int& NEL, IntView IDS, IntView MNPEX, int NNP, IntView IPTR, IntView NODES,
                 IntView ITYP, int MXEL, RealView CMD, int LCMD, int IDOFF, int NDOFF, int IDREP,
                 int NDREP, int KIND, int LPU, int& IERR, ElemLookup* LOOKUP = nullptr);

// Builders of a member (type 15), a 3-node (25) and a 4-node plate (24):
// element ID, then ID + i*IDINC for i = 1 .. (LASTID - ID)/IDINC with every
// node raised by i*NDINC.  Node numbers are external joint IDs, stored as
// their internal numbers (first position in MNPEX).  Errors: an ID built
// before, more than MXEL elements, a node that is no joint, an ID increment
// of 0.
void Stad_Elem02(int& NEL, int ID, int N1, int N2, int NNP, int LASTID, int IDINC, int NDINC,
                 IntView MNPEX, IntView IDS, IntView IPTR, IntView NODES, IntView ITYP, int MXEL,
                 int LPU, int& IERR, ElemLookup* LOOKUP = nullptr);
void Stad_Elem04(int& NEL, int ID, int N1, int N2, int N3, int NNP, int LASTID, int IDINC,
                 int NDINC, IntView MNPEX, IntView IDS, IntView IPTR, IntView NODES, IntView ITYP,
                 int MXEL, int LPU, int& IERR, ElemLookup* LOOKUP = nullptr);
void Stad_Elem05(int& NEL, int ID, int N1, int N2, int N3, int N4, int NNP, int LASTID, int IDINC,
                 int NDINC, IntView MNPEX, IntView IDS, IntView IPTR, IntView NODES, IntView ITYP,
                 int MXEL, int LPU, int& IERR, ElemLookup* LOOKUP = nullptr);

}  // namespace kelvorn
