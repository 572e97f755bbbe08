// The printed pages as a clerk reads them, on the sheet itself: the
// summary's rules clear of the text under them, its column captions apart,
// its legend quoting the code as the tax report does; the certificate
// page's agency line; the county office's list headed on every page.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <functional>

#include "FormData.h"
#include "PrintingFixture.h"
#include "db/Shape.h"
#include "db/SqlText.h"
#include "modGlobals.h"
#include "report/Pages.h"
#include "rptCert.h"
#include "rptCertPage.h"
#include "rptTaxSUMMARY.h"
#include "ui/Printers.h"

namespace {

namespace agencies = fixtures::printing;

// A page painted as a screen shows it: one pixel is 15 twips (96 dpi).
constexpr int kTwipsPerPixel = 15;

QImage Sheet(const report::Page& page) {
  QImage sheet(page.width / kTwipsPerPixel, page.height / kTwipsPerPixel, QImage::Format_RGB32);
  sheet.fill(Qt::white);
  QPainter painter(&sheet);
  report::PaintPage(page, painter, 1.0 / kTwipsPerPixel);
  return sheet;
}

// One word of a PDF file where pdftotext finds it: page (1-based) and box
// in points, from the top-left corner of the sheet.
struct Word {
  int page = 0;
  double left = 0, top = 0, right = 0, bottom = 0;
  std::string text;
};
using Words = std::vector<Word>;

Words PdfWords(report::Report& rpt, const std::filesystem::path& pdf) {
  rpt.WritePdf(pdf.string());
  QProcess reader;
  reader.start("pdftotext", {"-bbox", QString::fromStdString(pdf.string()), "-"});
  EXPECT_TRUE(reader.waitForFinished(20000));
  Words words;
  int page = 0;
  static const QRegularExpression word(
      R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">(.*)</word>)re");
  for (const QString& line : QString(reader.readAllStandardOutput()).split('\n')) {
    if (line.trimmed().startsWith("<page ")) ++page;
    const QRegularExpressionMatch m = word.match(line);
    if (!m.hasMatch()) continue;
    QString text = m.captured(5);
    text.replace("&amp;", "&").replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"");
    words.push_back({page, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                     m.captured(4).toDouble(), text.toStdString()});
  }
  return words;
}

// The first word of that text (on the page, when one is given).
const Word* Find(const Words& words, const std::string& text, int page = 0) {
  for (const Word& w : words) {
    if (w.text == text && (page == 0 || w.page == page)) return &w;
  }
  return nullptr;
}

// The words printed on the same line as `word`, left to right.
Words LineOf(const Words& words, const Word& word) {
  Words line;
  for (const Word& w : words) {
    if (w.page == word.page && std::abs(w.top - word.top) < 1 && std::abs(w.bottom - word.bottom) < 1)
      line.push_back(w);
  }
  std::sort(line.begin(), line.end(), [](const Word& a, const Word& b) { return a.left < b.left; });
  return line;
}

std::string Joined(const Words& words) {
  std::string text;
  for (const Word& w : words) text += (text.empty() ? "" : " ") + w.text;
  return text;
}

// The width of one character of Courier New (Liberation Mono) at `size`
// points, in points: 0.6 em.
double CharWidth(double size) { return 0.6 * size; }

class PrintedPagesTest : public PrintingTest {
 protected:
  // The county's school-district tax rows, shaped by district type.
  db::RecordsetPtr TaxRows() {
    db::SqlText q;
    q << "SELECT * FROM Tax WHERE county_id = " << db::Param(1) << " AND fiscal_year = " << db::Param(2019)
      << " AND period_id = " << db::Param(2) << " AND TaxType = " << db::Param(1) << " ORDER BY ResSchoolDistName";
    return db::ComputeBy(forms::Snapshot(modGlobals::SharedConnection(), q), {"ResDistrictType"}, "Command1");
  }
  std::shared_ptr<report::Report> SummaryPart(int part) {
    std::shared_ptr<report::Report> rpt;
    switch (part) {
      case 1: rpt = report::Create<rptTaxSUMMARY_11>(); break;
      case 2: rpt = report::Create<rptTaxSUMMARY_22>(); break;
      default: rpt = report::Create<rptTaxSUMMARY_33>(); break;
    }
    rpt->DataSource(TaxRows());
    rpt->Orientation(ui::OrientationLandscape);
    return rpt;
  }
  std::filesystem::path Pdf(const std::string& name) const { return ProgramFolder() / (name + ".pdf"); }
};

