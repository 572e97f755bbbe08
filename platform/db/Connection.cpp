/*
 * Wraps one SQLite handle. Connection opens the file named by a connection string's Data Source
 * part, prepares statements and keeps them in a multimap keyed by their SQL text, and turns
 * database errors into VbErrors with testable numbers. A Statement is a move-only lease of one
 * prepared handle; its destructor hands the handle to Connection::Release, which resets it and
 * puts it back in the cache, or finalizes it when the connection is closed or the cache is full.
 * Transactions nest as a counter: level 1 is BEGIN IMMEDIATE, deeper levels are savepoints named
 * after the level below, and the scoped Transaction rolls back down to its own level unless
 * committed. BindValue and ReadValue convert between Variants and SQLite values, ReadValue
 * choosing by the declared field type and falling back to the stored kind.
 */
#include "db/Connection.h"

#include <sqlite3.h>

#include <cctype>
#include <cmath>
#include <filesystem>

#include "db/SqlFunctions.h"
#include "vb/Conversions.h"

namespace db {
namespace {

// The cast to unsigned char keeps bytes above 127 (UTF-8) from reaching isspace as negative
// values; "  a b " gives "a b", and all blanks give an empty string.
std::string TrimBlanks(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return std::string(s.substr(b, e - b));
}

// Open turns on extended result codes, so the low byte is masked off first:
// SQLITE_CONSTRAINT_UNIQUE (2067) becomes 19, SQLITE_CONSTRAINT.
long ErrorNumberOf(int code) {
  switch (code & 0xff) {
    case SQLITE_CONSTRAINT:
    case SQLITE_MISMATCH:
      return vb::err::IntegrityViolation;
    case SQLITE_ERROR:
      return vb::err::SqlError;
    default:
      return vb::err::Unspecified;
  }
}

}  // namespace

// --- Statement ---------------------------------------------------------------

Statement::Statement(Connection* owner, sqlite3_stmt* stmt, std::string sql,
                     std::shared_ptr<const ResultColumns> columns, int columnsPrepared)
    : owner_(owner), stmt_(stmt), sql_(std::move(sql)), columns_(std::move(columns)),
      columnsPrepared_(columnsPrepared) {}

// Nulling the source's handle keeps its destructor from releasing the same statement a second
// time.
Statement::Statement(Statement&& other) noexcept
    : owner_(other.owner_),
      stmt_(other.stmt_),
      sql_(std::move(other.sql_)),
      columns_(std::move(other.columns_)),
      columnsPrepared_(other.columnsPrepared_) {
  other.stmt_ = nullptr;
  other.owner_ = nullptr;
}

Statement& Statement::operator=(Statement&& other) noexcept {
  if (this != &other) {
    // The handle held before is released to the cache first; overwriting it would lose it.
    if (stmt_) owner_->Release(*this);
    owner_ = other.owner_;
    stmt_ = other.stmt_;
    sql_ = std::move(other.sql_);
    columns_ = std::move(other.columns_);
    columnsPrepared_ = other.columnsPrepared_;
    other.stmt_ = nullptr;
    other.owner_ = nullptr;
  }
  return *this;
}

Statement::~Statement() {
  if (stmt_) owner_->Release(*this);
}

std::shared_ptr<const ResultColumns> Statement::KeptColumns() const {
  // The REPREPARE counter rises each time the database prepares the statement again after a schema
  // change, so a count that differs from the one saved means the columns may be stale; the default
  // of -1 never equals a count, giving null until KeepColumns runs.
  if (!stmt_ || sqlite3_stmt_status(stmt_, SQLITE_STMTSTATUS_REPREPARE, 0) != columnsPrepared_) return nullptr;
  return columns_;
}

void Statement::KeepColumns(std::shared_ptr<const ResultColumns> columns) {
  if (!stmt_) return;
  columns_ = std::move(columns);
  columnsPrepared_ = sqlite3_stmt_status(stmt_, SQLITE_STMTSTATUS_REPREPARE, 0);
}

void Statement::Bind(const std::vector<vb::Variant>& params) {
  // The count is the largest parameter index: a text that uses ?1 twice and then two bare ? has
  // three, as the catalogue's lookup binds.
  int expected = sqlite3_bind_parameter_count(stmt_);
  if (static_cast<int>(params.size()) != expected) {
    throw vb::VbError(vb::err::SqlError, "The statement takes " + std::to_string(expected) +
                                             " values but was given " + std::to_string(params.size()) + ".");
  }
  for (std::size_t i = 0; i < params.size(); ++i) BindValue(stmt_, static_cast<int>(i + 1), params[i]);
}

void Statement::Reset() {
  sqlite3_reset(stmt_);
  // Clearing the bindings makes parameters left unbound on the next run read as NULL.
  sqlite3_clear_bindings(stmt_);
}

void Statement::Bind(int index, const vb::Variant& value) { BindValue(stmt_, index, value); }

bool Statement::Step() {
  int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  // Resetting puts the statement back at its start so it can be stepped again once released and
  // leased anew; RaiseLastError never returns.
  sqlite3_reset(stmt_);
  owner_->RaiseLastError();
}

// --- Binding -----------------------------------------------------------------

void BindValue(sqlite3_stmt* stmt, int index, const vb::Variant& value, TextBinding binding) {
  int rc = SQLITE_OK;
  switch (value.Type()) {
    case vb::VarType::Empty:
    case vb::VarType::Null:
      rc = sqlite3_bind_null(stmt, index);
      break;
    case vb::VarType::Boolean:
      // True goes in as -1; ReadValue's Boolean case treats any nonzero number as true.
      rc = sqlite3_bind_int(stmt, index, value.AsBool() ? -1 : 0);
      break;
    case vb::VarType::Integer:
      rc = sqlite3_bind_int(stmt, index, value.AsInteger());
      break;
    case vb::VarType::Long:
      rc = sqlite3_bind_int(stmt, index, value.AsLong());
      break;
    case vb::VarType::Double:
      rc = sqlite3_bind_double(stmt, index, value.AsDouble());
      break;
    case vb::VarType::Currency: {
      std::int64_t scaled = value.AsCurrency().scaled;
      // scaled holds the amount times 10000: 12 (120000) is bound as the integer 12, 12.5 (125000)
      // as the real 12.5.
      if (scaled % 10000 == 0)
        rc = sqlite3_bind_int64(stmt, index, scaled / 10000);
      else
        rc = sqlite3_bind_double(stmt, index, value.AsCurrency().ToDouble());
      break;
    }
    case vb::VarType::Decimal: {
      const vb::Decimal& d = value.AsDecimal();
      // Only a whole decimal under 2^62 in magnitude is bound as an integer: 42 goes in as 42,
      // while 1.5 or a very large whole number goes in as a double.
      if (d.Scale() == 0 && d.Magnitude() < (static_cast<unsigned __int128>(1) << 62))
        rc = sqlite3_bind_int64(stmt, index, d.ToInt64());
      else
        rc = sqlite3_bind_double(stmt, index, d.ToDouble());
      break;
    }
    case vb::VarType::Date: {
      std::string text = vb::ToIsoText(value.AsDate());
      // The text is a local that dies at the end of the block, so SQLITE_TRANSIENT makes the
      // database copy it before the call returns.
      rc = sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
      break;
    }
    case vb::VarType::String: {
      const std::string& s = value.AsString();
      rc = sqlite3_bind_text(stmt, index, s.data(), static_cast<int>(s.size()),
                             binding == TextBinding::InPlace ? SQLITE_STATIC : SQLITE_TRANSIENT);
      break;
    }
    case vb::VarType::Object:
      // An object has no SQL form, so it raises a type mismatch instead of binding.
      throw vb::VbError(vb::err::TypeMismatch, vb::ErrorDescription(vb::err::TypeMismatch));
  }
  // A failed bind, such as an index outside 1 to the parameter count (SQLITE_RANGE), raises with
  // the database's text for the code.
  if (rc != SQLITE_OK) {
    throw vb::VbError(vb::err::SqlError, std::string("A value could not be bound: ") + sqlite3_errstr(rc));
  }
}

// Each inner double quote is doubled: my"tab becomes "my""tab".
std::string QuoteName(std::string_view name) {
  std::string out = "\"";
  for (char c : name) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

// --- Connection --------------------------------------------------------------

Connection::~Connection() { Close(); }

ConnectionPtr Connection::OpenNew(const std::string& connectionString) {
  auto conn = Create();
  conn->Open(connectionString);
  return conn;
}

std::string Connection::ConnectionStringFor(std::string_view path) {
  // A path such as "a;b.db" is quoted so DataSourceOf does not end it at the ";", and a path with
  // blanks at either end is quoted so they are not trimmed away.
  const bool quote = path.find_first_of(";\"'") != std::string_view::npos ||
                     (!path.empty() && (std::isspace(static_cast<unsigned char>(path.front())) ||
                                        std::isspace(static_cast<unsigned char>(path.back()))));
  // Quoted as a name is: between double quotes, its own doubled.
  const std::string source = quote ? QuoteName(path) : std::string(path);
  return "Provider=SQLite;Data Source=" + source + ";Persist Security Info=False";
}

std::string Connection::DataSourceOf(std::string_view connectionString) {
  // "key=value" parts separated by ";"; a value may stand between double or
  // single quotes, inside which ";" is part of the value and a doubled quote
  // stands for one.
  const std::size_t n = connectionString.size();
  std::size_t i = 0;
  // Trace for "Provider=SQLite; Data Source = 'x;y.db' ;X=1": the key "Provider" takes SQLite,
  // then the trimmed key "Data Source" takes x;y.db, which is returned; the first Data Source
  // found wins.
  while (i < n) {
    const std::size_t eq = connectionString.find_first_of("=;", i);
    if (eq == std::string_view::npos) break;
    // A part with no "=" before its ";" is skipped whole.
    if (connectionString[eq] == ';') {
      i = eq + 1;
      continue;
    }
    const std::string key = TrimBlanks(connectionString.substr(i, eq - i));
    std::size_t j = eq + 1;
    while (j < n && std::isspace(static_cast<unsigned char>(connectionString[j]))) ++j;
    std::string value;
    if (j < n && (connectionString[j] == '"' || connectionString[j] == '\'')) {
      const char q = connectionString[j++];
      for (; j < n; ++j) {
        if (connectionString[j] != q) {
          value += connectionString[j];
        } else if (j + 1 < n && connectionString[j + 1] == q) {
          value += q;
          ++j;
        } else {
          ++j;
          break;
        }
      }
      // Anything between the closing quote and the next ";" is dropped.
      const std::size_t end = connectionString.find(';', j);
      i = end == std::string_view::npos ? n : end + 1;
    } else {
      std::size_t end = connectionString.find(';', j);
      if (end == std::string_view::npos) end = n;
      value = TrimBlanks(connectionString.substr(j, end - j));
      // When no ";" follows, i becomes n + 1 and the loop ends.
      i = end + 1;
    }
    if (vb::TextEquals(key, "Data Source")) return value;
  }
  return {};
}

void Connection::Open(const std::string& connectionString, bool createIfMissing) {
  if (db_) {
    throw vb::VbError(vb::err::ArgumentOutOfRange, kAlreadyOpen);
  }
  // An empty argument keeps the string set earlier through ConnectionString(value).
  if (!connectionString.empty()) connectionString_ = connectionString;
  std::string path = DataSourceOf(connectionString_);
  if (path.empty()) {
    throw vb::VbError(vb::err::NoConnection, "The connection string names no database file.");
  }
  // c_str() would stop at the NUL and open a file other than the one named.
  if (path.find('\0') != std::string::npos) {
    throw vb::VbError(vb::err::Unspecified, "The database path is not valid: it holds a NUL character.");
  }
  // Checked beforehand so that a missing file is reported by its name.
  if (!createIfMissing && !std::filesystem::exists(path)) {
    throw vb::VbError(vb::err::Unspecified, "Could not find file '" + path + "'.");
  }
  // A connection serves one thread at a time, so it takes no lock of its own
  // around each call into the database (two atomic operations for every
  // value bound or read).
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (createIfMissing ? SQLITE_OPEN_CREATE : 0);
  sqlite3* handle = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &handle, flags, nullptr);
  if (rc != SQLITE_OK) {
    // open_v2 can hand back a handle even when it fails; it is closed so it is not leaked, and
    // close_v2 accepts null.
    std::string message = handle ? sqlite3_errmsg(handle) : sqlite3_errstr(rc);
    sqlite3_close_v2(handle);
    throw vb::VbError(vb::err::Unspecified, "The database '" + path + "' cannot be opened: " + message);
  }
  sqlite3_extended_result_codes(handle, 1);
  // Waits up to 5000 ms for a lock another connection holds before failing as busy.
  sqlite3_busy_timeout(handle, 5000);
  // A file that is not a database fails here rather than at the first query.
  char* errmsg = nullptr;
  rc = sqlite3_exec(handle, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, &errmsg);
  if (rc != SQLITE_OK) {
    std::string message = errmsg ? errmsg : sqlite3_errstr(rc);
    sqlite3_free(errmsg);
    sqlite3_close_v2(handle);
    throw vb::VbError(vb::err::Unspecified, "The database '" + path + "' cannot be opened: " + message);
  }
  // db_ is set only after every check has passed, so a failure above leaves the connection closed.
  RegisterSqlFunctions(handle);
  db_ = handle;
  path_ = path;
  transLevel_ = 0;
}

void Connection::Close() {
  if (!db_) return;
  catalogCache_.reset();
  // Statements still leased keep their handles; close_v2 keeps the database alive until those are
  // finalized, which Release does once it finds db_ null.
  for (auto& [sql, cached] : cache_) sqlite3_finalize(cached.stmt);
  cache_.clear();
  sqlite3_close_v2(db_);
  db_ = nullptr;
  transLevel_ = 0;
}

void Connection::RequireOpen() const {
  if (!db_) throw vb::VbError(vb::err::ObjectClosed, vb::ErrorDescription(vb::err::ObjectClosed));
}

Statement Connection::Prepare(std::string_view sql) {
  RequireOpen();
  std::string key(sql);
  // The cached entry is taken out of the map, so two leases of the same text never share one
  // handle: the second is prepared afresh, and both go back in the multimap on release.
  if (auto it = cache_.find(key); it != cache_.end()) {
    Cached cached = std::move(it->second);
    cache_.erase(it);
    return Statement(this, cached.stmt, std::move(key), std::move(cached.columns), cached.columnsPrepared);
  }
  sqlite3_stmt* stmt = nullptr;
  const char* tail = nullptr;
  int rc = sqlite3_prepare_v2(db_, key.c_str(), static_cast<int>(key.size()), &stmt, &tail);
  if (rc != SQLITE_OK) RaiseLastError(key);
  // A text of only blanks or comments prepares to no statement.
  if (!stmt) throw vb::VbError(vb::err::SqlError, "The statement is empty.");
  while (tail && *tail && std::isspace(static_cast<unsigned char>(*tail))) ++tail;
  // Blanks or a ";" may follow the one statement; "SELECT 1; SELECT 2" is refused.
  if (tail && *tail && *tail != ';') {
    sqlite3_finalize(stmt);
    throw vb::VbError(vb::err::SqlError, "Only one statement can be run at a time: " + key);
  }
  return Statement(this, stmt, std::move(key));
}

void Connection::Release(Statement& statement) {
  sqlite3_stmt* stmt = statement.stmt_;
  statement.stmt_ = nullptr;
  // Reset and cleared before caching, so the next lease starts at the beginning and no text bound
  // in place stays referenced.
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  // Once the cache holds more than 256 statements, a released one is finalized instead.
  if (!db_ || cache_.size() > 256) {
    sqlite3_finalize(stmt);
    return;
  }
  cache_.emplace(std::move(statement.sql_), Cached{stmt, std::move(statement.columns_), statement.columnsPrepared_});
}

long long Connection::Execute(std::string_view sql, const std::vector<vb::Variant>& params) {
  Statement stmt = Prepare(sql);
  stmt.Bind(params);
  // Stepping to the end lets the statement finish its work; sqlite3_changes64 counts the rows that
  // the last INSERT, UPDATE or DELETE changed.
  while (stmt.Step()) {
  }
  return sqlite3_changes64(db_);
}

void Connection::ExecuteScript(std::string_view sql) {
  RequireOpen();
  std::string text(sql);
  char* errmsg = nullptr;
  // sqlite3_exec runs each statement of the text in turn, which Prepare refuses; nothing here goes
  // through the statement cache.
  int rc = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &errmsg);
  if (rc != SQLITE_OK) {
    std::string message = errmsg ? errmsg : sqlite3_errstr(rc);
    sqlite3_free(errmsg);
    throw vb::VbError(ErrorNumberOf(rc), message);
  }
}

