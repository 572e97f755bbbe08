// The ASCII data file's own rules: the text of a value, what a field can
// carry, the header label of a column, a file that is put in place only
// when complete, and a file read into its lines within the memory there is.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "AsciiFile.h"
#include "TestEnvironment.h"
#include "vb/Conversions.h"
#include "vb/Decimal.h"

namespace {

using asciifile::Layout;
using asciifile::LayoutRow;
using asciifile::TwoColumnTest;

// Each case pairs a runtime value with the text ValueText must give it. A Null gives the empty
// string, and a currency of 1500 gives "1500" with no decimal places. A date carrying a time is
// written month/day/year with a 12-hour clock, so 15:04:05 becomes "3:04:05 PM". A string keeps
// its leading and trailing blanks.
TEST(AsciiFile, ValuesTakeTheRuntimesTextNotTheDatabases) {
  const struct {
    vb::Variant value;
    const char* text;
  } cases[] = {
      {vb::Variant(vb::NullValue{}), ""},
      {vb::Variant(vb::Currency::FromDouble(1500)), "1500"},
      {vb::Variant(12.5), "12.5"},
      {vb::Variant(vb::DateSerial(2019, 12, 9)), "12/9/2019"},
      {vb::Variant(vb::Date{vb::DateSerial(2019, 12, 9).serial + vb::TimeSerial(15, 4, 5).serial}),
       "12/9/2019 3:04:05 PM"},
      {vb::Variant(true), "True"},
      {vb::Variant(" Late roll "), " Late roll "},
  };
  for (const auto& c : cases) EXPECT_EQ(asciifile::ValueText(c.value), c.text);
}

// Carriable accepts the empty string. It refuses a comma, a CR or LF anywhere (even alone at the
// end), a NUL, a character outside the Windows-1252 set, and an incomplete multi-byte sequence.
TEST(AsciiFile, AFieldCarriesNoCommaNoLineBreakNoNulAndOnlyWindows1252) {
  const struct {
    std::string text;
    bool carriable;
  } cases[] = {
      {"", true},          {"Caf\xC3\xA9", true},       {"\xE2\x82\xAC 5", true},  // the euro sign is in the set
      {"Late roll, see note", false}, {"two\r\nlines", false}, {"line\n", false},
      {"cr\r", false},     {"\xE2\x9C\x93 done", false},  // a check mark is not
      {"\xC3", false},                                  // a broken sequence
      {std::string("Late\0roll", 9), false},            // a reader of the stored text stops at a NUL
  };
  // Streaming the text names the failing case in the test output.
  for (const auto& c : cases) EXPECT_EQ(asciifile::Carriable(c.text), c.carriable) << c.text;
}

// Label takes the first layout row, in order, whose field name matches the column ignoring case,
// and gives that row's line name. With no such row, or a Null or empty line name, the label is the
// column name itself. A row whose field is written exactly as the column (COUNTY_ID), or as the
// upper-cased column (licenseNumber for LICENSENUMBER), also keeps the column name. In a
// two-column layout, a row of column "A" gets "-E" and any other row gets "-H"; the compare is
// case-sensitive, so "a" gets "-H".
TEST(AsciiFile, TheLabelRule) {
  // A Null shared by the case whose line name is Null, which must fall back to the column name.
  const vb::Variant null = vb::Variant(vb::NullValue{});
  const struct {
    const char* name;
    std::vector<LayoutRow> rows;
    TwoColumnTest test;
    const char* column;
    const char* label;
  } cases[] = {
      {"line name", {{"Secured", "A", vb::Variant("1. Secured")}}, TwoColumnTest::ColumnB, "Secured", "1. Secured"},
      {"field names compared ignoring case",
       {{"SECURED", "A", vb::Variant("1. Secured")}}, TwoColumnTest::ColumnB, "Secured", "1. Secured"},
      {"first row in order",
       {{"Secured", "A", vb::Variant("first")}, {"Secured", "A", vb::Variant("second")}}, TwoColumnTest::ColumnB,
       "Secured", "first"},
      {"no row", {{"Secured", "A", vb::Variant("1. Secured")}}, TwoColumnTest::ColumnB, "HOX", "HOX"},
      {"no layout rows", {}, TwoColumnTest::ColumnBOrFieldB, "HOX", "HOX"},
      {"Null line name", {{"TaxType", "A", null}}, TwoColumnTest::ColumnB, "TaxType", "TaxType"},
      {"empty line name", {{"TaxType", "A", vb::Variant("")}, {"X", "B", vb::Variant("x")}}, TwoColumnTest::ColumnB,
       "TaxType", "TaxType"},
      {"exact key column", {{"COUNTY_ID", "A", vb::Variant("County")}}, TwoColumnTest::ColumnB, "COUNTY_ID",
       "COUNTY_ID"},
      {"exact key column in another case is no key",
       {{"county_id", "A", vb::Variant("County")}}, TwoColumnTest::ColumnB, "COUNTY_ID", "County"},
      {"upper-cased key column", {{"licenseNumber", "A", vb::Variant("License")}}, TwoColumnTest::ColumnB,
       "LICENSENUMBER", "LICENSENUMBER"},
      {"two columns: A", {{"Sec", "A", vb::Variant("Sec")}, {"Hox", "B", vb::Variant("Hox")}}, TwoColumnTest::ColumnB,
       "Sec", "Sec-E"},
      {"two columns: B", {{"Sec", "A", vb::Variant("Sec")}, {"Hox", "B", vb::Variant("Hox")}}, TwoColumnTest::ColumnB,
       "Hox", "Hox-H"},
      {"two columns: 'a' is not A", {{"Sec", "a", vb::Variant("Sec")}, {"Hox", "b", vb::Variant("Hox")}},
       TwoColumnTest::ColumnB, "Sec", "Sec-H"},
      {"field B: one column for the main block", {{"Sec", "A", vb::Variant("Sec")}, {"B", "A", vb::Variant("b")}},
       TwoColumnTest::ColumnB, "Sec", "Sec"},
      {"field B: two columns for a secondary block",
       {{"Sec", "A", vb::Variant("Sec")}, {"B", "A", vb::Variant("b")}}, TwoColumnTest::ColumnBOrFieldB, "Sec",
       "Sec-E"},
  };
  for (const auto& c : cases) {
    // A fresh Layout per case keeps one case's rows from affecting the next.
    const Layout layout(c.rows);
    // TwoColumn is decided once per layout and passed in. With ColumnB, a layout becomes
    // two-column only through a row in column "B". With ColumnBOrFieldB, a row whose field is
    // named "B" also counts, which is why "Sec" gets "-E" only in the last case.
    EXPECT_EQ(layout.Label(c.column, layout.TwoColumn(c.test)), c.label) << c.name;
  }
}

// Field numbers start at 1; field 0, and any field past the count, give no value. Between commas
// an empty field is "" and not none. A trailing comma counts a second field ("a," counts 2) yet
// that field gives none. Blanks alone count 0 fields, and blanks around a value are kept.
TEST(AsciiFile, FieldsOfAPayload) {
  const std::optional<std::string> none;
  const struct {
    const char* payload;
    long count;
    std::vector<std::optional<std::string>> fields;  // fields 0 to 4
  } cases[] = {
      {"a,b,c", 3, {none, "a", "b", "c", none}},
      {"a,,c", 3, {none, "a", "", "c", none}},
      {"a,", 2, {none, "a", none, none, none}},
      {"abc", 1, {none, "abc", none, none, none}},
      {",b", 2, {none, "", "b", none, none}},
      {"   ", 0, {none, none, none, none, none}},
      {" a , b", 2, {none, " a ", " b", none, none}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(asciifile::CountColumns(c.payload, ","), c.count) << c.payload;
    // i runs 0 to 4, so both the unused index 0 and the indexes past each payload's count are
    // checked.
    for (long i = 0; i < 5; ++i) EXPECT_EQ(asciifile::GetColValue(c.payload, ",", i), c.fields[i]) << c.payload << " " << i;
  }
  // With ";" as the separator, "a,b" still has no field 1.
  EXPECT_EQ(asciifile::GetColValue("a,b", ";", 1), none) << "only a comma or a blank separates";
  // No limit on the length of a line or the number of its fields.
  const std::string wide = std::string(40000, 'x') + ",y";
  EXPECT_EQ(asciifile::CountColumns(wide, ","), 2);
  EXPECT_EQ(asciifile::GetColValue(wide, ",", 2), "y");
}

// Every line of bytes at hand, decoded.
std::vector<std::string> AllLines(std::string bytes) {
  const asciifile::ReadLines read = asciifile::LinesOf(std::move(bytes));
  EXPECT_EQ(read.outcome, asciifile::ReadLines::Outcome::Read);
  std::vector<std::string> lines;
  asciifile::LinePlace at;
  // Next fills line and moves at past it; it returns false once the lines are used up.
  for (std::string line; read.lines.Next(at, line);) lines.push_back(line);
  return lines;
}

TEST(AsciiFile, LinesEndAtCrLfLfOrCrAndAreReadAsWindows1252) {
  // CR LF, LF and a lone CR each end exactly one line. A break at the very end starts no extra
  // empty line, so "End\r\n" yields just "End".
  EXPECT_EQ(AllLines("Tax,1\r\nTax,2\nTax,3\rEnd\r\n"), (std::vector<std::string>{"Tax,1", "Tax,2", "Tax,3", "End"}));
  // Lines are decoded from Windows-1252, so a single byte above 0x7F comes back as a multi-byte
  // sequence; an empty line between two breaks is kept as "".
  EXPECT_EQ(AllLines("Tax,Caf\xE9\r\n\r\nlast"), (std::vector<std::string>{"Tax,Caf\xC3\xA9", "", "last"}));
  // LF, then CR, then CR LF: three line ends and so three empty lines; the CR LF is taken as one
  // break, not two.
  EXPECT_EQ(AllLines("\n\r\r\n"), (std::vector<std::string>{"", "", ""}));
  // Empty input yields no lines, not one empty line.
  EXPECT_TRUE(AllLines("").empty());
  // Payload drops the table name and its comma. A line without a comma comes back whole.
  // TableNameOf gives the text before the first comma.
  EXPECT_EQ(asciifile::Payload("Tax,a,b"), "a,b");
  EXPECT_EQ(asciifile::Payload("End"), "End");
  EXPECT_EQ(asciifile::TableNameOf("Tax,a,b"), "Tax");
}

// Each test gets its own temporary folder, which is removed afterwards together with any file
// placed in it.
class AsciiFileRead : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = fixtures::MakeTempFolder("levascii"); }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string Place(const std::string& bytes) {
    const auto path = folder_ / "in.txt";
    // Binary mode writes the bytes as given, so the CR and LF in a case reach the reader
    // untranslated.
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }
  // The largest value, so the memory check never refuses a file in these tests.
  static constexpr std::uint64_t kAnyMemory = std::numeric_limits<std::uint64_t>::max();
  std::filesystem::path folder_;
};

