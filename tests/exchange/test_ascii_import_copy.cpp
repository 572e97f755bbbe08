// The copy of an accepted file's rows: new rows written with fresh
// certificate keys, stored rows replaced only after the user agrees, the
// keys bound, and a failure that leaves the table as it was.

#include <gtest/gtest.h>

#include <map>

#include "AsciiFile.h"
#include "AsciiImportCopy.h"
#include "AsciiImportFixture.h"
#include "CertifiedImport.h"
#include "clsMyCRC32.h"
#include "db/Catalog.h"
#include "NeighbourRows.h"
#include "ScriptedSeams.h"
#include "db/Recordset.h"
#include "db/SqlText.h"
#include "modCOECertification.h"
#include "modGlobals.h"
#include "vb/Conversions.h"

namespace {

class AsciiImportCopy : public AsciiImportTest {
 protected:
  // Copies the lines, answering each question from `answers` in turn
  // (recorded in `questions`).
  asciiimport::CopyCounts Copy(const std::vector<std::string>& lines, std::vector<std::int16_t> answers = {}) {
    // The first line supplies the form name, so `lines` must hold at least one element.
    const asciifile::FileLines file = FileOfLines(lines);
    asciiimport::CopyRun run = Run(asciifile::TableNameOf(lines[0]));
    // The run holds only a pointer to this local file. The file stays alive until CopyImportRows
    // returns below, so the run must not be kept past this call.
    run.lines = &file;
    // `answers` is captured by copy, and `questions` (cleared by Run) grows by one per question,
    // so the nth question gets answers[n-1]: with {7, 6} the first gets 7 and the second gets 6.
    run.ask = [this, answers](const std::string& message, const std::string& caption) -> std::int16_t {
      questions.push_back(message + " | " + caption);
      // A question beyond the scripted answers fails the test but still returns 7, the value the
      // cases below use for No, so the run can finish.
      if (questions.size() > answers.size()) {
        ADD_FAILURE() << "unexpected question " << message;
        return 7;
      }
      return answers[questions.size() - 1];
    };
    report.clear();
    return asciiimport::CopyImportRows(run, report);
  }
  // A run of the fixture's scope, its questions recorded.
  asciiimport::CopyRun Run(const std::string& formName) {
    // Clearing here makes each Copy count its questions from zero, which the answer indexing in
    // Copy relies on.
    questions.clear();
    report.clear();
    asciiimport::CopyRun run;
    // Year 2019, period 2 and county 19 match what Status filters on and what the file rows carry,
    // so a run's writes land where the checks look.
    run.conn = modGlobals::SharedConnection();
    run.scope.year = 2019;
    run.scope.period = 2;
    run.scope.county = 19;
    run.formName = formName;
    return run;
  }
  // "residence district|Secured|CERT_KEY" of the stored Tax rows.
  std::vector<std::string> TaxRows() {
    std::vector<std::string> rows;
    // Ordering by residence district makes two reads compare equal whenever the same rows are
    // stored, whatever order they were written in.
    for (auto rs = db::Recordset::Query("SELECT * FROM Tax ORDER BY RES_SCHOOL_DISTRICT_ID", OpenDatabase());
         !rs->Eof(); rs->MoveNext())
      rows.push_back(vb::CStr(rs->Value("RES_SCHOOL_DISTRICT_ID")) + "|" + asciifile::ValueText(rs->Value("Secured")) +
                     "|" + asciifile::ValueText(rs->Value("CERT_KEY")));
    return rows;
  }

