/*
 * Builds the SQL of an agency's entry-screen list and keeps that agency's status rows in
 * `LEA_FORMS_STATUS` up to date. The list joins the form catalogue `VHO_TORB_FORMS` with the
 * status rows, and its columns come from a static table in which each column is marked as kept or
 * dropped for a form-number list. Forms are chosen either by an explicit number list or by the
 * kind's applicability column, and the second way also applies the first matching exclusion row
 * for the mode and logon group. `ApplicableFormsQuery` is a lighter probe over the catalogue
 * alone. The upkeep functions write through the connection, and `RollUpCorrections` does all of
 * its work in one transaction.
 */
#include "EntryScreens.h"

#include "FormData.h"
#include "FormNumbers.h"
#include "db/Catalog.h"
#include "vb/Conversions.h"

namespace forms {
namespace {

using namespace formno;
// An exclusion row whose `logonGroup` is `kAny` matches every logon group.
constexpr std::int32_t kAny = 0;

// The columns of the list, in their order; the form-number list takes those
// marked, without the correction columns and the reason join.
struct ListColumn {
  const char* expression;
  const char* name;
  bool inFormNoList;
};
// The array order is the SELECT order. The columns marked false, the correction columns and the
// `t.` join column, are left out of the form-number list, whose FROM has no
// `PY_CORRECTION_REASON`.
constexpr ListColumn kListColumns[] = {
    {"f.SELECTED", "SELECTED", true},
    {"f.FORM_DISPLAY_NAME", "FORM_DISPLAY_NAME", true},
    {"s.PY_FORMS_CORRECTED", "CORRECTED", false},
    {"t.PY_REASON_DESC", "REASON_CODE", false},
    {"f.FORM_TITLE1", "FORM_TITLE1", true},
    {"f.FORM_NAME", "FORM_NAME", true},
    {"f.FORM_NO", "FORM_NO", true},
    {"hex8(s.CERTIFICATE_NUMBER)", "CERTIFICATE_NUMBER", true},
    {"s.NUM_RECORD", "NUM_RECORD", true},
    {"s.NUM_ERROR", "NUM_ERROR", true},
    {"s.NUM_WARNING", "NUM_WARNING", true},
    {"s.LAST_MODIFIED_DATE", "LAST_MODIFIED_DATE", true},
    {"s.LAST_EDIT_CHECK_DATE", "LAST_EDIT_CHECK_DATE", true},
    {"s.LAST_EXPORT_DATE", "LAST_EXPORT_DATE", true},
    {"s.LAST_IMPORT_DATE", "LAST_IMPORT_DATE", true},
    {"s.PY_CORRECTION_NOTE", "PY_CORRECTION_NOTE", false},
    {"s.PY_REASON_CODE", "PY_REASON_CODE", false},
    {"f.Program_Type", "program_type", true},
};

// Forms left out of the list by mode and logon group: the first matching row.
struct Exclusion {
  bool p2Correction;
  std::int32_t logonGroup;  // kAny: every group
  std::vector<int> forms;
};
// The first matching row wins, so the group-7 P-2 row must stay ahead of the P-2 row for any
// group. For example, P-2 mode with group 7 takes the first row, P-2 mode with group 3 takes the
// second, and any group outside P-2 mode takes the third.
const std::vector<Exclusion>& ListExclusions() {
  static const std::vector<Exclusion> rows = {
      {true, 7, {kSelpaCountyAudited, kFirstP2CorrectionExclusion, kSecondP2CorrectionExclusion}},
      {true, kAny, {kFirstP2CorrectionExclusion, kSecondP2CorrectionExclusion}},
      {false, kAny, {kSelpaCountyAudited, kMiscTax}},
  };
  return rows;
}
// The probe leaves out only what the P-2 correction mode hides from all.
const std::vector<int> kProbeP2Exclusions = {kFirstP2CorrectionExclusion, kSecondP2CorrectionExclusion};

// The form numbers are program constants written into the text as literals, not bound. An empty
// vector adds nothing.
std::string Excluding(const std::vector<int>& forms) {
  std::string text;
  for (int form : forms) text += " AND f.FORM_NO <> " + std::to_string(form);
  return text;
}

// The numbers of a comma-separated form-number list, each to be bound.
std::vector<vb::Variant> FormNumbers(const std::string& list) {
  std::vector<vb::Variant> numbers;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = list.find(',', start);
    numbers.emplace_back(vb::CLng(vb::Variant(vb::Trim(list.substr(start, comma - start)))));
    if (comma == std::string::npos) return numbers;
    start = comma + 1;
  }
}

// Each number becomes a bound parameter, and `q` is returned so the call can be chained. Because
// `FormNumbers` always yields at least one number, the list these callers build is never empty.
db::SqlText& InList(db::SqlText& q, const std::vector<vb::Variant>& numbers) {
  q << " AND f.FORM_NO IN (";
  for (std::size_t i = 0; i < numbers.size(); ++i) q << (i ? ", " : "") << db::Param(numbers[i]);
  return q << ")";
}

}  // namespace