TEST_F(AsciiFileRead, ALineLongerThanAnyRowIsRefusedAtItsNumber) {
  constexpr std::size_t kMax = asciifile::kMaxLineBytes;
  using Outcome = asciifile::ReadLines::Outcome;
  const std::string longest(kMax, 'x');
  const struct {
    const char* name;
    std::string bytes;
    Outcome outcome;
    std::size_t line;
  } cases[] = {
      {"a line of the greatest length", "Tax,1\r\n" + longest + "\r\nEnd", Outcome::Read, 0},
      {"a line one byte longer", "Tax,1\r\nTax,2\n" + longest + "y\r\nEnd\r\n", Outcome::LineTooLong, 3},
      {"the longer line last, without an end", "Tax,1\r" + longest + "y", Outcome::LineTooLong, 2},
      // The file is read a mebibyte at a time: a CR LF across two pieces
      // ends one line, not two.
      {"a CR LF across two pieces", std::string(kMax - 1, 'x') + "\r\nTax,2\r\n" + longest + "y", Outcome::LineTooLong,
       3},
  };
  for (const auto& c : cases) {
    // The same bytes go through the file reader and the in-memory LinesOf, which must agree on
    // outcome and line number.
    for (const asciifile::ReadLines& read :
         {asciifile::ReadFileLines(Place(c.bytes), kAnyMemory), asciifile::LinesOf(c.bytes)}) {
      EXPECT_EQ(read.outcome, c.outcome) << c.name;
      EXPECT_EQ(read.line, c.line) << c.name;
      // Bytes() is the whole input's size after a Read and 0 after a refusal, so a refused read
      // keeps no lines.
      EXPECT_EQ(read.lines.Bytes(), c.outcome == Outcome::Read ? c.bytes.size() : 0u) << c.name;
    }
  }
}

