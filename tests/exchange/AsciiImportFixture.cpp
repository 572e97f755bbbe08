/*
 * Builds the ASCII import tests' database: the schema first, then a directory of agencies and a
 * catalogue of forms. Sample files come from two sources. TaxFile and InfantFundingFile seed rows,
 * export them through Exported with the real writer, and delete them again, so the import starts
 * from empty tables. FileOf builds lines from the storage table's catalogue columns. FileOfLines
 * and LinesOfFile convert between line vectors and asciifile::FileLines, and Check validates a
 * file against the standard scope.
 */
#include "AsciiImportFixture.h"

#include <fstream>
#include <sstream>

#include "AsciiExport.h"
#include "AsciiFixture.h"
#include "AsciiFile.h"
#include "db/Catalog.h"
#include "db/Recordset.h"
#include "modGlobals.h"
#include "vb/App.h"
#include "vb/Conversions.h"
#include "vb/Win1252.h"

namespace {

// Includes a 2018 row and a CLOSED district for the checks to reject. Flag columns use -1 for set.
// The doubled quote in the last row is SQL's escape for a single apostrophe.
constexpr const char* kDirectory = R"(
INSERT INTO KRN_LEAS (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, COUNTY_NAME, SCHOOL_DISTRICT_NAME,
  LEA_TYPE, STAT_TYPE, CS_BA_CHARTER_FILL_BY_DIST, INFANTPROGRAM, ALLOCATIONPROGRAM, AU_COUNTY, SELPA_NAME) VALUES
 (2018, 19, 64799, 0, 'Elm County', 'Old Unified', 3, 'OPEN', 0, 0, 0, 19, NULL),
 (2019, 19, 10199, 0, 'Elm County', 'Elm County Office of Education', 2, 'OPEN', 0, 0, 0, 19, NULL),
 (2019, 19, 64733, 0, 'Elm County', 'Elm Unified', 3, 'OPEN', 0, 0, -1, 19, NULL),
 (2019, 19, 64741, 0, 'Elm County', 'Ash Valley', 3, 'OPEN', 0, 0, 0, 19, NULL),
 (2019, 19, 64758, 0, 'Elm County', 'Glen', 3, 'CLOSED', 0, 0, 0, 19, NULL),
 (2019, 19, 64766, 0, 'Elm County', 'Fir Unified', 3, 'OPEN', -1, 0, 0, 19, NULL),
 (2019, 19, 64790, 0, 'Elm County', 'Elm SELPA', 5, 'OPEN', 0, -1, -1, 19, 'O''Brien SELPA');
INSERT INTO VHO_TORB_FORMS (FORM_NO, FORM_NAME, FORM_DISPLAY_NAME, CATEGORY) VALUES
 (29, 'Tax', 'Property Tax', 'T'), (44, 'ATTCSBGCOE', 'Charter Block Grant', 'CA'),
 (102, 'INFANTFUNDING', 'Infant Funding', 'S'), (400, 'SENPSLCI', 'Providers', 'S'),
 (89, 'SPEDTAXALLOC', 'Special Education Tax', 'T'), (999, 'AttCsACD', 'Charter Attendance', 'CA');
)";

}  // namespace

void AsciiImportTest::SetUp() {
  ProgramTest::SetUp();
  fixtures::BuildDatabase(DatabasePath(), false);
  // The directory goes in after the schema is built, since its INSERTs need the tables.
  Execute(kDirectory);
}

// Each call opens the database again and runs the whole script, which may hold several statements
// separated by semicolons.
void AsciiImportTest::Execute(const std::string& sql) { OpenDatabase()->ExecuteScript(sql); }

asciiimport::Scope AsciiImportTest::Scope(int group) {
  asciiimport::Scope scope;
  scope.conn = modGlobals::SharedConnection();
  scope.CountyID = 19;
  scope.DistrictID = 10199;
  scope.ReportYear = 2019;
  scope.ReportPeriod = 2;
  scope.LogonUserGroup = group;
  return scope;
}

std::vector<std::string> AsciiImportTest::TaxFile() {
  // The first row's Explanation holds non-ASCII bytes and the second row's Explanation is a single
  // space, so both reach the writer.
  Execute(
      "INSERT INTO Tax (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, RES_COUNTY_ID,"
      " RES_SCHOOL_DISTRICT_ID, TaxType, ResCountyName, ResSchoolDistName, Secured, Unsecured, Explanation, CERT_KEY)"
      " VALUES (2019, 2, 19, 64733, 0, 19, 10199, 0, 'Elm County', 'Elm County Office of Education', 1500, NULL,"
      " 'Caf\xC3\xA9', 11),"
      " (2019, 2, 19, 64733, 0, 19, 64741, 1, 'Elm County', 'Ash Valley', 20, 0, ' ', 12)");
  std::vector<std::string> lines = Exported("Tax", 29, 64733);
  // Tax is emptied again, so any import that follows finds no earlier rows.
  Execute("DELETE FROM Tax");
  return lines;
}