  // The status row of one form and agency, "" when there is none:
  // certificate|records|errors|warnings|whether the edit-check date is
  // empty|reason|corrected|whether it was modified at the clock's time.
  std::string Status(int formNo, int district = 64733, int period = 2, int school = 0) {
    db::SqlText q;
    // The IS NULL test and the equality with the clock's time come back as 1 or 0, so a fresh copy
    // reads as plain text such as "…|2|0|0|1|0|No|1".
    q << "SELECT CERTIFICATE_NUMBER, NUM_RECORD, NUM_ERROR, NUM_WARNING, LAST_EDIT_CHECK_DATE IS NULL, PY_REASON_CODE,"
         " PY_FORMS_CORRECTED, LAST_MODIFIED_DATE = "
      << db::Param(vb::Variant(clock.Now())) << " FROM LEA_FORMS_STATUS WHERE FISCAL_YEAR = 2019 AND PERIOD_ID = "
      << db::Param(period) << " AND COUNTY_ID = 19 AND SCHOOL_DISTRICT_ID = " << db::Param(district)
      << " AND SCHOOL_ID = " << db::Param(school) << " AND FORM_NO = " << db::Param(formNo);
    auto rs = db::Recordset::Query(q.Sql(), OpenDatabase(), q.Params());
    // The empty string sets a missing row apart from any stored row, whose text always holds seven
    // separators.
    if (rs->Eof()) return "";
    std::string text;
    // A separator goes only between fields, and a null field renders empty, as in
    // "1|1|||1|3|Yes|".
    for (int i = 0; i < rs->FieldCount(); ++i) text += (i ? "|" : "") + asciifile::ValueText(rs->Value(i));
    return text;
  }
  // The certificate number of the stored rows of the Tax file's agency.
  std::string TaxCertificate() {
    auto rs = db::Recordset::Query("SELECT * FROM Tax WHERE SCHOOL_DISTRICT_ID = 64733", OpenDatabase());
    // The key is computed over the Tax group's key columns for every stored row of district 64733,
    // the figure the status row's certificate is checked against.
    return std::to_string(modCOE::GetGroupCertKey(
        *rs, {"FISCAL_YEAR", "PERIOD_ID", "COUNTY_ID", "SCHOOL_DISTRICT_ID", "SCHOOL_ID", "TaxType",
              "RES_SCHOOL_DISTRICT_ID", "RES_COUNTY_ID"}));
  }

