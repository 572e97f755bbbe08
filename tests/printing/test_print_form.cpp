// The tax form's Print through modMain::mPrintForm, previewed, and the
// entry-screen printer in a batch, on the printing agencies; and the
// report factory.

#include <gtest/gtest.h>

#include <algorithm>

#include "PrintingFixture.h"
#include "modGlobals.h"
#include "modMainPrintForm.h"
#include "modMainReports.h"
#include "modMainStart.h"
#include "report/Pages.h"
#include "ui/Printers.h"

namespace {

using Texts = std::vector<std::string>;
namespace agencies = fixtures::printing;

// Holds is an exact, whole-string match against any text on the page, found by linear search.
bool Holds(const Texts& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Keys match their report in any letter case, while an empty key or an unknown one such as "Taxes"
// gives a null report.
TEST(ReportFactory, MakesTheReportOfItsKeyInAnyCase) {
  struct Case {
    const char* key;
    const char* made;  // the designer, or none
  };
  for (const Case& c : {Case{"TAX", "rptTax"}, Case{"tax", "rptTax"}, Case{"Tax", "rptTax"},
                        Case{"rptcertpage", "rptCertPage"}, Case{"RPTCERTPAGE", "rptCertPage"},
                        Case{"TORBLEANOTES", "rptTorbLeaNotes"}, Case{"TorbLeaNotes", "rptTorbLeaNotes"}, Case{"", ""}, Case{"Taxes", ""}}) {
    auto first = modMain::GetReport(c.key);
    // An empty made string, tested by its first character, means the key must give no report.
    ASSERT_EQ(first != nullptr, *c.made != 0) << c.key;
    if (!*c.made) continue;
    EXPECT_EQ(first->Name(), c.made);
    // A second call with the same key must build a fresh object, so its pointer differs from the
    // first.
    EXPECT_NE(modMain::GetReport(c.key), first) << "a new report for every call";
  }
}

TEST_F(PrintingTest, TheDistrictTypePreviewsOnePagePerRowWithItsHeading) {
  // Landscape is set before printing so the test can see the preview switch to portrait and the
  // job orientation be restored afterwards.
  ui::SetJobOrientation(ui::OrientationLandscape);
  std::vector<Preview> previews;
  AnswerTaxDialog("School District");
  RecordPreview(previews);
  // The agency kOffice has three district-type rows, which become the three preview pages.
  auto param = TaxForm(agencies::kOffice, "Alder County Office of Education");
  // The raw pointer is kept to prove that PrintFromTaxForm leaves the caller's parameter object in
  // place.
  clsGlobalParam* const before = param.get();
  PrintFromTaxForm(param);

  ASSERT_EQ(previews.size(), 1u);
  const Preview& preview = previews.front();
  EXPECT_EQ(preview.caption,
            "Property Tax \\ Fiscal Year:  2019-20 \\ P-2 \\ County : Alder \\ District : Alder County Office of "
            "Education");
  EXPECT_EQ(preview.orientation, ui::OrientationPortrait) << "while the preview is open";
  EXPECT_EQ(ui::JobOrientation(), ui::OrientationLandscape) << "put back afterwards";
  // There is one page per row: Aspen on page 1, Birch on page 2 and Cedar on page 3, each footed
  // "Page n of 3".
  ASSERT_EQ(preview.pages.size(), 3u);
  const Texts page1 = report::TextsOn(preview.pages, 1);
  for (const char* text : {"Property Tax Apportionment Report", "County: Alder",
                           "District: Alder County Office of Education", "Fiscal Year:  2019-20", "P-2", "CDS CODE",
                           "01", "10017", "Certificate Number: 000000FF", "Aspen Elementary", "School District",
                           "2,500", "Varnholt", "Levrona", "2019-19.00", "Page 1 of 3", "1/1/2020  12:00:00 PM"}) {
    EXPECT_TRUE(Holds(page1, text)) << text;
  }
  EXPECT_TRUE(Holds(report::TextsOn(preview.pages, 2), "Birch Unified"));
  // Page 2 must show its row's amount as "(300)" along with that row's note text.
  EXPECT_TRUE(Holds(report::TextsOn(preview.pages, 2), "(300)"));
  EXPECT_TRUE(Holds(report::TextsOn(preview.pages, 2), "Refund of taxes collected twice"));
  EXPECT_TRUE(Holds(report::TextsOn(preview.pages, 3), "Cedar Elementary"));
  EXPECT_TRUE(Holds(report::TextsOn(preview.pages, 3), "Page 3 of 3"));

  EXPECT_EQ(param.get(), before) << "the caller keeps its object";
  EXPECT_EQ(param->DistrictID, agencies::kOffice);
  // A preview never sends a job to the printer.
  EXPECT_TRUE(printers_.jobs.empty());
  EXPECT_TRUE(dialogs_.TakeMessages().empty());
}

// The other answers of the tax dialog from the tax form: the county type,
// a cancel (also by the close box), and a type the agency has no rows of.
TEST_F(PrintingTest, TheTaxDialogsOtherAnswersFromTheTaxForm) {
  std::vector<Preview> previews;
  // The county-type answer gives a single page for kOffice, holding its county row.
  AnswerTaxDialog("COE");
  RecordPreview(previews);
  auto office = TaxForm(agencies::kOffice, "Alder County Office of Education");
  PrintFromTaxForm(office);
  ASSERT_EQ(previews.size(), 1u);
  ASSERT_EQ(previews[0].pages.size(), 1u);
  EXPECT_TRUE(Holds(report::TextsOn(previews[0].pages, 1), "Oak"));
  EXPECT_TRUE(Holds(report::TextsOn(previews[0].pages, 1), "County"));

  // The Cancel button and the close box, each handled by its own queued answer, must both end the
  // print without a preview or a message.
  AnswerTaxDialog("Cancel");
  PrintFromTaxForm(office);
  dialogs_.AnswerModal([](QWidget& window) {
    window.close();  // the close box
    return 0;
  });
  PrintFromTaxForm(office);
  EXPECT_EQ(previews.size(), 1u) << "nothing previewed after a cancel";
  EXPECT_TRUE(dialogs_.TakeMessages().empty());

  // The agency kDistrict has no county-type rows, so the print stops with a single "No records to
  // print" message and neither previews nor prints.
  AnswerTaxDialog("COE");
  dialogs_.AcknowledgeMessages(1);
  auto district = TaxForm(agencies::kDistrict, "Birch Unified");
  PrintFromTaxForm(district);
  EXPECT_EQ(dialogs_.TakeMessages(), Texts{"No records to print"});
  EXPECT_EQ(previews.size(), 1u);
  EXPECT_TRUE(printers_.jobs.empty());
}

TEST_F(PrintingTest, ABatchPrintsInPortraitAndLogsTheRowsPrinted) {
  ui::SetJobOrientation(ui::OrientationLandscape);
  // The log starts with the agency's label, and the batch appends its result to that line.
  printing::RunLog log("LEA: 10017");
  AnswerTaxDialog("School District");
  auto param = TaxForm(agencies::kOffice, "Alder County Office of Education");
  const double start = clock_.Now().serial;
  // The batch path sends the job straight to the printer instead of opening a preview.
  modMain::PrintEntryScreenForm(param, "Tax", &log);

  ASSERT_EQ(printers_.jobs.size(), 1u);
  const RecordingPrinters::Job& job = printers_.jobs.front();
  EXPECT_EQ(job.printer, "Office Laser");
  EXPECT_EQ(job.pages, 3);
  EXPECT_EQ(job.orientation, ui::OrientationPortrait);
  EXPECT_NE(job.text.find("District: Alder County Office of Education"), std::string::npos);
  // The count is the three rows printed for this agency, followed by a tab before and CRLF after.
  EXPECT_EQ(log.Text(), "LEA: 10017\t- Number of Record(s) Printed = 3\r\n")
      << "the rows printed, not every row of the county";
  // The serial counts days, so multiplying by 86400 gives seconds; a serial step of 1/86400 is
  // exactly one second.
  EXPECT_GE((clock_.Now().serial - start) * 86400.0, 1.0) << "a second's pause before the job";
  EXPECT_EQ(ui::JobOrientation(), ui::OrientationLandscape);
  EXPECT_TRUE(dialogs_.TakeMessages().empty());
}

// Every way a batch report ends without printing ends its log line.
TEST_F(PrintingTest, ABatchLogsEveryReportThatDoesNotPrint) {
  struct Case {
    const char* answer;  // the tax dialog's, or "" for a form without one
    int district;
    const char* formName;
    const char* note;
    const char* message;
  };
  // Each way of not printing adds its own note to the log line: a cancelled dialog gives
  // "Cancelled", a type with no rows gives "No Records to Print", and a form with no report gives
  // "No report available" together with a message box.
  for (const Case& c : {Case{"Cancel", agencies::kOffice, "Tax", "\t- Cancelled\r\n", ""},
                        Case{"COE", agencies::kDistrict, "Tax", "\t- No Records to Print\r\n", ""},
                        Case{"", agencies::kDistrict, "Attendance", "\t- No report available\r\n",
                             "No report available"}}) {
    printing::RunLog log("LEA: x");
    // Only the tax form asks for a type, so the dialog answer is queued just for those cases.
    if (*c.answer) AnswerTaxDialog(c.answer);
    if (*c.message) dialogs_.AcknowledgeMessages(1);
    auto param = TaxForm(c.district, "any");
    // The form name is set to match the key passed, so the Attendance case is treated as a form
    // that has no report.
    param->formname = c.formName;
    modMain::PrintEntryScreenForm(param, c.formName, &log);
    EXPECT_EQ(log.Text(), std::string("LEA: x") + c.note) << c.formName << " " << c.answer;
    EXPECT_EQ(dialogs_.TakeMessages(), *c.message ? Texts{c.message} : Texts{}) << c.formName;
  }
  EXPECT_TRUE(printers_.jobs.empty());
}

// A job the printer refuses is reported, and the batch logs that nothing
// was printed, not the rows.
TEST_F(PrintingTest, ABatchLogsAJobThePrinterRefusesAsNotPrinted) {
  // The printer named here cannot be found, so the job is refused.
  const SystemPrinters system("No Such Printer 42");
  printing::RunLog log("LEA: x");
  AnswerTaxDialog("School District");
  dialogs_.AcknowledgeMessages(1);
  auto param = TaxForm(agencies::kOffice, "Alder County Office of Education");
  modMain::PrintEntryScreenForm(param, "Tax", &log);
  // A refused job is logged as not printed instead of with the row count.
  EXPECT_EQ(log.Text(), "LEA: x\t- Not printed\r\n");
  const Texts messages = dialogs_.TakeMessages();
  ASSERT_EQ(messages.size(), 1u);
  // The single message must name the printer that refused the job.
  EXPECT_NE(messages[0].find("No Such Printer 42"), std::string::npos) << messages[0];
}

// A failure is reported once, whatever the answer, and nothing after it
// runs: nothing is printed or previewed, and the orientation stays.
TEST_F(PrintingTest, AFailureIsReportedOnceAndEndsThePrinter) {
  ui::SetJobOrientation(ui::OrientationLandscape);
  AnswerTaxDialog("School District");
  // Even with this answer the procedure is not run again: only one message is taken and no job
  // follows.
  dialogs_.AnswerMsgBox(4);  // Retry
  auto param = TaxForm(agencies::kOffice, "Alder County Office of Education");
  // A table name the database lacks makes mPrintForm fail after the dialog has been answered.
  modMain::mPrintForm(param, "NoSuchTable");
  const Texts messages = dialogs_.TakeMessages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("Procedure: mPrintForm"), std::string::npos) << messages[0];
  // The message carries both the procedure name and the database's own error text.
  EXPECT_NE(messages[0].find("The database has no table named"), std::string::npos) << messages[0];
  EXPECT_TRUE(printers_.jobs.empty());
  // The failure stops the printer before it can change the orientation, so the landscape setting
  // made earlier is still in place.
  EXPECT_EQ(ui::JobOrientation(), ui::OrientationLandscape);
}

}  // namespace
