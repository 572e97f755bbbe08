#include "AsciiImportCopy.h"

#include <algorithm>

#include "AsciiFile.h"
#include "AsciiImport.h"
#include "AsciiImportRows.h"
#include "FormNumbers.h"
#include "CertifiedImport.h"
#include "ExchangeTexts.h"
#include "ImportTables.h"
#include "modCOECertification.h"
#include "modCOEStatus.h"
#include "modMain.h"
#include "ui/Clock.h"
#include "vb/Conversions.h"

namespace asciiimport {
namespace {

using vb::kCrLf;

// The key columns the question names, in its order, with the text before
// the value and whether the value stands between apostrophes.
struct KeyPart {
  const char* column;
  const char* fragment;
  bool quoted;
};
constexpr KeyPart kKeyParts[] = {
    {"FISCAL_YEAR", " FISCAL_YEAR=", false},
    {"PERIOD_ID", " PERIOD_ID=", false},
    {"COUNTY_ID", " COUNTY_ID=", false},
    {"SCHOOL_DISTRICT_ID", " SCHOOL_DISTRICT_ID=", false},
    {"SCHOOL_ID", " SCHOOL_ID = ", false},
    {"RES_SCHOOL_DISTRICT_ID", " RES_SCHOOL_DISTRICT_ID=", false},
    {"RES_COUNTY_ID", " RES_COUNTY_ID=", false},
    {"ROP", " ROP = ", false},
    {"ROP_DISTRICT", " ROP_DISTRICT  = ", false},
    {"TYPE", " TYPE  = ", false},
    {"FORM_NO", " form_no = ", false},
    {"SELPALOCATION", " SELPALOCATION = ", false},
    {"LCILICENSENUMBER", " LCILICENSENUMBER = '", true},
    {"CODE", " CODE = '", true},
    {"NPSNPATYPEID", " NPSNPATYPEID = ", false},
    {"LICENSENUMBER", " LICENSENUMBER = '", true},
    {"SELPAAUDIST", " SelpaAUDist = ", false},
    {"SELPAAUDISTSCHOOLID", " SelpaAUDistSchoolId = ", false},
    {"SELPAAU", " SelpaAU = ", false},
    {"SELPAAUSCHOOLID", " SelpaAuSchoolId = ", false},
    {"SELPADIST", " SelpaDist = ", false},
    {"SELPADISTSCHOOLID", " SelpaDistSchoolId = ", false},
    {"TRTYPE", " TrType = ", false},
    {"GRADE", " GRADE = '", true},
    {"FULL_PERIOD", " FULL_PERIOD = ", false},
    {"AVG_CLASS_ENROLL_SIZE", " AVG_CLASS_ENROLL_SIZE = ", false},
    {"NO_CLASSES_SIZE", " NO_CLASSES_SIZE = ", false},
    {"FRACTION_IN_SESSION", " FRACTION_IN_SESSION = ", false},
    {"HOLBRINSTUDENTID", " HOLBRINStudentID = '", true},
    {"SELECTEDCOUNTYID", " SelectedCountyID=", false},
    {"SELECTEDDISTRICTID", " SelectedDistrictID=", false},
};

// The remembered answer: none (0), one row's Yes (6) or No (7, which skips
// the row), or a final Yes to All (1) or No to All (2) that no later
// question replaces.
constexpr std::int16_t kYes = 6, kYesToAll = 1, kNoToAll = 2;
bool Final(std::int16_t answer) { return answer == kYesToAll || answer == kNoToAll; }

enum class Outcome { Skipped, Copied, Overwritten };

constexpr std::int32_t kSchoolLevelForms[] = {50, 51, 100, 102, 502, 513, 514};

// The further columns a wide row writes in one statement besides its key.
constexpr std::size_t kWideRowColumns = 30;

std::int32_t Int(const vb::Variant& v) { return vb::IsNull(v) ? 0 : vb::CLng(v); }

using asciirows::Target;
using asciirows::TargetOf;
using asciirows::Stored;
using asciirows::CertificateRead;
using asciirows::CertificateReadOf;
using asciirows::AgencyRows;

void RequireKey(bool keyed) {
  if (!keyed) vb::Raise(vb::err::InvalidProcedureCall, "The row's certificate key could not be computed.");
}

// Writes the current row of `rows` in place of the stored row with its key
// (`stored`: whether there is one). A row keyed beforehand (`keyed`) is
// added as it stands; a wide row (`split`) is written by column name and
// keyed from the row as stored; any other gets its key here.
void WriteRow(const CopyRun& run, const Target& target, db::Recordset& rows, bool stored, bool split, bool keyed) {
  db::Connection& conn = vb::Deref(run.conn.get());
  if (stored) asciirows::DeleteStored(conn, target, rows);
  if (split) {
    forms::WriteByColumnName(conn, rows, target.table, kWideRowColumns);
    const db::RecordsetPtr row = asciirows::StoredRow(run.conn, target, rows);
    RequireKey(!row->Eof() && modCOE::SetCertKeysInRs(run.conn, run.scope, target.table, *row, true));
    row->Update();
    row->UpdateBatch();
    return;
  }
  if (!keyed) RequireKey(modCOE::SetCertKeysInRs(run.conn, run.scope, target.table, rows, true));
  asciirows::Insert(conn, target, rows);
}

// The places of the agency's columns in the rows being copied (-1: none,
// which reads by name and so raises as an unknown field).
struct AgencyFields {
  int year, period, county, district, school;
  explicit AgencyFields(const db::Recordset& rows)
      : year(rows.FieldIndex("FISCAL_YEAR")),
        period(rows.FieldIndex("PERIOD_ID")),
        county(rows.FieldIndex("COUNTY_ID")),
        district(rows.FieldIndex("SCHOOL_DISTRICT_ID")),
        school(rows.FieldIndex("SCHOOL_ID")) {}
};
std::int32_t IntAt(const db::Recordset& row, int index, const char* name) {
  // Read in place; a value never assigned (Empty) counts 0 as Null does.
  return index >= 0 ? Int(row.CurrentValues()[static_cast<std::size_t>(index)]) : Int(row.Value(name));
}

ImportAgency AgencyOf(const db::Recordset& row, const AgencyFields& at, bool bySchool) {
  return {IntAt(row, at.year, "FISCAL_YEAR"), IntAt(row, at.period, "PERIOD_ID"), IntAt(row, at.county, "COUNTY_ID"),
          IntAt(row, at.district, "SCHOOL_DISTRICT_ID"), bySchool ? IntAt(row, at.school, "SCHOOL_ID") : 0};
}

void Remember(std::vector<ImportAgency>& agencies, const ImportAgency& agency) {
  // A file lists an agency's rows together, so the last agency is the likeliest.
  if (!agencies.empty() && agencies.back() == agency) return;
  if (std::find(agencies.begin(), agencies.end(), agency) == agencies.end()) agencies.push_back(agency);
}

// The certificate number of rows in the order of the table's key; a step
// that fails leaves the whole change undone.
std::int32_t CertificateOf(db::Recordset& rows, const std::vector<std::string>& sortKeys) {
  const std::optional<std::int32_t> certificate = modCOE::GroupCertKeyOfAll(rows, sortKeys);
  if (!certificate) vb::Raise(vb::err::InvalidProcedureCall, "The form's certificate number could not be computed.");
  return *certificate;
}

constexpr const char* kInfantFundingTables[] = {"InfantFundingAllocation", "InfantFundingTransfer"};


}  // namespace

bool IsSchoolLevelForm(std::int32_t formNo) {
  return std::find(std::begin(kSchoolLevelForms), std::end(kSchoolLevelForms), formNo) != std::end(kSchoolLevelForms);
}

void UpdateCOEFormsStatus(db::Connection& conn, std::int32_t formNo, const ImportAgency& agency,
                          std::int32_t certificate, std::int32_t records, const vb::Date& now) {
  modCOE::ImportedStatusKey key{formNo, agency.year, agency.period, agency.county, agency.district, std::nullopt};
  if (IsSchoolLevelForm(formNo)) key.school = agency.school;
  modCOE::WriteImportedStatus(conn, key, certificate, records, now);
}

GroupKey getGroupCertKey(const db::ConnectionPtr& conn, const forms::FormScope& scope, std::int32_t formNo,
                         const ImportAgency& agency, std::int32_t formCertificate, std::int32_t records) {
  GroupKey group{0, records};
  if (formNo != forms::formno::kInfantFunding) return group;
  std::vector<std::int32_t> keys{formCertificate};
  for (const char* table : kInfantFundingTables) {
    const Target target = TargetOf(vb::Deref(conn.get()), table);
    const CertificateRead read =
        CertificateReadOf(vb::Deref(conn.get()), table, modMain::GetSortKeys(conn, scope, table));
    const db::RecordsetPtr rows = AgencyRows(conn, target, agency, true, read);
    if (rows->Eof()) {
      keys.push_back(0);
      continue;
    }
    keys.push_back(CertificateOf(*rows, read.sortKeys));
    group.records += static_cast<std::int32_t>(rows->RecordCount());
  }
  group.certificate = CertifiedImport::JoinedKeysCertificate(keys);
  return group;
}

CopyCounts CopyImportRowsNoPrompt(const CopyRun& run, const std::string& table, db::Recordset& rows,
                                  std::vector<ImportAgency>* written) {
  db::Connection& conn = vb::Deref(run.conn.get());
  const Target target = TargetOf(conn, table);
  CopyCounts counts;
  db::Transaction transaction(conn);
  const AgencyFields agencyFields(rows);
  for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) {
    const bool stored = Stored(conn, target, rows);
    WriteRow(run, target, rows, stored, false, false);
    ++(stored ? counts.overwritten : counts.copied);
    if (written) Remember(*written, AgencyOf(rows, agencyFields, true));
  }
  transaction.Commit();
  return counts;
}

