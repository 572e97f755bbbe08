// One import from the import window: the file choice, the private copy, the
// refusals and the report; and the merge's walk over the table of contents,
// its report lines, the whole-district replacement and its rollback.

#include <gtest/gtest.h>

#include <fstream>

#include "ImportFixture.h"
#include "db/SealedFile.h"
#include "vb/Conversions.h"

using namespace importfixture;
namespace fs = std::filesystem;

namespace {

// The report's fixed opening up to the file name; each expected report below appends the file's
// path and then two line breaks.
constexpr const char* kHeading = "Import Date & Time: Dec-09-2026  14:33:57\r\n\r\nCertified Data FileName: ";

// Collects the name after each "Import Group: " up to its line end, each followed by a semicolon,
// so "Import Group: Property Tax\r\n..." gives "Property Tax;" and a report without groups gives
// an empty string.
std::string Blocks(const std::string& report) {
  std::string blocks;
  // Searching again from one past the last match moves on to the next heading, and the 14 skipped
  // characters are exactly the length of "Import Group: ".
  for (std::size_t at = report.find("Import Group: "); at != std::string::npos;
       at = report.find("Import Group: ", at + 1))
    blocks += report.substr(at + 14, report.find("\r\n", at) - at - 14) + ";";
  return blocks;
}

}  // namespace

// The table of contents names the office 64733, but the file's only tax row belongs to district
// 612, so the group is reported as skipped with both counts at zero.
TEST_F(ImportTest, ACountyOfficeFileIsMergedAndReportedWithTheChosenFileUntouchedAndNoCopyLeft) {
  // The tax group of Larkspur Unified, without rows of it in the file.
  const fs::path file = File(Status(19, 64733, 0, 29) + Toc("Tax", 19, 64733, 0) + TaxRow(19, 612, 0, 612));
  // The file's bytes are read before the import so that the check below can show that the import
  // leaves the chosen file as it was.
  const std::string chosen = Bytes(file);
  frmImport& w = Window();
  EXPECT_EQ(w.windowTitle().toStdString(), "Importing Certified Data");
  ExpectReport();
  SelectFile(file);

  const std::string expected = kHeading + file.string() +
                               "\r\n\r\nImport Group: Property Tax\r\n\tProgram Skipped.\r\n\tNumber of Records Copied = "
                               "0\r\n\tNumber of Records Overwritten = 0\r\n\r\n\r\nImport Operation Completed.";
  EXPECT_EQ(w.LastReport(), expected);
  // The shown report differs from the kept one only in using "\n" where the kept one has "\r\n".
  EXPECT_EQ(shownReport_, vb::Replace(expected, "\r\n", "\n"));
  EXPECT_EQ(Bytes(file), chosen);
  EXPECT_EQ(Temporaries(), std::vector<std::string>{});
  EXPECT_EQ(w.txtFileName->text().toStdString(), file.string());
  EXPECT_TRUE(w.isEnabled());
  // Exactly two prompts come up: the open-file dialog and the modal report, with no message box in
  // between.
  ASSERT_EQ(dialogs_.Prompts().size(), 2u);
  EXPECT_EQ(dialogs_.Prompts()[0].kind, "OpenFile");
  EXPECT_EQ(dialogs_.Prompts()[0].title, "Import Data File");
  EXPECT_EQ(dialogs_.Prompts()[1].kind, "ShowModal");
}

TEST_F(ImportTest, TheFileDialogProposesTheExportsNamesInTheImportFolderAndACancelSaysNothing) {
  frmImport& w = Window();
  // An empty choice stands for a cancelled dialog: only the dialog prompt is recorded, and the
  // file name and report stay empty.
  SelectFile(std::nullopt);
  ASSERT_EQ(dialogs_.Prompts().size(), 1u);
  EXPECT_EQ(dialogs_.Prompts()[0].kind, "OpenFile");
  EXPECT_TRUE(w.isEnabled());
  EXPECT_EQ(w.txtFileName->text().toStdString(), "");
  EXPECT_EQ(w.LastReport(), "");
}

