/*
 * Builds the certified-data merge's statements over the file's and the working database's tables,
 * and caches the catalogue answers they need. `ImportTables` remembers each table's sort keys and
 * the column list a certificate reads. That column list feeds `FurtherRows`, while
 * `AgencyRowsQuery`, `DeleteDistrictRows` and `FileRows` build statements from an agency row or a
 * scope value. Every value goes in as a bound parameter, and every table name comes from the
 * `ImportTables` catalogue.
 */
#include "CertifiedMerge.h"

#include <algorithm>

#include "FormData.h"
#include "FormScope.h"
#include "modMain.h"
#include "vb/Conversions.h"

using vb::Variant;

// --- The catalogue's answers a certificate reads (forms::ImportTables) -------------------

namespace forms {

// Asks `modMain::GetSortKeys` once per table, with an empty `FormScope`, and keeps the answer.
// Later calls for the same table return the cached list, which is filled even though the method is
// const.
const std::vector<std::string>& ImportTables::SortKeysOf(const std::string& table) const {
  auto found = sortKeys_.find(table);
  if (found == sortKeys_.end()) {
    FormScope none;
    found = sortKeys_.emplace(table, modMain::GetSortKeys(conn_, none, table)).first;
  }
  return found->second;
}

// The cache key joins the table and its keys with commas, so table "T" with keys {"A", "B"} is
// cached as "T,A,B". A different key list for the same table is therefore a separate entry.
std::string ImportTables::CertificateColumns(const std::string& table, const std::vector<std::string>& keys) const {
  std::string asked = table;
  for (const std::string& key : keys) asked += "," + key;
  if (auto found = certificateColumns_.find(asked); found != certificateColumns_.end()) return found->second;
  static const char* const kRead[] = {"FISCAL_YEAR", "PERIOD_ID", "COUNTY_ID", "SCHOOL_DISTRICT_ID", "SCHOOL_ID",
                                      "CERT_KEY"};
  // A field is wanted when its upper-cased name equals one of the fixed six columns or one of the
  // keys upper-cased, so the match ignores case.
  auto wanted = [&](const std::string& name) {
    const std::string upper = vb::UCase(name);
    return std::any_of(std::begin(kRead), std::end(kRead), [&](const char* c) { return upper == c; }) ||
           std::any_of(keys.begin(), keys.end(), [&](const std::string& k) { return upper == vb::UCase(k); });
  };
  // Columns follow the table's own field order, each quoted and joined by ", ". The fixed list
  // only decides which fields are taken.
  std::string columns;
  for (const db::FieldMeta& field : FieldsOf(table))
    if (wanted(field.name)) columns += (columns.empty() ? "" : ", ") + db::QuoteName(field.name);
  // When no field of the table matches, the cached answer is "*", so every column is read.
  return certificateColumns_.emplace(asked, columns.empty() ? "*" : columns).first->second;
}

}  // namespace forms

namespace certmerge {

// COUNTY_ID, SCHOOL_DISTRICT_ID, FISCAL_YEAR and PERIOD_ID always narrow the rows. `OfSchool` adds
// SCHOOL_ID, `OfDistrict` takes every school of the district, and `OfDistrictAndCountysSchools`
// appends a second half.
db::SqlText AgencyRowsQuery(const std::string& sqlTable, const db::Recordset& agency, AgencyRows which,
                            const std::string& columns) {
  db::SqlText q;
  q << "SELECT " << columns << " FROM " << sqlTable << " WHERE COUNTY_ID = " << db::Param(agency.Value("COUNTY_ID"))
    << " AND SCHOOL_DISTRICT_ID = " << db::Param(agency.Value("SCHOOL_DISTRICT_ID"));
  if (which == AgencyRows::OfSchool) q << " AND SCHOOL_ID = " << db::Param(agency.Value("SCHOOL_ID"));
  q << " AND FISCAL_YEAR = " << db::Param(agency.Value("FISCAL_YEAR"))
    << " AND PERIOD_ID = " << db::Param(agency.Value("PERIOD_ID"));
  // The second half takes the school rows (SCHOOL_ID <> 0) of the county's other districts, with
  // the same column list so the UNION lines up. UNION also drops rows that appear twice.
  if (which == AgencyRows::OfDistrictAndCountysSchools) {
    q << " UNION SELECT " << columns << " FROM " << sqlTable << " WHERE COUNTY_ID = " << db::Param(agency.Value("COUNTY_ID"))
      << " AND SCHOOL_DISTRICT_ID <> " << db::Param(agency.Value("SCHOOL_DISTRICT_ID"))
      << " AND FISCAL_YEAR = " << db::Param(agency.Value("FISCAL_YEAR"))
      << " AND PERIOD_ID = " << db::Param(agency.Value("PERIOD_ID")) << " AND SCHOOL_ID <> 0";
  }
  return q;
}

// No SCHOOL_ID condition is used, so the rows of every school of the district, and the district's
// own rows, are deleted.
void DeleteDistrictRows(const forms::ImportTables& tables, const std::string& table, const db::Recordset& agency) {
  db::SqlText q;
  q << "DELETE FROM " << tables.WorkingTable(table) << " WHERE COUNTY_ID = " << db::Param(agency.Value("COUNTY_ID"))
    << " AND SCHOOL_DISTRICT_ID = " << db::Param(agency.Value("SCHOOL_DISTRICT_ID"))
    << " AND FISCAL_YEAR = " << db::Param(agency.Value("FISCAL_YEAR"))
    << " AND PERIOD_ID = " << db::Param(agency.Value("PERIOD_ID"));
  tables.Connection()->Execute(q.Sql(), q.Params());
}

// When the catalogue has no name for "main.<table>", the query reads "*" from
// `WorkingTable(table)`. Otherwise it reads the certificate's columns, with the table's sort keys,
// from the catalogue's name.
db::RecordsetPtr FurtherRows(const forms::ImportTables& tables, const std::string& table, const db::Recordset& groupRows,
                             bool ofSchool) {
  const std::string& name = tables.NameOf("main." + table);
  db::SqlText q;
  q << "SELECT " << (name.empty() ? "*" : tables.CertificateColumns(table, tables.SortKeysOf(table))) << " FROM "
    << (name.empty() ? tables.WorkingTable(table) : name)
    << " WHERE COUNTY_ID = " << db::Param(groupRows.Value("COUNTY_ID"))
    << " AND SCHOOL_DISTRICT_ID = " << db::Param(groupRows.Value("SCHOOL_DISTRICT_ID"))
    << " AND FISCAL_YEAR = " << db::Param(groupRows.Value("FISCAL_YEAR"))
    << " AND PERIOD_ID = " << db::Param(groupRows.Value("PERIOD_ID"));
  if (ofSchool) q << " AND SCHOOL_ID = " << db::Param(groupRows.Value("SCHOOL_ID"));
  return forms::Snapshot(tables.Connection(), q);
}

// With no `scopeColumn`, every row of the file's table is read. Otherwise the quoted column is
// compared with the bound `scopeValue`.
db::RecordsetPtr FileRows(const forms::ImportTables& tables, const std::string& table, const char* scopeColumn,
                          const Variant& scopeValue) {
  db::SqlText source;
  source << "SELECT * FROM " << tables.FileTable(table);
  if (scopeColumn) source << " WHERE " << db::QuoteName(scopeColumn) << " = " << db::Param(scopeValue);
  return forms::Snapshot(tables.Connection(), source);
}

}  // namespace certmerge