vb::Variant Connection::Scalar(std::string_view sql, const std::vector<vb::Variant>& params) {
  Statement stmt = Prepare(sql);
  stmt.Bind(params);
  // No row gives Empty, whereas a NULL in the first column gives Null.
  if (!stmt.Step()) return {};
  return ReadValue(stmt.get(), 0, DataType::Variant);
}

int Connection::BeginTrans() {
  RequireOpen();
  // Prepared once and kept, as a merge opens a savepoint for each of its steps.
  if (transLevel_ == 0)
    Execute("BEGIN IMMEDIATE");
  else
    Execute("SAVEPOINT lev_" + std::to_string(transLevel_));
  // From level 1, the next call opens savepoint lev_1 and answers 2; CommitTrans at level 2
  // releases lev_1.
  return ++transLevel_;
}

void Connection::CommitTrans() {
  RequireOpen();
  if (transLevel_ == 0) throw vb::VbError(vb::err::Unspecified, "No transaction is active.");
  if (transLevel_ == 1)
    Execute("COMMIT");
  else
    Execute("RELEASE lev_" + std::to_string(transLevel_ - 1));
  // The level falls only after COMMIT or RELEASE succeeds, so a failed commit leaves it as it was.
  --transLevel_;
}

void Connection::RollbackTrans() {
  RequireOpen();
  if (transLevel_ == 0) throw vb::VbError(vb::err::Unspecified, "No transaction is active.");
  // A rollback can take the schema version back to a number that a later
  // change of layout reaches again: what the catalogue read goes.
  catalogCache_.reset();
  if (sqlite3_get_autocommit(db_)) {
    // The database has already rolled the whole transaction back (a full
    // disk, an I/O error, a rollback raised by a trigger): nothing is left
    // at any level.
    transLevel_ = 0;
    return;
  }
  // The level falls before the rollback runs, so it also falls when the script raises.
  const int level = transLevel_--;
  if (level == 1) {
    ExecuteScript("ROLLBACK");
  } else {
    std::string name = "lev_" + std::to_string(level - 1);
    // ROLLBACK TO undoes the savepoint's work but leaves it open; RELEASE then removes it. At
    // level 3 this names lev_2.
    ExecuteScript("ROLLBACK TO " + name + "; RELEASE " + name);
  }
}