TEST_F(ImportTest, AMissingFileAndAFileThatCannotBeReadAreToldAsSuch) {
  frmImport& w = Window();
  // Each selection in this test raises exactly one message, which is acknowledged ahead of time.
  dialogs_.AcknowledgeMessages(1);
  SelectFile(ProgramFolder() / "Import" / "VuzO19_missing");
  EXPECT_EQ(dialogs_.TakeMessages(), std::vector<std::string>{"Import file is not available"});
  EXPECT_TRUE(w.isEnabled());

  // A file whose reading fails (the process's own memory from address 0,
  // which reads as an input/output error).
  dialogs_.AcknowledgeMessages(1);
  SelectFile(fs::path("/proc/self/mem"));
  // An unreadable file gets its own message, unlike the refusal, but it shares the refusal's title
  // and information style.
  EXPECT_EQ(dialogs_.LastPrompt().title, "Levrona");
  EXPECT_EQ(dialogs_.LastPrompt().style, ui::vbInformation);
  EXPECT_EQ(dialogs_.TakeMessages(),
            std::vector<std::string>{"Import process cannot be completed. Invalid file selected."});
  EXPECT_TRUE(w.isEnabled());
}

// Each bad file must bring up only the file dialog and the refusal, and it must leave the
// database, the file's bytes and the temporary folder unchanged.
TEST_F(ImportTest, ABadFileIsRefusedWithTheFourLinesAndChangesNothing) {
  const fs::path good = File(Status(19, 64733, 0, 29) + Toc("Tax", 19, 64733, 0));
  const std::string sealed = Bytes(good);
  auto write = [&](const std::string& name, const std::string& bytes) {
    const fs::path path = ProgramFolder() / "Import" / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  };
  std::string changed = sealed;
  // Flipping the lowest bit of the middle byte changes the sealed content without changing its
  // length.
  changed[sealed.size() / 2] ^= 0x01;
  std::string random;
  // A fixed formula gives 5000 bytes with values from 0 to 250, so every run writes the same file.
  for (int i = 0; i < 5000; ++i) random += static_cast<char>((i * 7919 + 13) % 251);
  const fs::path text = write("notes.txt", "not a database at all\n");
  // The plain text is sealed with the password the GATE test below unseals with, so the envelope
  // opens but holds no database.
  db::sealBytes(text, ProgramFolder() / "Import" / "no-database", "ZJX", db::kMinKeyCost);
  const std::vector<std::pair<std::string, fs::path>> files = {
      {"random bytes", write("random", random)},
      {"truncated", write("truncated", sealed.substr(0, sealed.size() - 100))},
      {"one byte changed", write("changed", changed)},
      {"another password", File(Status(19, 64733, 0, 29), "other-password", "ZJY")},
      {"an envelope without a database", ProgramFolder() / "Import" / "no-database"},
      {"a status row of another year", File(Status(19, 64733, 0, 29, 2018), "other-year")},
      {"text in a number column",
       File(Status(19, 64733, 0, 29) + Toc("Tax", 19, 64733, 0) + TaxRow(19, 64733, 0, 612) +
                "UPDATE Tax SET Secured = 'a lot';",
            "text-in-number")},
      {"another county's answer of 2017",
       File(Status(19, 64733, 0, 29) + Toc("Tax", 19, 64733, 0) + AnswerRow(20, 2001, 0, "COUNTY", 2017),
            "other-answer")},
  };
  frmImport& w = Window();
  // The dump is taken once, before the loop, so every refusal is checked against the same starting
  // state.
  const std::string before = Dump();
  for (const auto& [name, path] : files) {
    SCOPED_TRACE(name);
    const std::string bytes = Bytes(path);
    dialogs_.ClearPrompts();
    dialogs_.AcknowledgeMessages(1);
    SelectFile(path);
    ASSERT_EQ(dialogs_.Prompts().size(), 2u) << "the file dialog and the refusal, no error report";
    EXPECT_EQ(dialogs_.Prompts()[1].text, frmImport::RefusalMessage());
    EXPECT_EQ(dialogs_.Prompts()[1].title, "Levrona");
    EXPECT_EQ(dialogs_.Prompts()[1].style, ui::vbInformation);
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(Bytes(path), bytes);
    EXPECT_EQ(Temporaries(), std::vector<std::string>{});
    EXPECT_TRUE(w.isEnabled());
  }
  // The refusal is compared word for word, with three numbered criteria and every line ending in
  // "\r\n".
  EXPECT_EQ(frmImport::RefusalMessage(),
            "The file selected for import failed due to one or more of the following import criteria: \r\n"
            "1. Invalid LEA / Charter / Period has been selected\r\n"
            "2. Insufficient information in the import file\r\n"
            "3. Corrupted Data in the import file\r\n");
}

