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
  const Reading r = LoadReport(test::FixturePath(GetParam()));
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.Version(), "Build 99.1");
  EXPECT_EQ(test::ListOf(r, 0), (Strings{"Alpha part: 0/4 (plain)", "Beta part:  2/4 (extra)"}));
  EXPECT_EQ(test::ListOf(r, 1), (Strings{"Device Name: Sample Pad", "Attached: 1", "",
                                         "Device Name: Sample Board", "Attached: 1"}));
  EXPECT_EQ(test::ListOf(r, 2),
            (Strings{"1. Filter Alpha", "alpha.dll,1.00.0001", "", "2. Filter Beta", "beta.dll"}));
  EXPECT_EQ(test::ListOf(r, 3), (Strings{"1. Codec Video A", "1.2", "", "2. Codec Video B"}));
  EXPECT_EQ(test::ListOf(r, 4), (Strings{"1. Codec Audio A", "auda.dll"}));
}

INSTANTIATE_TEST_SUITE_P(Encodings, SampleReport,
                         testing::Values("sample-report.txt", "sample-report-utf16le.txt",
                                         "sample-report-utf16be.txt", "sample-report-utf8-mark.txt",
                                         "sample-report-cr.txt"));

}  // namespace
}  // namespace quelmora
