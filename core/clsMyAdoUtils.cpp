/*
 * Wraps the program's database connection and its catalogue lookups. The constructor and
 * ResetMDBFile build the connection string from a database file and create a connection object
 * without opening it. Conn opens that connection with the string whenever it is missing or not
 * open. cat() and every catalogue helper go through Conn, so the first lookup opens the database.
 * Each method runs its steps under a Trap named for the procedure, and returns whatever its result
 * held when the steps ended.
 */
#include "clsMyAdoUtils.h"

#include <algorithm>
#include <filesystem>

#include "clsTableCols.h"
#include "db/Catalog.h"
#include "modGlobals.h"
#include "vb/Conversions.h"
#include "vb/InList.h"
#include "zelErrHandler.h"

namespace {
constexpr const char* kModule = "clsMyAdoUtils";
}

// The three steps run in order under one guard: the connection object, then the string for the
// global parameters' database file, then the copy into modGlobals. modGlobals::gobjGlobalParam
// must already be set.
clsMyAdoUtils::clsMyAdoUtils() {
  Trap trap(kModule, "Class_Initialize");
  trap([&] { conn_ = db::Connection::Create(); });
  trap([&] { ConnectionString = ConnectionStringFor(modGlobals::GlobalParam().MDBFile()); });
  trap([&] { modGlobals::gstrConnectionString = ConnectionString; });
}

// Only the data sources are compared, so strings that differ in other options still name the same
// database. Paths that differ as text, such as a relative and an absolute one, are matched through
// filesystem::equivalent. An error there, such as a missing file, lands in ec and answers false.
// An empty data source on either side never matches.
bool clsMyAdoUtils::IsWorkingDatabase(const std::string& connectionString) const {
  const std::string path = db::Connection::DataSourceOf(connectionString);
  const std::string own = db::Connection::DataSourceOf(ConnectionString);
  if (path.empty() || own.empty()) return false;
  if (path == own) return true;
  std::error_code ec;
  return std::filesystem::equivalent(path, own, ec);
}

// An empty name is replaced by the global parameters' file and written back through the reference.
// The new connection object stays unopened, so the next Conn opens the new database. Unlike the
// constructor, this does not update modGlobals::gstrConnectionString.
vb::Variant clsMyAdoUtils::ResetMDBFile(std::string& strMDBFileName) {
  Trap trap(kModule, "ResetMDBFile");
  trap([&] {
    if (strMDBFileName.empty()) strMDBFileName = modGlobals::GlobalParam().MDBFile();
  });
  trap([&] {
    conn_ = db::Connection::Create();
    ConnectionString = ConnectionStringFor(strMDBFileName);
  });
  // Always answers an empty Variant.
  return {};
}

// The record set is created and configured but not opened; the caller opens it. If creation fails
// under the guard, the pointer stays null.
db::RecordsetPtr clsMyAdoUtils::getNewRecordSet() {
  db::RecordsetPtr rs;
  Trap trap(kModule, "getNewRecordSet");
  trap([&] {
    rs = db::Recordset::Create();
    rs->CursorType(db::CursorType::Dynamic);
    rs->CursorLocation(db::CursorLocation::Client);
    rs->LockType(db::LockType::Pessimistic);
  });
  return rs;
}

// Conn() opens the connection when needed, and Deref raises an error when the pointer is null.
db::Connection& clsMyAdoUtils::cat() { return vb::Deref(Conn()); }

// Any state other than Open, or no object at all, leads to OpenConn. If the open fails, conn_
// holds the new, unopened object and that object is returned.
db::ConnectionPtr clsMyAdoUtils::Conn() {
  Trap trap(kModule, "Conn[Get]");
  trap([&] {
    if (!conn_ || conn_->State() != db::ObjectState::Open) OpenConn();
  });
  return conn_;
}

// The old connection is replaced without being closed. The next getter call opens the new one if
// it is not open.
void clsMyAdoUtils::Conn(db::ConnectionPtr aConn) {
  Trap trap(kModule, "Conn[Set]");
  trap([&] { conn_ = std::move(aConn); });
}

// A fresh object replaces conn_ on every call; the previous object is not reopened.
void clsMyAdoUtils::OpenConn() {
  Trap trap(kModule, "OpenConn");
  trap([&] {
    conn_ = db::Connection::Create();
    conn_->Open(ConnectionString);
  });
}

// A missing or already closed connection is left as it is.
void clsMyAdoUtils::CloseConn() {
  Trap trap(kModule, "CloseConn");
  trap([&] {
    if (conn_ && conn_->State() == db::ObjectState::Open) conn_->Close();
  });
}

// The collection starts empty, so a failure under the guard answers an empty list rather than
// null.
MyCollectionPtr clsMyAdoUtils::getTables() {
  auto list = clsMyCollection::New();
  Trap trap(kModule, "getTables");
  trap([&] { list = clsMyCollection::Of(db::catalog::Tables(cat())); });
  return list;
}