// Under every rule of a summary part (above the sub totals and the grand
// total, under the sub totals, above a group's name), the sheet stays blank
// for at least 45 twips (three pixels of a screen) across the rule's width:
// no capital touches it.
TEST_F(PrintedPagesTest, NoSummaryRuleTouchesTheTextUnderIt) {
  constexpr int kClearance = 45;
  for (int part = 1; part <= 3; ++part) {
    SCOPED_TRACE("part " + std::to_string(part));
    const auto pages = SummaryPart(part)->Capture();
    ASSERT_EQ(pages.size(), 1u);
    const QImage sheet = Sheet(pages[0]);
    int rules = 0;
    for (const report::PrintedItem& rule : pages[0].items) {
      if (rule.kind != report::ControlKind::Shape || rule.rect.height > 45) continue;
      ++rules;
      const int below = rule.rect.Bottom();
      for (int y = (below + kTwipsPerPixel - 1) / kTwipsPerPixel; y * kTwipsPerPixel < below + kClearance; ++y) {
        for (int x = rule.rect.left / kTwipsPerPixel; x < rule.rect.Right() / kTwipsPerPixel; ++x) {
          ASSERT_GE(qGray(sheet.pixel(x, y)), 160)
              << rule.section << "/" << rule.control << ": ink " << y * kTwipsPerPixel - below
              << " twips under the rule at x " << x * kTwipsPerPixel;
        }
      }
    }
    EXPECT_GE(rules, 5) << "the page's bars, the totals' rules";
  }
}