db::SqlText DistrictAttendanceQuery(std::int32_t year, std::int32_t period, std::int32_t county,
                                    std::int32_t district) {
  db::SqlText q;
  q << "SELECT * FROM att_sd WHERE fiscal_year = " << db::Param(vb::Variant(year))
    << " AND period_id = " << db::Param(vb::Variant(period)) << " AND county_id = " << db::Param(vb::Variant(county))
    << " AND school_district_id = " << db::Param(vb::Variant(district));
  return q;
}

// The entry table's SQL name comes from the catalogue of `conn`, and the directory `krn_leas` is
// joined to it on `school_id` alone. The county, district, year and period are bound.
db::SqlText SchoolsWithRowsQuery(db::Connection& conn, const std::string& table, std::int32_t year,
                                 std::int32_t period, std::int32_t county, std::int32_t district) {
  db::SqlText q;
  q << "select a.school_id, a.school_name from krn_leas a, " << db::catalog::RequireSqlName(conn, table)
    << " b where a.school_id = b.school_id and b.county_id = " << db::Param(vb::Variant(county))
    << " and b.school_district_id = " << db::Param(vb::Variant(district))
    << " and b.fiscal_year = " << db::Param(vb::Variant(year)) << " and b.period_id = " << db::Param(vb::Variant(period));
  return q;
}

// The period text is wrapped in "%" on both sides, so LIKE matches it anywhere in
// `REPORTING_PERIOD`.
vb::Variant PeriodPattern(const std::string& periodText) { return vb::Variant("%" + periodText + "%"); }

// A form-number list selects only by period and number, ignoring the flag and the mode. Otherwise
// the kind's flag must be 'Y', and P-2 correction mode leaves out only the probe's two forms.
db::SqlText ApplicableFormsQuery(const EntryScreenList& list) {
  db::SqlText q;
  q << "SELECT f.FORM_NO FROM VHO_TORB_FORMS f WHERE ";
  if (list.formNoList) {
    q << "f.REPORTING_PERIOD LIKE " << db::Param(PeriodPattern(list.periodText));
    return InList(q, FormNumbers(*list.formNoList));
  }
  q << "f." << list.flag.value_or("") << " = 'Y'";
  if (list.p2Correction) q << Excluding(kProbeP2Exclusions);
  return q << " AND f.REPORTING_PERIOD LIKE " << db::Param(PeriodPattern(list.periodText));
}

// There are two FROM shapes. A number list joins the catalogue and the status rows only, while the
// flag path also joins the correction reasons and applies the category. Both paths then narrow the
// rows to the agency's status rows and to the catalogue's year column and period.
db::SqlText EntryScreenQuery(const EntryScreenList& list) {
  const FormScope& P = list.agency;
  const bool byNumber = list.formNoList.has_value();
  db::SqlText q;
  q << "SELECT ";
  bool first = true;
  for (const ListColumn& column : kListColumns) {
    if (byNumber && !column.inFormNoList) continue;
    q << (first ? "" : ", ") << column.expression << " AS " << column.name;
    first = false;
  }
  if (byNumber) {
    q << " FROM VHO_TORB_FORMS f, LEA_FORMS_STATUS s WHERE f.FORM_NO = s.FORM_NO";
    InList(q, FormNumbers(*list.formNoList));
  } else {
    q << " FROM VHO_TORB_FORMS f, LEA_FORMS_STATUS s, PY_CORRECTION_REASON t"
         " WHERE s.PY_REASON_CODE = t.PY_REASON_CODE AND ";
    // With no flag, "0 = 1" makes the list empty while the SQL stays well formed.
    q << (list.flag ? "f." + *list.flag + " = 'Y'" : std::string("0 = 1"));
    // Only the first row matching both the mode and the group (or `kAny`) adds exclusions, and the
    // `break` stops at it.
    for (const Exclusion& row : ListExclusions()) {
      if (row.p2Correction != list.p2Correction || (row.logonGroup != kAny && row.logonGroup != list.logonGroup))
        continue;
      q << Excluding(row.forms);
      break;
    }
    q << " AND f.FORM_NO = s.FORM_NO";
    if (list.category) q << " AND f.CATEGORY = " << db::Param(vb::Variant(*list.category));
  }
  // The year's column of the catalogue is named after the (whole-number) year.
  q << " AND s.COUNTY_ID = " << db::Param(vb::Variant(P.county))
    << " AND s.SCHOOL_DISTRICT_ID = " << db::Param(vb::Variant(P.district))
    << " AND s.SCHOOL_ID = " << db::Param(vb::Variant(P.school))
    << " AND s.FISCAL_YEAR = " << db::Param(vb::Variant(P.year))
    << " AND s.PERIOD_ID = " << db::Param(vb::Variant(P.period))
    << " AND f.FY_" << std::to_string(P.year) << " = 'Y'"
    << " AND f.REPORTING_PERIOD LIKE " << db::Param(PeriodPattern(list.periodText)) << " ORDER BY f.OrderNo";
  return q;
}

