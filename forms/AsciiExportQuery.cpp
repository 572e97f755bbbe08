/*
 * Builds the ASCII export's bound queries over a form table. Both put the table, aliased F, under
 * the same scope conditions; DataRowsQuery adds the requested columns and an order, while
 * AnyRowQuery only probes for one row.
 */
#include "AsciiExportQuery.h"

#include <vector>

#include "db/Catalog.h"
#include "vb/Variant.h"

namespace asciiexport {
namespace {

// Wraps a column name in double quotes and doubles any quote inside it, so a"b becomes "a""b".
std::string Quoted(const std::string& name) {
  std::string q = "\"";
  for (char c : name) q += c == '"' ? std::string("\"\"") : std::string(1, c);
  return q + "\"";
}

// The table as F and the scope's conditions.
void AppendScope(db::SqlText& q, const RowScope& scope) {
  q << " F WHERE ";
  // Without a county no county condition is written; with one, its trailing " AND " joins it to
  // the year condition.
  if (scope.county) q << "F.COUNTY_ID = " << db::Param(vb::Variant(*scope.county)) << " AND ";
  q << "F.FISCAL_YEAR = " << db::Param(vb::Variant(scope.year)) << " AND F.PERIOD_ID = "
    << db::Param(vb::Variant(scope.period));
  if (scope.district) q << " AND F.SCHOOL_DISTRICT_ID = " << db::Param(vb::Variant(*scope.district));
  if (scope.school) q << " AND F.SCHOOL_ID = " << db::Param(vb::Variant(*scope.school));
}

}  // namespace

db::SqlText DataRowsQuery(db::Connection& conn, const std::string& table, const std::string& select,
                          const RowScope& scope) {
  db::SqlText q;
  q << "SELECT " << select << " FROM " << db::catalog::RequireSqlName(conn, table);
  AppendScope(q, scope);
  std::string order;
  // Example: with a district but no school, the order starts "F.COUNTY_ID, F.PERIOD_ID,
  // F.SCHOOL_DISTRICT_ID", and the key columns follow to break ties.
  if (scope.groupOrder) {
    order = "F.COUNTY_ID, F.PERIOD_ID";
    if (scope.district) order += ", F.SCHOOL_DISTRICT_ID";
    if (scope.school) order += ", F.SCHOOL_ID";
  }
  for (const std::string& column : db::catalog::PrimaryKey(conn, table))
    order += (order.empty() ? "" : ", ") + ("F." + Quoted(column));
  // With no group order and no key, no ORDER BY is written and the rows come in the database's
  // order.
  if (!order.empty()) q << " ORDER BY " << order;
  return q;
}

db::SqlText AnyRowQuery(db::Connection& conn, const std::string& table, const RowScope& scope) {
  db::SqlText q;
  q << "SELECT 1 FROM " << db::catalog::RequireSqlName(conn, table);
  AppendScope(q, scope);
  // The probe stops at the first match.
  q << " LIMIT 1";
  return q;
}

}  // namespace asciiexport
