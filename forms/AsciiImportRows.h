#pragma once
// The ASCII import's statements over the form table it fills
// (exchange/AsciiImportCopy.cpp reads the file, asks and counts; these find
// and write the rows): an empty row set of the table's shape for the file's
// lines, whether a row's key is stored, the insert of a whole row (also as
// one that adds nothing when the row breaks a constraint), the delete of a
// stored row, the stored row itself, and an agency's rows for its
// certificate. Every value is bound: each primary-key column of the table
// by the row's value; the table's name enters SQL only through the
// catalogue. Failures raise.

#include <cstdint>
#include <string>
#include <vector>

#include "modCOEStatus.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "vb/Variant.h"

namespace asciirows {

// An empty row set of the table's shape, disconnected: nothing added to it
// can reach the database.
db::RecordsetPtr EmptyRows(db::Connection& conn, const std::string& table);

// A table the copy writes into: its name, its name as SQL, its key, and
// the texts of the statements a row runs, whose values are bound: whether
// its key is stored (the key's values in key order), and the insert of a
// whole row (the values in column order), which adds nothing in the
// second form when the row breaks a constraint.
struct Target {
  std::string table;
  std::string sqlName;
  std::vector<std::string> key;
  std::string existsSql;
  std::string insertSql;
  std::string insertNewSql;
  // The key columns' places in the rows being copied, found on their first
  // row (the rows have the table's columns).
  mutable std::vector<int> keyFields;
};
Target TargetOf(db::Connection& conn, const std::string& table);

// Whether the current row's key is stored.
bool Stored(db::Connection& conn, const Target& target, const db::Recordset& row);
// Deletes the stored row with the current row's key.
void DeleteStored(db::Connection& conn, const Target& target, const db::Recordset& row);
// The stored row with the current row's key, on the connection (a change
// is written by its update).
db::RecordsetPtr StoredRow(const db::ConnectionPtr& conn, const Target& target, const db::Recordset& row);
// Adds the current row, its values in the table's column order.
void Insert(db::Connection& conn, const Target& target, const db::Recordset& row);
// Adds the current row when nothing stops it: answers false, having
// changed nothing, when its key is stored or it breaks another constraint
// (which the caller tells apart). `insertNew` is the target's insertNewSql,
// prepared once for all the rows.
bool InsertNew(db::Connection& conn, db::Statement& insertNew, const db::Recordset& row);

// How an agency's stored rows of a table are read for its certificate
// number: the sort columns and CERT_KEY, in the sort order (the certificate
// still sorts them itself). A table without sort columns or without
// CERT_KEY is read whole, in the order the database gives.
struct CertificateRead {
  std::vector<std::string> sortKeys;
  std::string select = "*";
  std::string order;
};
CertificateRead CertificateReadOf(db::Connection& conn, const std::string& table, std::vector<std::string> sortKeys);
// The agency's stored rows of the target, by the agency's key values among
// the table's key columns (the school only `bySchool`), as `read` says.
db::RecordsetPtr AgencyRows(const db::ConnectionPtr& conn, const Target& target, const modCOE::ImportAgency& agency,
                            bool bySchool,
                            const CertificateRead& read);

}  // namespace asciirows
