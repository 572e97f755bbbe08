#pragma once
// The tables of a certified-data import as the form operations read and
// write them: the working database's and those of the file's copy, attached
// to the same connection under a schema of its own. Their names, key
// columns, sort keys and fields are the catalogue's, read once per import
// (the checks and the merge change no table's layout); a working row is
// found by its key and written over, or added.
//
// Rows are matched by a key of bound (column, value) pairs with IS, so that
// a Null key matches Null. Every value written is converted as the working
// table's field holds it (db::ConvertForField); a new row's unvalued columns
// take the table's defaults; a row written over leaves out the key columns
// that already hold the value to the byte (the key index is then not
// rewritten). The look-up and whole-row statements are prepared at their
// first use and kept while the object lives. Failures raise.
//
//   forms::ImportTables tables(conn, "other");
//   forms::KeyValues key{{"COUNTY_ID", 19}, ...};
//   tables.WriteRow("Tax", fileRow, tables.StoredRow("Tax", key));

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "db/Connection.h"
#include "db/Recordset.h"
#include "db/SqlText.h"
#include "vb/Variant.h"

namespace forms {

// A key: (column, value) pairs, in the order the look-up names them.
using KeyValues = std::vector<std::pair<std::string, vb::Variant>>;
// Values for the fields of a working table.
using FieldValues = std::vector<std::pair<const db::FieldMeta*, vb::Variant>>;

class ImportTables {
 public:
  // `fileSchema` is the schema the file's copy is attached under.
  ImportTables(db::ConnectionPtr conn, std::string fileSchema);

  const db::ConnectionPtr& Connection() const { return conn_; }
  const std::string& FileSchema() const { return fileSchema_; }

  // --- The catalogue's answers.
  // The SQL name of a table of either schema ("schema.table"); "" when
  // there is none (RequiredName raises the catalogue's error then).
  const std::string& NameOf(const std::string& qualifiedTable) const;
  const std::string& RequiredName(const std::string& qualifiedTable) const;
  // The SQL name of the file's table (other.T) and of the working one.
  std::string FileTable(const std::string& table) const;
  std::string WorkingTable(const std::string& table) const;
  // Whether the file holds the table.
  bool FileHolds(const std::string& table) const;
  // The key columns and the fields of a working table.
  const std::vector<std::string>& PrimaryKeyOf(const std::string& table) const;
  const std::vector<db::FieldMeta>& FieldsOf(const std::string& table) const;
  // The field of a working table by its name (any letter case); raises when
  // the table has no such column.
  const db::FieldMeta& FieldOf(const std::string& table, const std::string& column) const;
  // What a certificate reads of a working table (CertifiedMerge.cpp, with
  // the merge's statements, which alone read them): the sort keys, and the
  // columns of its rows: the agency, year and period, CERT_KEY and `keys`,
  // in the table's order ("*" when it has none of them).
  const std::vector<std::string>& SortKeysOf(const std::string& table) const;
  std::string CertificateColumns(const std::string& table, const std::vector<std::string>& keys) const;
  // An empty row set of a working table's shape.
  db::RecordsetPtr EmptyRows(const std::string& table) const;

  // --- Rows by key.
  // A working row that a key found: its rowid, and the key's values as the
  // row holds them, in the key's order.
  struct KeyLookup;
  struct Stored {
    vb::Variant rowid;
    const KeyLookup* lookup = nullptr;
    std::vector<vb::Variant> key;
  };
  // The row of the working table `table` whose key columns hold `key`, if
  // there is one.
  std::optional<Stored> StoredRow(const std::string& table, const KeyValues& key) const;
  // Writes the current row of `row` (the working table's columns in order)
  // into `table`: over the stored row `stored`, or as a new row.
  void WriteRow(const std::string& table, const db::Recordset& row, const std::optional<Stored>& stored);
  // Writes the values into the fields of the working table `table`, as
  // WriteRow does; a new row's other columns take the table's defaults.
  void WriteValues(const std::string& table, const FieldValues& values, const std::optional<Stored>& stored);
  // The file's rows of `table` whose key columns hold `key`.
  db::RecordsetPtr FileRowsByKey(const std::string& table, const KeyValues& key) const;

  // A statement written for many rows: its text, and the statement prepared
  // at its first use and kept while the object lives.
  struct Held {
    std::string sql;
    db::Statement stmt;
    void Run(const db::ConnectionPtr& conn, const std::vector<vb::Variant>& values);
  };
  // The look-up of a working table's row by some key columns, and where
  // each of them is among the table's fields (-1 when it is not).
  struct KeyLookup {
    std::string table;
    std::vector<std::string> columns;
    Held query;
    std::vector<int> fieldIndex;
  };

 private:
  KeyLookup& LookupOf(const std::string& table, const KeyValues& key) const;

  db::ConnectionPtr conn_;
  std::string fileSchema_;
  mutable std::map<std::string, std::string> sqlNames_;
  mutable std::map<std::string, std::vector<std::string>> primaryKeys_;
  mutable std::map<std::string, std::vector<std::string>> sortKeys_;
  mutable std::map<std::string, std::vector<db::FieldMeta>> fields_;
  mutable std::map<std::string, const db::FieldMeta*> fieldsByName_;  // "table.column" as asked
  mutable std::map<std::string, std::string> certificateColumns_;  // "table,key,..." as asked
  // The statements that write a whole row, per working table: the insert,
  // and the update by rowid of the columns marked '1' (as the key allows).
  struct WholeRow {
    Held insert;
    std::map<std::string, Held> updates;
  };
  std::map<std::string, WholeRow> wholeRows_;
  // The row look-ups, per table and key columns ("table\x1fcolumn...").
  mutable std::map<std::string, KeyLookup> keyLookups_;
  mutable KeyLookup* lastLookup_ = nullptr;  // the one used last
};

// Column IS value conditions of a key, after " WHERE "; a Null value
// matches Null.
void AppendKey(db::SqlText& q, const KeyValues& key);

// Writes the current row of `row` into `table` by column name (names from
// a caller or a file; each must be a column of the table): the table's key
// columns with at most `batch` further columns in each bound statement (0:
// all of them in one), the first adding the row when its key is not stored
// and each later one completing it. A row of key columns alone changes
// nothing. Answers the number of statements; a failure raises.
std::int32_t WriteByColumnName(db::Connection& conn, const db::Recordset& row, const std::string& table,
                               std::size_t batch);

// The failures of a table that lacks what an import matches its rows by:
// a column (error 5) or any key column (error 5 as an invalid call).
[[noreturn]] void RaiseNoColumn(const std::string& table, const std::string& column);
[[noreturn]] void RaiseNoKeyColumns(const std::string& table);

}  // namespace forms
