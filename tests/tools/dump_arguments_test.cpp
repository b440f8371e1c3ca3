// report-dump's command line: modes, formats, code pages, files, and every
// kind of wrong usage.
#include "tools/dump_arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/report/test_support.h"

namespace quelmora {
namespace {

DumpRequest Parse(const std::vector<std::string>& arguments) {
  std::vector<DumpArgument> given;
  for (const std::string& argument : arguments) {
    given.push_back({test::ToNativePath(argument), argument});
  }
  return ParseDumpArguments(given);
}

std::vector<std::string> Shown(const DumpRequest& request) {
  std::vector<std::string> shown;
  for (const DumpInput& input : request.inputs) shown.push_back(input.shown);
  return shown;
}

TEST(DumpArguments, ModesFormatsAndFiles) {
  const struct {
    std::vector<std::string> arguments;
    DumpMode mode;
    DumpFormat format;
    std::vector<std::string> files;
  } cases[] = {
      {{"a.txt"}, DumpMode::kRead, DumpFormat::kText, {"a.txt"}},
      {{"--json", "a.txt", "b.txt"}, DumpMode::kRead, DumpFormat::kJson, {"a.txt", "b.txt"}},
      {{"a.txt", "--summary"}, DumpMode::kRead, DumpFormat::kSummary, {"a.txt"}},
      {{"--json", "--json", "a.txt"}, DumpMode::kRead, DumpFormat::kJson, {"a.txt"}},
      {{"--", "--json", "-"}, DumpMode::kRead, DumpFormat::kText, {"--json", "-"}},
      {{"-"}, DumpMode::kRead, DumpFormat::kText, {"-"}},
      {{"--diff", "old.txt", "new.txt", "--all"},
       DumpMode::kDiff,
       DumpFormat::kText,
       {"old.txt", "new.txt"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << &c - cases);
    const DumpRequest request = Parse(c.arguments);
    ASSERT_EQ(request.error, "");
    EXPECT_EQ(request.mode, c.mode);
    EXPECT_EQ(request.format, c.format);
    EXPECT_EQ(Shown(request), c.files);
  }
  EXPECT_TRUE(Parse({"-"}).inputs[0].standard_input);
  EXPECT_FALSE(Parse({"./-"}).inputs[0].standard_input);
  EXPECT_TRUE(Parse({"--diff", "a", "b", "--all"}).all);
}

#ifdef _WIN32
TEST(DumpArguments, CheckWithItsOptions) {
  const DumpRequest json = Parse({"--check", "--json"});
  ASSERT_EQ(json.error, "");
  EXPECT_EQ(json.mode, DumpMode::kCheck);
  EXPECT_EQ(json.format, DumpFormat::kJson);
  EXPECT_EQ(json.timeout_seconds, 300u);
  EXPECT_FALSE(json.keep_report);

  const DumpRequest check = Parse({"--check", "--keep-report=kept.txt", "--timeout", "20"});
  ASSERT_EQ(check.error, "");
  EXPECT_TRUE(check.keep_report);
  EXPECT_EQ(check.kept_report.shown, "kept.txt");
  EXPECT_EQ(check.kept_report.path, test::ToNativePath("kept.txt"));
  EXPECT_EQ(check.timeout_seconds, 20u);
  EXPECT_EQ(Parse({"--check", "--keep-report", "k.txt"}).kept_report.shown, "k.txt");
  EXPECT_FALSE(check.output);

  // --output takes a file or a folder, and its name as given.
  const DumpRequest share = Parse({"--check", "--json", "--output=\\\\server\\dxdiag\\"});
  ASSERT_EQ(share.error, "");
  EXPECT_TRUE(share.output);
  EXPECT_EQ(share.output_target.shown, "\\\\server\\dxdiag\\");
  EXPECT_EQ(share.output_target.path, test::ToNativePath("\\\\server\\dxdiag\\"));
  EXPECT_EQ(Parse({"--check", "--output", "line.json"}).output_target.shown, "line.json");
  EXPECT_EQ(Parse({"--check", "a.txt"}).error, "--check reads no files: it checks this machine");
}
#else
TEST(DumpArguments, CheckIsWrongUsageWhereThereIsNoWindows) {
  EXPECT_EQ(Parse({"--check", "--json"}).error,
            "--check runs Windows' DirectX Diagnostic Tool: it works on Windows only");
}
#endif

TEST(DumpArguments, CodePageIsAutoUnlessToldOtherwise) {
  const struct {
    std::vector<std::string> arguments;
    CodePageChoice choice;
  } cases[] = {
      {{"a.txt"}, CodePageChoice::Auto()},
      {{"--code-page", "auto", "a.txt"}, CodePageChoice::Auto()},
      {{"--code-page=system", "a.txt"}, CodePageChoice::System()},
      {{"--code-page", "1251", "a.txt"}, CodePageChoice::Fixed(1251)},
      {{"a.txt", "--code-page=932"}, CodePageChoice::Fixed(932)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << &c - cases);
    const DumpRequest request = Parse(c.arguments);
    ASSERT_EQ(request.error, "");
    EXPECT_EQ(request.code_page, c.choice);
  }
}

// --jobs takes the next argument only when it is a number: alone, or
// before a file, it is one job per core (0).
TEST(DumpArguments, JobsAreOneUnlessToldAndOnePerCoreWithoutANumber) {
  const struct {
    std::vector<std::string> arguments;
    std::uint32_t jobs;
    std::vector<std::string> files;
  } cases[] = {
      {{"a.txt"}, 1, {"a.txt"}},
      {{"--jobs", "4", "a.txt"}, 4, {"a.txt"}},
      {{"--jobs=2", "a.txt"}, 2, {"a.txt"}},
      {{"--jobs", "0", "a.txt"}, 0, {"a.txt"}},
      {{"--jobs", "a.txt"}, 0, {"a.txt"}},
      {{"--jobs", "2024-report.txt"}, 0, {"2024-report.txt"}},
      {{"a.txt", "--jobs"}, 0, {"a.txt"}},
      {{"--jobs", "-"}, 0, {"-"}},
      {{"--jobs", "--", "4"}, 0, {"4"}},
      {{"--json", "--jobs", "1024", "a.txt"}, 1024, {"a.txt"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << &c - cases);
    const DumpRequest request = Parse(c.arguments);
    ASSERT_EQ(request.error, "");
    EXPECT_EQ(request.jobs, c.jobs);
    EXPECT_EQ(Shown(request), c.files);
  }
}

TEST(DumpArguments, WrongUsageIsSaidInALine) {
  const struct {
    std::vector<std::string> arguments;
    std::string error;
  } cases[] = {
      {{}, "no report file given"},
      {{"--json"}, "no report file given"},
      {{"--jsn", "a.txt"}, "unknown option --jsn"},
      {{"--json", "--summary", "a.txt"}, "--json and --summary cannot be used together"},
      {{"--code-page", "a.txt"},
       "--code-page takes auto, system or a code page number, not \"a.txt\""},
      {{"a.txt", "--code-page"}, "--code-page needs a value"},
      {{"--code-page", "cyrillic", "a.txt"},
       "--code-page takes auto, system or a code page number, not \"cyrillic\""},
      {{"--code-page=0", "a.txt"},
       "--code-page takes auto, system or a code page number, not \"0\""},
      {{"--code-page=12345", "a.txt"}, "code page 12345 is not known on this system"},
      {{"--json=yes", "a.txt"}, "--json takes no value"},
      {{"--check", "--diff"}, "--check and --diff cannot be used together"},
      {{"--check", "--code-page", "1251"}, "--code-page goes with reading files or --diff only"},
      {{"--check", "--timeout", "0"},
       "--timeout takes a whole number of seconds above 0, not \"0\""},
      {{"--check", "--timeout", "5s"},
       "--timeout takes a whole number of seconds above 0, not \"5s\""},
      {{"--keep-report", "k.txt", "a.txt"}, "--keep-report goes with --check only"},
      {{"--output", "line.json", "a.txt"}, "--output goes with --check only"},
      {{"--diff", "a.txt", "b.txt", "--output=line.json"}, "--output goes with --check only"},
      {{"--check", "--output="}, "--output takes a file or a folder, not \"\""},
      {{"--check", "--output"}, "--output needs a value"},
      {{"--diff", "a.txt"}, "--diff takes two report files"},
      {{"--diff", "a.txt", "b.txt", "--summary"},
       "--summary goes with reading files or --check only"},
      {{"--all", "a.txt"}, "--all goes with --diff only"},
      {{"--jobs=", "a.txt"},
       "--jobs takes a number of files to read at once, 0 (one per core) to 1024, not \"\""},
      {{"--jobs=x", "a.txt"},
       "--jobs takes a number of files to read at once, 0 (one per core) to 1024, not \"x\""},
      {{"--jobs", "1025", "a.txt"},
       "--jobs takes a number of files to read at once, 0 (one per core) to 1024, not "
       "\"1025\""},
      {{"--jobs", "99999999999", "a.txt"},
       "--jobs takes a number of files to read at once, 0 (one per core) to 1024, not "
       "\"99999999999\""},
      {{"--diff", "--jobs", "2", "a.txt", "b.txt"}, "--jobs goes with reading files only"},
      {{"--check", "--jobs"}, "--jobs goes with reading files only"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << &c - cases);
    EXPECT_EQ(Parse(c.arguments).error, c.error);
  }
  // Asking for help or the version is never wrong.
  EXPECT_EQ(Parse({"--help"}).error, "");
  EXPECT_TRUE(Parse({"-h"}).help);
  EXPECT_EQ(Parse({"--version"}).error, "");
  EXPECT_EQ(Parse({"--all", "--help"}).error, "");
}

}  // namespace
}  // namespace quelmora
