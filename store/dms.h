// The numbered-array core of the store and its name table.
//
// The store keeps its whole state in the bottom words of the work array IW:
// header words, three book-keeping tables of MAG words each (array number k
// has an entry in every table), optionally two secondary tables, and, once
// DMSANN has run, the name table.  Arrays 11..MAG are the callers' arrays;
// their storage is taken at the top of the used part and every release
// compacts what lies above, so the used part never has holes.
//
//   LENTAB (array 6) = IW(1..MAG)          elements of array k
//   WPETAB (array 7) = IW(MAG+1..2MAG)     words per element, 1..10; 0 = undefined
//   ADRTAB (array 8) = IW(2MAG+1..3MAG)    first word of storage; 0 = none
//   IW(1) 2*MAG   IW(2) book-keeping words   IW(3) error status (sticky)
//   IW(4) message unit   IW(5) dirty flag   IW(6..8) MAG   IW(9..10) secondary sizes
//   ADRTAB(1) next free word   ADRTAB(2) NWIWA   ADRTAB(3) high-water mark
//   ADRTAB(5) first word of the name table (0 = none)
//
// Element pointer of array N with W words per element: (ADRTAB(N)-1)/W + 1,
// an index into IW for W = 1 and into the double view RW for W = 2.
//
// Failures never throw: every error writes its DMS or MCM message to the
// store's message unit (nothing when it is below 1) and lowers IW(3); the
// MCM routines also lower the caller's IERR.  LABEL identifies the caller in
// the message trailer.
#pragma once

#include <cstdint>
#include <string_view>

#include "support/workarray.h"