MyCollectionPtr clsMyAdoUtils::getFields(const std::string& TableName) {
  auto list = clsMyCollection::New();
  Trap trap(kModule, "getFields");
  trap([&] { list = clsMyCollection::Of(db::catalog::ColumnNames(cat(), TableName)); });
  return list;
}

// Unlike getTables and getFields, this starts from null, so a failure answers a null pointer. The
// key fields come from clsTableCols, not from this connection's catalogue.
MyCollectionPtr clsMyAdoUtils::getPKFields(const std::string& TableName) {
  MyCollectionPtr list;
  Trap trap(kModule, "getPKFields");
  trap([&] { list = clsTableCols().getPKeys(TableName); });
  return list;
}

// The text class that callers compare against. For example, Currency gives NUMBER and DBTimeStamp
// gives DATE; any type not listed falls to OTHER.
std::string clsMyAdoUtils::TypeClass(db::DataType type) {
  switch (type) {
    case db::DataType::SmallInt:
    case db::DataType::Integer:
    case db::DataType::Single:
    case db::DataType::Double:
    case db::DataType::Currency:
    case db::DataType::Decimal:
    case db::DataType::TinyInt:
    case db::DataType::UnsignedTinyInt:
    case db::DataType::BigInt:
    case db::DataType::Numeric:
      return "NUMBER";
    case db::DataType::Date:
    case db::DataType::DBTimeStamp:
      return "DATE";
    case db::DataType::Char:
    case db::DataType::WChar:
    case db::DataType::VarChar:
    case db::DataType::LongVarChar:
    case db::DataType::VarWChar:
    case db::DataType::LongVarWChar:
      return "STRING";
    default:
      return "OTHER";
  }
}

// Either name empty answers NA without touching the database. Otherwise the first column whose
// name matches case-insensitively decides the class. A name that is not found raises ItemNotFound
// inside the guard, with Table.Field added to the message.
std::string clsMyAdoUtils::getFieldDataType(const std::string& TableName, const std::string& FieldName) {
  std::string kind;
  Trap trap(kModule, "getFieldDataType");
  trap([&] {
    if (TableName.empty() || FieldName.empty()) {
      kind = "NA";
      return;
    }
    for (const db::ColumnInfo& column : db::catalog::Columns(cat(), TableName)) {
      if (vb::TextEquals(column.name, FieldName)) {
        kind = TypeClass(column.type);
        return;
      }
    }
    throw vb::VbError(vb::err::ItemNotFound,
                      vb::ErrorDescription(vb::err::ItemNotFound) + " (" + TableName + "." + FieldName + ")");
  });
  return kind;
}

// The value is checked before the type, so a Null value gives NA whatever the column's type. The
// same column can answer NA on one row and NUMBER on the next.
std::string clsMyAdoUtils::getFieldDataTypeNew(const db::Field& Field) {
  std::string kind;
  Trap trap(kModule, "getFieldDataTypeNew");
  trap([&] { kind = Field.Value().IsNull() ? "NA" : TypeClass(Field.Type()); });
  return kind;
}

vb::Variant clsMyAdoUtils::Dlookup(const std::string& fld, const std::string& Tname, const std::string& whereclause) {
  vb::Variant value;
  Trap trap(kModule, "Dlookup");
  trap([&] {
    db::Connection& conn = vb::Deref(Conn());
    // The names enter the statement only as the catalogue knows them: the
    // table, and the column that `fld` names from its tenth character on,
    // after a lead of nine characters that may only ask for DISTINCT rows.
    const std::string table = db::catalog::RequireSqlName(conn, Tname);
    // For example, "DISTINCT Total" gives the lead DISTINCT and the column Total. Nine blanks
    // followed by Total give an empty lead and a plain select. A bare "Total" raises an error,
    // because its first nine characters are neither blank nor DISTINCT.
    const std::string lead = vb::Trim(vb::Left(fld, 9));
    if (!lead.empty() && !vb::TextEquals(lead, "DISTINCT")) vb::Raise(vb::err::InvalidProcedureCall);
    const std::string column = vb::Mid(fld, 10);
    const std::vector<std::string> columns = db::catalog::ColumnNames(conn, Tname);
    // The column must be one the catalogue reports for the table, compared case-insensitively,
    // before its quoted name goes into the statement.
    if (!vb::InList(columns, column, vb::TextEquals)) vb::Raise(vb::err::ItemNotFound);
    const db::RecordsetPtr rs = getNewRecordSet();
    vb::Deref(rs).Open("Select " + std::string(lead.empty() ? "" : "DISTINCT ") + db::QuoteName(column) + " from " +
                           table + " where " + whereclause,
                       Conn());
    // Only the current row after Open, the first one, is read.
    value = rs->Value(column);
  });
  return value;
}
