/*
 * Reads and writes form rows on a connection the caller passes in; every helper that touches the
 * connection first passes it through Required, so an unset one fails with error 91. Snapshot runs
 * a parameterised query and detaches the result. Fetch and Execute run the read or the action
 * statement inside a Trap under the data-access class's names, so a trapped failure leaves no
 * record set or a false answer. Submit attaches a record set only around its batch write, while
 * the OpenAttached pair leaves it attached. RowsOfAgency builds the agency query that
 * AgencyRowsWhere extends and NoteEntryRows mirrors, with EntryTableOf choosing the note's table
 * and whether the school is a condition.
 */
#include "FormData.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "vb/Conversions.h"

#include "db/Catalog.h"
#include "vb/InList.h"
#include "vb/ScopeExit.h"
#include "vb/Trap.h"
#include "vb/VbError.h"

namespace forms {
namespace {

// The reports name the data-access class, whose rules these are.
constexpr const char* kDataAccess = "clsDataAccess";


// The entry screen's table that a note needs data in, and whether the data
// must belong to the agency's school too.
struct EntryTable {
  std::string name;
  bool bySchool;
};

EntryTable EntryTableOf(const std::string& formName) {
  // Screens whose rows are looked for without a school condition: names
  // compared upper-cased, then names compared exactly as spelled.
  static constexpr std::array<std::string_view, 9> kAnySchool = {
      "TAX", "ATTCOE", "ATTCOEDISTFUNDADA", "SELPAADAALLOC", "ATTCOECCSE",
      "BASICAID", "SPEDTAXALLOC", "TAXMISC", "DISTRICTLIMITK12"};
  static constexpr std::array<std::string_view, 6> kAnySchoolExact = {
      "ATT_SD_SUPP", "ATT_SD_BS", "ATT_SD", "BRL_SD_CSP_NEW", "BRL_SD_NSES_ADA", "BRL_SD_NSHS_ADA"};
  // The block-grant screens keep their rows in one shared table.
  static constexpr std::array<std::string_view, 2> kBlockGrant = {"ATTCSEHS", "ATTCSSBC"};

  // The first list is matched against the upper-cased name and the exact list against the name as
  // given. So "attcoe" finds no school condition, but "att_sd" in lower case falls through to a
  // by-school look-up of itself.
  const std::string upper = vb::UCase(formName);
  // The name is returned as the caller spelled it, not upper-cased.
  if (vb::InList(kAnySchool, upper) || vb::InList(kAnySchoolExact, formName)) return {formName, false};
  // For example, "attcsehs" or "ATTCSSBC" both read the shared ATTCSBGCOE table, filtered by
  // school.
  if (vb::InList(kBlockGrant, upper)) return {"ATTCSBGCOE", true};
  return {formName, true};
}

}  // namespace

// Returns the same reference, so it can be used inline as a call argument that checks and passes
// the connection at once.
const db::ConnectionPtr& Required(const db::ConnectionPtr& conn) {
  if (!conn) vb::Raise(vb::err::ObjectNotSet);
  return conn;
}

db::RecordsetPtr Snapshot(const db::ConnectionPtr& conn, const db::SqlText& q) {
  auto rs = db::Recordset::Query(q.Sql(), Required(conn), q.Params());
  // Detaching right after the query is what makes the result a disconnected snapshot. Later edits
  // stay pending until Submit.
  rs->ActiveConnection(nullptr);
  return rs;
}

db::RecordsetPtr Fetch(const db::ConnectionPtr& conn, const db::SqlText& q) {
  db::RecordsetPtr result;
  Trap trap(kDataAccess, "GetRecordset");
  // If the trap catches a failure, the assignment never happens and the empty pointer is returned.
  trap([&] { result = Snapshot(conn, q); });
  return result;
}

void Submit(const db::ConnectionPtr& conn, db::Recordset& rs) {
  // The record set is connected only for the write, whatever happens.
  vb::ScopeExit disconnect([&] { rs.ActiveConnection(nullptr); });
  rs.ActiveConnection(Required(conn));
  rs.UpdateBatch();
}

bool Execute(const db::ConnectionPtr& conn, const std::string& sql, const std::vector<vb::Variant>& params) {
  bool ran = false;
  Trap trap(kDataAccess, "ExecuteQuery");
  trap([&] {
    Required(conn)->Execute(sql, params);
    // Set only after Execute returns, so a trapped failure answers false.
    ran = true;
  });
  return ran;
}

db::RecordsetPtr NewAttached() {
  auto rs = db::Recordset::Create();
  rs->CursorType(db::CursorType::Dynamic);
  rs->CursorLocation(db::CursorLocation::Client);
  rs->LockType(db::LockType::Pessimistic);
  return rs;
}

void OpenAttached(const db::ConnectionPtr& conn, db::Recordset& rs, const db::SqlText& q) {
  // A missing statement raises here, before Open, so the caller's record set from NewAttached is
  // left unopened.
  if (q.Empty()) vb::Raise(vb::err::NoConnection, "Command text was not set for the command object.");
  rs.Open(q.Sql(), Required(conn), q.Params());
}

db::RecordsetPtr OpenAttached(const db::ConnectionPtr& conn, const db::SqlText& q) {
  auto rs = NewAttached();
  OpenAttached(conn, *rs, q);
  return rs;
}

db::SqlText RowsOfAgency(std::string_view table, const FormScope& agency, const vb::Variant& period,
                         const vb::Variant& school, std::string_view columns) {
  using db::Param;
  using vb::Variant;
  db::SqlText q;
  // Only the five values are bound parameters. The table and column texts are spliced in
  // unchanged, which is why callers must pass catalogue-checked or program names.
  q << "Select " << columns << " from " << table << " where county_id = " << Param(Variant(agency.county))
    << " and school_district_id = " << Param(Variant(agency.district))
    << " and fiscal_year = " << Param(Variant(agency.year)) << " and period_id = " << Param(period)
    << " AND SCHOOL_ID = " << Param(school);
  return q;
}

db::RecordsetPtr AgencyRowsWhere(const db::ConnectionPtr& conn, const std::string& table, const FormScope& agency,
                                 const vb::Variant& period, const vb::Variant& school, const Conditions& conditions) {
  // The caller's table name is replaced by the catalogue's SQL name, and the lookup raises before
  // any query runs when there is none.
  db::SqlText q = RowsOfAgency(db::catalog::RequireSqlName(*Required(conn), table), agency, period, school);
  // Each condition adds "AND column = ?"; the column text is spliced raw and only the value is
  // bound.
  for (const auto& [column, value] : conditions) q << " AND " << column << " = " << db::Param(value);
  return Fetch(conn, q);
}

db::RecordsetPtr NoteEntryRows(const db::ConnectionPtr& conn, const FormScope& agency) {
  const EntryTable table = EntryTableOf(agency.formName);
  db::SqlText q;
  q << "Select * from " << db::catalog::RequireSqlName(*Required(conn), table.name)
    << " where county_id = " << db::Param(vb::Variant(agency.county))
    << " and school_district_id = " << db::Param(vb::Variant(agency.district))
    << " and fiscal_year = " << db::Param(vb::Variant(agency.year))
    << " and period_id = " << db::Param(vb::Variant(agency.period));
  // Screens in the any-school lists skip this, so their rows of every school of the district come
  // back.
  if (table.bySchool) q << " AND SCHOOL_ID = " << db::Param(vb::Variant(agency.school));
  return Fetch(conn, q);
}

}  // namespace forms