  // A fixed time lets Status test LAST_MODIFIED_DATE for exact equality.
  ScriptedClock clock{vb::Date{43900.75}, 0};
  // Each question's message joined with its caption, in the order asked.
  std::vector<std::string> questions;
  std::string report;
};

TEST_F(AsciiImportCopy, NewRowsAreWrittenWithoutAQuestionAndWithKeysOfTheirOwn) {
  std::vector<std::string> file = TaxFile();
  const asciiimport::CopyCounts counts = Copy(file);
  // New rows alone raise no question, so the empty answer list is never read.
  EXPECT_TRUE(questions.empty());
  EXPECT_EQ(counts.copied, 2);
  const std::vector<std::string> stored = TaxRows();
  ASSERT_EQ(stored.size(), 2u);
  // The report holds one block per import group with its three counts, each line ended by CRLF and
  // the block by an empty line.
  EXPECT_EQ(report, "Import Group: Property Tax\r\n\tNumber of Records Skipped     = 0\r\n"
                    "\tNumber of Records Copied      = 2\r\n\tNumber of Records Overwritten = 0\r\n\r\n");
  // The file's keys (11 and 12, 0, or none at all) do not count.
  for (const char* key : {"0", ""}) {
    // Emptying the table first keeps every pass to new rows, so no question arises.
    Execute("DELETE FROM Tax");
    for (std::string& line : file)
      if (line.starts_with("Tax,2019")) line = line.substr(0, line.rfind(',') + 1) + key;
    Copy(file);
    EXPECT_EQ(TaxRows(), stored) << "file key '" << key << "'";
  }
  // The stored key is neither the file's 11 nor empty.
  EXPECT_FALSE(stored[0].ends_with("|11")) << stored[0];
  EXPECT_FALSE(stored[0].ends_with("|")) << stored[0];
}

TEST_F(AsciiImportCopy, StoredRowsAreReplacedOnlyAfterTheUserAgrees) {
  const std::vector<std::string> file = TaxFile();
  // The answers follow the case names: 7 is No, 6 is Yes, 2 is No to All and 1 is Yes to All. An
  // "All" answer covers the remaining stored rows, so only one question is asked.
  const struct {
    const char* name;
    std::vector<std::int16_t> answers;
    std::size_t questions;
    int skipped, copied, overwritten;
  } cases[] = {
      {"No, Yes", {7, 6}, 2, 1, 0, 1},
      {"No to All", {2}, 1, 2, 0, 0},
      {"Yes to All", {1}, 1, 0, 0, 2},
  };
  for (const auto& c : cases) {
    // Each case starts from both rows stored by a first copy that asks nothing.
    Execute("DELETE FROM Tax");
    Copy(file);
    // Marking every stored row with Secured 5 lets a replaced row be told apart, because it no
    // longer reads "|5|".
    Execute("UPDATE Tax SET Secured = 5");
    questions.clear();
    const asciiimport::CopyCounts counts = Copy(file, c.answers);
    EXPECT_EQ(questions.size(), c.questions) << c.name;
    EXPECT_EQ(counts.skipped, c.skipped) << c.name;
    EXPECT_EQ(counts.copied, c.copied) << c.name;
    EXPECT_EQ(counts.overwritten, c.overwritten) << c.name;
    int replaced = 0;
    // Counts rows that lost the mark. With "No, Yes" exactly one row, the second one asked about,
    // is replaced.
    for (const std::string& row : TaxRows()) replaced += row.find("|5|") == std::string::npos;
    EXPECT_EQ(replaced, c.overwritten) << c.name;
  }
  // The questions left are those of the last case, Yes to All, whose single question concerns the
  // first stored row met.
  ASSERT_FALSE(questions.empty());
  // The message lists each key column as name=value joined by " and ", with the uneven spacing
  // shown. The caption names the import group.
  EXPECT_EQ(questions[0],
            "Record for  FISCAL_YEAR=2019 and  PERIOD_ID=2 and  COUNTY_ID=19 and  SCHOOL_DISTRICT_ID=64733 and "
            " SCHOOL_ID = 0 and  RES_SCHOOL_DISTRICT_ID=10199 and  RES_COUNTY_ID=19 already exists. Do you want to"
            " Overwrite? | Importing ASCII File - Property Tax");
}

TEST_F(AsciiImportCopy, AfterANoANewRowIsCopied) {
  const std::vector<std::string> file = TaxFile();
  // Copying the header with the first data row stores only that row, so the full copy meets one
  // stored row and one new row.
  Copy({file[0], file[1]});
  // The single No skips the stored row. The new row is copied without a question; a second
  // question would fail the test in Copy.
  const asciiimport::CopyCounts counts = Copy(file, {7});
  EXPECT_EQ(counts.skipped, 1);
  EXPECT_EQ(counts.copied, 1);
  EXPECT_EQ(TaxRows().size(), 2u);
}

TEST_F(AsciiImportCopy, AFailureOnALaterRowLeavesTheTableAsItWas) {
  const std::vector<std::string> file = TaxFile();
  // Only file[2]'s row is stored first, so the full copy both writes a new row and asks once about
  // the stored one.
  Copy({file[0], file[2]});
  const std::vector<std::string> before = TaxRows();
  // The trigger refuses any insert of the 64741 row, new or replacing, so the run fails on that
  // row.
  Execute("CREATE TRIGGER refuse BEFORE INSERT ON Tax WHEN NEW.RES_SCHOOL_DISTRICT_ID = 64741"
          " BEGIN SELECT RAISE(ABORT, 'refused'); END");
  const std::string status = Status(29);
  // The failure reaches the caller as a VbError. The Tax rows and the form 29 status row then read
  // as before, so the whole run was undone, not only the refused row.
  EXPECT_THROW(Copy(file, {6}), vb::VbError);
  EXPECT_EQ(TaxRows(), before);
  EXPECT_EQ(Status(29), status);
}

TEST_F(AsciiImportCopy, ARowTheTableRefusesForAnotherReasonFailsTheRunWithoutAQuestion) {
  // The second row breaks a unique index beside the key: it is no stored
  // row to ask about, and the run fails having written nothing.
  Execute("CREATE UNIQUE INDEX one_row_per_agency ON Tax (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID)");
  const std::string status = Status(29);
  // The index failure propagates as a VbError just as a trigger's does, and the status row is left
  // unchanged as well.
  EXPECT_THROW(Copy(TaxFile()), vb::VbError);
  EXPECT_TRUE(questions.empty());
  EXPECT_TRUE(TaxRows().empty());
  EXPECT_EQ(Status(29), status);
}

TEST_F(AsciiImportCopy, TheAgencysStatusRowShowsTheCertificateOfItsStoredRows) {
  const std::vector<std::string> file = TaxFile();
  Copy(file);
  // Requires a nonzero group key before checking that the status certificate equals it.
  ASSERT_NE(TaxCertificate(), "0");
  // A fresh copy gives: the key, 2 records, 0 errors, 0 warnings, no edit-check date, reason 0,
  // 'No', and a modified time of now.
  EXPECT_EQ(Status(29), TaxCertificate() + "|2|0|0|1|0|No|1");
  // Rewritten after an overwrite; untouched when nothing is written.
  Execute("UPDATE LEA_FORMS_STATUS SET NUM_ERROR = 3, PY_REASON_CODE = 4, PY_FORMS_CORRECTED = 'Yes',"
          " LAST_EDIT_CHECK_DATE = '2020-01-01'");
  // No to All writes no row, so errors 3, the edit-check date, reason 4 and 'Yes' all stay. The
  // final 1 remains from the first copy's write at the same fixed time.
  Copy(file, {2});
  EXPECT_EQ(Status(29), TaxCertificate() + "|2|3|0|0|4|Yes|1");
  // Yes to All rewrites the status row: errors return to 0 and the edit-check date is cleared,
  // while reason 4 and 'Yes' are kept.
  Copy(file, {1});
  EXPECT_EQ(Status(29), TaxCertificate() + "|2|0|0|1|4|Yes|1");
  // A stored row the run leaves alone still counts beside a new one.
  Execute("DELETE FROM Tax WHERE RES_SCHOOL_DISTRICT_ID = 64741");
  // Corrupting the certificate and the count shows both are recomputed from the table rather than
  // adjusted.
  Execute("UPDATE LEA_FORMS_STATUS SET CERTIFICATE_NUMBER = 1, NUM_RECORD = 1");
  // No skips the stored 10199 row and copies the deleted 64741 row back. The status row then
  // counts both rows and takes the key of both.
  EXPECT_EQ(Copy(file, {7}).copied, 1);
  EXPECT_EQ(Status(29), TaxCertificate() + "|2|0|0|1|4|Yes|1");
}

TEST_F(AsciiImportCopy, AStatusRowIsWrittenOnlyWhereTheImportFindsIt) {
  // The agency sits at school 7, where no status row of form 21 exists.
  const asciiimport::ImportAgency agency{2019, 2, 19, 64733, 7};
  // A district form's row is found whatever its school: the first of
  // several is changed, none added.
  Execute("INSERT INTO LEA_FORMS_STATUS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FORM_NO,"
          " CERTIFICATE_NUMBER, NUM_RECORD, PY_REASON_CODE, PY_FORMS_CORRECTED) VALUES"
          " (2019, 2, 19, 64733, 5, 21, 1, 1, 3, 'Yes'), (2019, 2, 19, 64733, 6, 21, 1, 1, 3, 'Yes')");
  // Adds the fixture's neighbour rows of form 21 around 2019. The checks below read only the 2019
  // period-2 rows at schools 5, 6 and 7.
  fixtures::AddNeighbours(*OpenDatabase(),
                          fixtures::YearsAround("LEA_FORMS_STATUS", {{"FORM_NO", vb::Variant(21)}}, 2019));
  // Form 21 finds the school 5 row and writes certificate 77 and 9 records there. It zeroes errors
  // and warnings and clears the edit-check date while keeping reason 3 and 'Yes'. The school 6 row
  // keeps its nulls.
  asciiimport::UpdateCOEFormsStatus(*OpenDatabase(), 21, agency, 77, 9, clock.Now());
  EXPECT_EQ(Status(21, 64733, 2, 5), "77|9|0|0|1|3|Yes|1");
  EXPECT_EQ(Status(21, 64733, 2, 6), "1|1|||1|3|Yes|");
  EXPECT_EQ(Status(21, 64733, 2, 7), "");
  // A new row: reason 0, 'No'; the school for a school-level form only.
  asciiimport::UpdateCOEFormsStatus(*OpenDatabase(), 102, agency, 78, 2, clock.Now());
  EXPECT_EQ(Status(102, 64733, 2, 7), "78|2|0|0|1|0|No|1");
  // Form 29 gets its new row at school 0 even though the agency names school 7.
  asciiimport::UpdateCOEFormsStatus(*OpenDatabase(), 29, agency, 79, 3, clock.Now());
  EXPECT_EQ(Status(29, 64733, 2, 0), "79|3|0|0|1|0|No|1");
}

TEST_F(AsciiImportCopy, KeysAreBoundSoAnApostropheReplacesOnlyItsOwnRow) {
  Execute("INSERT INTO VHO_TORB_FORMS (FORM_NO, FORM_NAME, FORM_DISPLAY_NAME, CATEGORY) VALUES"
          " (401, 'SECOSTPOOL', 'Cost Pool', 'S')");
  // Builds a SECOSTPOOL line whose eighth field, counting the form name as the first, is the
  // license. Its 100 is what a written row reads back as TotalNonPubSinglePlace.
  const auto row = [](const std::string& license) {
    return "SECOSTPOOL,2019,2,19,64733,0,19," + license + ",S1,Name,,,100,0,";
  };
  // Stores licenses A'B, x and y, each with the value 1, so a replaced row shows 100 instead.
  Execute("INSERT INTO SECOSTPOOL (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, SELPALOCATION,"
          " LICENSENUMBER, HOLBRINStudentID, TotalNonPubSinglePlace) VALUES"
          " (2019, 2, 19, 64733, 0, 19, 'A''B', 'S1', 1), (2019, 2, 19, 64733, 0, 19, 'x', 'S1', 1),"
          " (2019, 2, 19, 64733, 0, 19, 'y', 'S1', 1)");
  // One Yes to All covers the only question, about A'B. Bound as a value, the second license
  // matches no stored row, so it is copied as new and x keeps its 1.
  const asciiimport::CopyCounts counts = Copy({"SECOSTPOOL,labels", row("A'B"), row("x' or '1'='1")}, {1});
  EXPECT_EQ(counts.overwritten, 1);
  EXPECT_EQ(counts.copied, 1);
  std::vector<std::string> stored;
  for (auto rs = db::Recordset::Query("SELECT LICENSENUMBER, TotalNonPubSinglePlace FROM SECOSTPOOL ORDER BY 1",
                                      OpenDatabase());
       !rs->Eof(); rs->MoveNext())
    stored.push_back(vb::CStr(rs->Value(0)) + "=" + asciifile::ValueText(rs->Value(1)));
  // ORDER BY 1 sorts on the license: "A'B" comes before "x", "x" before the longer "x' or '1'='1"
  // it prefixes, and then "y".
  EXPECT_EQ(stored, (std::vector<std::string>{"A'B=100", "x=1", "x' or '1'='1=100", "y=1"}));
}

}  // namespace

