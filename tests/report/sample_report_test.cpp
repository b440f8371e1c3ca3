#include <gtest/gtest.h>

#include <string>

#include "report/load_report.h"
#include "tests/report/test_support.h"

namespace quelmora {
namespace {

using test::Strings;

// The whole sample report, in every encoding and line-end form it comes in:
// each must give the same version and the same five sections.
class SampleReport : public testing::TestWithParam<const char*> {};

TEST_P(SampleReport, GivesTheVersionAndAllFiveSections) {
  const ReportResult r = LoadReport(test::FixturePath(GetParam()));
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.version, u"Build 99.1");
  EXPECT_EQ(test::ToVector(r.sections[0]),
            (Strings{u"Alpha part: 0/4 (plain)", u"Beta part:  2/4 (extra)"}));
  EXPECT_EQ(test::ToVector(r.sections[1]), (Strings{u"Device Name: Sample Pad", u"Attached: 1", u"",
                                                    u"Device Name: Sample Board", u"Attached: 1"}));
  EXPECT_EQ(test::ToVector(r.sections[2]), (Strings{u"1. Filter Alpha", u"alpha.dll,1.00.0001", u"",
                                                    u"2. Filter Beta", u"beta.dll"}));
  EXPECT_EQ(test::ToVector(r.sections[3]),
            (Strings{u"1. Codec Video A", u"1.2", u"", u"2. Codec Video B"}));
  EXPECT_EQ(test::ToVector(r.sections[4]), (Strings{u"1. Codec Audio A", u"auda.dll"}));
}

INSTANTIATE_TEST_SUITE_P(Encodings, SampleReport,
                         testing::Values("sample-report.txt", "sample-report-utf16le.txt",
                                         "sample-report-utf16be.txt", "sample-report-utf8-mark.txt",
                                         "sample-report-cr.txt"));

}  // namespace
}  // namespace quelmora