TEST_F(AsciiFileRead, AGibibyteLineIsRefusedWithoutBeingReadWhole) {
  const auto path = folder_ / "in.txt";
  std::ofstream(path, std::ios::binary).close();
  // resize_file produces a 1 GiB file of zero bytes with no line break, so the whole file is one
  // line far past kMaxLineBytes.
  std::filesystem::resize_file(path, std::uintmax_t{1} << 30);  // one line of a GiB of zeros, on no disk
  const long before = fixtures::PeakResidentBytes(true);
  const asciifile::ReadLines read = asciifile::ReadFileLines(path.string(), kAnyMemory);
  EXPECT_EQ(read.outcome, asciifile::ReadLines::Outcome::LineTooLong);
  EXPECT_EQ(read.line, 1u);
  // Peak resident memory may grow by less than 64 MiB (64 << 20). Reading the line whole would
  // need about 1 GiB, so the reader must stop as soon as the line passes its limit.
  EXPECT_LT(fixtures::PeakResidentBytes() - before, 64l << 20) << "the line was read on past its limit";
}

TEST_F(AsciiFileRead, AFileTooLargeForTheMemoryThereIsIsRefusedBeforeItIsRead) {
  using Outcome = asciifile::ReadLines::Outcome;
  const std::string path = Place(std::string(1000, 'x'));
  // A file needs its size plus kWorkingRoom of available memory. For 1000 bytes, one byte short of
  // 1000 + kWorkingRoom is TooLarge, and exactly that much is Read.
  EXPECT_EQ(asciifile::ReadFileLines(path, 1000 + asciifile::kWorkingRoom - 1).outcome, Outcome::TooLarge);
  EXPECT_EQ(asciifile::ReadFileLines(path, 999).outcome, Outcome::TooLarge);
  const asciifile::ReadLines read = asciifile::ReadFileLines(path, 1000 + asciifile::kWorkingRoom);
  EXPECT_EQ(read.outcome, Outcome::Read);
  EXPECT_EQ(read.lines.Bytes(), 1000u);
  // A missing file is Unreadable, whatever memory is allowed.
  EXPECT_EQ(asciifile::ReadFileLines((folder_ / "gone.txt").string(), kAnyMemory).outcome, Outcome::Unreadable);
  EXPECT_GT(asciifile::AvailableMemory(), 0u);
}

