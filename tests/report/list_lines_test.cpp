#include "report/meaning/numbered_list.h"

#include <gtest/gtest.h>

#include "report/encoding/text_convert.h"
#include "tests/report/test_support.h"

namespace quelmora {
namespace {

using test::Strings;

TEST(NumberedList, EntryBecomesNameAndDetailLines) {
  const struct {
    std::u16string_view entry;
    Strings expected;
  } cases[] = {
      {u"Zero", {u"1. Zero"}},
      {u"One,f2", {u"1. One", u"f2", u""}},
      {u"Two,f2,f3", {u"1. Two", u"f3", u""}},
      {u"Four,f2,f3,f4,f5", {u"1. Four", u"f5", u""}},
      {u"Five,f2,f3,f4,f5,f6", {u"1. Five", u"f5,f6", u""}},
      {u"Filter Beta,0x60,2,0,beta.dll,", {u"1. Filter Beta", u"beta.dll", u""}},
      {u"A,", {u"1. A", u"", u""}},
      {u"C,x,y,", {u"1. C", u"x,y", u""}},
      {u"D,x,y,z,", {u"1. D", u"x,y,z", u""}},
      {u"H,a,b,c,d,,,e", {u"1. H", u"d,,e", u""}},
      {u",", {u"1. ", u"", u""}},
      {u",,,,", {u"1. ", u",", u""}},
      {u"Item 10 , x , y", {u"1. Item 10 ", u" y", u""}},
      {u"X,a,b,c,,", {u"1. X", u"a,b,c", u""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.entry));
    TextLines out;
    NumberedListWriter(out).Add(c.entry);
    EXPECT_EQ(test::ToVector(out), c.expected);
  }
}

TEST(NumberedList, EmptyLineTakesNoNumber) {
  TextLines out;
  NumberedListWriter writer(out);
  writer.Add(u"A");
  writer.Add(u"");
  writer.Add(u"B");
  EXPECT_EQ(test::ToVector(out), (Strings{u"1. A", u"", u"2. B"}));
}

TEST(NumberedList, WholeSectionsDropTheTrailingBlanks) {
  const struct {
    std::initializer_list<std::u16string_view> entries;
    Strings expected;
  } cases[] = {
      {{u"Codec One,a,b", u"Codec Two"}, {u"1. Codec One", u"b", u"", u"2. Codec Two"}},
      {{u"Sound One", u"Sound Two,p,q"}, {u"1. Sound One", u"2. Sound Two", u"q"}},
      {{u"P,q", u"Last,,,,,,"}, {u"1. P", u"q", u"", u"2. Last"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << &c - cases);
    TextLines report;
    report.Append(u"DirectX Version: 1");
    report.Append(u"Video Compressors:");
    for (std::u16string_view entry : c.entries) report.Append(entry);
    EXPECT_EQ(test::ToVector(test::InterpretReport(report).sections[3]), c.expected);
  }
}

TEST(NumberedList, NumbersGrowPastOneDigit) {
  TextLines out;
  NumberedListWriter writer(out);
  for (int i = 0; i < 12; ++i) writer.Add(u"E");
  EXPECT_EQ(out[11], u"12. E");
}

}  // namespace
}  // namespace quelmora
