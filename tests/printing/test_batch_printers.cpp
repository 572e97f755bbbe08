// The batch's printers of form 94 and of the infant-funding screen (102):
// which of the agency's rows count, and the note each ends its log line
// with; none prints, reports an error or touches the orientation.

#include <gtest/gtest.h>

#include "PrintingFixture.h"
#include "modMainBatchPrinters.h"
#include "ui/Printers.h"

namespace {

namespace agencies = fixtures::printing;
using Texts = std::vector<std::string>;

// The note a printer appends when none of Birch's rows count for the year and period.
constexpr const char* kNoRecords = "\t - No Records to Print\r\n";
// The note a printer appends when rows do count but no report follows them; every case of the test
// expects one of these two notes.
constexpr const char* kNoReport = "\t - No report available\r\n";

using InfantPrinter = void (*)(const std::string&, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                               const std::string&, const std::string&, const std::string&, const std::string&,
                               std::int32_t, std::int16_t, bool, bool, std::int16_t, printing::RunLog&);

// Birch Unified (20001) as a SELPA agency in P-2 of 2019; the SELPA
// parameters of its administrative-unit district 20002 in Alder, and the
// program parameters of 2019. Neighbours: Cedar Elementary's rows of the
// same period and year, which are never read for Birch.
constexpr const char* kSelpaParams = R"(
    INSERT INTO Param (FISCAL_YEAR, COLAAides) VALUES (2019, 1.5);
    INSERT INTO LeaSelpaParams (Fiscal_Year, county_id, school_district_id, school_id, AU_county, SchoolDistrictName,
                                SDCrate) VALUES (2019, 1, 20002, 0, 1, 'Cedar Elementary SD', 10.5);
    INSERT INTO InfantFundingAllocation (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, SelpaAUDist,
                                         SelpaAUDistSchoolId) VALUES (2019, 2, 1, 20002, 0, 20002, 0);
    INSERT INTO InfantFundingTransfer (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, TrType,
                                       SelpaAU, SelpaAuSchoolId, SelpaDist, SelpaDistSchoolId)
      VALUES (2019, 2, 1, 20002, 0, 1, 20002, 0, 20001, 0);
    INSERT INTO InfantFunding (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, Justification)
      VALUES (2019, 2, 1, 20002, 0, 'Growth in the region');
)";

// All three infant-funding printers share this signature, so one call serves every case: Birch
// Unified in county kCounty, fiscal year 2019 and period 2 (shown as "P-2"), on screen 102.
void CallPrinter(InfantPrinter print, printing::RunLog& log) {
  print("ANY KEY", agencies::kDistrict, agencies::kCounty, 2019, 2, "Fiscal Year:  2019-20", "P-2", "Alder",
        "Birch Unified", 0, 102, true, false, 1, log);
}

// Birch's rows: an allocation row of the year and period for an
// administrative-unit district, a transfer (type 1 in, 2 out) of the year
// and period, and a justification of the year and period (its text as SQL).
std::string Allocation(int year, int unitDistrict, int period = 2) {
  // Birch's own row is always county 1, district 20001, school 0; unitDistrict picks the SELPA
  // parameters row, so Allocation(2019, 20002) matches the parameters of 20002 in kSelpaParams
  // while 20011 matches none.
  return "INSERT INTO InfantFundingAllocation (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
         "SelpaAUDist, SelpaAUDistSchoolId) VALUES (" + std::to_string(year) + ", " + std::to_string(period) +
         ", 1, 20001, 0, " + std::to_string(unitDistrict) + ", 0);";
}
// The transfer always names 20002 as the administrative unit and Birch (20001) as the district;
// only year, period and type vary.
std::string Transfer(int year, int period, int type) {
  return "INSERT INTO InfantFundingTransfer (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
         "TrType, SelpaAU, SelpaAuSchoolId, SelpaDist, SelpaDistSchoolId) VALUES (" + std::to_string(year) + ", " +
         std::to_string(period) + ", 1, 20001, 0, " + std::to_string(type) + ", 20002, 0, 20001, 0);";
}
// The text is pasted into the statement unquoted, so the caller supplies the SQL literal itself:
// "'Two new classes'" for a string, or "NULL".
std::string Justification(int year, const std::string& text, int period = 2) {
  return "INSERT INTO InfantFunding (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
         "Justification) VALUES (" + std::to_string(year) + ", " + std::to_string(period) + ", 1, 20001, 0, " + text +
         ");";
}