namespace {

// Fixture that validates InfantFunding files and copies them with the allocation and transfer
// blocks the validation reports, then reads each table's group certificate back.
class AsciiImportInfantFunding : public AsciiImportCopy {
 protected:
  void SetUp() override {
    AsciiImportCopy::SetUp();
    // Later tests pick this file's lines by index. file[6] and file[7] supply the transfer lines
    // appended or kept below.
    file = InfantFundingFile();
  }
  asciiimport::CopyCounts CopyWithBlocks(std::vector<std::int16_t> answers = {}) { return CopyFile(file, answers); }
  // Checks the lines as the window does, then copies them with the
  // blocks the check found.
  asciiimport::CopyCounts CopyFile(const std::vector<std::string>& lines, std::vector<std::int16_t> answers = {},
                                   int period = 2) {
    asciiimport::Scope scope = Scope();
    // The period is given to the check, so a file rewritten for another period still passes it.
    scope.ReportPeriod = period;
    const asciifile::FileLines file = FileOfLines(lines);
    const asciiimport::Verdict verdict = asciiimport::ValidateImportFile(file, scope);
    // A rejected file fails the test, naming its rule and line, and copies nothing; empty counts
    // are returned.
    EXPECT_TRUE(verdict.accepted) << verdict.rule << " at line " << verdict.line;
    if (!verdict.accepted) return {};
    asciiimport::CopyRun run = Run("INFANTFUNDING");
    run.lines = &file;
    // The blocks found by the check are passed along with the same lines the check read.
    run.allocationBlock = verdict.allocationBlock;
    run.transferBlock = verdict.transferBlock;
    // Unlike Copy, extra questions are answered 7 (No) without a failure, and only the message is
    // recorded.
    run.ask = [this, answers](const std::string& message, const std::string&) -> std::int16_t {
      questions.push_back(message);
      return questions.size() <= answers.size() ? answers[questions.size() - 1] : 7;
    };
    return asciiimport::CopyImportRows(run, report);
  }
  std::int32_t CertificateOf(const std::string& table, int district = 64790) {
    auto rs = db::Recordset::Query("SELECT * FROM " + table + " WHERE SCHOOL_DISTRICT_ID = " + std::to_string(district),
                                   OpenDatabase());
    // The key columns come from the table's primary key in the catalog, so one helper serves all
    // three tables. District 64790 is the file's agency by default.
    return modCOE::GetGroupCertKey(*rs, db::catalog::PrimaryKey(*OpenDatabase(), table));
  }
  long Count(const std::string& sql) { return vb::CLng(OpenDatabase()->Scalar(sql)); }