class AsciiLineWriter : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = fixtures::MakeTempFolder("levascii"); }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file as raw bytes, so CR LF and single-byte characters can be compared
    // exactly.
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // Lists the folder, to show that no temporary file is left beside the output.
  std::vector<std::string> Entries() { return fixtures::FileNamesIn(folder_); }
  std::filesystem::path folder_;
};

TEST_F(AsciiLineWriter, LinesAreWindows1252EachEndingCrLfAndAppearOnlyWhenCommitted) {
  const auto path = folder_ / "out.txt";
  {
    std::ofstream(path, std::ios::binary) << "older";
    // The target already holds "older". The writer must leave it untouched until Commit and then
    // replace it.
    asciifile::LineWriter out(path.string());
    out.WriteLine("Tax,Caf\xC3\xA9");
    out.WriteLine("discarded");
    // Rewind(1) takes back the last line written ("discarded"), so "End" follows the first line
    // directly.
    out.Rewind(1);
    out.WriteLine("End");
    EXPECT_EQ(Read(path), "older") << "nothing under the name before the commit";
    out.Commit();
  }
  // After the commit the text is Windows-1252, and every line, the last included, ends in CR LF.
  EXPECT_EQ(Read(path), "Tax,Caf\xE9\r\nEnd\r\n");
  EXPECT_EQ(Entries(), std::vector<std::string>{"out.txt"});
}

TEST_F(AsciiLineWriter, AWriterDroppedUncommittedLeavesTheOlderFileAndNoTemporary) {
  const auto path = folder_ / "out.txt";
  std::ofstream(path, std::ios::binary) << "older";
  {
    // This writer is destroyed at the end of the block without Commit; the older file must survive
    // and no temporary may remain.
    asciifile::LineWriter out(path.string());
    out.WriteLine("Tax,1");
  }
  EXPECT_EQ(Read(path), "older");
  EXPECT_EQ(Entries(), std::vector<std::string>{"out.txt"});
}

TEST_F(AsciiLineWriter, AFileThatCannotBeCreatedIsError75) {
  try {
    // The parent folder does not exist, so the constructor itself must throw a VbError carrying
    // PathFileAccessError.
    asciifile::LineWriter out((folder_ / "missing" / "out.txt").string());
    // Reached only if the constructor returned without throwing.
    FAIL() << "created";
  } catch (const vb::VbError& e) {
    EXPECT_EQ(e.Number(), vb::err::PathFileAccessError);
  }
}

}  // namespace