namespace kelvorn {

// ---- Core: set-up, table access and status (store/dms.cpp) ----------------

// Sets up the store in IW(1..NWIWA) for MAG = |NLA| array numbers (MAG > 10).
// NLA < 0: dirty mode, only the book-keeping words are zeroed; NLA > 0: clean
// mode, the whole work array is zeroed and released words are cleared.
// ISEC != 0 adds the two secondary tables.  IWR becomes the message unit.
// A bad MAG or too small a work array lowers IERR, leaves IW(3) negative and
// writes "ILLEGAL PARAMETER(S)" to IWR when IWR > 0.
void DMSOPN_32(IntView IW, int NWIWA, int NLA, int ISEC, int IWR, int& IERR);

// Entry J of table I: IW(ADRTAB(I)+J-1).  (IW,8,3) is the high-water mark,
// (IW,8,1) the next free word, (IW,7,N) and (IW,8,N) WPETAB(N), ADRTAB(N).
// No checks on I and J beyond staying inside IW (outside it reads 0).
int DMSGTE(IntView IW, int I, int J);
// Sets entry J of table I to V (no checks; outside IW nothing is written).
void DMSPTE(IntView IW, int I, int J, int V);

// The store error status IW(3); negative after any store error.
int DMSERS(IntView IW);
// By IKEY: 1 MAG, 2 message unit, 3 dirty flag, 4 next free word, 5 NWIWA,
// 6 high-water mark, 7..9 name-table words 1..3 (0 without a name table);
// any other IKEY 0.
int DMSINF(IntView IW, int IKEY);
// By IKEY: 1 error status, 2 message unit, 3 dirty flag, 4 high-water mark,
// 5 case-fold flag of the name table (only when one exists); else nothing.
void DMSSET(IntView IW, int IVAL, int IKEY);
// Sets the error status to IVAL (DMSSET key 1).
void DMSRST(IntView IW, int IVAL);

// Defines or redefines array N (11..MAG) with LEN elements of W (1..10)
// words.  Refused (MCM 11, 12, 26, 30) for a bad N, W or LEN, or while the
// array has storage.  Storage is not touched.
void MCMDEF(IntView IW, int N, int LEN, int W, int LABEL, int& IERR);
// Gives array N storage at the top, aligned so that its start minus 1 is a
// multiple of W (a length-0 array takes one word); IPOS = element pointer.
// Storage already present: warning MCM 1 and its pointer.  No room: MCM 14,
// the array keeps no storage.  The words are not cleared.
void MCMALL(IntView IW, int N, int& IPOS, int LABEL, int& IERR);
// Releases the storage of array N and compacts the store; its length and
// words per element stay.  A length-0 array's one word is not reclaimed.
void MCMREL(IntView IW, int N, int LABEL, int& IERR);
// Shrinks array N to NEWLEN (0..its length) elements and slides the arrays
// above it down, each to its own alignment, contents moved word for word.
// The compaction stops at the first array that already stands in place.
void MCMSHR(IntView IW, int N, int NEWLEN, int LABEL, int& IERR);
// Holds the moves of the store in IW (ON), or makes them (not ON).  Under a
// hold a shrink or release does its book-keeping as always, but the arrays
// it slides down keep their contents where they stand; ending the hold moves
// each of them once, straight to where the releases put it, and clears the
// gaps they cleared.  Only releases and shrinks may come under a hold (the
// contents of what moved are not where the book says until it ends).
void MCMHLD(IntView IW, bool ON);

// Writes DMS message CODE (NAME, or NUM1/NUM2 where the message has a
// number) to unit IUNIT and, for CODE < 50, lowers ISTAT by 1 even when
// IUNIT < 1 writes nothing.  Callers pass IW(4) and IW(3).
void DMSERR(int CODE, std::string_view NAME, int NUM1, int NUM2, int LABEL, int IUNIT,
            std::int32_t& ISTAT);
// Writes MCM message CODE (below 11 a warning) with the numbers A, B, C to
// unit IUNIT (nothing below 1); the trailer only for LABEL != 0.  Changes no
// status: its callers lower IW(3) and IERR.
void MCMERR(int CODE, std::int64_t A, std::int64_t B, std::int64_t C, int LABEL, int IUNIT);

// ---- Name table (store/dmsname.cpp) ----------------------------------------
// NAME is the name with the length the caller gives (the size of the view),
// 1 to 8 characters of codes 33..126.

// Creates the name table (2*MAG words) at the next free word, before any
// array has storage.  NUMMOD = 1 implicit numbering (numbers from 11 up),
// else explicit; IFOLD = 1 folds a..z to capitals before packing.
// Out of order or corrupt: DMS 14; no room: DMS 15.
void DMSANN(IntView IW, int NUMMOD, int IFOLD, int LABEL);
// Packs NAME into IPK1 (characters 1-4) and IPK2 (5-8), two decimal digits
// of code-30 per character.  Too long: DMS 11; empty or a bad character:
// DMS 12 (IPK1 = IPK2 = 0 then).
void DMSPAK(IntView IW, std::string_view NAME, int LABEL, int& IPK1, int& IPK2);
// Stores the packed name of array N in NAMTAB (no checks).
void DMSSTN(int N, int IPK1, int IPK2, IntView NAMTAB);
// The first number 11..NAMTAB(3) holding (IPK1, IPK2); 0 if none.
int DMSFND(IntView NAMTAB, int IPK1, int IPK2);
// The array number of NAME, 0 if it has none (a packing error adds DMS 51).
int DMSNUM(IntView IW, std::string_view NAME, int LABEL);
// Defines array NAME with LEN elements of W words.  NUM = 0 takes the next
// implicit number; NUM > 0 defines or redefines that explicit number.
// Errors DMS 16..21, or the MCMDEF error followed by DMS 51.
void DMSDEF(IntView IW, std::string_view NAME, int NUM, int LEN, int W, int LABEL);
// Silent inquiry: IKEY 1 length, 2 words per element, 3 first word of the
// storage (0 = none), 4 and 5 the secondary-table entries (0 without them),
// other keys 0; -1 for an empty, illegal or unknown name.  Writes nothing and
// leaves the error status as it was.
int DMSINQ(IntView IW, std::string_view NAME, int IKEY);
// The element pointer of array NAME, allocating its storage on first use;
// 0 on error (DMS 24 for an undefined name, DMS 25, or DMS 51 after MCM).
int DMSPTR(IntView IW, std::string_view NAME, int LABEL);
// Numbering mode: 1 implicit, 2 explicit, 3 no name table, plus 10 with
// secondary tables.  A corrupt combination gives MCM 13 and 0 (or 10).
int DMSMOD(IntView IW);
// Releases the storage of array NAME with compaction; name and definition
// stay.  Unknown name: DMS 22; a core error is followed by DMS 51.
void DMSREL(IntView IW, std::string_view NAME, int LABEL);

}  // namespace kelvorn