  std::vector<std::string> file;
};

TEST_F(AsciiImportInfantFunding, BlocksAreCopiedAndTheStatusRowCarriesTheCombinedCertificate) {
  const asciiimport::CopyCounts counts = CopyWithBlocks();
  // Three rows are copied: the main row and one row from each block, each with a nonzero key.
  EXPECT_EQ(counts.copied, 3);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM InfantFundingAllocation WHERE CERT_KEY <> 0"), 1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM InfantFundingTransfer WHERE CERT_KEY <> 0"), 1);
  // The status certificate joins the three tables' keys for district 64790.
  const std::int32_t combined = CertifiedImport::JoinedKeysCertificate(
      {CertificateOf("INFANTFUNDING"), CertificateOf("InfantFundingAllocation"), CertificateOf("InfantFundingTransfer")});
  ASSERT_NE(combined, 0);
  EXPECT_EQ(Status(102, 64790), std::to_string(combined) + "|3|0|0|1|0|No|1");
  // No to All on the main row: nothing is written, the blocks count as skipped.
  const asciiimport::CopyCounts again = CopyWithBlocks({2});
  EXPECT_EQ(again.skipped, 3);
  EXPECT_EQ(again.copied + again.overwritten, 0);
  // Yes: the blocks replace their rows without a question.
  Execute("UPDATE InfantFundingTransfer SET TrSDC1 = 9");
  const asciiimport::CopyCounts replaced = CopyWithBlocks({6});
  EXPECT_EQ(questions.size(), 1u);
  EXPECT_EQ(replaced.overwritten, 3);
  // The transfer row reads 3 again, the file's value, instead of the 9 set above.
  EXPECT_EQ(Count("SELECT TrSDC1 FROM InfantFundingTransfer"), 3);
}

