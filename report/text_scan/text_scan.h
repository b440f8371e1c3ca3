// The fast paths of the reading: finding a line end, passing over and
// widening ASCII, finding what JSON must escape. Each comes in versions of
// one interface (plain, a word at a time, SSE2), and the build's best is
// chosen here and nowhere else. Every version is tested on every build
// (tests/report/text_scan_test.cpp), so that the one a build without SSE2
// runs is held as closely as the one that ships.
//
// The 32-bit Windows build is compiled with SSE2 (CMakeLists.txt): every
// Windows since 8 requires it, and so do Windows 7's updates since March
// 2018. A processor without it (a Pentium III, an Athlon XP) cannot run
// the program. Builds for processors of other kinds run the word version.
#pragma once

#include "report/text_scan/scan_plain.h"
#include "report/text_scan/scan_sse2.h"
#include "report/text_scan/scan_word.h"

namespace quelmora {

#ifdef __SSE2__
using TextScan = Sse2Scan;
#else
using TextScan = WordScan;
#endif

}  // namespace quelmora
