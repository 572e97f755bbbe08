/*
 * Prunes the export's copy of the working database. A table of per-logon-group statements deletes
 * the answers (TorbLeaNotes) and contact rows (ImportContactInfo) outside the exporting scope.
 * Each statement's letters name the `AnswerScope` values bound to its "?" marks, in order, and its
 * tokens are replaced by the scope's condition texts. The other functions drop the copy's tables
 * and views or delete its rows by condition, resolving each name through the copy's catalogue
 * first.
 */
#include "ExportCopy.h"

#include "db/Catalog.h"
#include "db/Recordset.h"
#include "vb/Conversions.h"

using vb::Variant;

namespace {

// The answers' and contacts' clean-up by logon group: bound values named
// by letters (C county, D district, S school of the agency, L the logon
// district, T the answers' kind "TAX"), condition texts by tokens.
struct Statement {
  const char* sql;
  // One letter per "?" of `sql`, in the same order. For example, "CDT" binds the county, the
  // district and "TAX".
  const char* params;
};
// `Any` matches whether or not the scope lists auditor districts, `Listed` matches only when it
// does, and `None` matches only when it does not.
enum class AuList { Any, Listed, None };
struct CleanUp {
  std::int32_t group;
  AuList au;
  std::vector<Statement> answers, contacts;
};
// Group 2 has two rows, chosen by whether the auditor list is blank. Group 7's contact statement
// has no condition, so it deletes every contact row, and group 5 runs three statements for each
// table.
const std::vector<CleanUp> kCleanUps = {
    {2, AuList::Listed,
     {{"Delete from TorbLeaNotes where county_id <> ? and school_District_id not in ( {AU})", "C"}},
     {{"Delete from ImportContactInfo where COUNTY_ID <> ? and school_District_id not in ( {AU})", "C"}}},
    {2, AuList::None,
     {{"Delete from  TorbLeaNotes where NOT ( county_id =?)", "C"}},
     {{"delete from  ImportContactInfo where NOT ( county_id =?)", "C"}}},
    {3, AuList::Any,
     {{"delete from TorbLeaNotes where  school_district_id <> ? and {DISTRICTS}", "D"}},
     {{"delete from ImportContactInfo where {DISTRICTS}", ""}}},
    {4, AuList::Any,
     {{"delete from TorbLeaNotes where NOT ( school_id =?)", "S"}},
     {{"delete from ImportContactInfo where NOT ( school_id =?)", "S"}}},
    {7, AuList::Any,
     {{"delete from TorbLeaNotes where  not(county_id =? and school_district_id=? and Type=?)", "CDT"}},
     {{"delete from ImportContactInfo ", ""}}},
    {5, AuList::Any,
     {{"Delete from TorbLeaNotes where {COUNTIES}", ""},
      {"Delete from TorbLeaNotes where ( {DISTRICTS} ) ", ""},
      {"Delete from TorbLeaNotes where school_district_id = ? and school_id <> ?", "LS"}},
     {{"Delete from ImportContactInfo where{COUNTIES}", ""},
      {"Delete from ImportContactInfo where ( {DISTRICTS} ) ", ""},
      {"Delete from ImportContactInfo where school_district_id = ? and school_id <> ?", "LS"}}},
};

// The auditor list counts as given only when it is non-blank after trimming. When no row matches
// the group, null is returned and only the other-period statement runs.
const CleanUp* CleanUpOf(const exportcopy::AnswerScope& scope) {
  const bool auListed = !vb::Trim(scope.auDistricts).empty();
  for (const CleanUp& c : kCleanUps)
    if (c.group == scope.logonGroup && (c.au == AuList::Any || (c.au == AuList::Listed) == auListed)) return &c;
  return nullptr;
}

// The tokens become condition text first, and then each "?" takes the next collected value as a
// bound parameter. An unknown letter collects nothing, and `values.at` throws when the text holds
// more "?" marks than letters.
db::SqlText Composed(const Statement& s, const exportcopy::AnswerScope& scope) {
  std::string sql = s.sql;
  sql = vb::Replace(sql, "{AU}", scope.auDistricts);
  sql = vb::Replace(sql, "{COUNTIES}", scope.countyExclusion);
  sql = vb::Replace(sql, "{DISTRICTS}", scope.districtExclusion);
  std::vector<Variant> values;
  for (const char* p = s.params; *p; ++p) {
    switch (*p) {
      case 'C': values.emplace_back(scope.county); break;
      case 'D': values.emplace_back(scope.district); break;
      case 'S': values.emplace_back(scope.school); break;
      case 'L': values.emplace_back(scope.logonDistrict); break;
      case 'T': values.emplace_back("TAX"); break;
      default: break;
    }
  }
  // Each "?" of the text takes the next value (the condition texts put in
  // above hold none).
  db::SqlText q;
  std::size_t next = 0, from = 0;
  // Copies the text up to each "?", binds the next value in its place, and continues after it. The
  // remainder after the last "?" is appended below.
  for (std::size_t at; (at = sql.find('?', from)) != std::string::npos; from = at + 1)
    q << std::string_view(sql).substr(from, at - from) << db::Param(values.at(next++));
  q << std::string_view(sql).substr(from);
  return q;
}

// The first statement completes `otherPeriods` with the bound year and period and closes its NOT(
// ... ). The member pointer then chooses the answers' or the contacts' statements of the matching
// row.
std::vector<db::SqlText> CleanUpStatements(const char* otherPeriods, const std::vector<Statement> CleanUp::*list,
                                           const exportcopy::AnswerScope& scope) {
  std::vector<db::SqlText> out(1);
  out[0] << otherPeriods << db::Param(Variant(scope.year)) << " AND  PERIOD_ID = " << db::Param(Variant(scope.period))
         << " ) ";
  if (const CleanUp* c = CleanUpOf(scope))
    for (const Statement& s : c->*list) out.push_back(Composed(s, scope));
  return out;
}

}  // namespace