TEST_F(AsciiImportInfantFunding, TwoAgenciesEachGetTheirCombinedStatusRow) {
  // Birch SELPA (64791) reports for its school 6479101; it has allocation
  // rows but no transfer. Both agencies hold status rows of P-2 and Annual
  // with edit-check results.
  Execute("INSERT INTO KRN_LEAS (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, COUNTY_NAME,"
          " SCHOOL_DISTRICT_NAME, LEA_TYPE, STAT_TYPE, INFANTPROGRAM) VALUES"
          " (2019, 19, 64791, 6479101, 'Elm County', 'Birch SELPA', 5, 'OPEN', -1);"
          "INSERT INTO LEA_FORMS_STATUS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FORM_NO,"
          " NUM_RECORD, NUM_ERROR, LAST_EDIT_CHECK_DATE) VALUES (2019, 2, 19, 64790, 0, 102, 7, 2, '2020-01-01'),"
          " (2019, 3, 19, 64790, 0, 102, 7, 2, '2020-01-01'), (2019, 3, 19, 64791, 6479101, 102, 7, 2, '2020-01-01')");
  const std::map<std::string, std::string> elm = {{"SCHOOL_DISTRICT_ID", "64790"}, {"SCHOOL_ID", "0"}};
  const std::map<std::string, std::string> birch = {{"SCHOOL_DISTRICT_ID", "64791"}, {"SCHOOL_ID", "6479101"}};
  // map::insert keeps keys already present, so with(row, more) adds only new columns and the row's
  // own values win on a clash.
  const auto with = [](std::map<std::string, std::string> row, const std::map<std::string, std::string>& more) {
    row.insert(more.begin(), more.end());
    return row;
  };
  const std::map<std::string, std::string> allocation = {{"SELPAAUDIST", "64733"}, {"SELPAAUDISTSCHOOLID", "0"}};
  // Two main rows, one per agency, followed by End. The allocation block follows with one row per
  // agency and its own End.
  std::vector<std::string> lines = FileOf("INFANTFUNDING", {with(elm, {{"INSESDC1", "1"}}), with(birch, {{"INSESDC1", "2"}})});
  lines.push_back("End");
  for (const std::string& line : FileOf("InfantFundingAllocation", {with(elm, with(allocation, {{"P1ALLOCSDC1SE", "2.5"}})),
                                                                     with(birch, with(allocation, {{"P1ALLOCSDC1SE", "1.5"}}))}))
    lines.push_back(line);
  lines.push_back("End");
  // The appended transfer lines carry a single transfer row, counted for Elm's certificate only.
  lines.push_back(file[6]);
  lines.push_back(file[7]);

  const asciiimport::CopyCounts counts = CopyFile(lines);
  // Five rows: two main, two allocation and one transfer, none left with a null or zero key.
  EXPECT_EQ(counts.copied, 5);
  for (const char* table : {"INFANTFUNDING", "InfantFundingAllocation", "InfantFundingTransfer"})
    EXPECT_EQ(Count(std::string("SELECT COUNT(*) FROM ") + table + " WHERE CERT_KEY IS NULL OR CERT_KEY = 0"), 0)
        << table;
  EXPECT_EQ(Count("SELECT COUNT(*) FROM InfantFundingTransfer"), 1);
  const std::int32_t elmKey = CertifiedImport::JoinedKeysCertificate(
      {CertificateOf("INFANTFUNDING"), CertificateOf("InfantFundingAllocation"), CertificateOf("InfantFundingTransfer")});
  // Birch has no transfer row, so its certificate joins two keys only and differs from Elm's.
  const std::int32_t birchKey = CertifiedImport::JoinedKeysCertificate(
      {CertificateOf("INFANTFUNDING", 64791), CertificateOf("InfantFundingAllocation", 64791)});
  EXPECT_NE(elmKey, birchKey);
  EXPECT_EQ(Status(102, 64790), std::to_string(elmKey) + "|3|0|0|1|0|No|1");
  // Birch had no period-2 status row, so a new one is made at its school with 2 records.
  EXPECT_EQ(Status(102, 64791, 2, 6479101), std::to_string(birchKey) + "|2|0|0|1|0|No|1");
  // Their Annual rows lose the edit-check results and keep their counts.
  EXPECT_EQ(Status(102, 64790, 3), "|7|0|0|1|0|No|");
  EXPECT_EQ(Status(102, 64791, 3, 6479101), "|7|0|0|1|0|No|");
}