std::string KeyCondition(const db::Recordset& row, const std::vector<std::string>& keyColumns) {
  std::string condition;
  for (const KeyPart& part : kKeyParts) {
    const bool inKey = std::any_of(keyColumns.begin(), keyColumns.end(),
                                   [&](const std::string& k) { return vb::UCase(k) == part.column; });
    if (!inKey) continue;
    condition += (condition.empty() ? "" : " and ") + std::string(part.fragment) +
                 asciifile::ValueText(row.Value(part.column)) + (part.quoted ? "'" : "");
  }
  return condition;
}

CopyCounts CopyImportRows(const CopyRun& run, std::string& report) {
  db::Connection& conn = vb::Deref(run.conn.get());
  const asciifile::FileLines& lines = vb::Deref(run.lines);
  const Target target = TargetOf(conn, StorageTable(run.formName));
  const std::string upperForm = vb::UCase(run.formName);
  const bool split = upperForm == "ATT_SD" || upperForm == "ATTCSACD";
  db::SqlText form;
  form << "SELECT FORM_DISPLAY_NAME, FORM_NO FROM VHO_TORB_FORMS WHERE FORM_NAME = " << db::Param(run.formName);
  const db::RecordsetPtr catalogue = db::Recordset::Query(form.Sql(), run.conn, form.Params());
  if (catalogue->Eof()) vb::Raise(vb::err::ItemNotFound, "The form " + run.formName + " is not in the catalogue.");
  const std::string displayName = asciifile::ValueText(catalogue->Value("FORM_DISPLAY_NAME"));
  const std::int32_t formNo = Int(catalogue->Value("FORM_NO"));
  const bool bySchool = IsSchoolLevelForm(formNo);
  std::vector<ImportAgency> written;  // in the order of their first written row

  CopyCounts counts;
  std::int16_t remembered = 0;
  db::Transaction transaction(conn);
  db::Statement insertNew;
  if (!split) insertNew = conn.Prepare(target.insertNewSql);
  const asciifile::LinePlace blocksFrom = ReadImportRows(lines, conn, kRowsAtOnce, [&](db::Recordset& rows) {
    // After No to All every row is skipped, stored or not.
    if (remembered == kNoToAll) {
      counts.skipped += static_cast<std::int32_t>(rows.RecordCount());
      return;
    }
    // Every row's certificate key at once, from its values as read; a wide
    // row is keyed from the row as stored instead.
    if (!split) RequireKey(modCOE::SetCertKeysInRs(run.conn, run.scope, target.table, rows, false));
    const AgencyFields agencyFields(rows);
    for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) {
      if (remembered == kNoToAll) {
        ++counts.skipped;
        continue;
      }
      // A row whose key is new is simply added; one that is not added is
      // either stored or refused by the table, which its insert below then
      // reports.
      if (!split && asciirows::InsertNew(conn, insertNew, rows)) {
        ++counts.copied;
        Remember(written, AgencyOf(rows, agencyFields, bySchool));
        continue;
      }
      const bool stored = Stored(conn, target, rows);
      Outcome outcome;
      if (stored) {
        if (!Final(remembered))
          remembered = run.ask("Record for " + KeyCondition(rows, target.key) + " already exists. Do you want to Overwrite?",
                               "Importing ASCII File - " + displayName);
        outcome = remembered == kYes || remembered == kYesToAll ? Outcome::Overwritten : Outcome::Skipped;
      } else {
        outcome = remembered == kNoToAll ? Outcome::Skipped : Outcome::Copied;
      }
      if (outcome == Outcome::Skipped) {
        ++counts.skipped;
        continue;
      }
      WriteRow(run, target, rows, stored, split, !split);
      ++(outcome == Outcome::Copied ? counts.copied : counts.overwritten);
      Remember(written, AgencyOf(rows, agencyFields, bySchool));
    }
  });

  // The infant-funding blocks follow the main block; when every main row
  // was skipped, so are theirs.
  const bool infantFunding = upperForm == "INFANTFUNDING";
  if (infantFunding) {
    asciifile::LinePlace next = blocksFrom;
    const bool flagged[] = {run.allocationBlock, run.transferBlock};
    for (int i = 0; i < 2; ++i) {
      if (!flagged[i]) continue;
      const char* const table = kInfantFundingTables[i];
      std::string header;
      next = ReadSecondaryBlock(lines, conn, next, kRowsAtOnce, header, [&](db::Recordset& block) {
        if (written.empty()) {
          counts.skipped += static_cast<std::int32_t>(block.RecordCount());
          return;
        }
        const CopyCounts copied = CopyImportRowsNoPrompt(run, table, block, &written);
        counts.copied += copied.copied;
        counts.overwritten += copied.overwritten;
      });
    }
  }

  // Each agency's status row and resets, from its rows as now stored.
  const CertificateRead read =
      CertificateReadOf(conn, target.table, modMain::GetSortKeys(run.conn, run.scope, target.table));
  for (const ImportAgency& agency : written) {
    const db::RecordsetPtr groupRows = AgencyRows(run.conn, target, agency, bySchool, read);
    GroupKey group{0, static_cast<std::int32_t>(groupRows->RecordCount())};
    group.certificate = CertificateOf(*groupRows, read.sortKeys);
    if (infantFunding) group = getGroupCertKey(run.conn, run.scope, formNo, agency, group.certificate, group.records);
    UpdateCOEFormsStatus(conn, formNo, agency, group.certificate, group.records, ui::Now());
    modCOE::ResetDependentForms(conn, modCOE::ImportKind::Ascii, formNo, agency);
  }
  transaction.Commit();
  report += exchangetexts::kImportGroup + displayName + kCrLf;
  report += "\tNumber of Records Skipped     = " + std::to_string(counts.skipped) + kCrLf;
  report += "\tNumber of Records Copied      = " + std::to_string(counts.copied) + kCrLf;
  report += exchangetexts::kRecordsOverwritten + std::to_string(counts.overwritten) + kCrLf + kCrLf;
  return counts;
}

}  // namespace asciiimport