std::vector<std::string> AsciiImportTest::InfantFundingFile() {
  Execute(
        "INSERT INTO INFANTFUNDING (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, InSeSDC1)"
        " VALUES (2019, 2, 19, 64790, 0, 1);"
        " INSERT INTO InfantFundingAllocation (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID,"
        " SelpaAUDist, SelpaAUDistSchoolId, P1AllocSDC1Se) VALUES (2019, 2, 19, 64790, 0, 64733, 0, 2.5);"
        " INSERT INTO InfantFundingTransfer (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID,"
        " TrType, SelpaAU, SelpaAuSchoolId, SelpaDist, SelpaDistSchoolId, SelpaAUName, SelpaDistrictName, TrSDC1)"
        " VALUES (2019, 2, 19, 64790, 0, 1, 64790, 0, 64733, 0, 'Elm SELPA', 'Elm Unified', 3)");
  std::vector<std::string> lines = Exported("INFANTFUNDING", 102, 64790);
  // All three infant-funding tables are cleared, leaving the file as the only source of the rows.
  Execute("DELETE FROM INFANTFUNDING; DELETE FROM InfantFundingAllocation; DELETE FROM InfantFundingTransfer");
  return lines;
}

std::vector<std::string> AsciiImportTest::Exported(const std::string& form, int formNo, int district) {
  AsciiExport run;
  run.conn = modGlobals::SharedConnection();
  run.ReportYear = 2019;
  run.ReportPeriod = 2;
  run.LogonUserGroup = 2;
  // There is one agency row: the given district, school "0000000" and county 19, exported as logon
  // group 2.
  run.marrSelectedLEAs.Grow(8, 0);
  run.marrSelectedLEAs.At(0, 0) = std::to_string(district);
  run.marrSelectedLEAs.At(1, 0) = "0000000";
  run.marrSelectedLEAs.At(4, 0) = "19";
  run.mintLEACount = 1;
  run.marrSelectedPrograms.Grow(4, 0);
  run.marrSelectedPrograms.At(1, 0) = std::to_string(formNo);
  // Every form goes to the same tax.txt, so each call overwrites the previous file.
  const std::string path = vb::App::Path() + "/Export/tax.txt";
  dialogs_.AnswerFile(path);
  std::string name = "Property Tax";
  // EXPECT_TRUE records a failed write but carries on, and then reads whatever file is present.
  EXPECT_TRUE(WriteAsciiExportFile(run, name, form, ","));
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  // The raw bytes are parsed into lines, and then each line is decoded by LinesOfFile.
  return LinesOfFile(asciifile::LinesOf(bytes.str()).lines);
}

std::vector<std::string> AsciiImportTest::FileOf(const std::string& form,
                                                const std::vector<std::map<std::string, std::string>>& rows) {
  const std::map<std::string, std::string> defaults = {{"FISCAL_YEAR", "2019"}, {"PERIOD_ID", "2"}, {"COUNTY_ID", "19"}};
  // The columns come in catalogue order, so each data line lines up field by field with the
  // storage table of the form.
  const std::vector<std::string> columns =
      db::catalog::ColumnNames(*modGlobals::SharedConnection(), asciiimport::StorageTable(form));
  std::vector<std::string> lines = {form + ",labels"};
  for (const auto& row : rows) {
    std::string line = form;
    for (const std::string& column : columns) {
      // Row keys must be upper case. For example, with columns FISCAL_YEAR, PERIOD_ID, COUNTY_ID,
      // Secured and the row {SECURED: "5"}, the form Tax gives "Tax,2019,2,19,5".
      const std::string upper = vb::UCase(column);
      const auto given = row.find(upper);
      const auto preset = defaults.find(upper);
      line += "," + (given != row.end() ? given->second : preset != defaults.end() ? preset->second : std::string());
    }
    lines.push_back(line);
  }
  return lines;
}

asciiimport::Verdict AsciiImportTest::Check(const std::vector<std::string>& lines, int group) {
  return asciiimport::ValidateImportFile(FileOfLines(lines), Scope(group));
}

// The database file's bytes are read raw through the export fixture's reader.
std::string AsciiImportTest::Dump() { return AsciiExportTest::Bytes(DatabasePath()); }

asciifile::FileLines FileOfLines(const std::vector<std::string>& lines) {
  std::string bytes;
  // Each line is encoded to Windows-1252 before CR LF is added, so the last line is terminated
  // too.
  for (const std::string& line : lines) bytes += vb::ToWindows1252(line) + "\r\n";
  return asciifile::FileLines(std::move(bytes));
}

std::vector<std::string> LinesOfFile(const asciifile::FileLines& lines) {
  std::vector<std::string> all;
  asciifile::LinePlace at;
  // Next moves `at` forward and returns false once no lines remain.
  for (std::string line; lines.Next(at, line);) all.push_back(line);
  return all;
}

std::string WithField(const std::string& line, int field, const std::string& value) {
  std::vector<std::string> fields = SplitFields(line);
  // at() throws std::out_of_range when `field` is past the last split field.
  fields.at(static_cast<std::size_t>(field)) = value;
  std::string joined;
  // Fields are joined back with plain commas, and no quoting is added.
  for (std::size_t i = 0; i < fields.size(); ++i) joined += (i ? "," : "") + fields[i];
  return joined;
}
