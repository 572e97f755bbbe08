/*
 * Reads and writes a database through calls that each choose a connection first: the caller's, the
 * shared working-database connection, or a new one opened for that call. Queries come back as
 * record sets, detached from their connection unless the caller asks otherwise; SubmitRecordset
 * attaches a set only for its batch write. ExecuteQuery, ZapTable and AddTable run statements;
 * ZapTable and AddTable check table names against the catalog before they build SQL. Inside most
 * calls a Trap handles errors and leaves a null record set or false as the result; SubmitRecordset
 * has no trap of its own.
 */
#include "clsDataAccess.h"

#include "clsMyAdoUtils.h"
#include "db/Catalog.h"
#include "modGlobals.h"
#include "vb/ScopeExit.h"
#include "zelErrHandler.h"

namespace {

constexpr const char* kModule = "clsDataAccess";

// The connection a call works on: the one given; else the shared connection
// when the text names the working database; else one of the call's own to
// the other file, closed when the last reference to it goes.
db::ConnectionPtr ConnectionFor(const db::ConnectionPtr& given, const std::string& strConnect) {
  if (given) return given;
  if (modGlobals::gobjAdoUtils && modGlobals::gobjAdoUtils->IsWorkingDatabase(strConnect))
    return modGlobals::SharedConnection();
  // A connection opened here belongs to whoever holds the returned pointer. It stays open while a
  // record set or the caller keeps a reference to it.
  return db::Connection::OpenNew(strConnect);
}

}  // namespace

db::RecordsetPtr clsDataAccess::GetRecordset(const std::string& strSQLQuery, const std::string& strConnect,
                                             db::ConnectionPtr objConnection, bool blnLeaveConnected, int CursorLoc,
                                             int CursorType, int LockType, int /*CmdType*/) {
  db::RecordsetPtr result;
  Trap trap(kModule, "GetRecordset");
  trap([&] {
    db::ConnectionPtr conn = ConnectionFor(objConnection, strConnect);
    auto rs = db::Recordset::Create();
    // The three integers are cast straight to the enumerations, so callers pass the library's
    // numeric values.
    rs->CursorLocation(static_cast<db::CursorLocation>(CursorLoc));
    rs->CursorType(static_cast<db::CursorType>(CursorType));
    rs->LockType(static_cast<db::LockType>(LockType));
    rs->Open(strSQLQuery, conn);
    // A detached set can still be read after its connection goes away. With blnLeaveConnected the
    // set keeps its connection, and a connection opened just for this call stays open as long as
    // the set does.
    if (!blnLeaveConnected) rs->ActiveConnection(nullptr);
    result = rs;
  });
  // Null when any step above failed.
  return result;
}

db::RecordsetPtr clsDataAccess::GetRecordset(const std::string& strSQLQuery, const std::vector<vb::Variant>& params,
                                             const std::string& strConnect, db::ConnectionPtr objConnection) {
  db::RecordsetPtr result;
  Trap trap(kModule, "GetRecordset");
  trap([&] {
    auto rs = db::Recordset::Query(strSQLQuery, ConnectionFor(objConnection, strConnect), params);
    // Parameterized queries are always detached; this overload has no option to keep the
    // connection.
    rs->ActiveConnection(nullptr);
    result = rs;
  });
  return result;
}

void clsDataAccess::SubmitRecordset(db::Recordset& rsSet, const std::string& strConnect,
                                    db::ConnectionPtr objConnection) {
  db::ConnectionPtr conn = ConnectionFor(objConnection, strConnect);
  // The record set is connected only for the write, whatever happens.
  vb::ScopeExit disconnect([&] { rsSet.ActiveConnection(nullptr); });
  rsSet.ActiveConnection(conn);
  rsSet.UpdateBatch();
}

bool clsDataAccess::ExecuteQuery(const std::string& strSQLQuery, const std::string& strConnect,
                                 db::ConnectionPtr objConnection) {
  // Forwards to the parameterized overload with an empty parameter list.
  return ExecuteQuery(strSQLQuery, {}, strConnect, std::move(objConnection));
}

bool clsDataAccess::ExecuteQuery(const std::string& strSQLQuery, const std::vector<vb::Variant>& params,
                                 const std::string& strConnect, db::ConnectionPtr objConnection) {
  db::ConnectionPtr conn;
  bool ran = false;
  Trap trap(kModule, "ExecuteQuery");
  // The statement needs the connection: after a failed open nothing follows.
  if (!trap([&] { conn = ConnectionFor(objConnection, strConnect); })) return false;
  trap([&] {
    conn->Execute(strSQLQuery, params);
    // Set only after Execute returns without an error, so a failed statement answers false.
    ran = true;
  });
  return ran;
}

bool clsDataAccess::ZapTable(const std::string& sTable, const std::string& strConnect, const std::string& sWhere,
                             const std::vector<vb::Variant>& params) {
  bool deleted = false;
  Trap trap(kModule, "ZapTable");
  trap([&] {
    // The connection is opened here and passed down, so the name check and the delete share it;
    // for another file, this means one connection serves both steps.
    db::ConnectionPtr conn = ConnectionFor(nullptr, strConnect);
    // RequireSqlName checks the table against the catalog and answers the form of its name used in
    // the statement.
    const std::string table = db::catalog::RequireSqlName(*conn, sTable);
    std::string sql = "DELETE FROM " + table;
    // Example: sWhere "Code = ?" with params {5} gives "DELETE FROM <table> WHERE Code = ?". An
    // empty sWhere deletes every row.
    if (!sWhere.empty()) sql += " WHERE " + sWhere;
    deleted = ExecuteQuery(sql, params, strConnect, conn);
  });
  return deleted;
}

void clsDataAccess::AddTable(db::Connection& dbsNew, const std::string& TableName) {
  Trap trap(kModule, "AddTable");
  trap([&] {
    // The table's definition is read from the catalog behind the shared utilities and recreated in
    // dbsNew.
    db::Connection& cat = modGlobals::AdoUtils().cat();
    db::catalog::RequireSqlName(cat, TableName);  // a missing table is the statement error
    // The catalog's own spelling of the name is used for the column and key lookups and for the
    // new table.
    const std::string table = db::catalog::TableName(cat, TableName);
    std::string columns;
    for (const db::ColumnInfo& column : db::catalog::Columns(cat, table)) {
      if (!columns.empty()) columns += ", ";
      // Numeric columns become DOUBLE; other columns keep their declared type text, and a column
      // without one gets no type at all.
      std::string declared = column.type == db::DataType::Numeric ? std::string("DOUBLE") : column.declaredType;
      columns += db::QuoteName(column.name) + (declared.empty() ? "" : " " + declared);
      // Example: a text column "name" declared VARCHAR(50) becomes the quoted name followed by
      // "VARCHAR(50) COLLATE NOCASE".
      if (column.type == db::DataType::VarWChar || column.type == db::DataType::LongVarWChar) columns += " COLLATE NOCASE";
    }
    std::string key;
    // Key columns are joined with ", " in the order the catalog lists them; a table without a key
    // gets no PRIMARY KEY clause.
    for (const std::string& name : db::catalog::PrimaryKey(cat, table)) key += (key.empty() ? "" : ", ") + db::QuoteName(name);
    if (!key.empty()) columns += ", PRIMARY KEY (" + key + ")";
    dbsNew.Execute("CREATE TABLE " + db::QuoteName(table) + " (" + columns + ")");
  });
}