TEST_F(ImportTest, TheWalkWritesOneBlockPerGroupWhateverTheNumberOfAgencies) {
  // Two groups, each with two agencies, are given in mixed order in the table of contents, yet the
  // report has one block per group, with Property Tax before Miscellaneous Tax.
  const std::string twoGroups = Status(19, 64733, 0, 29) + Status(19, 612, 0, 29) + Status(19, 64733, 0, 30) +
                                Status(19, 613, 0, 30) + Toc("TAXMISC", 19, 613, 0) + Toc("Tax", 19, 612, 0) +
                                Toc("TAXMISC", 19, 64733, 0) + Toc("Tax", 19, 64733, 0);
  frmImport& w = Window();
  ExpectReport();
  SelectFile(File(twoGroups, "two-groups"));
  EXPECT_EQ(Blocks(w.LastReport()), "Property Tax;Miscellaneous Tax;");

  ExpectReport();
  // A file with a status row but no table of contents goes straight from the heading to the
  // completion line.
  const fs::path empty = File(Status(19, 64733, 0, 29), "empty");
  SelectFile(empty);
  EXPECT_EQ(w.LastReport(), kHeading + empty.string() + "\r\n\r\n\r\nImport Operation Completed.")
      << "an empty table of contents writes no block";
}

TEST_F(ImportTest, GateOfTheOwnDistrictReadsTheCountysOtherSchoolsAndAnotherDistrictOnlyItsOwn) {
  auto gate = [](int county, int district, int school) {
    return "INSERT INTO GATE (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID) VALUES (2019, 2, " +
           std::to_string(county) + ", " + std::to_string(district) + ", " + std::to_string(school) + ");";
  };
  // Besides the rows named in the table of contents, the file holds a GATE row of county 20 and a
  // period-1 row of district 613, and neither of them appears in any result below.
  const fs::path file = File(Toc("GATE", 19, 612, 0) + Toc("GATE", 19, 613, 0) + Toc("ATTCSSBC", 19, 612, 6120001) +
                             gate(19, 612, 0) + gate(19, 612, 6120001) + gate(19, 613, 0) + gate(19, 613, 6130001) +
                             gate(20, 2001, 2000001) +
                             "INSERT INTO GATE (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID)"
                             " VALUES (2019, 1, 19, 613, 6130002);"
                             "INSERT INTO ATTCSBGCOE (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID,"
                             " SCHOOL_ID, FORM_NO) VALUES (2019, 2, 19, 612, 6120001, 46), (2019, 2, 19, 612, 6120009,"
                             " 46);");
  // The unsealed file stays attached as the "other" schema for as long as this object lives, and
  // the queries below rely on it.
  ImportFile attached(conn_, db::unseal(file, "ZJX"));
  CertifiedImport import(conn_, Scope(3, 19, 612));
  // Sorting by group name and then district puts the block-grant group first, then GATE of 612,
  // then GATE of 613, which is the order the three expectations follow.
  db::RecordsetPtr toc = db::Recordset::Query(
      "SELECT * FROM other.EXPORT_FILE_INFO ORDER BY FORM_GROUP_NAME, SCHOOL_DISTRICT_ID", conn_);
  // Each call reads the incoming rows of the current entry and then advances the table of
  // contents, so the calls must come in the order of that sort.
  auto schools = [&] {
    std::string text;
    db::RecordsetPtr rows = import.IncomingRowsOf(*toc);
    rows->Sort("SCHOOL_DISTRICT_ID, SCHOOL_ID");
    for (rows->MoveFirst(); !rows->Eof(); rows->MoveNext())
      text += vb::CStr(rows->Value("SCHOOL_DISTRICT_ID")) + "-" + vb::CStr(rows->Value("SCHOOL_ID")) + " ";
    toc->MoveNext();
    return text;
  };
  EXPECT_EQ(schools(), "612-6120001 ") << "the block-grant group reads its school in AttCsBgCoe";
  // Reading the own district's entry returns its own rows plus 613's school 6130001, but not 613's
  // district row.
  EXPECT_EQ(schools(), "612-0 612-6120001 613-6130001 ") << "the own district";
  EXPECT_EQ(schools(), "613-0 613-6130001 ") << "another district";
}

