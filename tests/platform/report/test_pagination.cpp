// Binding and pagination: values and their formats, page numbers and the
// clock, hidden and empty sections, groups and sums over shaped rows, grown
// texts, kept-together and split bands, and the margins of the sheet.

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <algorithm>

#include "../vb/VbTestSupport.h"
#include "ReportTestSupport.h"
#include "ScriptedSeams.h"
#include "db/Shape.h"
#include "report/Pages.h"
#include "report/Paginate.h"
#include "report/Text.h"
#include "ui/Printers.h"

namespace {

using reporttest::ItemOf;
using reporttest::ItemsOf;
using reporttest::ReportOf;
using reporttest::Rows;
using report::TextsOn;

// Page header and footer as most designers have them, around a body given.
std::string Framed(const std::string& body, const std::string& report = R"("width": 10080, "margins": {"left": 720, "right": 720, "top": 720, "bottom": 720})") {
  // The page header's "Heading %i" prints as "Heading Test Report", from the title. The footer's
  // "Page %p of %P" takes the page and the page count, and "%d  %T" takes the clock's date and
  // time. The default report text gives a width of 10080 and 720-twip margins.
  return R"({"name": "rptTest", "title": "Test Report", )" + report + R"(, "sections": [
    {"name": "Section1", "kind": "pageHeader", "height": 600, "controls": [
      {"name": "lblformname", "kind": "label", "left": 144, "top": 0, "width": 9792, "height": 240, "caption": "Heading %i"}]},
    )" + body + R"(,
    {"name": "Sec45", "kind": "pageFooter", "height": 1248, "controls": [
      {"name": "Label1", "kind": "label", "left": 144, "top": 864, "width": 9924, "height": 240,
       "caption": "Page %p of %P", "font": {"name": "Courier New", "size": 9, "bold": true}, "align": "center"},
      {"name": "Label2", "kind": "label", "left": 6912, "top": 864, "width": 3000, "height": 240, "caption": "%d  %T",
       "font": {"name": "Courier New", "size": 9, "bold": true}, "align": "right"}]}
  ]})";
}

// The pageBreak "before" puts every row on a page of its own, so three names give three pages in
// the first test.
const std::string kNameDetail = R"(
    {"name": "Section3", "kind": "detail", "height": 400, "pageBreak": "before", "keepTogether": true, "controls": [
      {"name": "txtName", "kind": "textBox", "left": 144, "top": 0, "width": 4000, "height": 240, "dataField": "Name"}]})";

// Builds a one-column "Name" recordset with one row per name; an empty list gives a recordset with
// no rows.
db::RecordsetPtr Names(std::initializer_list<const char*> names) {
  std::vector<std::vector<vb::Variant>> rows;
  for (const char* n : names) rows.push_back({vb::Variant(n)});
  return Rows({"Name"}, std::move(rows));
}

class PaginationTest : public ::testing::Test {
 protected:
  // The scripted clock fixes the time the footers print, so the expected "%d  %T" text does not
  // depend on when the test runs.
  ScriptedClock clock_{vbtest::At(2019, 12, 9, 14, 35, 7)};
};

// A negative number takes the format's part after ";" and prints in parentheses. The Currency
// value -12340000 is in ten-thousandths, so it prints as (1,234). 2500.4 rounds to 2,500. Null and
// Empty print nothing, and an empty format prints the number as it is. Strings print unchanged
// even under a numeric format, so "1234" gets no zero padding.
TEST(ReportValues, NumbersTakeTheirFormatNullPrintsNothingAndTextsPrintUnchanged) {
  const struct {
    vb::Variant value;
    const char* format;
    const char* printed;
  } cases[] = {
      {-1234, "#,##0;(#,##0)", "(1,234)"},
      {vb::Currency{-12340000}, "#,##0;(#,##0)", "(1,234)"},
      {2500.4, "#,##0;(#,##0)", "2,500"},
      {0, "#,##0;(#,##0)", "0"},
      {vb::Null, "#,##0;(#,##0)", ""},
      {vb::Variant(), "00", ""},
      {7, "00", "07"},
      {1234, "0000000", "0001234"},
      {20001, "", "20001"},
      {"School District", "#,##0;(#,##0)", "School District"},
      {"1234", "0000000", "1234"},
  };
  for (const auto& c : cases) EXPECT_EQ(report::FormatValue(c.value, c.format), c.printed) << c.format;
}