TEST_F(AsciiImportInfantFunding, ATransferOnlyFileFillsTheTransferTableAlone) {
  const std::vector<std::string> transferOnly = {file[0], file[1], file[2], file[6], file[7]};
  const asciiimport::CopyCounts counts = CopyFile(transferOnly);
  EXPECT_EQ(counts.copied, 2);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM InfantFundingAllocation"), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM InfantFundingTransfer WHERE CERT_KEY <> 0"), 1);
  const std::int32_t key = CertifiedImport::JoinedKeysCertificate(
      {CertificateOf("INFANTFUNDING"), 0, CertificateOf("InfantFundingTransfer")});
  EXPECT_EQ(Status(102, 64790), std::to_string(key) + "|2|0|0|1|0|No|1");
}

TEST_F(AsciiImportInfantFunding, AFirstPeriodFileResetsTheLaterPeriodsASecondPeriodFileTheAnnual) {
  const struct {
    int period;
    std::vector<int> reset;  // of the periods 1, 2, 3 other than the file's
  } cases[] = {{1, {2, 3}}, {2, {3}}};
  // Each case starts with no InfantFunding rows and with status rows for periods 1, 2 and 3, each
  // with 7 records, 2 errors and an edit-check date.
  for (const auto& c : cases) {
    Execute("DELETE FROM INFANTFUNDING; DELETE FROM InfantFundingAllocation; DELETE FROM InfantFundingTransfer;"
            "DELETE FROM LEA_FORMS_STATUS");
    for (int period : {1, 2, 3})
      Execute("INSERT INTO LEA_FORMS_STATUS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FORM_NO,"
              " NUM_RECORD, NUM_ERROR, LAST_EDIT_CHECK_DATE) VALUES (2019, " + std::to_string(period) +
              ", 19, 64790, 0, 102, 7, 2, '2020-01-01')");
    std::vector<std::string> lines = file;
    for (std::string& line : lines)
      if (line.find(",2019,2,") != std::string::npos) line = WithField(line, 2, std::to_string(c.period));
    CopyFile(lines, {}, c.period);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM INFANTFUNDING WHERE PERIOD_ID = " + std::to_string(c.period)), 1);
    // Cutting at the first "|" leaves out the certificate, which is not checked here.
    EXPECT_EQ(Status(102, 64790, c.period).substr(Status(102, 64790, c.period).find('|')), "|3|0|0|1|0|No|1")
        << "P-" << c.period;
    for (int period : {1, 2, 3}) {
      if (period == c.period) continue;
      const bool reset = std::find(c.reset.begin(), c.reset.end(), period) != c.reset.end();
      // A reset row keeps 7 records, while errors become 0 and the date is cleared. An untouched
      // row still shows 2 errors, a null warning count and its date. For P-1 periods 2 and 3
      // reset; for P-2 only period 3 resets, and period 1 stays.
      EXPECT_EQ(Status(102, 64790, period), reset ? "|7|0|0|1|0|No|" : "|7|2||0|0|No|")
          << "file of P-" << c.period << ", status row of period " << period;
    }
  }
}

TEST_F(AsciiImportInfantFunding, TheCombinedCertificateJoinsTheKeysThatAreNotZero) {
  CopyWithBlocks();
  const std::int32_t f = CertificateOf("INFANTFUNDING"), a = CertificateOf("InfantFundingAllocation"),
                     t = CertificateOf("InfantFundingTransfer");
  // Elm (64790) holds block rows; 64733 holds none, so only its form certificate can count.
  const asciiimport::ImportAgency agency{2019, 2, 19, 64790, 0};
  const asciiimport::ImportAgency other{2019, 2, 19, 64733, 0};
  const struct {
    const char* name;
    std::int32_t formNo;
    asciiimport::ImportAgency agency;
    std::int32_t formCertificate;
    std::int32_t certificate, records;
  } cases[] = {
      {"F alone", 102, other, f, CertifiedImport::JoinedKeysCertificate({f}), 1},
      {"F A T", 102, agency, f, CertifiedImport::JoinedKeysCertificate({f, a, t}), 3},
      {"all zero", 102, other, 0, 0, 1},
      {"another form", 29, agency, f, 0, 1},
  };
  for (const auto& c : cases) {
    // For form 102 and Elm, the block keys join the form certificate and records rise from 1 to 3.
    // For 64733, for an all-zero certificate and for form 29, records stay 1, and form 29's
    // certificate is 0.
    const asciiimport::GroupKey key =
        asciiimport::getGroupCertKey(OpenDatabase(), {}, c.formNo, c.agency, c.formCertificate, 1);
    EXPECT_EQ(key.certificate, c.certificate) << c.name;
    EXPECT_EQ(key.records, c.records) << c.name;
  }
  // Zero keys are dropped and the remaining keys' decimal texts are run together before the CRC32,
  // so {12, 0, -7} hashes the text "12-7".
  EXPECT_EQ(CertifiedImport::JoinedKeysCertificate({12, 0, -7}), clsMyCRC32().GetCRC32("12-7"));
}

}  // namespace