namespace exportcopy {

// Every occurrence of `kTableToken` is replaced, not only the first.
std::string ForTable(const std::string& condition, const std::string& sqlTable) {
  return vb::Replace(condition, kTableToken, sqlTable);
}

void DropTablesAndViews(db::Connection& copy, const std::vector<std::string>& tables,
                        const std::vector<std::string>& views) {
  std::vector<std::string> drops;
  for (const std::string& t : tables) drops.push_back("DROP TABLE " + db::catalog::RequireSqlName(copy, t));
  for (const std::string& v : views) drops.push_back("DROP VIEW " + db::catalog::RequireSqlName(copy, v));
  // The tables are dropped first and then the views, each in the order given, and none of the
  // drops is committed unless all of them succeed.
  db::Transaction trans(copy);
  for (const std::string& drop : drops) copy.Execute(drop);
  trans.Commit();
}

void KeepOnly(db::Connection& copy, const std::string& name, const std::string& kept) {
  const std::string table = db::catalog::RequireSqlName(copy, name);
  const std::string keptHere = ForTable(kept, table);
  // A table keeps a small part of its rows. Deleting the others one by one
  // costs an index update per row; emptying the table at once and putting
  // the kept rows back costs little. That holds the rows as they were (the
  // values, typeless in between, come back unchanged, rowids included) where
  // nothing else sees the deletes: no trigger, no foreign key, and a rowid
  // by that name.
  const db::RecordsetPtr shape = db::Recordset::Query(
      "SELECT (SELECT count(*) FROM sqlite_schema WHERE type = 'trigger' AND tbl_name = ?1 COLLATE NOCASE) + "
      "(SELECT foreign_keys FROM pragma_foreign_keys) + "
      "(SELECT count(*) FROM pragma_table_list(?1) WHERE schema = 'main' AND name = ?1 COLLATE NOCASE AND wr <> 0) + "
      "(SELECT count(*) FROM pragma_table_xinfo(?1) WHERE name = 'rowid' COLLATE NOCASE) AS others, "
      "(SELECT group_concat(quote(name), ', ') FROM pragma_table_xinfo(?1) WHERE hidden = 0) AS columns",
      copy.shared_from_this(), {Variant(name)});
  if (vb::CDbl(shape->Value("others")) != 0 || shape->Value("columns").IsNull()) {
    copy.Execute("Delete from " + table + " where NOT (" + keptHere + " )");
    return;
  }
  // `columns` lists the quoted visible columns in `cid` order, and `typeless` names matching
  // untyped columns c0, c1, and so on, each with a leading ", ".
  std::string columns, typeless;
  const db::RecordsetPtr list =
      db::Recordset::Query("SELECT name FROM pragma_table_xinfo(?) WHERE hidden = 0 ORDER BY cid",
                           copy.shared_from_this(), {Variant(name)});
  for (int i = 0; !list->Eof(); list->MoveNext(), ++i) {
    columns += ", " + db::QuoteName(vb::TextOf(list->Value(0)));
    typeless += ", c" + std::to_string(i);
  }
  db::Transaction trans(copy);
  // Drops any earlier temp.lev_kept before creating it again.
  copy.Execute("DROP TABLE IF EXISTS temp.lev_kept");
  // The first column, `lev_rowid`, holds the rowid, so the `SELECT *` below puts back the rowid
  // followed by each column in the same order.
  copy.Execute("CREATE TABLE temp.lev_kept (lev_rowid" + typeless + ")");
  copy.Execute("INSERT INTO temp.lev_kept SELECT rowid" + columns + " FROM " + table + " WHERE (" + keptHere + " )");
  copy.Execute("DELETE FROM " + table);
  copy.Execute("INSERT INTO " + table + " (rowid" + columns + ") SELECT * FROM temp.lev_kept");
  copy.Execute("DROP TABLE temp.lev_kept");
  trans.Commit();
}

// The condition is wrapped in parentheses so that its own OR terms stay grouped under the WHERE.
void DeleteRowsWhere(db::Connection& copy, const std::string& name, const std::string& condition) {
  const std::string table = db::catalog::RequireSqlName(copy, name);
  copy.Execute("Delete from " + table + " where (" + ForTable(condition, table) + " )");
}

// A row is deleted when either its period or its county differs.
void DeleteOtherPeriodOrCountyRows(db::Connection& copy, const std::string& name, std::int32_t period,
                                   std::int32_t county) {
  copy.Execute("Delete from " + db::catalog::RequireSqlName(copy, name) + " where period_id <> ? or  COUNTY_ID <> ?",
               {Variant(period), Variant(county)});
}

long long MoveCharterAdaRows(db::Connection& copy, const Variant& toDistrict, std::int32_t county,
                             std::int32_t district, const Variant& school) {
  // The count returned is whatever `Execute` answers for this UPDATE.
  return copy.Execute("Update " + db::catalog::RequireSqlName(copy, "cs_ba") +
                          " set school_district_id = ? where county_id=? and school_district_id=? and school_id =?",
                      {toDistrict, Variant(county), Variant(district), school});
}

const std::vector<std::string>& KeptTables() {
  // The names are upper-cased, and the list is built once on the first call.
  static const std::vector<std::string> kept = {"TORB_FORM_NOTES", "KRN_LEAS",         "VHO_TORB_FORMS",  "IMPORTCONTACTINFO",
                                                "TORBLEANOTES",    "EXPORT_FILE_INFO", "LEA_FORMS_STATUS"};
  return kept;
}

std::vector<db::SqlText> AnswerCleanUp(const AnswerScope& scope) {
  // The prefix is completed in `CleanUpStatements` with the bound year and period.
  return CleanUpStatements("Delete from TorbLeaNotes where  NOT( FISCAL_YEAR = ", &CleanUp::answers, scope);
}

std::vector<db::SqlText> ContactCleanUp(const AnswerScope& scope) {
  return CleanUpStatements("Delete from ImportContactInfo where  NOT( FISCAL_YEAR = ", &CleanUp::contacts, scope);
}

}  // namespace exportcopy