// Each case starts from empty program tables, adds the shared SELPA rows and the case's own rows,
// then runs one printer and compares the note it logged.
TEST_F(PrintingTest, TheInfantFundingPrintersCountTheAgencysRowsAndNoteThem) {
  struct Case {
    const char* what;
    InfantPrinter print;
    std::string rows;  // Birch's rows of the case (statements)
    const char* note;
  };
  // Per the table, a justification of an earlier year (2018) still counts while one of a later
  // period (3) does not, and a Null justification counts while one of blanks does not; allocation
  // and transfer rows count only in 2019 and period 2.
  const Case cases[] = {
      {"no allocation rows", &modMain::PrintInfantFundingAllocationData, "", kNoRecords},
      {"an allocation row with its SELPA parameters", &modMain::PrintInfantFundingAllocationData,
       Allocation(2019, 20002), kNoReport},
      {"an allocation row whose unit has no SELPA parameters", &modMain::PrintInfantFundingAllocationData,
       Allocation(2019, 20011), kNoRecords},
      {"an allocation row of a year without program parameters", &modMain::PrintInfantFundingAllocationData,
       Allocation(2018, 20002), kNoRecords},
      {"allocation rows of a later year (with its program parameters) and of a later period",
       &modMain::PrintInfantFundingAllocationData,
       Allocation(2020, 20002) + "INSERT INTO Param (FISCAL_YEAR, COLAAides) VALUES (2020, 1.5);" +
           Allocation(2019, 20002, 3),
       kNoRecords},
      {"no transfers", &modMain::PrintInfantFundingTransfer, "", kNoRecords},
      {"a transfer out", &modMain::PrintInfantFundingTransfer, Transfer(2019, 2, 2), kNoReport},
      {"a transfer of another year", &modMain::PrintInfantFundingTransfer, Transfer(2018, 2, 1), kNoRecords},
      {"a transfer of another period", &modMain::PrintInfantFundingTransfer, Transfer(2019, 1, 1), kNoRecords},
      {"transfers of a later year and period", &modMain::PrintInfantFundingTransfer,
       Transfer(2020, 2, 1) + Transfer(2019, 3, 1), kNoRecords},
      {"no justification", &modMain::PrintInfantFundingJustification, "", kNoRecords},
      {"a justification of another year", &modMain::PrintInfantFundingJustification,
       Justification(2018, "'Two new classes'"), kNoReport},
      {"a justification of a later period", &modMain::PrintInfantFundingJustification,
       Justification(2019, "'Two new classes'", 3), kNoRecords},
      {"a justification of blanks", &modMain::PrintInfantFundingJustification, Justification(2019, "'   '"),
       kNoRecords},
      {"a justification that is Null", &modMain::PrintInfantFundingJustification, Justification(2019, "NULL"),
       kNoReport},
  };
  // Landscape is set once before the loop, so the final check shows no printer reset the
  // orientation to portrait in any case.
  ui::SetJobOrientation(ui::OrientationLandscape);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      // The connection lives only inside this block, so it is released before the printer runs
      // against the same database.
      const db::ConnectionPtr conn = OpenDatabase();
      // All five tables are emptied in every case, so rows added by an earlier case never count
      // for a later one.
      conn->ExecuteScript(
          "DELETE FROM InfantFundingAllocation; DELETE FROM InfantFundingTransfer; DELETE FROM InfantFunding;"
          "DELETE FROM Param; DELETE FROM LeaSelpaParams;");
      // The SELPA rows are inserted again because Param and LeaSelpaParams were just emptied.
      conn->ExecuteScript(kSelpaParams);
      // The "no rows" cases leave their rows empty and run no script at all.
      if (!c.rows.empty()) conn->ExecuteScript(c.rows);
    }
    // The log starts with this prefix and the printer appends its note, so the expected text is
    // the prefix followed by the case's note.
    printing::RunLog log("\t\t Report ");
    CallPrinter(c.print, log);
    EXPECT_EQ(log.Text(), std::string("\t\t Report ") + c.note);
    // No case may show a message box, not even those that find no records.
    EXPECT_EQ(dialogs_.TakeMessages(), Texts{});
  }
  // Checked once after the loop: across all fifteen cases, not one job reached a printer.
  EXPECT_TRUE(printers_.jobs.empty());
  EXPECT_EQ(ui::JobOrientation(), ui::OrientationLandscape);
}

TEST_F(PrintingTest, FormNinetyFoursPrinterNotesThatNoReportIsAvailable) {
  // The form's run log, with the agency's prefix already written.
  printing::RunLog log("\tLEA: 10017");
  modMain::PrintEntryScreenReport(1, "Alder", agencies::kOffice, "Alder County Office of Education", 0, "", 2019,
                                  "FY 2019-20", 2, "P-2", 94, "ROCPSCHOOL", "ROC/P Member Districts",
                                  "ROC/P Member Districts", "ROCPSCHOOL", true, false, 0, log);
  // This note has no blank between the tab and the dash, unlike kNoReport, so it is spelled out
  // here rather than reused.
  EXPECT_EQ(log.Text(), "\tLEA: 10017\t- No report available\r\n");
  EXPECT_EQ(dialogs_.TakeMessages(), Texts{});
  EXPECT_TRUE(printers_.jobs.empty());
}

}  // namespace