Transaction::Transaction(Connection& conn) : conn_(conn), level_(conn.BeginTrans()) {}

Transaction::~Transaction() {
  if (done_) return;
  // Rolls back what this level did, unless the database has already rolled
  // the whole transaction back (the level is then gone).
  try {
    // Levels opened after this one and still open are rolled back first, innermost first, then
    // this one.
    if (conn_.State() == ObjectState::Open && conn_.TransactionLevel() >= level_) {
      while (conn_.TransactionLevel() > level_) conn_.RollbackTrans();
      conn_.RollbackTrans();
    }
  } catch (...) {
    // The failure that unwinds this scope is the one to report.
  }
}

void Transaction::Commit() {
  if (done_) throw vb::VbError(vb::err::Unspecified, "The transaction has already ended.");
  // Any level other than this one's ends the transaction without committing.
  if (conn_.TransactionLevel() != level_) {
    done_ = true;
    throw vb::VbError(vb::err::Unspecified, "The transaction was rolled back before it could be committed.");
  }
  conn_.CommitTrans();
  done_ = true;
}

// A database attached in memory has no file name to tell it from the one
// before it under the same name: attaching and detaching drop what the
// catalogue read.
void Connection::Attach(const std::string& path, const std::string& schemaName) {
  // The cache is dropped before the statement runs, so it is dropped even when the attach fails.
  catalogCache_.reset();
  Execute("ATTACH DATABASE ? AS " + QuoteName(schemaName), {vb::Variant(path)});
}