TEST_F(ImportTest, TheClassSizeGroupReplacesTheDistrictsRowsAndAFailedStepAnsweredIgnoreImportsNothing) {
  // Builds one class-size row for county 19 and school 0 from the given district, period and
  // grade.
  auto rows = [](int district, int period, const char* grade) {
    return "INSERT INTO BRL_SD_CSP_NEW (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, GRADE,"
           " FULL_PERIOD, AVG_CLASS_ENROLL_SIZE, NO_CLASSES_SIZE, FRACTION_IN_SESSION) VALUES (2019, " +
           std::to_string(period) + ", 19, " + std::to_string(district) + ", 0, '" + grade + "', 1, 20, 2, 1);";
  };
  // District 612 has two period-2 rows and one period-1 row, while 613 and 614 each have one
  // period-2 row.
  Execute(rows(612, 2, "K") + rows(612, 2, "1") + rows(612, 1, "K") + rows(613, 2, "K") + rows(614, 2, "K"));
  const fs::path file = File(Status(19, 612, 0, 116) + Status(19, 613, 0, 116) + Toc("BRL_SD_CSP_NEW", 19, 612, 0) +
                             Toc("BRL_SD_CSP_NEW", 19, 613, 0));
  frmImport& w = Window();

  // A refused delete of the second district, answered Ignore, undoes the
  // first district's delete.
  Execute("CREATE TRIGGER Refuse BEFORE DELETE ON BRL_SD_CSP_NEW WHEN old.SCHOOL_DISTRICT_ID = 613"
          " BEGIN SELECT RAISE(ABORT, 'refused'); END;");
  const std::string before = Dump();
  dialogs_.AnswerMsgBox(ui::vbIgnore);
  dialogs_.AcknowledgeMessages(1);
  SelectFile(file);
  const auto messages = dialogs_.TakeMessages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_NE(messages[0].find("refused"), std::string::npos);
  // Answering Ignore gives the trigger's error and then this note, and the import stops.
  EXPECT_EQ(messages[1], "Import process failed. Nothing was imported.");
  EXPECT_EQ(Dump(), before);
  EXPECT_EQ(Temporaries(), std::vector<std::string>{});

  Execute("DROP TRIGGER Refuse");
  // The clock's turns are noted first, so an unchanged count afterwards shows that the import
  // never waited.
  const int turns = clock_.Turns();
  ExpectReport();
  SelectFile(file);
  // The file carries no class-size rows, so the replacement only deletes the period-2 rows of 612
  // and 613; 612's period-1 row and district 614 are left alone.
  EXPECT_EQ(vb::CStr(conn_->Scalar("SELECT group_concat(SCHOOL_DISTRICT_ID || '/' || PERIOD_ID, ' ') FROM"
                                   " BRL_SD_CSP_NEW")),
            "612/1 614/2")
      << "the districts' rows of the period go; another period and district stay";
  EXPECT_EQ(clock_.Turns(), turns) << "no waiting";
  EXPECT_EQ(Blocks(w.LastReport()), "Class Size Penalties;");
}

TEST_F(ImportTest, RetryRunsAFailedStepAgainFromItsStart) {
  Execute("INSERT INTO BRL_SD_CSP_NEW (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, GRADE,"
          " FULL_PERIOD, AVG_CLASS_ENROLL_SIZE, NO_CLASSES_SIZE, FRACTION_IN_SESSION) VALUES"
          " (2019, 2, 19, 612, 0, 'K', 1, 20, 2, 1), (2019, 2, 19, 612, 0, '1', 1, 20, 2, 1);"
          "CREATE TRIGGER Refuse BEFORE DELETE ON BRL_SD_CSP_NEW WHEN old.GRADE = '1'"
          " BEGIN SELECT RAISE(ABORT, 'refused'); END;");
  const fs::path file = File(Status(19, 612, 0, 116) + Toc("BRL_SD_CSP_NEW", 19, 612, 0));
  frmImport& w = Window();
  // The user mends the cause while the report is shown, then retries.
  dialogs_.AnswerMsgBox(ui::vbRetry, [&] { Execute("DROP TRIGGER Refuse"); });
  ExpectReport();
  SelectFile(file);
  EXPECT_EQ(Blocks(w.LastReport()), "Class Size Penalties;");
  // A count of zero shows that the retry deleted the whole district, both grades, in one run.
  EXPECT_EQ(Rows("SELECT count(*) FROM BRL_SD_CSP_NEW"), "0") << "both rows of the district went, none half";
}