// The zero-height report footer has its own pageBreak "before", yet the three rows still give
// exactly three pages and not four.
TEST_F(PaginationTest, EveryPageHasItsHeaderAndFooterWithPageNumbersAndTheClock) {
  auto rpt = ReportOf(Framed(kNameDetail + R"(,
    {"name": "Sect65", "kind": "reportFooter", "height": 0, "pageBreak": "before"})"));
  rpt->DataSource(Names({"Aspen", "Birch", "Cedar"}));
  const auto pages = rpt->Capture();

  ASSERT_EQ(pages.size(), 3u);
  for (int p = 1; p <= 3; ++p) {
    const auto texts = TextsOn(pages, p);
    EXPECT_EQ(texts.front(), "Heading Test Report");
    EXPECT_EQ(texts.back(), "12/9/2019  2:35:07 PM");
  }
  EXPECT_EQ(TextsOn(pages, 2), (std::vector<std::string>{"Heading Test Report", "Birch", "Page 2 of 3",
                                                          "12/9/2019  2:35:07 PM"}));
  // The footer stands at the foot of the sheet, the body under the header.
  EXPECT_EQ(ItemOf(pages, 2, "Label1").rect.top, 15840 - 720 - 1248 + 864);
  // The body starts under the top margin and the header, at 720 + 600 = 1320; the left edge is 720
  // + 144 = 864.
  EXPECT_EQ(ItemOf(pages, 2, "txtName").rect.top, 720 + 600);
  EXPECT_EQ(ItemOf(pages, 2, "txtName").rect.left, 720 + 144);
}

// The hidden 2000-high report header takes no room. The report footer breaks before and after, but
// its only control is hidden and of zero height, so it adds no page. One row therefore gives one
// page, with the row at 1320.
TEST_F(PaginationTest, HiddenAndEmptySectionsTakeNoSpaceAndMakeNoPage) {
  const std::string hiddenHeader = R"({"name": "Section2", "kind": "reportHeader", "height": 2000, "visible": false,
      "controls": [{"name": "Label9", "kind": "label", "left": 0, "top": 0, "width": 900, "height": 240, "caption": "Hidden"}]})";
  const std::string emptyBreaking = R"({"name": "Section7", "kind": "reportFooter", "height": 0, "pageBreak": "beforeAndAfter",
      "controls": [{"name": "Label8", "kind": "label", "left": 0, "top": 0, "width": 900, "height": 0, "visible": false}]})";
  auto rpt = ReportOf(Framed(hiddenHeader + "," + kNameDetail + "," + emptyBreaking));
  rpt->DataSource(Names({"Aspen"}));
  auto pages = rpt->Capture();
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(ItemOf(pages, 1, "txtName").rect.top, 720 + 600);
  EXPECT_TRUE(ItemsOf(pages, 1, "Label9").empty());

  // A hidden page header leaves its room to the body; the page footer stays.
  rpt->Sections("SECTION1").Visible(false);
  pages = rpt->Capture();
  // With the page header hidden, the body starts right at the top margin, and the page's texts
  // lose only the heading.
  EXPECT_EQ(ItemOf(pages, 1, "txtName").rect.top, 720);
  EXPECT_EQ(TextsOn(pages, 1), (std::vector<std::string>{"Aspen", "Page 1 of 1", "12/9/2019  2:35:07 PM"}));

  // No rows, or no data source at all: one page of headers and footers.
  rpt->Sections("Section1").Visible(true);
  // An empty recordset and a null RecordsetPtr both give a single page holding only the header and
  // footer texts.
  for (const db::RecordsetPtr& data : {Names({}), db::RecordsetPtr()}) {
    rpt->DataSource(data);
    pages = rpt->Capture();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(TextsOn(pages, 1),
              (std::vector<std::string>{"Heading Test Report", "Page 1 of 1", "12/9/2019  2:35:07 PM"}));
  }
}