namespace {

TEST_F(AsciiImportCopy, AWideAttendanceRowIsStoredEqualToItsLineWithAKeyOfItsOwn) {
  // OR IGNORE lets the form row already exist.
  Execute("INSERT OR IGNORE INTO VHO_TORB_FORMS (FORM_NO, FORM_NAME, FORM_DISPLAY_NAME, CATEGORY) VALUES"
          " (21, 'ATT_SD', 'Attendance - School District', 'A')");
  Execute("INSERT INTO ATT_SD (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID,"
          " RegularADA_GradesTKTO3, CERT_KEY) VALUES (2019, 2, 19, 64733, 0, 12.5, 99)");
  // Exports the stored row to file lines, then empties the table so the copy writes it as new.
  std::vector<std::string> file = Exported("ATT_SD", 21, 64733);
  Execute("DELETE FROM ATT_SD");
  const asciiimport::CopyCounts counts = Copy(file);
  EXPECT_EQ(counts.copied, 1);
  // Exported again, the row reads as the file did but for its key.
  const std::vector<std::string> again = Exported("ATT_SD", 21, 64733);
  ASSERT_EQ(again.size(), file.size());
  // Drops the last field, the key, together with its comma.
  const auto withoutKey = [](const std::string& line) { return line.substr(0, line.rfind(',')); };
  EXPECT_EQ(withoutKey(again[1]), withoutKey(file[1]));
  // The key is neither the exported 99 nor 0, so it was made for the row.
  EXPECT_NE(again[1].substr(again[1].rfind(',') + 1), "99");
  EXPECT_NE(again[1].substr(again[1].rfind(',') + 1), "0");
  // Cutting at the first "|" skips the certificate; the rest shows one record, fresh results,
  // reason 0, 'No' and a modified time of now.
  EXPECT_EQ(Status(21).substr(Status(21).find('|')), "|1|0|0|1|0|No|1");
}

}  // namespace

namespace {

TEST_F(AsciiImportCopy, AnAttcssbcFileReplacesTheStoredCharterBlockGrantRow) {
  // Form 46 is stored in ATTCSBGCOE with FORM_NO among its columns, beside a form 44 row of the
  // same agency and date.
  Execute("INSERT INTO VHO_TORB_FORMS (FORM_NO, FORM_NAME, FORM_DISPLAY_NAME, CATEGORY) VALUES"
          " (46, 'ATTCSSBC', 'Charter Block Grant - SBC', 'CA');"
          "INSERT INTO ATTCSBGCOE (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FORM_NO, DATER)"
          " VALUES (2019, 2, 19, 64733, 0, 46, '2019-12-09'), (2019, 2, 19, 64733, 0, 44, '2019-12-09')");
  const std::vector<std::string> file =
      FileOf("ATTCSSBC", {{{"SCHOOL_DISTRICT_ID", "64733"}, {"SCHOOL_ID", "0"}, {"FORM_NO", "46"}, {"DATER", "12/10/2019"}}});
  // Only the form 46 row is asked about and replaced. The form 44 row remains, so the table still
  // holds two rows.
  const asciiimport::CopyCounts counts = Copy(file, {6});
  EXPECT_EQ(questions.size(), 1u);
  EXPECT_EQ(counts.overwritten, 1);
  EXPECT_EQ(vb::CLng(OpenDatabase()->Scalar("SELECT COUNT(*) FROM ATTCSBGCOE")), 2);
  // The replaced row carries the file's date, read back as 2019-12-10, and a nonzero key.
  EXPECT_EQ(vb::CLng(OpenDatabase()->Scalar(
                "SELECT COUNT(*) FROM ATTCSBGCOE WHERE FORM_NO = 46 AND DATER LIKE '2019-12-10%' AND CERT_KEY <> 0")),
            1);
  // No row is written to a table named after the form itself.
  EXPECT_EQ(vb::CLng(OpenDatabase()->Scalar("SELECT COUNT(*) FROM ATTCSSBC")), 0);
}

}  // namespace