void Connection::Detach(const std::string& schemaName) {
  catalogCache_.reset();
  Execute("DETACH DATABASE " + QuoteName(schemaName));
}

long long Connection::LastInsertRowId() const {
  RequireOpen();
  return sqlite3_last_insert_rowid(db_);
}

long long Connection::Changes() const {
  RequireOpen();
  return sqlite3_changes64(db_);
}

void Connection::RaiseLastError(std::string_view context) const {
  int code = db_ ? sqlite3_extended_errcode(db_) : SQLITE_MISUSE;
  std::string message = db_ ? sqlite3_errmsg(db_) : "The connection is closed.";
  // Only statement errors such as a syntax error or a missing table get the SQL text appended,
  // e.g. "no such table: t (in: SELECT * FROM t)".
  if (!context.empty() && (code & 0xff) == SQLITE_ERROR) message += " (in: " + std::string(context) + ")";
  throw vb::VbError(ErrorNumberOf(code), message);
}

// --- Reading ------------------------------------------------------------------

namespace {

std::string_view TextView(sqlite3_value* v) {
  const unsigned char* text = sqlite3_value_text(v);
  // The bytes are read after the text so that they count the UTF-8 form just produced.
  return {reinterpret_cast<const char*>(text), static_cast<std::size_t>(sqlite3_value_bytes(v))};
}

vb::Variant StoredValue(sqlite3_value* v, int storage) {
  switch (storage) {
    case SQLITE_NULL:
      return vb::Null;
    case SQLITE_INTEGER:
      return vb::Variant::FromInt64(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
      return vb::Variant(sqlite3_value_double(v));
    default:
      // A BLOB also lands here and comes out as a string of its bytes.
      return vb::Variant(std::string(TextView(v)));
  }
}

}  // namespace

vb::Variant ReadValue(sqlite3_stmt* s, int col, DataType type) {
  // The column's value object is read directly: one call into the database
  // per value instead of one for its kind and one for its content. A
  // connection and its statements serve one thread at a time.
  sqlite3_value* v = sqlite3_column_value(s, col);
  const int storage = sqlite3_value_type(v);
  if (storage == SQLITE_NULL) return vb::Null;
  switch (type) {
    case DataType::SmallInt:
    case DataType::TinyInt:
    case DataType::UnsignedTinyInt:
      if (storage == SQLITE_INTEGER) {
        sqlite3_int64 n = sqlite3_value_int64(v);
        // 300 comes out as a 16-bit integer, 70000 as a 64-bit one.
        if (n >= INT16_MIN && n <= INT16_MAX) return vb::Variant(static_cast<std::int16_t>(n));
        return vb::Variant::FromInt64(n);
      }
      break;
    case DataType::Integer:
    case DataType::BigInt:
      if (storage == SQLITE_INTEGER) return vb::Variant::FromInt64(sqlite3_value_int64(v));
      break;
    case DataType::Single:
    case DataType::Double:
      if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT) return vb::Variant(sqlite3_value_double(v));
      break;
    case DataType::Currency:
      if (storage == SQLITE_INTEGER) {
        sqlite3_int64 n = sqlite3_value_int64(v);
        // The limit is 922337203685477; beyond it the value is handed out as stored rather than
        // overflowing when scaled.
        if (n > INT64_MAX / 10000 || n < INT64_MIN / 10000) break;
        return vb::Variant(vb::Currency{n * 10000});
      }
      if (storage == SQLITE_FLOAT) return vb::Variant(vb::Currency::FromDouble(sqlite3_value_double(v)));
      break;
    case DataType::Decimal:
    case DataType::Numeric:
      // A number that the decimal cannot hold is read as a double.
      if (storage == SQLITE_INTEGER) return vb::Variant(vb::Decimal(static_cast<std::int64_t>(sqlite3_value_int64(v))));
      try {
        if (storage == SQLITE_FLOAT) {
          const double d = sqlite3_value_double(v);
          // The raise sends a non-finite real to the handler below, which raises overflow again
          // since no double holds it.
          if (!std::isfinite(d)) vb::Raise(vb::err::Overflow);
          return vb::Variant(vb::Decimal::FromDouble(d));
        }
        // Text that does not parse as a decimal breaks out and is handed back as text.
        if (auto d = vb::Decimal::Parse(TextView(v))) return vb::Variant(*d);
      } catch (const vb::VbError& e) {
        if (e.Number() != vb::err::Overflow) throw;
        // Error 6 still when no double holds it either (infinity, 1E400).
        const vb::Variant stored = StoredValue(v, storage);
        const double d = vb::CDbl(stored);
        if (!std::isfinite(d)) vb::Raise(vb::err::Overflow);
        return vb::Variant(d);
      }
      break;
    case DataType::Date:
    case DataType::DBTimeStamp:
      if (storage == SQLITE_TEXT) {
        // ISO text that does not parse is handed back as text.
        if (auto d = vb::FromIsoText(TextView(v))) return vb::Variant(*d);
        break;
      }
      // A number outside the dates' range is error 6, as in every conversion.
      if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT)
        return vb::Variant(vb::CDate(vb::Variant(sqlite3_value_double(v))));
      break;
    case DataType::Boolean:
      // 0 and 0.0 read as false; any other number, -1 included, as true.
      if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT) return vb::Variant(sqlite3_value_double(v) != 0);
      break;
    case DataType::Char:
    case DataType::WChar:
    case DataType::VarChar:
    case DataType::LongVarChar:
    case DataType::VarWChar:
    case DataType::LongVarWChar:
      if (storage == SQLITE_TEXT) return vb::Variant(std::string(TextView(v)));
      // A number stored in a text column comes out as its text.
      return vb::Variant(vb::TextOf(StoredValue(v, storage)));
    default:
      break;
  }
  // A value stored in another kind than its column declares is handed out as
  // it is stored.
  return StoredValue(v, storage);
}

}  // namespace db