// The rows are shaped by ResDistrictType under the level Command1. Elementary sums 2,500 + 1,000 =
// 3,500, since Dogwood's Null adds nothing; Unified sums (300); the grand total is 3,500 - 300 =
// 3,200.
TEST_F(PaginationTest, GroupsFollowTheShapedLevelsWithSumsPerGroupAndForTheReport) {
  report::Report rpt(reporttest::SamplePath());
  rpt.DataSource(db::ComputeBy(reporttest::TaxRows(), {"ResDistrictType"}, "Command1"));
  auto pages = rpt.Capture();
  ASSERT_EQ(pages.size(), 1u);
  auto texts = TextsOn(pages, 1);
  const std::vector<std::string> body(texts.begin() + 2, texts.end() - 4);
  EXPECT_EQ(body, (std::vector<std::string>{"ELEMENTARY", "Aspen Elementary", "2,500", "Cedar Elementary", "1,000",
                                            "Dogwood Elementary", "Sub Total", "3,500", "UNIFIED", "Birch Unified",
                                            "(300)", "Sub Total", "(300)", "Grand Total", "3,200",
                                            "A-1  :  Secured"}));
  // Dogwood's Null amount prints as an empty box on its row.
  const auto amounts = ItemsOf(pages, 1, "txtSecured");
  // Four detail rows; Dogwood, the third, still gets a txtSecured item, with no lines and at the
  // same top as the third Text22.
  ASSERT_EQ(amounts.size(), 4u);
  EXPECT_TRUE(amounts[2].lines.empty());
  EXPECT_EQ(amounts[2].rect.top, ItemsOf(pages, 1, "Text22")[2].rect.top);

  // Without its group sections the rows follow one another; the grand total stays.
  rpt.Sections("Section4").Visible(false);
  rpt.Sections("Section5").Visible(false);
  texts = TextsOn(rpt.Capture(), 1);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "Sub Total"), 0);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "ELEMENTARY"), 0);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "3,200"), 1);
}

