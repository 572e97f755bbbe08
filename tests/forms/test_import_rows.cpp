// The rows of an import written by key or by column name
// (forms/ImportTables.h): a wide row added when missing and then completed
// column by column, in one statement or in parts of columns.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "FormsFixture.h"
#include "ImportTables.h"
#include "db/Catalog.h"
#include "db/Recordset.h"
#include "vb/Conversions.h"

namespace {

using ImportRowsTest = FormsTest;

TEST_F(ImportRowsTest, AWideRowIsAddedWhenMissingAndThenUpdatedColumnByColumnLeavingTheOthers) {
  const std::vector<std::string> columns = db::catalog::ColumnNames(*conn_, "ATT_SD");
  ASSERT_GT(columns.size(), 75u);
  // The agency key and the first 65 data columns, in the table's order.
  auto row = [&](int base) {
    std::string sql = "SELECT 2019 AS FISCAL_YEAR, 2 AS PERIOD_ID, 19 AS COUNTY_ID, 612 AS SCHOOL_DISTRICT_ID,"
                      " 0 AS SCHOOL_ID";
    for (std::size_t i = 5; i < 70; ++i)
      sql += ", " + std::to_string(base + static_cast<int>(i)) + " AS " + db::QuoteName(columns[i]);
    return db::Recordset::Query(sql, conn_);
  };
  auto value = [&](std::size_t column, int district = 612) {
    return vb::TextOf(conn_->Scalar("SELECT " + db::QuoteName(columns[column]) +
                                    " FROM ATT_SD WHERE SCHOOL_DISTRICT_ID = ?", {vb::Variant(district)}));
  };
  // A neighbour of another district that must stay as it is.
  conn_->Execute("INSERT INTO ATT_SD (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, " +
          db::QuoteName(columns[5]) + ") VALUES (2019, 2, 19, 613, 0, 7)");

  auto added = row(1000);
  forms::WriteByColumnName(*conn_, *added, "ATT_SD", 0);
  const std::vector<std::pair<std::size_t, std::string>> afterAdd = {{5, "1005"}, {35, "1035"}, {69, "1069"}, {70, ""}};
  for (const auto& [column, text] : afterAdd) EXPECT_EQ(value(column), text) << columns[column];

  conn_->Execute("UPDATE ATT_SD SET " + db::QuoteName(columns[70]) + " = 5 WHERE SCHOOL_DISTRICT_ID = 612");
  auto updated = row(2000);
  forms::WriteByColumnName(*conn_, *updated, "att_sd", 0);
  const std::vector<std::pair<std::size_t, std::string>> afterUpdate = {{5, "2005"}, {65, "2065"}, {69, "2069"}, {70, "5"}};
  for (const auto& [column, text] : afterUpdate) EXPECT_EQ(value(column), text) << columns[column];
  EXPECT_EQ(vb::CLng(conn_->Scalar("SELECT count(*) FROM ATT_SD WHERE SCHOOL_DISTRICT_ID = 612")), 1);
  EXPECT_EQ(value(5, 613), "7");

  // The key columns alone write nothing.
  auto keysOnly = db::Recordset::Query(
      "SELECT 2019 AS FISCAL_YEAR, 2 AS PERIOD_ID, 19 AS COUNTY_ID, 614 AS SCHOOL_DISTRICT_ID, 0 AS SCHOOL_ID", conn_);
  forms::WriteByColumnName(*conn_, *keysOnly, "ATT_SD", 0);
  EXPECT_EQ(vb::CLng(conn_->Scalar("SELECT count(*) FROM ATT_SD WHERE SCHOOL_DISTRICT_ID = 614")), 0);
}

}  // namespace
