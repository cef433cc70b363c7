// The named-array layer: what the rest of the system calls the store.
// Arrays are booked, found, zeroed, copied and released by name, with a
// store type ("STRU", "SCRA", "SKIP" ...) and a data type ("IN" integers in
// the integer view, "RE" doubles in the double view).
//
// The layer keeps its own book-keeping in three system arrays inside the
// store, booked by ARINIT with store type "-AR-":
//   NUMRAF (20 words)  1..3 counters of booked arrays by store class,
//                      7 key length (10), 8 number of key records (NARR+3),
//                      9 name length, 10 record offset, 11 pointer divisor
//   KEYRAF             one key record of 10 words per array number k at
//                      words 10(k-1)+1..10k:
//                        1 data-type code (0 = no record)  2 words per element
//                        3 elements  4 store-type code  5..7 counters as they
//                        stood when the array was counted  8 real flag
//                        10 element pointer / NUMRAF(11)
//   IARRNM             packed name of array k at words 2k-1, 2k; every name
//                      ever booked stays listed
//
// Element pointers are 1-based: IW(P..) for one-word elements, RW(P..) for
// two-word elements.  A release compacts the store, so every pointer held
// across an ARFREE must be fetched again by name.
//
// Failures never throw: a failing operation writes "*** ERROR IN <name>" with
// its detail to the message unit IWR and lowers the caller's IERR by 1.  Once
// any store error has made the store's error status negative, every later
// booking, zeroing and release fails and every pointer lookup reports.
#pragma once

#include <initializer_list>
#include <span>
#include <string_view>

#include "support/workarray.h"

namespace kelvorn {

// ---- Start-up and key records (store/armsg.cpp) ----------------------------

// Starts the layer right after DMSOPN_32: the name table (no case folding),
// then NUMRAF, KEYRAF and IARRNM for NARR arrays, zeroed, with their own key
// records.  NUMMOD = 1: implicit numbering (NAMES unused).  NUMMOD = 0:
// explicit numbering with NAMES(i), i = 11..NARR, predefined (NAMES[i-1] is
// NAMES(i), NAMLEN <= 8 characters; missing entries count as blank).
// Errors set IERR = -1 (too few array numbers lowers it by 1).
void ARINIT(IntView IW, std::span<const std::string_view> NAMES, int NAMLEN, int NARR, int NUMMOD,
            int IWR, int& IERR);

// Writes the key record of the newly booked array NUM (the caller has counted
// it in NUMRAF already).  An unknown data or store type is reported and the
// record is left unwritten.
void ARINFO(IntView KEYRAF, int NUM, std::string_view STORE, std::string_view DTYPE, int LEN, int W,
            int KEYLEN, IntView NUMRAF, int IPOS, int IWR, int& IERR);
// Updates the key record of array NUM booked again: store codes other than 0
// keep type, store code and counters and take the new length and pointer;
// "SKIP"/"SCRA" rewrite the record as a scratch record (counters cleared).
// A record that is empty (word 1 = 0) is written in full, as ARINFO does.
void ARUPDA(IntView KEYRAF, int NUM, std::string_view STORE, std::string_view DTYPE, int LEN, int W,
            IntView NUMRAF, int KEYLEN, int IPOS, int IWR, int& IERR);
// 0 when STORE's code equals key word 4 of array NUM, -1 when it differs;
// an unknown STORE lowers IERR and gives 0.
int ArKeyChk1(IntView KEYRAF, int NUM, std::string_view STORE, int KEYLEN, int IWR, int& IERR);
// Key words 1, 2, 3, 4, 8 of array NUM (all 0 for a number without a record).
void ARKGT1(int NUM, IntView NUMRAF, IntView KEYRAF, int& K1, int& K2, int& K3, int& K4, int& K8);
// Key words 5, 6, 7 of array NUM.
void ARKGT2(int NUM, IntView NUMRAF, IntView KEYRAF, int& K5, int& K6, int& K7);
// Record number of array NUM (version VERS) on the store's random-access
// file; 0 while no file bases are set, which is always so here.
int ARKRAF(int NUM, int VERS, IntView NUMRAF, IntView KEYRAF);

// ---- Operations (store/ar.cpp) ---------------------------------------------

// Books NAME with LEN elements of data type DTYPE ("IN", "SP", "RE", "DP",
// "I8") and store type STORE; IPOS = element pointer (0 after a failure).
// Booking a held name again with the same length, data type and store type
// returns the same pointer and leaves the contents alone; any difference is
// an error while it holds storage.  A released name may be booked again with
// any length and store type, but not with another data-type width.
void ARBOOK(IntView IW, std::string_view NAME, int& IPOS, int LEN, std::string_view STORE,
            std::string_view DTYPE, int IWR, int& IERR);
// Element pointer of a booked array; 0 with a message (only when IWR > 5)
// for a released or never-booked name.
int ARGTIP(IntView IW, std::string_view NAME, int IWR, int& IERR);
// As ARGTIP, as a subroutine that always writes its messages to IWR.
void ARPOIN(IntView IW, std::string_view NAME, int& IPOS, int IWR, int& IERR);
// Sets every word of the array's storage to 0; an array without storage is
// left alone.  In a work array whose zeros are trusted, words that came
// fresh from the system with the array's storage are taken as zero until
// its first zeroing: an array that needs zeros is zeroed after its booking,
// before anything is written to it (as every caller does).
void ARZERO(IntView IW, std::string_view NAME, int IWR, int& IERR);
// Releases the array's storage (compacting the store).  RELOPT begins with
// "CLEAN" (zero first) or "NOCLEAN"; anything else is refused.  Scratch
// arrays lose their key record; the name stays in the name table.
void ARFREE(IntView IW, std::string_view NAME, std::string_view RELOPT, int IWR, int& IERR);
// Releases the arrays NAMES one after the other, as ARFREE releases each,
// with "NOCLEAN"; what lies above them is moved once, not once per release.
void ARFREE(IntView IW, std::initializer_list<std::string_view> NAMES, int IWR, int& IERR);
// Copies array NAME from work array IWSRC into IWDST.  CPMODE "Equal": the
// destination holds it with the same length and words per element; "Partly":
// the same words per element, the shorter length is copied; "Diff": the
// destination array is booked (again) with the source's length and types.
void ARCOPY(IntView IWSRC, IntView IWDST, std::string_view NAME, std::string_view CPMODE, int IWR,
            int& IERR);
// Free words at the top of the store.  A two-word array may need one word
// more than 2*LEN for its alignment; a length-0 array needs one word.
int ARSPAC(IntView IW);
// True when NAME (upper-cased, trailing blanks ignored) was ever booked in
// this store, released or not.  The caller's text is not changed; an empty
// name is never present.
bool AREXIS(IntView IW, std::string_view NAME);
// NUM = array number of NAME, 0 if it has none.
void ARNUMB(IntView IW, std::string_view NAME, int& NUM, int IWR, int& IERR);
// Reads the key record of NAME back: data-type code, words per element,
// length, store code, counters, real flag, the record number, and the types
// as text (STORE 4 characters, "????" for an unknown code; DTYPE 2, "??").
void ARKEYS(IntView IW, std::string_view NAME, int VERS, int& IRAF, int& IDTYP, int& W, int& LEN,
            int& ISCODE, int& K5, int& K6, int& K7, int& IREAL, std::span<char> STORE,
            std::span<char> DTYPE, int IWR, int& IERR);

}  // namespace kelvorn