TEST_F(PaginationTest, AGrownTextPushesTheControlsBelowItDown) {
  auto rpt = ReportOf(Framed(R"(
    {"name": "Section3", "kind": "detail", "height": 700, "controls": [
      {"name": "txtExplanation", "kind": "textBox", "left": 144, "top": 100, "width": 2000, "height": 240,
       "dataField": "Explanation", "canGrow": true},
      {"name": "Label36", "kind": "label", "left": 2300, "top": 100, "width": 900, "height": 240, "caption": "Beside"},
      {"name": "Line1", "kind": "line", "left": 144, "top": 340, "width": 2000, "height": 0},
      {"name": "Label37", "kind": "label", "left": 144, "top": 400, "width": 900, "height": 240, "caption": "Below"}]})"));
  rpt->DataSource(Rows({"Explanation"}, {{"one two three four five six seven eight nine ten eleven twelve"}, {"short"}}));
  const auto pages = rpt->Capture();
  const auto texts = ItemsOf(pages, 1, "txtExplanation");
  ASSERT_EQ(texts.size(), 2u);
  const int lines = static_cast<int>(texts[0].lines.size());
  ASSERT_GT(lines, 2);
  // The extra height is the text's height beyond its designed 240; that height is its line count
  // times the line height, rounded to whole twips.
  const int grown = texts[0].rect.height - 240;
  EXPECT_EQ(texts[0].rect.height, static_cast<int>(std::lround(lines * texts[0].lineHeight)));
  EXPECT_EQ(ItemsOf(pages, 1, "Label36")[0].rect.top, texts[0].rect.top);
  // Line1 was 240 below the text's top (340 - 100), and Label37 was 300 below (400 - 100); each
  // moves down by the extra height. Label36 stands beside the text, so it keeps its top.
  EXPECT_EQ(ItemsOf(pages, 1, "Line1")[0].rect.top, texts[0].rect.top + 240 + grown);
  EXPECT_EQ(ItemsOf(pages, 1, "Label37")[0].rect.top, texts[0].rect.top + 300 + grown);
  // The band grew as much, so the next row starts that much lower.
  EXPECT_EQ(texts[1].rect.top, texts[0].rect.top + 700 + grown);
}

TEST_F(PaginationTest, AFramedTextWrapsAndPrintsInsideItsFrame) {
  auto rpt = ReportOf(Framed(R"(
    {"name": "Section3", "kind": "detail", "height": 700, "controls": [
      {"name": "Text6", "kind": "textBox", "left": 1500, "top": 100, "width": 3000, "height": 240,
       "dataField": "Name", "canGrow": true, "border": 1},
      {"name": "Text7", "kind": "textBox", "left": 5000, "top": 100, "width": 3000, "height": 240,
       "dataField": "Name", "canGrow": true, "border": 1, "align": "right"}]})"));
  rpt->DataSource(Names({"MMMM MMMM MMMM MMMM MMMM MMMM MMMM MMMM"}));
  const auto pages = rpt->Capture();
  const report::PrintedItem left = ItemOf(pages, 1, "Text6");
  ASSERT_GT(left.lines.size(), 1u);
  // Every wrapped line must fit the 3000-twip width less an inset on either side of the frame.
  for (double width : left.lineWidths) EXPECT_LE(width, 3000 - 2 * report::kFramedTextInset);

  // One pixel is 15 twips: the frame's edge columns hold the frame line only,
  // and a few columns inside it stay clear of ink.
  QImage sheet(report::LetterShortSide / 15, report::LetterLongSide / 15, QImage::Format_RGB32);
  sheet.fill(Qt::white);
  {
    QPainter painter(&sheet);
    report::PaintPage(pages[0], painter, 1.0 / 15);
  }
  // Scans the columns fromX..toX over the rows of r, keeping two pixel rows off the top and bottom
  // edges so that the frame's horizontal lines don't count; a gray below 200 is ink.
  const auto inkIn = [&](const report::Rect& r, int fromX, int toX) {
    for (int x = fromX; x <= toX; ++x)
      for (int y = r.top / 15 + 2; y < r.Bottom() / 15 - 2; ++y)
        if (qGray(sheet.pixel(x, y)) < 200) return true;
    return false;
  };
  const report::PrintedItem right = ItemOf(pages, 1, "Text7");
  // The left-aligned text shows ink 4 to 40 pixels in, but not 1 to 2 pixels inside the left edge.
  // The right-aligned text leaves the two columns before its right edge clear.
  EXPECT_TRUE(inkIn(left.rect, left.rect.left / 15 + 4, left.rect.left / 15 + 40));
  EXPECT_FALSE(inkIn(left.rect, left.rect.left / 15 + 1, left.rect.left / 15 + 2));
  EXPECT_FALSE(inkIn(right.rect, right.rect.Right() / 15 - 2, right.rect.Right() / 15 - 1));
}

TEST_F(PaginationTest, AKeptBandThatDoesNotFitStartsANewPage) {
  auto rpt = ReportOf(Framed(R"(
    {"name": "Section3", "kind": "detail", "height": 5000, "keepTogether": true, "controls": [
      {"name": "txtName", "kind": "textBox", "left": 144, "top": 0, "width": 4000, "height": 240, "dataField": "Name"},
      {"name": "Label5", "kind": "label", "left": 144, "top": 4700, "width": 4000, "height": 240, "caption": "End"}]})"));
  rpt->DataSource(Names({"Aspen", "Birch", "Cedar", "Dogwood"}));
  // The room is 15840 - 720 - 720 - 600 - 1248 = 12552. Two 5000 bands take 10000, and a third
  // would need 15000, so Cedar starts page 2 at the body top 1320.
  const auto pages = rpt->Capture();
  // 15840 less margins, header and footer leaves 12552: two bands a page.
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(ItemsOf(pages, 1, "txtName").size(), 2u);
  EXPECT_EQ(ItemsOf(pages, 2, "txtName")[0].lines[0], "Cedar");
  EXPECT_EQ(ItemsOf(pages, 2, "txtName")[0].rect.top, 720 + 600);
  EXPECT_EQ(ItemsOf(pages, 2, "Label5").size(), 2u);
}

// The 900-high kept band holds a 200-line text that runs far past one page, so the text alone
// continues line by line: Label5 prints once on the first page, and Label6 once on the last.
TEST_F(PaginationTest, ATwoHundredLineTextContinuesOverPagesLineByLine) {
  auto rpt = ReportOf(Framed(R"(
    {"name": "Section3", "kind": "detail", "height": 900, "keepTogether": true, "controls": [
      {"name": "Label5", "kind": "label", "left": 144, "top": 0, "width": 4000, "height": 240, "caption": "Explanation"},
      {"name": "txtExplanation", "kind": "textBox", "left": 144, "top": 300, "width": 9000, "height": 300,
       "dataField": "Explanation", "canGrow": true},
      {"name": "Label6", "kind": "label", "left": 144, "top": 650, "width": 4000, "height": 240, "caption": "After"}]})"));
  std::string text;
  // The lines are joined by "\n" with no trailing newline, giving exactly 200 lines.
  for (int i = 1; i <= 200; ++i) text += (i > 1 ? "\n" : "") + ("Line " + std::to_string(i));
  rpt->DataSource(Rows({"Explanation"}, {{text}}));
  const auto pages = rpt->Capture();

  ASSERT_GE(pages.size(), 3u);
  std::vector<std::string> printed;
  for (int p = 1; p <= static_cast<int>(pages.size()); ++p) {
    const auto parts = ItemsOf(pages, p, "txtExplanation");
    ASSERT_EQ(parts.size(), 1u) << p;
    printed.insert(printed.end(), parts[0].lines.begin(), parts[0].lines.end());
    // Each part stays above the page footer and starts under the header.
    const int footerTop = 15840 - 720 - 1248;
    // The lines' bottom may not pass the footer's top at 13872; lineHeight is fractional, hence
    // the half-twip tolerance.
    EXPECT_LE(parts[0].lineTop + parts[0].lines.size() * parts[0].lineHeight, footerTop + 0.5) << p;
    if (p > 1) {
      EXPECT_EQ(parts[0].rect.top, 720 + 600) << p;
    }
    EXPECT_EQ(ItemOf(pages, p, "Label1").Text(),
              "Page " + std::to_string(p) + " of " + std::to_string(pages.size()));
  }
  ASSERT_EQ(printed.size(), 200u);
  for (int i = 0; i < 200; ++i) EXPECT_EQ(printed[static_cast<std::size_t>(i)], "Line " + std::to_string(i + 1));
  EXPECT_EQ(ItemsOf(pages, 1, "Label5").size(), 1u);
  EXPECT_EQ(ItemsOf(pages, static_cast<int>(pages.size()), "Label6").size(), 1u);
}

// The column headings above a grown text print again at the top of every
// page the text continues on, as far above it as in the band; a label that
// is no heading, and a heading under the text, print once.
TEST_F(PaginationTest, ColumnHeadingsPrintAgainAboveTheirTextOnEveryPageItContinuesOn) {
  // Label6 and Shape1 are column headings above txtList. Label7 is marked as one too, but it
  // stands under the text, so it prints only on the last page. Label5 is no heading, so it prints
  // only on the first.
  auto rpt = ReportOf(Framed(R"(
    {"name": "Section3", "kind": "detail", "height": 1500, "controls": [
      {"name": "Label5", "kind": "label", "left": 144, "top": 0, "width": 4000, "height": 240, "caption": "Statement"},
      {"name": "Label6", "kind": "label", "left": 144, "top": 300, "width": 4000, "height": 240, "caption": "CODE",
       "columnHeading": true},
      {"name": "Shape1", "kind": "shape", "left": 144, "top": 560, "width": 9000, "height": 30, "columnHeading": true},
      {"name": "txtList", "kind": "textBox", "left": 144, "top": 700, "width": 9000, "height": 240,
       "dataField": "Explanation", "canGrow": true},
      {"name": "Label7", "kind": "label", "left": 144, "top": 1000, "width": 4000, "height": 240, "caption": "End",
       "columnHeading": true}]})"));
  std::string text;
  for (int i = 1; i <= 200; ++i) text += (i > 1 ? "\n" : "") + ("Line " + std::to_string(i));
  rpt->DataSource(Rows({"Explanation"}, {{text}}));
  const auto pages = rpt->Capture();

  ASSERT_GE(pages.size(), 3u);
  const int bodyTop = 720 + 600;
  std::vector<std::string> printed;
  for (int p = 1; p <= static_cast<int>(pages.size()); ++p) {
    SCOPED_TRACE("page " + std::to_string(p));
    const report::PrintedItem list = ItemOf(pages, p, "txtList");
    printed.insert(printed.end(), list.lines.begin(), list.lines.end());
    const report::PrintedItem heading = ItemOf(pages, p, "Label6");
    EXPECT_EQ(heading.Text(), "CODE");
    // The band's offsets are kept on every page: Shape1 stands 560 - 300 = 260 below the heading,
    // and the text 700 - 300 = 400 below it.
    EXPECT_EQ(ItemOf(pages, p, "Shape1").rect.top, heading.rect.top + 260);
    EXPECT_EQ(list.rect.top, heading.rect.top + 400);
    EXPECT_NEAR(list.lineTop, heading.rect.top + 400, 0.5);
    if (p > 1) {
      EXPECT_EQ(heading.rect.top, bodyTop);
      EXPECT_TRUE(ItemsOf(pages, p, "Label5").empty());
    }
    EXPECT_EQ(ItemsOf(pages, p, "Label7").size(), p == static_cast<int>(pages.size()) ? 1u : 0u);
  }
  ASSERT_EQ(printed.size(), 200u);
  for (int i = 0; i < 200; ++i) EXPECT_EQ(printed[static_cast<std::size_t>(i)], "Line " + std::to_string(i + 1));
}

// Thirty 600-high labels stand 1000 apart in a 30000-high kept band; the band is too tall for any
// page, so it breaks between the labels and never through one.
TEST_F(PaginationTest, ABandTallerThanAPageBreaksBetweenItsControls) {
  std::string controls;
  for (int i = 0; i < 30; ++i) {
    controls += std::string(i ? "," : "") + R"({"name": "Label)" + std::to_string(i) +
                R"(", "kind": "label", "left": 144, "top": )" + std::to_string(i * 1000) +
                R"(, "width": 2000, "height": 600, "caption": "Block )" + std::to_string(i) + "\"}";
  }
  auto rpt = ReportOf(Framed(R"({"name": "Section3", "kind": "detail", "height": 30000, "keepTogether": true,
      "controls": [)" + controls + "]}"));
  rpt->DataSource(Names({"one"}));
  const auto pages = rpt->Capture();
  ASSERT_EQ(pages.size(), 3u);
  int blocks = 0;
  for (int p = 1; p <= 3; ++p) {
    for (const auto& item : pages[static_cast<std::size_t>(p - 1)].items) {
      if (item.section != "Section3") continue;
      ++blocks;
      EXPECT_EQ(item.rect.height, 600) << item.control;  // never cut in two
      EXPECT_LE(item.rect.Bottom(), 15840 - 720 - 1248) << item.control;
    }
  }
  EXPECT_EQ(blocks, 30);
  // Label i ends at i*1000 + 600. Label11 ends at 11600, within the room of 12552, but Label12
  // would end at 12600, so Label12 opens page 2 at 1320.
  EXPECT_EQ(ItemOf(pages, 2, "Label12").rect.top, 720 + 600);
}

// Portrait is 12240 wide and landscape 15840. A width of 15120 plus two 720 margins (16560)
// overflows, so the left margin narrows to 360 (15120 + 720 = 15840). A width of 14340 plus the
// margins (15780) fits, so the margins stay. A 13000-high kept band exceeds the 12552 of room, so
// the top margin narrows to 360 and the report stays on one page. A 14000-high band keeps the 720
// margins and takes two pages.
TEST_F(PaginationTest, MarginsNarrowWhereTheLayoutWouldNotFitTheSheet) {
  const struct {
    int width;
    int detailHeight;
    int orientation;
    int left;
    int top;
  } cases[] = {
      {10080, 400, ui::OrientationPortrait, 720, 720},
      {15120, 400, ui::OrientationLandscape, 360, 720},  // the summaries: wider than the sheet between margins
      {14340, 400, ui::OrientationLandscape, 720, 720},
      {10080, 13000, ui::OrientationPortrait, 720, 360},  // the tax report: a kept band taller than the room
      {10080, 14000, ui::OrientationPortrait, 720, 720},  // taller than narrower margins would help
  };
  for (const auto& c : cases) {
    auto rpt = ReportOf(Framed(R"({"name": "Section3", "kind": "detail", "height": )" + std::to_string(c.detailHeight) +
                                   R"(, "keepTogether": true, "controls": [{"name": "txtName", "kind": "textBox",
                                   "left": 144, "top": 0, "width": 4000, "height": 240, "dataField": "Name"}]})",
                               R"("width": )" + std::to_string(c.width) +
                                   R"(, "margins": {"left": 720, "right": 720, "top": 720, "bottom": 720})"));
    rpt->Orientation(c.orientation);
    rpt->DataSource(Names({"Aspen"}));
    const auto pages = rpt->Capture();
    EXPECT_EQ(pages[0].width, c.orientation == ui::OrientationLandscape ? 15840 : 12240);
    EXPECT_EQ(ItemOf(pages, 1, "lblformname").rect.left, c.left + 144) << c.width;
    EXPECT_EQ(ItemOf(pages, 1, "lblformname").rect.top, c.top) << c.width;
    EXPECT_EQ(pages.size(), c.detailHeight > 13000 ? 2u : 1u) << c.width;
  }
}

