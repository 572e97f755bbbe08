/*
 * Reads and writes the form-status table LEA_FORMS_STATUS and the form-notes table TORB_FORM_NOTES
 * for one agency, year, period and form. Most routines take a FormScope P and bind its fields as
 * parameters. kStatusRow and StatusRowKey together give the six-column match that several UPDATEs
 * share, with the SET values bound ahead of the key. Import helpers match rows through
 * ImportedStatusKey and WhereStatusRow, and ResetDependentForms walks the kDependentResets table
 * to choose between HasStatusRow, ClearFirstEditCheckDate and ClearEditChecks. The pruning
 * functions at the end only build SqlText statements, which the caller runs.
 */
#include "modCOEStatus.h"

#include "ExportCopy.h"
#include "FormData.h"
#include "FormNumbers.h"
#include "vb/Conversions.h"
#include "vb/Trap.h"

using vb::Variant;

namespace modCOE {
namespace {

// The module name handed to every Trap in this file, together with the procedure's own name.
constexpr const char* kModule = "modCOE";

using forms::formno::IsDistrictForm;
using forms::formno::kCountyModel;

// A disconnected record set of a query; failures pass to the caller.
db::RecordsetPtr Snapshot(const db::ConnectionPtr& conn, const std::string& sql, std::vector<Variant> params) {
  auto rs = db::Recordset::Query(sql, forms::Required(conn), std::move(params));
  // Detaching after the query keeps the rows readable. Edits made on the set are handed back by
  // the caller, as UpdateCOEFormsStatus does with forms::Submit.
  rs->ActiveConnection(nullptr);
  return rs;
}

// The condition that picks one form's status row of P's agency.
const char* kStatusRow =
    " where fiscal_year = ? and period_id = ? and county_id = ? and school_district_id = ? and school_id = ? "
    "and Form_No = ?";

// The order matches kStatusRow's placeholders: year, period, county, district, school, form.
// Callers append this after their SET values, so WriteLastExportDate binds [exported, year,
// period, county, district, school, formNo].
std::vector<Variant> StatusRowKey(const forms::FormScope& P) {
  return {Variant(P.year), Variant(P.period), Variant(P.county), Variant(P.district), Variant(P.school),
          Variant(P.formNo)};
}

}  // namespace

// The whole body runs in one transaction inside the trap. It picks the current rows S by the kind
// of F, rebuilds the county model's rows from countymodel, adds a missing row for other forms, and
// writes `status` into each row of S. It then submits S, sweeps uncertified rows and commits.
void UpdateCOEFormsStatus(const db::ConnectionPtr& conn, const forms::FormScope& P, const forms::FormStatus& status,
                          std::int32_t currentFormNo, bool withEditCheckDate) {
  Trap trap(kModule, "UpdateCOEFormsStatus");
  trap([&] {
    const std::int32_t F = currentFormNo;
    db::Connection& db = *forms::Required(conn);
    const Variant year(P.year), period(P.period), county(P.county), district(P.district), formNo(P.formNo);
    const std::string countyRows =
        " select * from LEA_FORMS_STATUS where FORM_NO = ? and COUNTY_ID = ? and PERIOD_ID = ? and FISCAL_YEAR = ? "
        "and school_id = 0";
    const std::string countyModel =
        "select FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, count(*) as NumCount from countymodel "
        "where period_id = ? and COUNTY_ID = ? and FISCAL_YEAR = ? "
        "group by FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID order by county_id, school_district_id";

    // Opened before any read so that the delete, the inserts, the submitted edits and the final
    // sweep commit together at the end. A throw inside the trap skips Commit.
    db::Transaction trans(db);
    db::RecordsetPtr S;
    db::RecordsetPtr M;
    // There are three row scopes. A district form takes the district's school-0 rows, the county
    // model takes every school-0 row of the county whatever its district, and any other form takes
    // the exact school's row.
    if (IsDistrictForm(F)) {
      S = Snapshot(conn,
                   " select * from LEA_FORMS_STATUS where FORM_NO = ? and COUNTY_ID = ? and SCHOOL_DISTRICT_ID = ? "
                   "and PERIOD_ID = ? and FISCAL_YEAR = ? and school_id = 0",
                   {formNo, county, district, period, year});
    } else if (F == kCountyModel) {
      S = Snapshot(conn, countyRows, {formNo, county, period, year});
    } else {
      S = Snapshot(conn,
                   " select * from LEA_FORMS_STATUS where FORM_NO = ? and COUNTY_ID = ? and SCHOOL_DISTRICT_ID = ? "
                   "and SCHOOL_ID = ? and PERIOD_ID = ? and FISCAL_YEAR = ?",
                   {formNo, county, district, Variant(P.school), period, year});
    }

    // The county form replaces the rows of all the county's districts.
    if (S->RecordCount() > 0 && F == kCountyModel) {
      // After the delete, the re-read at 77 leaves S with no rows. That sends the county model
      // into the insert branch below, so every district's row is rebuilt from the current
      // countymodel counts.
      db.Execute(
          "delete from LEA_FORMS_STATUS where FORM_NO = ? and COUNTY_ID = ? and PERIOD_ID = ? "
          "and FISCAL_YEAR = ? and school_id = 0",
          {formNo, county, period, year});
      S = Snapshot(conn, countyRows, {formNo, county, period, year});
    }

    if (S->RecordCount() == 0) {
      if (F == kCountyModel) {
        // M groups countymodel by district, with NumCount the number of rows in each. Three rows
        // for district 5 and two for district 7 give two inserts, with NUM_RECORD 3 and 2.
        M = Snapshot(conn, countyModel, {period, county, year});
        if (M->RecordCount() > 0) {
          for (M->MoveFirst(); !M->Eof(); M->MoveNext()) {
            // Each insert goes straight to the table with school 0, reason code 0 and 'No', so S
            // stays empty. The rows are picked up again at 110.
            db.Execute(
                "insert into lea_forms_status (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                "FORM_NO, CERTIFICATE_NUMBER, NUM_RECORD, NUM_ERROR, NUM_WARNING, LAST_MODIFIED_DATE, "
                "LAST_EDIT_CHECK_DATE, py_reason_code, py_forms_corrected) values (?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, "
                "?, 0, 'No')",
                {year, period, county, M->Value("school_district_id"), formNo, Variant(status.certificate),
                 M->Value("NumCount"), Variant(status.errors), Variant(status.warnings),
                 Variant(status.lastModified), Variant(status.editCheck)});
          }
        }
      } else {
        // The new row gets only its key and the correction defaults here. The loop at 115 then
        // fills in its certificate, counts and dates.
        S->AddNew();
        S->SetValue("FISCAL_YEAR", year);
        S->SetValue("PERIOD_ID", period);
        S->SetValue("COUNTY_ID", county);
        S->SetValue("SCHOOL_DISTRICT_ID", district);
        S->SetValue("PY_REASON_CODE", Variant(0));
        S->SetValue("PY_FORMS_CORRECTED", Variant("No"));
        // The district forms leave the school to the table's default of 0.
        if (!(IsDistrictForm(F) || F == kCountyModel)) S->SetValue("SCHOOL_ID", Variant(P.school));
        S->SetValue("FORM_NO", formNo);
        S->Update();
      }
    }

    // This branch tests P.formNo rather than F. It re-reads both sets after the direct inserts: M
    // for the counts, and S limited to the county's rows that have a certificate.
    if (P.formNo == kCountyModel && S->RecordCount() == 0) {
      M = Snapshot(conn, countyModel, {period, county, year});
      S = Snapshot(conn, countyRows + " and CERTIFICATE_NUMBER is not null", {formNo, county, period, year});
    }

    if (S->RecordCount() > 0) {
      for (S->MoveFirst(); !S->Eof(); S->MoveNext()) {
        // The edit-check date is written only on request. Without it, each row keeps the date it
        // had.
        if (withEditCheckDate) S->SetValue("LAST_EDIT_CHECK_DATE", Variant(status.editCheck));
        if (P.formNo == kCountyModel) {
          // The county-model counts, read above unless P and the program's
          // current form disagree.
          db::Recordset& counts = vb::Deref(M);
          // Each row's count comes from its own district. The filter narrows M to the rows
          // matching that district, so a row of district 7 gets NumCount 2 from the example above,
          // or Null when countymodel has no rows for it.
          const Variant rowDistrict = S->Value("school_district_id");
          counts.Filter([&](const db::RowView& row) { return vb::Equal(row.Value("school_district_id"), rowDistrict); });
          S->SetValue("NUM_RECORD", counts.RecordCount() > 0 ? counts.Value("NumCount") : vb::Null);
          // Clearing the filter restores all of M, so the next row's filter starts from every
          // district again.
          counts.Filter("");
        } else {
          S->SetValue("NUM_RECORD", Variant(status.records));
        }
        S->SetValue("CERTIFICATE_NUMBER", Variant(status.certificate));
        S->SetValue("NUM_ERROR", Variant(status.errors));
        S->SetValue("NUM_WARNING", Variant(status.warnings));
        S->SetValue("LAST_MODIFIED_DATE", Variant(status.lastModified));
      }
    }

    // Writes S's new or changed rows through the connection while the transaction is still open.
    forms::Submit(conn, *S);
    // A status row without a certificate stands for a form without data.
    db.Execute("delete from LEA_FORMS_STATUS where CERTIFICATE_NUMBER is null");
    trans.Commit();
  });
}

// With `clear`, every status column is set to null and the correction fields to 0 and 'No', so
// only the six key placeholders are bound. Otherwise three values come first, then the key.
void UpdateSetCOEFormsStatus(const db::ConnectionPtr& conn, const forms::FormScope& P,
                             const forms::FormStatus& status, bool clear) {
  Trap trap(kModule, "UpdateSetCOEFormsStatus");
  trap([&] {
    std::vector<Variant> params;
    std::string sql;
    if (clear) {
      sql =
          "Update LEA_FORMS_STATUS set CERTIFICATE_NUMBER = null, NUM_RECORD = null, NUM_ERROR = null, "
          "NUM_WARNING = null, LAST_EDIT_CHECK_DATE = null, LAST_EXPORT_DATE = null, LAST_MODIFIED_DATE = null, "
          "LAST_IMPORT_DATE = null, PY_REASON_CODE = 0, PY_CORRECTION_NOTE = null, PY_FORMS_CORRECTED = 'No'";
    } else {
      sql = "Update LEA_FORMS_STATUS set CERTIFICATE_NUMBER = ?, NUM_RECORD = ?, LAST_MODIFIED_DATE = ?";
      params = {Variant(status.certificate), Variant(status.records), Variant(status.lastModified)};
    }
    // The key must follow the SET values, because the placeholders of kStatusRow come after those
    // of the SET clause.
    for (Variant& v : StatusRowKey(P)) params.push_back(std::move(v));
    // The connection is this procedure's to have; the statement reports
    // its own failure.
    forms::Execute(forms::Required(conn), sql + kStatusRow, params);
  });
}

// Four SET values followed by the six key values fill the ten placeholders in order.
void UpdateSetCOEFormsStatusForNonEditCheckMultiForms(const db::ConnectionPtr& conn, const forms::FormScope& P,
                                                      const forms::FormStatus& status) {
  Trap trap(kModule, "UpdateSetCOEFormsStatusForNonEditCheckMultiForms");
  trap([&] {
    std::vector<Variant> params = {Variant(status.certificate), Variant(status.records),
                                   Variant(status.lastModified), Variant(status.editCheck)};
    for (Variant& v : StatusRowKey(P)) params.push_back(std::move(v));
    forms::Execute(forms::Required(conn),
                   std::string("Update LEA_FORMS_STATUS set CERTIFICATE_NUMBER = ?, NUM_RECORD = ?, "
                               "LAST_MODIFIED_DATE = ?, LAST_EDIT_CHECK_DATE = ?") +
                       kStatusRow,
                   params);
  });
}

// This check is not trapped, so its raise reaches the caller.
void RequireFormStatus(const db::ConnectionPtr& conn, const forms::FormScope& P, const forms::FormStatus& status,
                       bool cleared, bool required) {
  db::Connection& db = *forms::Required(conn);
  const std::string rows = std::string("select count(*) from LEA_FORMS_STATUS") + kStatusRow;
  std::vector<Variant> others = StatusRowKey(P);
  // When `cleared`, both compared values are bound as Null. The `is ?` test lets a bound Null
  // match a null column, so `differs` then counts the rows that still hold a certificate or a
  // record count.
  others.push_back(cleared ? vb::Null : Variant(status.certificate));
  others.push_back(cleared ? vb::Null : Variant(status.records));
  const bool differs =
      vb::CLng(db.Scalar(rows + " and not (CERTIFICATE_NUMBER is ? and NUM_RECORD is ?)", others)) > 0;
  // `missing` is checked only when `required`. It counts the rows of the same key with no
  // condition on their values.
  const bool missing = required && vb::CLng(db.Scalar(rows, StatusRowKey(P))) < 1;
  if (differs || missing) vb::Raise(vb::err::Unspecified, "The form status was not written.");
}

// The same six columns as kStatusRow, but as a SqlText with bound values for the caller to run.
db::SqlText StatusRowQuery(const forms::FormScope& P) {
  db::SqlText q;
  q << "select * from lea_forms_status where fiscal_year = " << db::Param(Variant(P.year))
    << " and period_id = " << db::Param(Variant(P.period)) << " and county_id = " << db::Param(Variant(P.county))
    << " and school_district_id = " << db::Param(Variant(P.district))
    << " and school_id = " << db::Param(Variant(P.school)) << " and form_no = " << db::Param(Variant(P.formNo));
  return q;
}

db::SqlText DeleteStatusRowStatement(const forms::FormScope& P) {
  db::SqlText q;
  q << "DELETE FROM lea_forms_status where fiscal_year = " << db::Param(Variant(P.year))
    << " and period_id = " << db::Param(Variant(P.period)) << " and county_id = " << db::Param(Variant(P.county))
    << " and school_district_id = " << db::Param(Variant(P.district))
    << " and school_id = " << db::Param(Variant(P.school)) << " and form_no = " << db::Param(Variant(P.formNo));
  return q;
}

db::SqlText CountyStatusRowsQuery(const forms::FormScope& P, const std::vector<std::int32_t>& formNos) {
  db::SqlText q;
  q << "select * from lea_forms_status where fiscal_year = " << db::Param(Variant(P.year))
    << " and period_id = " << db::Param(Variant(P.period)) << " and county_id = " << db::Param(Variant(P.county))
    << " and form_no in (";
  // A comma goes before every value except the first, so {3, 5} gives "form_no in (?, ?)".
  for (std::size_t i = 0; i < formNos.size(); ++i) q << (i ? ", " : "") << db::Param(Variant(formNos[i]));
  q << ")";
  return q;
}

// Returns the count that Execute reports, which is 0 when no row matches the key.
long long WriteLastExportDate(const db::ConnectionPtr& conn, const forms::FormScope& P, const vb::Date& exported) {
  std::vector<Variant> values = {Variant(exported)};
  for (Variant& v : StatusRowKey(P)) values.push_back(std::move(v));
  return forms::Required(conn)->Execute(std::string("UPDATE lea_forms_status SET LAST_EXPORT_DATE = ?") + kStatusRow,
                                        values);
}

// P is taken by value and the adjusted copy is returned. Any other agency kind keeps its school.
forms::FormScope CorrectionStatusScope(forms::FormScope P) {
  if (P.agencyKind == 2 || P.agencyKind == 3 || P.agencyKind == 7) P.school = 0;
  return P;
}


long long WriteCorrectionReason(const db::ConnectionPtr& conn, const forms::FormScope& P, const std::string& note,
                                std::int32_t reasonCode) {
  // The note is bound first, then the reason code, then the key, filling nine placeholders.
  // PY_FORMS_CORRECTED is always the literal 'Yes'.
  std::vector<Variant> values = {Variant(note), Variant(reasonCode)};
  for (Variant& v : StatusRowKey(P)) values.push_back(std::move(v));
  return forms::Required(conn)->Execute(
      std::string("UPDATE lea_forms_status SET PY_FORMS_CORRECTED = 'Yes', PY_CORRECTION_NOTE = ?, PY_REASON_CODE = ?") +
          kStatusRow,
      values);
}

void ClearCorrectionReason(const db::ConnectionPtr& conn, const forms::FormScope& P) {
  // The reset values are literals, so only the key is bound.
  forms::Required(conn)->Execute(
      std::string("update lea_forms_status set PY_FORMS_CORRECTED = 'No', PY_CORRECTION_NOTE = null, "
                  "PY_REASON_CODE = 0") +
          kStatusRow,
      StatusRowKey(P));
}

// The count covers every form of the agency in that period. The directory row is matched on year
// without period, so each call writes the result for the given period over the year's flag. One
// 'Yes' row among ten gives 'Yes'.
void MarkAgencyCorrected(const db::ConnectionPtr& conn, std::int32_t year, std::int32_t period, std::int32_t county,
                         std::int32_t district, std::int32_t school) {
  db::Connection& db = *forms::Required(conn);
  const bool corrected =
      vb::CLng(db.Scalar("SELECT count(*) FROM lea_forms_status WHERE py_forms_corrected = 'Yes' "
                         "and COUNTY_ID = ? And SCHOOL_DISTRICT_ID = ? and FISCAL_YEAR = ? And period_id = ? "
                         "and school_id = ?",
                         {Variant(county), Variant(district), Variant(year), Variant(period), Variant(school)})) > 0;
  db.Execute(
      "UPDATE KRN_LEAS SET PY_LEA_CORRECTED = ? where FISCAL_YEAR = ? and COUNTY_ID = ? "
      "and SCHOOL_DISTRICT_ID = ? and school_id = ?",
      {Variant(corrected ? "Yes" : "No"), Variant(year), Variant(county), Variant(district), Variant(school)});
}

std::int32_t getFormDetails(const db::ConnectionPtr& conn, const std::string& formName) {
  // Preset to 0 so that the value returned after a trapped failure is 0.
  std::int32_t formNo = 0;
  Trap trap(kModule, "getFormDetails");
  trap([&] {
    auto rs =
        Snapshot(conn, "select FORM_NO from VHO_TORB_FORMS where upper(FORM_NAME) = ?", {Variant(vb::UCase(formName))});
    formNo = vb::CLng(rs->Value("FORM_NO"));
  });
  return formNo;
}

// --- Notes -------------------------------------------------------------------

namespace {

// The notes of the form of P's agency, year and period: `what` of them.
db::SqlText NotesOf(const char* what, const forms::FormScope& P) {
  db::SqlText q;
  // `what` is spliced in as text, while every value is bound. The callers here pass "count(*)" or
  // "*".
  q << "select " << what << " from TORB_FORM_NOTES where county_id = " << db::Param(Variant(P.county))
    << " and school_district_id = " << db::Param(Variant(P.district))
    << " and school_id = " << db::Param(Variant(P.school)) << " and fiscal_year = " << db::Param(Variant(P.year))
    << " and period_id = " << db::Param(Variant(P.period)) << " and form_name = " << db::Param(Variant(P.formName));
  return q;
}

}  // namespace

// The arguments arrive as year, district, county, school, name and period, but are bound in the
// statement's order: year, period, county, district, school, name.
void TorbNotesDeletion(const db::ConnectionPtr& conn, std::int32_t year, std::int32_t district, std::int32_t county,
                       std::int32_t school, const std::string& formName, std::int16_t period) {
  Trap trap(kModule, "TorbNotesDeletion");
  trap([&] {
    forms::Required(conn)->Execute(
        "DELETE FROM TORB_FORM_NOTES WHERE Fiscal_Year = ? And Period_ID = ? And County_ID = ? "
        "And School_District_ID = ? And SCHOOL_ID = ? and FOrm_Name = ?",
        {Variant(year), Variant(period), Variant(county), Variant(district), Variant(school), Variant(formName)});
  });
}

long NotesCount(const db::ConnectionPtr& conn, const forms::FormScope& P) {
  const db::SqlText q = NotesOf("count(*)", P);
  return vb::CLng(forms::Required(conn)->Scalar(q.Sql(), q.Params()));
}

db::RecordsetPtr FormNoteRows(const db::ConnectionPtr& conn, const forms::FormScope& P) {
  return forms::OpenAttached(conn, NotesOf("*", P));
}

namespace {

// The condition that picks the status rows of `key`.
void WhereStatusRow(db::SqlText& q, const ImportedStatusKey& key) {
  // Values are bound in the order they are written. School is added only when set, so a key
  // without one matches every school of the district. Callers append more conditions or an ORDER
  // BY after this.
  q << " WHERE FORM_NO = " << db::Param(key.formNo) << " AND COUNTY_ID = " << db::Param(key.county)
    << " AND SCHOOL_DISTRICT_ID = " << db::Param(key.district) << " AND PERIOD_ID = " << db::Param(key.period)
    << " AND FISCAL_YEAR = " << db::Param(key.year);
  if (key.school) q << " AND SCHOOL_ID = " << db::Param(*key.school);
}

}  // namespace

void WriteImportedStatus(db::Connection& conn, const ImportedStatusKey& key, std::int32_t certificate,
                         std::int32_t records, const vb::Date& now) {
  db::SqlText find;
  find << "SELECT rowid FROM LEA_FORMS_STATUS";
  WhereStatusRow(find, key);
  find << " ORDER BY rowid LIMIT 1";
  // Takes the lowest rowid of the key. A Null or Empty result means there is no row, which chooses
  // the INSERT.
  const Variant found = conn.Scalar(find.Sql(), find.Params());
  db::SqlText write;
  if (vb::IsNull(found) || vb::IsEmpty(found)) {
    // SCHOOL_ID is listed only with a school, and its value is written only under the same test at
    // 341. That keeps columns and values aligned: 13 of each with a school, 12 without.
    write << "INSERT INTO LEA_FORMS_STATUS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, PY_REASON_CODE, "
             "PY_FORMS_CORRECTED, "
          << (key.school ? "SCHOOL_ID, " : "")
          << "FORM_NO, CERTIFICATE_NUMBER, NUM_RECORD, NUM_ERROR, NUM_WARNING, LAST_MODIFIED_DATE, "
             "LAST_EDIT_CHECK_DATE) VALUES ("
          << db::Param(key.year) << ", " << db::Param(key.period) << ", " << db::Param(key.county) << ", "
          << db::Param(key.district) << ", 0, 'No', ";
    if (key.school) write << db::Param(*key.school) << ", ";
    write << db::Param(key.formNo) << ", " << db::Param(certificate) << ", " << db::Param(records) << ", 0, 0, "
          << db::Param(Variant(now)) << ", NULL)";
  } else {
    // The UPDATE targets that one rowid. When the key has no school and several rows match, only
    // the first is written.
    write << "UPDATE LEA_FORMS_STATUS SET CERTIFICATE_NUMBER = " << db::Param(certificate)
          << ", NUM_RECORD = " << db::Param(records)
          << ", NUM_ERROR = 0, NUM_WARNING = 0, LAST_MODIFIED_DATE = " << db::Param(Variant(now))
          << ", LAST_EDIT_CHECK_DATE = NULL WHERE rowid = " << db::Param(found);
  }
  conn.Execute(write.Sql(), write.Params());
}

bool HasStatusRow(db::Connection& conn, const ImportedStatusKey& key) {
  db::SqlText q;
  q << "SELECT EXISTS (SELECT 1 FROM LEA_FORMS_STATUS";
  WhereStatusRow(q, key);
  q << ")";
  // EXISTS yields 0 or 1, so any nonzero value means a row exists.
  return vb::CLng(conn.Scalar(q.Sql(), q.Params())) != 0;
}

void ClearEditChecks(db::Connection& conn, const ImportedStatusKey& key) {
  db::SqlText clear;
  clear << "UPDATE LEA_FORMS_STATUS SET NUM_ERROR = 0, NUM_WARNING = 0, LAST_EDIT_CHECK_DATE = NULL";
  WhereStatusRow(clear, key);
  // Appended after the key, so rows with a zero or null count keep their edit-check results.
  clear << " AND NUM_RECORD > 0";
  conn.Execute(clear.Sql(), clear.Params());
}

void ClearFirstEditCheckDate(db::Connection& conn, const ImportedStatusKey& key) {
  db::SqlText clear;
  // The subquery picks a single row, the one with the lowest SCHOOL_ID. NUM_RECORD > 0 is then
  // tested on that row alone, so nothing is cleared when the first row has no records, even if a
  // later row has some.
  clear << "UPDATE LEA_FORMS_STATUS SET LAST_EDIT_CHECK_DATE = NULL WHERE NUM_RECORD > 0 AND rowid ="
           " (SELECT rowid FROM LEA_FORMS_STATUS";
  WhereStatusRow(clear, key);
  clear << " ORDER BY SCHOOL_ID LIMIT 1)";
  conn.Execute(clear.Sql(), clear.Params());
}

// --- Dependent forms ---------------------------------------------------------

namespace {

// The forms whose edit check an import makes stale, for both imports: rows
// of the form `formNo` written by `import` for a period `period` (0: any),
// when the district has a status row of `whenStatusOf` (0: always) for that
// period, reset the status rows of the form `resets` of the period
// `resetPeriod` (0: the rows' period), of the agency's school when
// `bySchool`, else of any school of the district. A certified-data import
// clears the first such row's edit-check date, an ASCII import the
// edit-check results of each; the rows of one import run in order.
struct DependentReset {
  ImportKind import;
  std::int32_t formNo;
  std::int32_t period;
  std::int32_t whenStatusOf;
  std::int32_t resets;
  std::int32_t resetPeriod;
  bool bySchool;
};
using enum ImportKind;
// Every entry whose import, form and period match is applied, in table order. A certified import
// of form 21, for instance, matches four entries and clears four forms' first edit-check dates.
constexpr DependentReset kDependentResets[] = {
    // ATT_SD, ATTCOE, ATTCOECCSE, ATTCOEDISTFUNDADA and ATTCSACD of a file
    // (the last one's P-2 rows reset the school's Annual row).
    {Certified, 21, 0, 0, 110, 0, false},
    {Certified, 21, 0, 0, 111, 0, false},
    {Certified, 21, 0, 0, 112, 0, false},
    {Certified, 21, 0, 0, 95, 0, false},
    {Certified, 23, 0, 0, 95, 0, false},
    {Certified, 23, 0, 0, 88, 0, false},
    {Certified, 24, 0, 0, 88, 0, false},
    {Certified, 26, 0, 0, 88, 0, false},
    {Certified, 40, 2, 0, 41, 3, true},
    // An ASCII file's infant funding resets its later periods; ATT_SD,
    // ATTCOE and ATTCOEDISTFUNDADA the district's dependent forms.
    {Ascii, 102, 2, 0, 102, 3, true},
    {Ascii, 102, 1, 0, 102, 2, true},
    {Ascii, 102, 1, 0, 102, 3, true},
    {Ascii, 21, 0, 21, 111, 0, false},
    {Ascii, 21, 0, 21, 112, 0, false},
    {Ascii, 23, 0, 26, 88, 0, false},
    {Ascii, 26, 0, 26, 88, 0, false},
    {Ascii, 26, 0, 26, 91, 0, false},
};

// The status row of the agency's form in `period`, by school when asked.
ImportedStatusKey StatusRowOf(std::int32_t formNo, const ImportAgency& agency, std::int32_t period, bool bySchool) {
  ImportedStatusKey key{formNo, agency.year, period, agency.county, agency.district, std::nullopt};
  // Without bySchool the school stays unset, so WhereStatusRow matches every school of the
  // district.
  if (bySchool) key.school = agency.school;
  return key;
}

}  // namespace

void ResetDependentForms(db::Connection& conn, ImportKind import, std::int32_t formNo, const ImportAgency& agency) {
  for (const DependentReset& reset : kDependentResets) {
    // An entry's period of 0 matches any period of the agency.
    if (reset.import != import || reset.formNo != formNo || (reset.period != 0 && reset.period != agency.period))
      continue;
    // The guard form's row is looked for in the agency's own period, across every school of the
    // district.
    if (reset.whenStatusOf != 0 &&
        !HasStatusRow(conn, StatusRowOf(reset.whenStatusOf, agency, agency.period, false)))
      continue;
    // A resetPeriod of 0 keeps the agency's period. An ASCII import of form 102 in period 1
    // matches two entries and clears form 102's results in periods 2 and 3 for the agency's
    // school.
    const ImportedStatusKey key =
        StatusRowOf(reset.resets, agency, reset.resetPeriod ? reset.resetPeriod : agency.period, reset.bySchool);
    if (import == Certified)
      ClearFirstEditCheckDate(conn, key);
    else
      ClearEditChecks(conn, key);
  }
}

// --- A certified-data file's status row -------------------------------------------

void WriteFileStatus(forms::ImportTables& tables, const db::Recordset& agency, std::int32_t formNo,
                     const std::string& formName, const FileStatus& status, const std::function<void()>& pump) {
  const std::string table = "LEA_FORMS_STATUS";
  forms::KeyValues key;
  // The key is built from the agency row's own columns plus the form number. The same key selects
  // both the file's row and the working row.
  for (const char* column : {"COUNTY_ID", "SCHOOL_DISTRICT_ID", "SCHOOL_ID", "FISCAL_YEAR", "PERIOD_ID"})
    key.emplace_back(column, agency.Value(column));
  key.emplace_back("FORM_NO", Variant(formNo));
  const db::RecordsetPtr file = tables.FileRowsByKey(table, key);
  // The caller's pump runs after each read, as the header requires.
  pump();
  if (file->Eof()) vb::Raise(vb::err::NoCurrentRecord, "The file holds no status row of the form " + formName + ".");
  // An empty result means there is no working row. In that case the key columns are added to the
  // values at 466, so the row that is written is complete.
  const std::optional<forms::ImportTables::Stored> stored = tables.StoredRow(table, key);
  pump();

  forms::FieldValues values;
  // Collects each column's field from the table together with its value. Nothing is written until
  // WriteValues.
  auto set = [&](const char* column, const Variant& value) { values.emplace_back(&tables.FieldOf(table, column), value); };
  if (!stored)
    for (const auto& [column, value] : key) set(column.c_str(), value);
  set("CERTIFICATE_NUMBER", Variant(status.certificate));
  set("LAST_MODIFIED_DATE", file->Value("LAST_MODIFIED_DATE"));
  set("NUM_RECORD", Variant(status.records));
  // Keeping the file's edit check zeroes the counts and takes the file's date. Otherwise only the
  // date is nulled.
  if (status.keepsEditCheck) {
    set("NUM_ERROR", Variant(0));
    set("NUM_WARNING", Variant(0));
    set("LAST_EDIT_CHECK_DATE", file->Value("LAST_EDIT_CHECK_DATE"));
  } else {
    set("LAST_EDIT_CHECK_DATE", vb::Null);
  }
  set("LAST_IMPORT_DATE", Variant(status.importTime));
  for (const char* column : {"PY_REASON_CODE", "PY_CORRECTION_NOTE", "PY_FORMS_CORRECTED"})
    set(column, file->Value(column));
  // Passing `stored` tells WriteValues whether to update the working row it names or to add a new
  // one.
  tables.WriteValues(table, values, stored);

  // The note: the file's first note of the form, over the working one.
  const std::string notes = "TORB_FORM_NOTES";
  forms::KeyValues noteKey;
  // The note's key comes from the file's status row, not from the agency row.
  for (const char* column : {"FISCAL_YEAR", "PERIOD_ID", "COUNTY_ID", "SCHOOL_DISTRICT_ID", "SCHOOL_ID"})
    noteKey.emplace_back(column, file->Value(column));
  noteKey.emplace_back("FORM_NAME", Variant(formName));
  const db::RecordsetPtr fileNote = tables.FileRowsByKey(notes, noteKey);
  // When the file has no note for the form, the working note is left as it is.
  if (fileNote->Eof()) return;
  const std::optional<forms::ImportTables::Stored> storedNote = tables.StoredRow(notes, noteKey);
  forms::FieldValues note;
  if (!storedNote)
    for (const char* column : {"FISCAL_YEAR", "PERIOD_ID", "COUNTY_ID", "SCHOOL_DISTRICT_ID", "SCHOOL_ID", "FORM_NAME"})
      note.emplace_back(&tables.FieldOf(notes, column), fileNote->Value(column));
  // The note text is always written. The key columns are written only for a new note row.
  note.emplace_back(&tables.FieldOf(notes, "FORM_NOTE"), fileNote->Value("FORM_NOTE"));
  tables.WriteValues(notes, note, storedNote);
}

// --- Pruning a copy's status table ------------------------------------------

namespace {
// The forms another county's office files for an agency: a copy keeps them
// whatever the agency's county or district.
constexpr const char* kFiledByOtherOffices = " and form_no not in (100, 101, 102, 400)";
}  // namespace

db::SqlText DeleteUncertifiedStatusRows() {
  db::SqlText q;
  q << "DELETE FROM lea_forms_status WHERE certificate_number IS NULL OR num_record IS NULL";
  return q;
}

db::SqlText DeleteOtherCountyStatusRows(std::int32_t county) {
  db::SqlText q;
  // The exempt forms are appended as an AND condition, so their rows stay whatever their county
  // is.
  q << "DELETE FROM lea_forms_status WHERE county_id <> " << db::Param(Variant(county)) << kFiledByOtherOffices;
  return q;
}

db::SqlText DeleteOtherDistrictStatusRows(std::int32_t district) {
  db::SqlText q;
  q << "DELETE FROM lea_forms_status WHERE school_district_id <> " << db::Param(Variant(district))
    << kFiledByOtherOffices;
  return q;
}

db::SqlText DeleteStatusRowsOutsideScope(const std::string& formExclusion, const std::string& countyExclusion,
                                         std::int32_t year, std::int32_t period,
                                         const std::vector<std::int32_t>& keptForms,
                                         std::optional<std::pair<std::int32_t, std::int32_t>> ownAgency) {
  db::SqlText q;
  q << "DELETE FROM lea_forms_status WHERE ";
  // SQL's AND binds tighter than OR. With keptForms {5} the result reads "form_no <> ? AND ( X )
  // OR (fiscal_year <> ? …)", so kept forms escape only the form exclusion and not the year,
  // period, county or agency tests.
  for (std::int32_t form : keptForms) q << "form_no <> " << db::Param(Variant(form)) << " AND ";
  // formExclusion and countyExclusion are spliced in as text, while the year and period are bound.
  q << "( " << formExclusion << " ) OR (fiscal_year <> " << db::Param(Variant(year))
    << " OR period_id <> " << db::Param(Variant(period)) << " OR " << countyExclusion;
  if (ownAgency)
    q << " OR school_district_id <> " << db::Param(Variant(ownAgency->first))
      << " OR school_id <> " << db::Param(Variant(ownAgency->second));
  q << ")";
  return q;
}

db::SqlText DeleteUncorrectedStatusRows() {
  db::SqlText q;
  // The statement matches on the correction flag alone, bound as 'No'.
  q << "DELETE FROM lea_forms_status WHERE py_forms_corrected = " << db::Param(Variant("No"));
  return q;
}

db::SqlText DeleteOtherCountyStatusRowsOutside(std::int32_t county, const std::string& districtList) {
  db::SqlText q;
  // districtList is spliced in as text. A row is deleted only when both its county and its
  // district fall outside.
  q << "DELETE FROM lea_forms_status WHERE county_id <> " << db::Param(Variant(county))
    << " AND school_district_id NOT IN (" << districtList << ")";
  return q;
}

db::SqlText DeleteUncountedStatusRows(const std::string& orCondition) {
  db::SqlText q;
  q << "DELETE FROM lea_forms_status WHERE num_record IS NULL";
  // The condition goes through exportcopy::ForTable with the table name before it is ORed on. An
  // empty condition leaves only the null-count test.
  if (!orCondition.empty()) q << " OR " << exportcopy::ForTable(orCondition, "lea_forms_status");
  return q;
}

db::SqlText DeleteStatusRowsWhere(const std::string& condition) {
  db::SqlText q;
  // The condition is spliced in as given, inside parentheses.
  q << "DELETE FROM lea_forms_status WHERE (" << condition << ")";
  return q;
}

db::SqlText DeleteOtherSchoolStatusRows(std::int32_t district, std::int32_t school) {
  db::SqlText q;
  // Only rows of the named district are touched. Other districts' rows stay.
  q << "DELETE FROM lea_forms_status WHERE school_district_id = " << db::Param(Variant(district))
    << " AND school_id <> " << db::Param(Variant(school));
  return q;
}

db::SqlText StatusRowsWithFormAndAgencyQuery() {
  db::SqlText q;
  // Both joins are inner joins, so a status row whose form or agency (by year, county, district
  // and school) is not found is left out.
  q << "SELECT VHO_TORB_FORMS.FORM_NAME AS form_group_name, a.FISCAL_YEAR, a.PERIOD_ID, a.COUNTY_ID, "
       " a.SCHOOL_DISTRICT_ID, a.SCHOOL_ID, KRN.SCHOOL_NAME, KRN.SCHOOL_DISTRICT_NAME, a.CERTIFICATE_NUMBER as "
       "CERTIFICATE FROM (lea_forms_status a INNER JOIN VHO_TORB_FORMS ON a.FORM_NO = VHO_TORB_FORMS.FORM_NO ) "
       " INNER JOIN krn_leas KRN ON (a.FISCAL_YEAR = KRN.FISCAL_YEAR) AND (a.COUNTY_ID = KRN.COUNTY_ID) "
       " AND (a.SCHOOL_DISTRICT_ID = KRN.SCHOOL_DISTRICT_ID) AND (a.SCHOOL_ID = KRN.SCHOOL_ID)";
  return q;
}

db::SqlText MoveCharterForm50StatusRow(const Variant& toDistrict, std::int32_t county, std::int32_t district,
                                       const Variant& school) {
  db::SqlText q;
  // Only that county, district and school's rows of kCharterAdaByResidence move. The target
  // district and the school are bound as the Variants given.
  q << "UPDATE lea_forms_status SET school_district_id = " << db::Param(toDistrict)
    << " WHERE county_id = " << db::Param(Variant(county)) << " AND school_district_id = "
    << db::Param(Variant(district)) << " AND school_id = " << db::Param(school)
    << " AND form_no = " << db::Param(Variant(forms::formno::kCharterAdaByResidence));
  return q;
}

}  // namespace modCOE
