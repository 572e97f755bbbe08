/*
 * Caches what the catalogue says about the working tables and the file's attached copy, then finds
 * working rows by key and writes file rows over them or as new rows. StoredRow prepares, per table
 * and key columns, a look-up that returns the rowid and the stored key values. WriteRow and
 * WriteValues take those results and choose between an insert and an update by rowid. The update
 * leaves out any key column whose stored value is alike to the one written. All caches and
 * prepared statements live in mutable maps whose nodes never move, so the references and pointers
 * handed out stay valid for the object's life. WriteByColumnName works apart from the class: it
 * upserts one row by column name in batches.
 */
#include "ImportTables.h"

#include <algorithm>

#include "FormData.h"
#include "db/Catalog.h"
#include "db/Types.h"
#include "vb/Conversions.h"
#include "vb/VbError.h"

using vb::Variant;

namespace forms {
namespace {

// Whether a stored value and the value about to be written are stored alike:
// both Null, the same whole number, or the same text to the byte. Written
// over itself such a value changes nothing.
bool StoredAlike(const Variant& stored, const Variant& written) {
  // Only Integer and Long count as whole numbers. Doubles, dates and other types are never alike,
  // so key columns of those types are always rewritten.
  auto whole = [](const Variant& v) { return v.Type() == vb::VarType::Integer || v.Type() == vb::VarType::Long; };
  // Empty is treated like Null on both sides.
  if (stored.IsNull() || stored.IsEmpty()) return written.IsNull() || written.IsEmpty();
  // For example, a stored Long 19 and a written Integer 19 are alike.
  if (whole(stored) && whole(written)) return vb::CLng(stored) == vb::CLng(written);
  return stored.Type() == vb::VarType::String && written.Type() == vb::VarType::String &&
         stored.AsString() == written.AsString();
}

bool SameName(const std::string& a, const std::string& b) { return vb::UCase(a) == vb::UCase(b); }

}  // namespace

void AppendKey(db::SqlText& q, const KeyValues& key) {
  // The first pair opens with WHERE and the rest join with AND. An empty key appends nothing, so
  // the query then matches every row.
  for (std::size_t i = 0; i < key.size(); ++i)
    q << (i ? " AND " : " WHERE ") << db::QuoteName(key[i].first) << " IS " << db::Param(key[i].second);
}

ImportTables::ImportTables(db::ConnectionPtr conn, std::string fileSchema)
    : conn_(std::move(conn)), fileSchema_(std::move(fileSchema)) {
  // Checked at construction, so later members can dereference conn_ without a test.
  Required(conn_);
}

// --- The catalogue's answers -----------------------------------------------------------

const std::string& ImportTables::NameOf(const std::string& qualifiedTable) const {
  auto found = sqlNames_.find(qualifiedTable);
  // A missing table's "" is cached too, so it is not asked for again. The key is the qualified
  // name as spelled, so other letter cases are looked up separately.
  if (found == sqlNames_.end())
    found = sqlNames_.emplace(qualifiedTable, db::catalog::SqlName(*conn_, qualifiedTable)).first;
  return found->second;
}

const std::string& ImportTables::RequiredName(const std::string& qualifiedTable) const {
  const std::string& name = NameOf(qualifiedTable);
  // The catalogue's own error for a table there is none of.
  if (name.empty()) db::catalog::RequireSqlName(*conn_, qualifiedTable);
  return name;
}

std::string ImportTables::FileTable(const std::string& table) const { return RequiredName(fileSchema_ + "." + table); }

std::string ImportTables::WorkingTable(const std::string& table) const { return RequiredName("main." + table); }

// Unlike FileTable, a missing table answers false instead of raising.
bool ImportTables::FileHolds(const std::string& table) const { return !NameOf(fileSchema_ + "." + table).empty(); }

const std::vector<std::string>& ImportTables::PrimaryKeyOf(const std::string& table) const {
  auto found = primaryKeys_.find(table);
  if (found == primaryKeys_.end())
    found = primaryKeys_.emplace(table, db::catalog::PrimaryKey(*conn_, "main." + table)).first;
  return found->second;
}

db::RecordsetPtr ImportTables::EmptyRows(const std::string& table) const {
  db::SqlText none;
  // "WHERE 0" selects no rows but still carries the table's columns and their metadata.
  none << "SELECT * FROM " << WorkingTable(table) << " WHERE 0";
  return Snapshot(conn_, none);
}

const std::vector<db::FieldMeta>& ImportTables::FieldsOf(const std::string& table) const {
  auto found = fields_.find(table);
  if (found == fields_.end()) {
    const db::RecordsetPtr rs = EmptyRows(table);
    std::vector<db::FieldMeta> fields;
    // Kept in the table's column order, which WriteRow relies on when it matches file columns by
    // position.
    for (int i = 0; i < rs->FieldCount(); ++i) fields.push_back(rs->FieldInfo(i));
    found = fields_.emplace(table, std::move(fields)).first;
  }
  return found->second;
}

const db::FieldMeta& ImportTables::FieldOf(const std::string& table, const std::string& column) const {
  const std::string name = table + '.' + column;
  // The cache key is "table.column" as asked, so each letter case gets its own entry pointing into
  // the same cached fields.
  if (auto found = fieldsByName_.find(name); found != fieldsByName_.end()) return *found->second;
  for (const db::FieldMeta& field : FieldsOf(table))
    if (SameName(field.name, column)) return *fieldsByName_.emplace(name, &field).first->second;
  // RaiseNoColumn does not return, so no value is needed after it.
  RaiseNoColumn(table, column);
}

// --- Rows by key -------------------------------------------------------------------------

void ImportTables::Held::Run(const db::ConnectionPtr& conn, const std::vector<Variant>& values) {
  if (!stmt) stmt = conn->Prepare(sql);
  stmt.Bind(values);
  // Steps until the statement is done, discarding any rows it yields.
  while (stmt.Step()) {
  }
  // Reset lets the next Run bind new values to the same prepared statement.
  stmt.Reset();
}

std::optional<ImportTables::Stored> ImportTables::StoredRow(const std::string& table, const KeyValues& key) const {
  // The rows of one loop look up the same table by the same columns.
  auto fits = [&](const KeyLookup& lookup) {
    if (lookup.table != table || lookup.columns.size() != key.size()) return false;
    for (std::size_t i = 0; i < key.size(); ++i)
      if (lookup.columns[i] != key[i].first) return false;
    return true;
  };
  // Tried first so that a loop over one table and key does not rebuild the look-up's map key for
  // every row. Column names must match exactly here.
  if (!lastLookup_ || !fits(*lastLookup_)) lastLookup_ = &LookupOf(table, key);
  KeyLookup& found = *lastLookup_;
  db::Statement& stmt = found.query.stmt;
  if (!stmt) stmt = conn_->Prepare(found.query.sql);
  // Parameters are numbered from 1 in the key's order, matching the placeholders AppendKey wrote.
  for (std::size_t i = 0; i < key.size(); ++i) stmt.Bind(static_cast<int>(i + 1), key[i].second);
  std::optional<Stored> stored;
  // A single step is enough because the query ends in LIMIT 1.
  if (stmt.Step()) {
    stored.emplace();
    // Column 0 is the rowid. Columns 1 to n are the key values as the row stores them, which
    // WriteRow compares with what it writes.
    stored->rowid = db::ReadValue(stmt.get(), 0, db::DataType::Variant);
    stored->lookup = &found;
    for (std::size_t i = 0; i < key.size(); ++i)
      stored->key.push_back(db::ReadValue(stmt.get(), static_cast<int>(i + 1), db::DataType::Variant));
  }
  // Reset before returning, whether or not a row was found, so the statement can be bound again.
  stmt.Reset();
  // A row whose rowid reads as Null is answered as no row.
  if (stored && stored->rowid.IsNull()) stored.reset();
  return stored;
}

ImportTables::KeyLookup& ImportTables::LookupOf(const std::string& table, const KeyValues& key) const {
  std::string asked = table;
  // Table and column names are joined with a control-character separator. So a table "Tax" keyed
  // by "A" yields a different map key from one built on the joined text "TaxA".
  for (const auto& [column, value] : key) (asked += '\x1f') += column;
  auto lookup = keyLookups_.find(asked);
  if (lookup == keyLookups_.end()) {
    KeyLookup made;
    made.table = table;
    for (const auto& [column, value] : key) made.columns.push_back(column);
    std::string columns;
    for (const auto& [column, value] : key) {
      columns += ", " + db::QuoteName(column);
      const std::vector<db::FieldMeta>& fields = FieldsOf(table);
      auto same = [&column = column](const db::FieldMeta& f) { return SameName(f.name, column); };
      auto field = std::find_if(fields.begin(), fields.end(), same);
      // -1 marks a key column that is not among the table's fields; WriteRow then never leaves it
      // out.
      made.fieldIndex.push_back(field == fields.end() ? -1 : static_cast<int>(field - fields.begin()));
    }
    db::SqlText q;
    q << "SELECT rowid" << columns << " FROM " << WorkingTable(table);
    AppendKey(q, key);
    q << " LIMIT 1";
    // Only the text is kept. The key values AppendKey put into q are bound afresh on each
    // StoredRow call.
    made.query.sql = q.Sql();
    lookup = keyLookups_.emplace(std::move(asked), std::move(made)).first;
  }
  return lookup->second;
}

void ImportTables::WriteRow(const std::string& table, const db::Recordset& row, const std::optional<Stored>& stored) {
  const std::vector<db::FieldMeta>& fields = FieldsOf(table);
  // File columns are matched to working columns by position, so only the counts can be checked.
  if (static_cast<std::size_t>(row.FieldCount()) != fields.size())
    vb::Raise(vb::err::InvalidProcedureCall, "The file's table " + table + " does not have the working table's columns.");
  // The whole row: each column's value converted, in the table's order.
  std::vector<Variant> values;
  values.reserve(fields.size() + 1);
  bool everyValue = true;
  for (std::size_t j = 0; j < fields.size(); ++j) {
    values.push_back(
        db::ConvertForField(row.Value(static_cast<int>(j)), fields[j].type, fields[j].definedSize, fields[j].name));
    everyValue = everyValue && !values.back().IsEmpty();
  }
  // A new row with an Empty value goes through WriteValues, which drops those columns from the
  // insert so the table's defaults apply.
  if (!stored && !everyValue) {
    // A new row with columns left to the table's defaults.
    FieldValues named;
    for (std::size_t j = 0; j < fields.size(); ++j) named.emplace_back(&fields[j], values[j]);
    return WriteValues(table, named, stored);
  }
  WholeRow& statements = wholeRows_[table];
  if (statements.insert.sql.empty()) {
    std::string columns, marks;
    for (const db::FieldMeta& field : fields) {
      columns += (columns.empty() ? "" : ", ") + db::QuoteName(field.name);
      marks += marks.empty() ? "?" : ", ?";
    }
    statements.insert.sql = "INSERT INTO " + WorkingTable(table) + " (" + columns + ") VALUES (" + marks + ")";
  }
  // A new row whose every value is set uses the one prepared insert of the table.
  if (!stored) return statements.insert.Run(conn_, values);

  // A key column that already holds the value written is left out, so that
  // the table's key index is not rewritten for nothing; one whose stored
  // value differs (say in letter case) is written.
  std::string kept(fields.size(), '1');
  for (std::size_t i = 0; i < stored->key.size(); ++i) {
    const int j = stored->lookup->fieldIndex[i];
    // For example, a stored COUNTY_ID of 19 and a written 19 give '0'. Stored "abc" against
    // written "ABC" keeps '1'.
    if (j >= 0 && StoredAlike(stored->key[i], values[static_cast<std::size_t>(j)])) kept[static_cast<std::size_t>(j)] = '0';
  }
  // One prepared update is kept per mask, so rows that leave out the same key columns share a
  // statement.
  Held& update = statements.updates[kept];
  std::string sets;
  std::size_t bound = 0;
  for (std::size_t j = 0; j < fields.size(); ++j) {
    if (kept[j] == '0') continue;
    // The SET text is built only the first time this mask is seen; later calls just compact
    // values.
    if (update.sql.empty()) sets += (sets.empty() ? "" : ", ") + db::QuoteName(fields[j].name) + " = ?";
    // Moves the kept values to the front so they line up with the SET placeholders. For fields A,
    // B, C with A left out, values become b, c, then the rowid.
    if (bound != j) values[bound] = std::move(values[j]);
    ++bound;
  }
  // Only reached when every field is a key column already holding its value; nothing needs
  // writing.
  if (bound == 0) return;
  values.resize(bound);
  if (update.sql.empty()) update.sql = "UPDATE " + WorkingTable(table) + " SET " + sets + " WHERE rowid = ?";
  // The rowid binds to the final placeholder of "WHERE rowid = ?".
  values.push_back(stored->rowid);
  update.Run(conn_, values);
}

void ImportTables::WriteValues(const std::string& table, const FieldValues& values, const std::optional<Stored>& stored) {
  std::string columns, marks;
  std::vector<Variant> bound;
  for (const auto& [field, given] : values) {
    Variant value = db::ConvertForField(given, field->type, field->definedSize, field->name);
    // A new row's column without a value takes the table's default.
    if (!stored && value.IsEmpty()) continue;
    // For an update, each column carries " = ?", so columns becomes the SET list; for an insert it
    // is a plain column list.
    columns += (columns.empty() ? "" : ", ") + db::QuoteName(field->name) + (stored ? " = ?" : "");
    marks += marks.empty() ? "?" : ", ?";
    bound.push_back(std::move(value));
  }
  const std::string& target = WorkingTable(table);
  if (stored) {
    // An update with no values to write is skipped.
    if (columns.empty()) return;
    bound.push_back(stored->rowid);
    // These statements are built and run on every call, not prepared and kept like WriteRow's.
    conn_->Execute("UPDATE " + target + " SET " + columns + " WHERE rowid = ?", bound);
  } else {
    // When no column has a value, DEFAULT VALUES adds a row made entirely of defaults.
    conn_->Execute("INSERT INTO " + target + (columns.empty() ? " DEFAULT VALUES" : " (" + columns + ") VALUES (" + marks + ")"), bound);
  }
}

db::RecordsetPtr ImportTables::FileRowsByKey(const std::string& table, const KeyValues& key) const {
  db::SqlText q;
  q << "SELECT * FROM " << FileTable(table);
  AppendKey(q, key);
  // A disconnected snapshot of the file's copy; an empty key returns all its rows.
  return Snapshot(conn_, q);
}

// --- Rows by column name -----------------------------------------------------------------------

std::int32_t WriteByColumnName(db::Connection& conn, const db::Recordset& row, const std::string& table,
                               std::size_t batch) {
  // These catalogue lookups run on every call; nothing here is cached.
  const std::string sqlName = db::catalog::RequireSqlName(conn, table);
  const std::vector<std::string> keys = db::catalog::PrimaryKey(conn, table);
  const std::vector<std::string> tableColumns = db::catalog::ColumnNames(conn, table);
  std::vector<std::string> data;
  for (int i = 0; i < row.FieldCount(); ++i) {
    const std::string& name = row.FieldInfo(i).name;
    auto same = [&](const std::string& column) { return SameName(column, name); };
    // Names are compared in any letter case, and any column of the row that the table lacks
    // raises.
    if (std::none_of(tableColumns.begin(), tableColumns.end(), same))
      RaiseNoColumn(table, name);
    if (std::none_of(keys.begin(), keys.end(), same)) data.push_back(name);
  }
  // A row of key columns alone changes nothing.
  if (data.empty()) return 0;
  // ON CONFLICT needs the key columns to name the conflict target.
  if (keys.empty()) RaiseNoKeyColumns(table);
  // For example, five data columns with batch 2 give parts [0,2), [2,4) and [4,5), which is three
  // statements.
  const std::size_t step = batch == 0 ? data.size() : batch;
  std::int32_t statements = 0;
  for (std::size_t from = 0; from < data.size(); from += step) {
    const std::vector<std::string> part(data.begin() + static_cast<long>(from),
                                        data.begin() + static_cast<long>(std::min(from + step, data.size())));
    db::SqlText upsert;
    upsert << "INSERT INTO " << sqlName << " (";
    std::string separator;
    // Key columns come first in every statement, so each one can find or add the same row.
    for (const std::vector<std::string>* names : {&keys, &part})
      for (const std::string& column : *names) {
        upsert << separator << db::QuoteName(column);
        separator = ", ";
      }
    upsert << ") VALUES (";
    separator.clear();
    for (const std::vector<std::string>* names : {&keys, &part})
      for (const std::string& column : *names) {
        upsert << separator << db::Param(row.Value(column));
        separator = ", ";
      }
    // The first statement adds the row if its key is absent, leaving later parts' columns at their
    // defaults. Each later statement hits the conflict and sets only its own columns from
    // excluded.
    upsert << ") ON CONFLICT (";
    for (std::size_t i = 0; i < keys.size(); ++i) upsert << (i ? ", " : "") << db::QuoteName(keys[i]);
    upsert << ") DO UPDATE SET ";
    for (std::size_t i = 0; i < part.size(); ++i)
      upsert << (i ? ", " : "") << db::QuoteName(part[i]) << " = excluded." << db::QuoteName(part[i]);
    conn.Execute(upsert.Sql(), upsert.Params());
    ++statements;
  }
  return statements;
}

void RaiseNoColumn(const std::string& table, const std::string& column) {
  // Raises error 5 (ItemNotFound) with the table and column in the message.
  vb::Raise(vb::err::ItemNotFound, "The table " + table + " has no column named " + column + ".");
}

void RaiseNoKeyColumns(const std::string& table) {
  vb::Raise(vb::err::InvalidProcedureCall, "The table " + table + " has no key columns.");
}

}  // namespace forms
