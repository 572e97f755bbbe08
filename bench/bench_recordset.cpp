// The record set against plain SQLite loops doing the same work:
//   open:   reading a 100,000-row table into a record set, against a
//           sqlite3_step loop that reads the same rows into vectors;
//   submit: writing 10,000 added rows with UpdateBatch, against a prepared
//           INSERT loop in one transaction.
// Prints the ratio of each pair at the end, of the wall time and of the CPU
// time.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "RatioReporter.h"
#include "db/Connection.h"
#include "db/Recordset.h"

namespace {

constexpr int kOpenRows = 100000;
constexpr int kSubmitRows = 10000;

// The primary key spans six columns. The rows inserted below vary only in SCHOOL_DISTRICT_ID,
// RES_SCHOOL_DISTRICT_ID and TaxType, so those combinations must stay distinct.
const char* kSchema =
    "CREATE TABLE Tax (FISCAL_YEAR INTEGER NOT NULL, PERIOD_ID INTEGER NOT NULL, COUNTY_ID INTEGER NOT NULL, "
    "SCHOOL_DISTRICT_ID INTEGER NOT NULL, RES_SCHOOL_DISTRICT_ID INTEGER NOT NULL, TaxType SMALLINT NOT NULL, "
    "ResCountyName VARCHAR(50) COLLATE NOCASE, Secured CURRENCY, Unsecured CURRENCY, HOX CURRENCY, Total CURRENCY, "
    "Explanation TEXT COLLATE NOCASE, CERT_KEY INTEGER, "
    "PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, RES_SCHOOL_DISTRICT_ID, TaxType))";

std::filesystem::path DatabaseFile(const char* name) {
  return std::filesystem::temp_directory_path() / (std::string("levbench-") + name + ".db");
}

// Returns an open connection to a new database holding the given number of rows.
db::ConnectionPtr FreshDatabase(const char* name, int rows) {
  auto path = DatabaseFile(name);
  // Removing any earlier file gives every call an empty database before the schema is created.
  std::filesystem::remove(path);
  auto conn = db::Connection::Create();
  conn->Open(db::Connection::ConnectionStringFor(path.string()), true);
  conn->ExecuteScript(kSchema);
  db::Transaction trans(*conn);
  for (int i = 0; i < rows; ++i) {
    // i / 1000 and i % 1000 keep the key distinct; for example, row 12345 gets district 12,
    // residence district 345 and TaxType 1. HOX is always NULL, and Explanation is "Late roll"
    // only when i is a multiple of 7.
    conn->Execute("INSERT INTO Tax VALUES (2019, 2, 19, ?, ?, ?, 'Sample County', ?, ?, NULL, ?, ?, ?)",
                  {vb::Variant(i / 1000), vb::Variant(i % 1000), vb::Variant(static_cast<std::int16_t>(i % 2)),
                   vb::Variant(1500.25 + i), vb::Variant(75), vb::Variant(1575.25 + i),
                   vb::Variant(i % 7 ? "" : "Late roll"), vb::Variant(i * 7919)});
  }
  trans.Commit();
  return conn;
}

// --- open --------------------------------------------------------------------

using Cell = std::variant<std::monostate, long long, double, std::string>;

void BM_Open_SqliteBaseline(benchmark::State& state) {
  auto conn = FreshDatabase("open", kOpenRows);
  bench::CpuCounter cpu(state);
  for (auto _ : state) {
    const bench::CpuCounter::Scope counted(cpu);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(conn->Handle(), "SELECT * FROM Tax", -1, &stmt, nullptr);
    // The column count of the prepared statement, 13 for this table, is known before the first
    // step.
    const int n = sqlite3_column_count(stmt);
    std::vector<std::vector<Cell>> rows;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      std::vector<Cell>& row = rows.emplace_back();
      row.reserve(static_cast<std::size_t>(n));
      for (int i = 0; i < n; ++i) {
        switch (sqlite3_column_type(stmt, i)) {
          case SQLITE_INTEGER: row.emplace_back(static_cast<long long>(sqlite3_column_int64(stmt, i))); break;
          case SQLITE_FLOAT: row.emplace_back(sqlite3_column_double(stmt, i)); break;
          case SQLITE_TEXT:
            // The length comes from sqlite3_column_bytes, so the text is copied whole, embedded
            // NUL bytes included.
            row.emplace_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)),
                                         static_cast<std::size_t>(sqlite3_column_bytes(stmt, i))));
            break;
          // NULL cells, such as HOX, are stored as std::monostate.
          default: row.emplace_back(); break;
        }
      }
    }
    sqlite3_finalize(stmt);
    benchmark::DoNotOptimize(rows.data());
  }
}

void BM_Open_Recordset(benchmark::State& state) {
  // Builds its own 100,000-row file under the same name as the baseline's, replacing that file,
  // before timing starts.
  auto conn = FreshDatabase("open", kOpenRows);
  bench::CpuCounter cpu(state);
  for (auto _ : state) {
    const bench::CpuCounter::Scope counted(cpu);
    auto rs = db::Recordset::Query("SELECT * FROM Tax", conn);
    benchmark::DoNotOptimize(rs->RecordCount());
  }
}

