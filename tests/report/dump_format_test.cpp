#include "tools/dump_format.h"

#include <gtest/gtest.h>

#include "report/load_report.h"

namespace quelmora {
namespace {

TEST(ToUtf8, PairsJoinAndLoneSurrogatesBecomeReplacement) {
  EXPECT_EQ(ToUtf8(u"a\u00e9\u20ac"), "a\xC3\xA9\xE2\x82\xAC");
  EXPECT_EQ(ToUtf8(u"\U0001F600"), "\xF0\x9F\x98\x80");
  EXPECT_EQ(ToUtf8(std::u16string{0xD800, u'x'}), "\xEF\xBF\xBDx");
  EXPECT_EQ(ToUtf8(std::u16string{u'x', 0xDC00}), "x\xEF\xBF\xBD");
  EXPECT_EQ(ToUtf8(std::u16string{0xDC00, 0xD800}), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(FormatDump, ErrorStateHasEmptyVersionAndNoLines) {
  EXPECT_EQ(FormatDump(ReportResult{}),
            "result: error\nversion: \nmemo1: 0\nmemo2: 0\nmemo3: 0\nmemo4: 0\nmemo5: 0\n");
}

TEST(FormatDump, CountsAndLinesOfEachSection) {
  const ReportResult r = InterpretReportBytes(
      "DirectX Version: 9\r\nVideo Compressors:\r\nA,b\r\n\r\nAudio Compressors:\r\nS\r\n");
  EXPECT_EQ(FormatDump(r),
            "result: ok\nversion: 9\nmemo1: 0\nmemo2: 0\nmemo3: 0\n"
            "memo4: 2\n1. A\nb\nmemo5: 1\n1. S\n");
}

}  // namespace
}  // namespace quelmora