// The flat rows lack the Command1 level, so the refusal is ItemNotFound and names the member and
// the section.control that asked for it. With shaped rows, a data field the rows lack is refused
// in the same way.
TEST_F(PaginationTest, AFieldOrMemberTheDataLacksIsNamed) {
  report::Report rpt(reporttest::SamplePath());
  rpt.DataSource(reporttest::TaxRows());  // flat: no Command1 level
  try {
    rpt.Capture();
    ADD_FAILURE() << "no error";
  } catch (const vb::VbError& e) {
    EXPECT_EQ(e.Number(), vb::err::ItemNotFound);
    EXPECT_NE(e.Description().find("\"Command1\" of Section5.Function10"), std::string::npos) << e.Description();
  }
  rpt.DataSource(db::ComputeBy(reporttest::TaxRows(), {"ResDistrictType"}, "Command1"));
  rpt.Sections("Section3").Controls("txtSecured").DataField("Unsecured");
  EXPECT_EQ(vbtest::ErrorOf([&] { rpt.Capture(); }), vb::err::ItemNotFound);
}

// Layout font names resolve to families in any case, and Tahoma resolves to itself. QFontInfo then
// checks the resolved families are installed, so this test depends on the fonts present where it
// runs.
TEST(ReportFonts, TheLayoutsFontsResolveToMetricCompatibleFaces) {
  const struct {
    const char* name;
    const char* family;
  } cases[] = {{"Courier New", "Liberation Mono"}, {"arial", "Liberation Sans"}, {"Tahoma", "Tahoma"}};
  for (const auto& c : cases) EXPECT_EQ(report::ResolveFamily(c.name), c.family);
  // The faces are installed, so the text prints in them.
  EXPECT_EQ(QFontInfo(report::detail::TwipsFont({"Courier New", 9, true})).family(), "Liberation Mono");
  EXPECT_EQ(QFontInfo(report::detail::TwipsFont({"Arial", 8.25})).family(), "Liberation Sans");
}

}  // namespace