// --- submit ------------------------------------------------------------------

// Only the writing is timed: making the database and the rows, and
// releasing them afterwards, happen with the clock paused.
void BM_Submit_SqliteBaseline(benchmark::State& state) {
  db::ConnectionPtr conn;
  bench::CpuCounter cpu(state);
  for (auto _ : state) {
    state.PauseTiming();
    // The old connection is released before FreshDatabase removes and recreates the same file.
    conn.reset();
    conn = FreshDatabase("submit", 0);
    state.ResumeTiming();
    // The Scope begins after ResumeTiming, so CPU counting covers only the inserts.
    const bench::CpuCounter::Scope counted(cpu);
    sqlite3* db = conn->Handle();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO Tax (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
                       "RES_SCHOOL_DISTRICT_ID, TaxType, ResCountyName, Secured, Unsecured, Total, CERT_KEY) "
                       "VALUES (?,?,?,?,?,?,?,?,?,?,?)",
                       -1, &stmt, nullptr);
    for (int i = 0; i < kSubmitRows; ++i) {
      sqlite3_bind_int(stmt, 1, 2019);
      sqlite3_bind_int(stmt, 2, 2);
      sqlite3_bind_int(stmt, 3, 19);
      // i / 100 and i % 100 give 100 × 100 distinct pairs for 10,000 rows with TaxType 0; for
      // example, i = 9999 gives 99 and 99.
      sqlite3_bind_int(stmt, 4, i / 100);
      sqlite3_bind_int(stmt, 5, i % 100);
      sqlite3_bind_int(stmt, 6, 0);
      // SQLITE_TRANSIENT makes SQLite take its own copy of the text.
      sqlite3_bind_text(stmt, 7, "Sample County", -1, SQLITE_TRANSIENT);
      sqlite3_bind_double(stmt, 8, 1500.25 + i);
      sqlite3_bind_int(stmt, 9, 75);
      sqlite3_bind_double(stmt, 10, 1575.25 + i);
      sqlite3_bind_int(stmt, 11, i * 7919);
      sqlite3_step(stmt);
      sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  }
}

void BM_Submit_Recordset(benchmark::State& state) {
  db::ConnectionPtr conn;
  db::RecordsetPtr rs;
  bench::CpuCounter cpu(state);
  for (auto _ : state) {
    state.PauseTiming();
    // The record set is released before its connection, then both are made again.
    rs.reset();
    conn.reset();
    conn = FreshDatabase("submit", 0);
    // WHERE 0 returns no rows, only the table's columns, to which the rows are added.
    rs = db::Recordset::Query("SELECT * FROM Tax WHERE 0", conn);
    // The set is detached while the rows are added and reattached to the connection just before
    // timing begins.
    rs->ActiveConnection(nullptr);
    for (int i = 0; i < kSubmitRows; ++i) {
      rs->AddNew();
      // The indices follow the schema's column order. Column 9 (HOX) and column 11 (Explanation)
      // are left unset, as in the baseline's INSERT column list.
      rs->SetValue(0, 2019);
      rs->SetValue(1, 2);
      rs->SetValue(2, 19);
      rs->SetValue(3, i / 100);
      rs->SetValue(4, i % 100);
      rs->SetValue(5, 0);
      rs->SetValue(6, vb::Variant("Sample County"));
      rs->SetValue(7, 1500.25 + i);
      rs->SetValue(8, 75);
      rs->SetValue(10, 1575.25 + i);
      rs->SetValue(12, i * 7919);
    }
    rs->Update();
    rs->ActiveConnection(conn);
    state.ResumeTiming();
    const bench::CpuCounter::Scope counted(cpu);
    // Only UpdateBatch is timed and counted; it writes the 10,000 added rows.
    rs->UpdateBatch();
  }
}

// Nine repetitions of each (bench::Initialize); the ratios compare the
// medians, so that a burst of other work on the machine moves them less.
BENCHMARK(BM_Open_SqliteBaseline)->Unit(benchmark::kMillisecond)->MinTime(1.0)->ReportAggregatesOnly(true);
BENCHMARK(BM_Open_Recordset)->Unit(benchmark::kMillisecond)->MinTime(1.0)->ReportAggregatesOnly(true);
BENCHMARK(BM_Submit_SqliteBaseline)->Unit(benchmark::kMillisecond)->MinTime(1.0)->ReportAggregatesOnly(true);
BENCHMARK(BM_Submit_Recordset)->Unit(benchmark::kMillisecond)->MinTime(1.0)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  // Initialize runs before the reporter and the benchmarks, and it receives the command-line
  // arguments.
  bench::Initialize(&argc, argv);
  bench::RatioReporter reporter({
      {"open 100,000 rows", "BM_Open_Recordset", "BM_Open_SqliteBaseline", 1.0},
      {"submit 10,000 added rows", "BM_Submit_Recordset", "BM_Submit_SqliteBaseline", 1.15},
  });
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  // Both database files are removed after the runs, since FreshDatabase leaves them in the
  // temporary directory.
  std::filesystem::remove(DatabaseFile("open"));
  std::filesystem::remove(DatabaseFile("submit"));
  return 0;
}
