/*
 * Carries the ASCII import's row work on one form table. TargetOf gathers the table's catalogue
 * name, its key, and the existence and insert statements once. EmptyRows gives a detached record
 * set, with the table's columns, in which rows are gathered. Stored, DeleteStored, StoredRow,
 * Insert and InsertNew then act on that set's current row, found by its key values.
 * CertificateReadOf and AgencyRows read one agency's stored rows in a chosen order.
 */
#include "AsciiImportRows.h"

#include <algorithm>
#include <span>

#include "db/Catalog.h"
#include "db/SqlText.h"
#include "vb/Conversions.h"

namespace asciirows {
namespace {

// The current row's values of the key columns, in key order.
std::vector<vb::Variant> KeyValues(const Target& target, const db::Recordset& row) {
  // The key's field positions are looked up on the first call and kept in the target, so every
  // later row given with the same target must have the same column layout. A position below 0
  // falls back to a lookup by name.
  if (target.keyFields.empty())
    for (const std::string& column : target.key) target.keyFields.push_back(row.FieldIndex(column));
  std::vector<vb::Variant> key;
  key.reserve(target.key.size());
  for (std::size_t i = 0; i < target.key.size(); ++i)
    key.push_back(target.keyFields[i] >= 0 ? row.Value(target.keyFields[i]) : row.Value(target.key[i]));
  return key;
}

// A condition on every key column, its value bound.
void WhereKey(db::SqlText& q, const db::Recordset& row, const Target& target) {
  const std::vector<vb::Variant> values = KeyValues(target, row);
  for (std::size_t i = 0; i < target.key.size(); ++i)
    q << (i ? " AND " : " WHERE ") << "\"" << target.key[i] << "\" = " << db::Param(values[i]);
}

// The current row's values; the row set has the table's columns in its
// order, so they make one bound insert.
std::vector<vb::Variant> RowValues(const db::Recordset& rows) {
  std::vector<vb::Variant> values;
  values.reserve(static_cast<std::size_t>(rows.FieldCount()));
  // Every field is taken, empty ones included, giving one value per placeholder of the target's
  // insert.
  for (int i = 0; i < rows.FieldCount(); ++i) values.push_back(rows.Value(i));
  return values;
}

// The agency's key values among the table's key columns, school only for a
// school-level form: the rows its status row counts.
void WhereAgency(db::SqlText& q, const std::vector<std::string>& key, const modCOE::ImportAgency& a, bool bySchool) {
  // Example: for the key (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID) and a
  // form that is not school-level, the clause is WHERE FISCAL_YEAR = ? AND PERIOD_ID = ? AND
  // COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ?. A part whose column is not in the key is left out,
  // and with none in the key no WHERE is written.
  const std::pair<const char*, std::int32_t> parts[] = {{"FISCAL_YEAR", a.year},
                                                         {"PERIOD_ID", a.period},
                                                         {"COUNTY_ID", a.county},
                                                         {"SCHOOL_DISTRICT_ID", a.district},
                                                         {"SCHOOL_ID", a.school}};
  bool first = true;
  for (const auto& [column, value] : parts) {
    if (std::string_view(column) == "SCHOOL_ID" && !bySchool) continue;
    // Key names are upper-cased before they are compared with the upper-case part names.
    const bool inKey =
        std::any_of(key.begin(), key.end(), [column = column](const std::string& k) { return vb::UCase(k) == column; });
    if (!inKey) continue;
    q << (first ? " WHERE " : " AND ") << column << " = " << db::Param(value);
    first = false;
  }
}

}  // namespace

db::RecordsetPtr EmptyRows(db::Connection& conn, const std::string& table) {
  // The condition is never true, so the query yields only the table's columns. Cut off from the
  // connection, the set then holds the rows added to it in memory.
  const db::RecordsetPtr rows = db::Recordset::Query(
      "SELECT * FROM " + db::catalog::RequireSqlName(conn, table) + " WHERE 1 <> 1", conn.shared_from_this());
  rows->ActiveConnection(nullptr);
  return rows;
}

Target TargetOf(db::Connection& conn, const std::string& table) {
  Target target{table, db::catalog::RequireSqlName(conn, table), db::catalog::PrimaryKey(conn, table), {}, {}, {}, {}};
  // For the key (A, B) this becomes SELECT EXISTS (SELECT 1 FROM t WHERE A = ? AND B = ?), with
  // the names quoted. A table without a key gets no WHERE, so any stored row counts.
  target.existsSql = "SELECT EXISTS (SELECT 1 FROM " + target.sqlName;
  for (std::size_t i = 0; i < target.key.size(); ++i)
    target.existsSql += (i ? " AND " : " WHERE ") + db::QuoteName(target.key[i]) + " = ?";
  target.existsSql += ")";
  target.insertSql = "INSERT INTO " + target.sqlName + " VALUES (";
  const std::size_t columns = db::catalog::ColumnNames(conn, table).size();
  // There is one placeholder per table column, so the values must come in the table's column
  // order, as RowValues gives them.
  for (std::size_t i = 0; i < columns; ++i) target.insertSql += i ? ", ?" : "?";
  target.insertSql += ")";
  // Keeps the text after "INSERT", which makes "INSERT OR IGNORE INTO t VALUES (...)". SQLite then
  // skips a row that would break a unique constraint instead of failing.
  target.insertNewSql = "INSERT OR IGNORE" + target.insertSql.substr(std::string_view("INSERT").size());
  return target;
}

bool Stored(db::Connection& conn, const Target& target, const db::Recordset& row) {
  // EXISTS gives 1 or 0, which is read as a number.
  return vb::CLng(conn.Scalar(target.existsSql, KeyValues(target, row))) != 0;
}

void DeleteStored(db::Connection& conn, const Target& target, const db::Recordset& row) {
  db::SqlText remove;
  remove << "DELETE FROM " << target.sqlName;
  WhereKey(remove, row, target);
  conn.Execute(remove.Sql(), remove.Params());
}

db::RecordsetPtr StoredRow(const db::ConnectionPtr& conn, const Target& target, const db::Recordset& row) {
  db::SqlText written;
  written << "SELECT * FROM " << target.sqlName;
  WhereKey(written, row, target);
  return db::Recordset::Query(written.Sql(), conn, written.Params());
}

void Insert(db::Connection& conn, const Target& target, const db::Recordset& row) {
  conn.Execute(target.insertSql, RowValues(row));
}

bool InsertNew(db::Connection& conn, db::Statement& insertNew, const db::Recordset& row) {
  const std::span<const vb::Variant> values = row.CurrentValues();
  // Placeholders are numbered from 1, so value i binds to placeholder i + 1.
  for (std::size_t i = 0; i < values.size(); ++i) insertNew.Bind(static_cast<int>(i + 1), values[i]);
  while (insertNew.Step()) {
  }
  // One change means the row went in, and zero means it was ignored; Reset lets the same statement
  // take the next row.
  const bool added = conn.Changes() == 1;
  insertNew.Reset();
  return added;
}

CertificateRead CertificateReadOf(db::Connection& conn, const std::string& table, std::vector<std::string> sortKeys) {
  CertificateRead read{std::move(sortKeys), "*", {}};
  const std::vector<std::string> columns = db::catalog::ColumnNames(conn, table);
  const bool keyed =
      std::any_of(columns.begin(), columns.end(), [](const std::string& c) { return vb::UCase(c) == "CERT_KEY"; });
  // Without sort keys, or without a CERT_KEY column in any letter case, every column is read and
  // no order is given.
  if (read.sortKeys.empty() || !keyed) return read;
  for (const std::string& k : read.sortKeys) read.order += (read.order.empty() ? "" : ", ") + db::QuoteName(k);
  // Example: the sort keys LAST and FIRST select the two quoted names plus CERT_KEY, ordered by
  // those two names.
  read.select = read.order + ", CERT_KEY";
  return read;
}

db::RecordsetPtr AgencyRows(const db::ConnectionPtr& conn, const Target& target, const modCOE::ImportAgency& agency,
                            bool bySchool, const CertificateRead& read) {
  db::SqlText group;
  group << "SELECT " << read.select << " FROM " << target.sqlName;
  WhereAgency(group, target.key, agency, bySchool);
  // With no order, the rows come in the database's order.
  if (!read.order.empty()) group << " ORDER BY " << read.order;
  return db::Recordset::Query(group.Sql(), conn, group.Params());
}

}  // namespace asciirows