// The line codes over the amount columns and the explanation's caption:
// between one caption and the next at least two blanks, so that each reads
// on its own ("A-16" and "Explanation" had one).
TEST_F(PrintedPagesTest, EachSummaryColumnCaptionStandsApart) {
  const struct {
    int part;
    const char* first;
    std::string captions;
  } cases[] = {
      {1, "A-1", "A-1 A-2 A-3 A-4 A-5"},
      {2, "A-6", "A-6 A-7 A-8 A-9 A-10 A-11"},
      {3, "A-12", "A-12 A-13 A-14 A-15 A-16 Explanation"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("part " + std::to_string(c.part));
    const Words words = PdfWords(*SummaryPart(c.part), Pdf("part" + std::to_string(c.part)));
    const Word* first = Find(words, c.first);
    ASSERT_NE(first, nullptr);
    const Words line = LineOf(words, *first);
    EXPECT_EQ(Joined(line), c.captions);
    for (std::size_t i = 1; i < line.size(); ++i) {
      EXPECT_GE(line[i].left - line[i - 1].right, 2 * CharWidth(9)) << line[i - 1].text << " | " << line[i].text;
    }
  }
}

// Line A-8's legend quotes the code as the tax report does, in one line of
// single blanks after the colon.
TEST_F(PrintedPagesTest, TheSupplementalTaxLegendQuotesTheCodeAsTheTaxReportDoes) {
  const auto legend = SummaryPart(2)->Capture();
  std::vector<Preview> previews;
  AnswerTaxDialog("School District");
  RecordPreview(previews);
  auto param = TaxForm(agencies::kOffice, "Alder County Office of Education");
  PrintFromTaxForm(param);
  ASSERT_EQ(previews.size(), 1u);

  const auto textOf = [](const std::vector<report::Page>& pages, const std::string& starting) {
    for (const report::PrintedItem& item : pages.at(0).items) {
      if (item.Text().rfind(starting, 0) == 0) return item.Text();
    }
    return std::string();
  };
  const auto quoted = [](std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    const std::size_t open = text.find('[');
    return open == std::string::npos ? std::string() : text.substr(open);
  };
  const std::string line = textOf(legend, "A-8 ");
  EXPECT_EQ(line,
            "A-8  :  Supplemental Taxes from Increased Assessment [Revenue and Taxation Code sections 75.70-75.72]");
  const std::string report = textOf(previews[0].pages, "Supplemental Taxes from Increased Assessment");
  ASSERT_FALSE(quoted(report).empty()) << report;
  EXPECT_EQ(quoted(line), quoted(report));
}

// The certificate page of the county office: its name on one line after
// "District:", a blank apart, and the agency's labels in the size of
// "County:".
TEST_F(PrintedPagesTest, TheCertificatePageNamesTheAgencyOnOneLineUnderLabelsOfOneSize) {
  auto db = OpenDatabase();
  db->ExecuteScript(R"(
    INSERT INTO EXPORT_FILE_INFO (FORM_GROUP_NAME, FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID,
                                  SCHOOL_NAME, SCHOOL_DISTRICT_NAME, CERTIFICATE, CERTIFIED_DATE, CONTACT, PHONE)
      VALUES ('Tax', 2019, 2, 1, 10017, 0, NULL, 'Alder County Office of Education', 255, '2019-12-03', 'Pat Lee',
              '9165550123');
    INSERT INTO TORB_FORM_GROUP_CERT (FORM_GROUP, SNO, CERT_CONTENT, FORM_TITLE1)
      VALUES ('Tax', 2, 'I certify the data', 'County Office Statement');)");
  auto exported = db::Recordset::Query(
      "SELECT FORM_GROUP_NAME, FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_DISTRICT_NAME, SCHOOL_ID, "
      "SCHOOL_NAME, hex8(CERTIFICATE) AS CERTIFICATE, CERTIFIED_DATE, CONTACT, PHONE, FAX, EMAIL "
      "FROM EXPORT_FILE_INFO",
      db);
  auto statements = db::Recordset::Query("SELECT * FROM TORB_FORM_GROUP_CERT", db);
  auto page = report::Create<rptCertPage>();
  page->DataSource(db::ComputeBy(db::AppendRelate(exported, statements, "FORM_GROUP_NAME", "FORM_GROUP", "Command2"),
                                 {"CERTIFICATE"}, "Command1"));
  page->Sections("Section2").Controls("lblCountyDist").Caption("County: Alder");
  page->Sections("Section8").Controls("lblperiod").Caption("P-2");
  const Words words = PdfWords(*page, Pdf("certpage"));

  const Word* county = Find(words, "County:");
  const Word* district = Find(words, "District:");
  const Word* cds = Find(words, "CDS");
  ASSERT_TRUE(county && district && cds);
  const Words line = LineOf(words, *district);
  EXPECT_EQ(Joined(line), "District: Alder County Office of Education P-2");
  ASSERT_GE(line.size(), 2u);
  EXPECT_GE(line[1].left - line[0].right, CharWidth(9) - 0.5) << "a blank after the label";
  for (const Word* label : {district, cds}) {
    EXPECT_NEAR(label->bottom - label->top, county->bottom - county->top, 0.01) << label->text;
  }
}

// The county office's certification lists its certified agencies; a list
// that runs over onto a second page is headed there as on the first:
// "CERTIFIED LEA LIST" and the column captions, as far above the list's
// lines, the codes' caption over the codes.
TEST_F(PrintedPagesTest, TheCertifiedListIsHeadedOnEveryPageItRunsOver) {
  auto form = report::Create<rptCert>();
  form->DataSource(db::Recordset::Query(
      "SELECT 'County Office Statement' AS \"TORB_FORM_GROUP_CERT.FORM_TITLE1\", 'I certify the data' AS CERT_CONTENT",
      OpenDatabase()));
  report::Section detail = form->Sections("Section12");
  for (const char* shown : {"label7", "label15", "label16", "label20", "shape3"}) detail.Controls(shown).Visible(true);
  std::string codes, names, certificates;
  for (int i = 1; i <= 80; ++i) {
    const std::string n = std::to_string(i);
    codes += "\r\n01-" + std::to_string(30000 + i);
    names += "\r\nDistrict " + n;
    certificates += "\r\n" + std::string(8 - n.size(), '0') + n;
  }
  detail.Controls("label17").Caption(codes);
  detail.Controls("label18").Caption(names);
  detail.Controls("label19").Caption(certificates);
  const Words words = PdfWords(*form, Pdf("cert"));

  int pages = 0;
  for (const Word& w : words) pages = std::max(pages, w.page);
  ASSERT_EQ(pages, 2);
  // From the captions to the page's first code: on the first page the list
  // starts with an empty line, as the command writes it.
  std::vector<double> headingToList;
  double lineHeight = 0;
  for (int page = 1; page <= pages; ++page) {
    SCOPED_TRACE("page " + std::to_string(page));
    const Word* first = nullptr;
    for (const Word& w : words) {
      if (w.page == page && w.text.rfind("01-3", 0) == 0 && (!first || w.top < first->top)) first = &w;
    }
    ASSERT_NE(first, nullptr);
    // The captions' line: the nearest line above the list's first line.
    const Word* caption = nullptr;
    for (const Word& w : words) {
      if (w.page == page && w.text == "CDS" && w.bottom <= first->top && (!caption || w.top > caption->top))
        caption = &w;
    }
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(Joined(LineOf(words, *caption)), "CDS CODE LEA NAME CERTIFICATE NO");
    EXPECT_NEAR(caption->left, first->left, 0.5) << "over the codes";
    const Word* title = Find(words, "LIST", page);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(Joined(LineOf(words, *title)), "CERTIFIED LEA LIST");
    EXPECT_LT(title->bottom, caption->top);
    headingToList.push_back(first->top - caption->top);
    if (page == 1) lineHeight = Find(words, "01-30002", 1)->top - first->top;
  }
  EXPECT_NEAR(headingToList[1], headingToList[0] - lineHeight, 0.5);
}

}  // namespace