// Changes every agency's status rows of the residency form, setting NUM_RECORD from 3 to 2. The
// form number is bound.
void CountResidencyRecords(const db::ConnectionPtr& conn) {
  Required(conn)->Execute("UPDATE LEA_FORMS_STATUS SET NUM_RECORD = 2 WHERE FORM_NO = ? AND NUM_RECORD = 3",
                          {vb::Variant(kResidency)});
}

// Opens a client-side, dynamic, batch-optimistic recordset over the agency's status row of the
// form, so that a row added to it can be written back with `UpdateBatch`.
void AddMissingStatusRow(const db::ConnectionPtr& conn, const FormScope& agency, const vb::Variant& formNo) {
  db::SqlText q;
  q << "SELECT * FROM LEA_FORMS_STATUS WHERE FORM_NO = " << db::Param(formNo)
    << " AND COUNTY_ID = " << db::Param(vb::Variant(agency.county))
    << " AND SCHOOL_DISTRICT_ID = " << db::Param(vb::Variant(agency.district))
    << " AND SCHOOL_ID = " << db::Param(vb::Variant(agency.school))
    << " AND PERIOD_ID = " << db::Param(vb::Variant(agency.period))
    << " AND FISCAL_YEAR = " << db::Param(vb::Variant(agency.year));
  auto status = db::Recordset::Create();
  status->CursorType(db::CursorType::Dynamic);
  status->CursorLocation(db::CursorLocation::Client);
  status->LockType(db::LockType::BatchOptimistic);
  status->Open(q.Sql(), Required(conn), q.Params());
  // An existing row is left untouched; only an empty result goes on to the insert.
  if (!status->Eof() && status->RecordCount() >= 1) return;
  // The keys, the year and period, the form, and no prior-year correction,
  // in the order they are assigned.
  const std::pair<const char*, vb::Variant> row[] = {
      {"COUNTY_ID", agency.county},   {"SCHOOL_DISTRICT_ID", agency.district}, {"SCHOOL_ID", agency.school},
      {"PERIOD_ID", agency.period},   {"FISCAL_YEAR", agency.year},            {"FORM_NO", formNo},
      {"PY_FORMS_CORRECTED", "No"},   {"PY_REASON_CODE", 0}};
  status->AddNew();
  for (const auto& [column, value] : row) status->SetValue(column, value);
  status->UpdateBatch();
  status->Close();
}

// For each agency row, an EXISTS query over its status rows of the period decides 'Yes' or 'No',
// and that mark is written to `krn_leas`.
void RollUpCorrections(const db::ConnectionPtr& conn, db::Recordset& agencies, std::int32_t period,
                       const std::vector<int>* forms, const std::function<void()>& uncorrected) {
  // Whether an agency has a counting correction in the period.
  std::string status = "SELECT EXISTS (SELECT 1 FROM lea_forms_status WHERE fiscal_year = ? AND period_id = ?";
  // With a forms list, one placeholder per form is added, so the parameters below must follow the
  // same order. A null `forms` pointer means any form.
  if (forms) {
    status += " AND form_no IN (";
    for (std::size_t i = 0; i < forms->size(); ++i) status += i ? ", ?" : "?";
    status += ")";
  }
  status += " AND school_id = ? AND school_district_id = ? AND county_id = ? AND py_forms_corrected = 'Yes')";
  constexpr const char* kUpdate =
      "UPDATE krn_leas SET PY_LEA_CORRECTED = ? WHERE fiscal_year = ? AND school_id = ? AND school_district_id = ?"
      " AND county_id = ?";

  // The updates are committed only when the loop finishes, so an exception in any query leaves the
  // marks uncommitted.
  db::Connection& db = *Required(conn);
  db::Transaction transaction(db);
  // Field positions are looked up once. Rows are then read by their 1-based position up to
  // `RecordCount`, which leaves the recordset's cursor where it is.
  const int year = agencies.FieldIndex("fiscal_year");
  const int district = agencies.FieldIndex("school_district_id");
  const int school = agencies.FieldIndex("school_id");
  const int county = agencies.FieldIndex("county_id");
  for (long row = 1; row <= agencies.RecordCount(); ++row) {
    const vb::Variant fiscalYear = agencies.ValueAt(row, year);
    const vb::Variant schoolId = agencies.ValueAt(row, school);
    const vb::Variant districtId = agencies.ValueAt(row, district);
    const vb::Variant countyId = agencies.ValueAt(row, county);
    // The parameter order mirrors the placeholders: the year, the period, each form, then the
    // school, district and county.
    std::vector<vb::Variant> params = {fiscalYear, vb::Variant(period)};
    if (forms) {
      for (int form : *forms) params.emplace_back(form);
    }
    params.insert(params.end(), {schoolId, districtId, countyId});
    // EXISTS answers 0 or 1, so any nonzero value means the agency has a corrected status row.
    const bool corrected = vb::CLng(db.Scalar(status, params)) != 0;
    db.Execute(kUpdate, {vb::Variant(corrected ? "Yes" : "No"), fiscalYear, schoolId, districtId, countyId});
    // The callback runs inside the open transaction, after that agency's 'No' has been written.
    if (!corrected && uncorrected) uncorrected();
  }
  transaction.Commit();
}

}  // namespace forms
