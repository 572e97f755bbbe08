// What the imports write besides their rows: a wide row by column name
// (forms/ImportTables.h), added when missing and then completed column by
// column, in one statement or in parts of columns; and the edit checks of
// the forms that depend on an imported one (modCOE::ResetDependentForms).

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "FormsFixture.h"
#include "ImportTables.h"
#include "NeighbourRows.h"
#include "modCOEStatus.h"
#include "db/Catalog.h"
#include "db/Recordset.h"
#include "db/SqlText.h"
#include "vb/Conversions.h"

namespace {

class ImportRowsTest : public FormsTest {
 protected:
  // The status row of one form and agency, "" when there is none:
  // certificate|records|errors|warnings|whether the edit-check date is
  // empty|reason|corrected.
  std::string Status(int formNo, int district, int period, int school) {
    db::SqlText q;
    q << "SELECT CERTIFICATE_NUMBER, NUM_RECORD, NUM_ERROR, NUM_WARNING, LAST_EDIT_CHECK_DATE IS NULL, PY_REASON_CODE,"
         " PY_FORMS_CORRECTED FROM LEA_FORMS_STATUS WHERE FISCAL_YEAR = 2019 AND PERIOD_ID = "
      << db::Param(period) << " AND COUNTY_ID = 19 AND SCHOOL_DISTRICT_ID = " << db::Param(district)
      << " AND SCHOOL_ID = " << db::Param(school) << " AND FORM_NO = " << db::Param(formNo);
    auto rs = db::Recordset::Query(q.Sql(), conn_, q.Params());
    if (rs->Eof()) return "";
    std::string text;
    for (int i = 0; i < rs->FieldCount(); ++i) text += (i ? "|" : "") + Text(rs->Value(i));
    return text;
  }
  // A value as the ASCII files write it: Null empty.
  static std::string Text(const vb::Variant& v) { return v.IsNull() || v.IsEmpty() ? std::string() : vb::CStr(v); }
};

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

TEST_F(ImportRowsTest, WideRowsAreWrittenThirtyColumnsBesidesTheKeyAtATime) {
  const db::ConnectionPtr conn = conn_;
  // Test tables of the five key columns and n - 5 further columns.
  const auto create = [&](int columns) {
    const std::string name = "Wide" + std::to_string(columns);
    std::string sql = "CREATE TABLE " + name +
                      " (FISCAL_YEAR INTEGER NOT NULL, PERIOD_ID INTEGER NOT NULL, COUNTY_ID INTEGER NOT NULL,"
                      " SCHOOL_DISTRICT_ID INTEGER NOT NULL, SCHOOL_ID INTEGER NOT NULL";
    for (int i = 6; i <= columns; ++i) sql += ", C" + std::to_string(i) + " DOUBLE";
    conn_->Execute(sql + ", PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID))");
    return name;
  };
  const struct {
    std::string table;
    int statements;
  } cases[] = {{create(35), 1}, {create(36), 2}, {create(66), 3}, {"ATT_SD", 5}};
  for (const auto& c : cases) {
    if (c.table == "ATT_SD") {
      ASSERT_EQ(db::catalog::ColumnNames(*conn, "ATT_SD").size(), 131u);
    }
    const db::RecordsetPtr row = db::Recordset::Query("SELECT * FROM " + c.table + " WHERE 1 <> 1", conn);
    row->ActiveConnection(nullptr);
    row->AddNew();
    for (int i = 0; i < row->FieldCount(); ++i) row->SetValue(i, vb::Variant(i < 5 ? 2019 - 2017 * (i == 1) : i + 0.5));
    row->Update();
    EXPECT_EQ(forms::WriteByColumnName(*conn, *row, c.table, 30), c.statements) << c.table;
    const db::RecordsetPtr stored = db::Recordset::Query("SELECT * FROM " + c.table, conn);
    ASSERT_EQ(stored->RecordCount(), 1) << c.table;
    for (int i = 0; i < row->FieldCount(); ++i)
      EXPECT_EQ(Text(stored->Value(i)), Text(row->Value(i)))
          << c.table << " " << row->FieldInfo(i).name;
    // Written again, the row is completed in place, not doubled.
    row->SetValue(row->FieldCount() - 1, vb::Variant(7));
    row->Update();
    forms::WriteByColumnName(*conn, *row, c.table, 30);
    EXPECT_EQ(vb::CLng(conn->Scalar("SELECT COUNT(*) FROM " + c.table)), 1) << c.table;
    EXPECT_EQ(Text(conn->Scalar("SELECT " + row->FieldInfo(row->FieldCount() - 1).name + " FROM " +
                                                c.table)),
              "7")
        << c.table;
  }
}

TEST_F(ImportRowsTest, AnAsciiImportsDependentFormsLoseTheirEditCheckResults) {
  // Status rows of the district (school 0, and school 7 for form 102)
  // that hold an edit-check result; form 89 never depends on anything.
  const struct {
    const char* name;
    int formNo;
    int period;
    std::vector<std::pair<int, int>> present;  // further status rows: form, period
    std::vector<std::pair<int, int>> reset;    // status rows reset: form, period
    std::vector<int> presentYears = {2019};    // of the further rows
  } cases[] = {
      {"21 with its status row", 21, 2, {{21, 2}}, {{111, 2}, {112, 2}}},
      {"21 without", 21, 2, {}, {}},
      {"23 beside 26", 23, 2, {{26, 2}}, {{88, 2}}},
      {"23 alone", 23, 2, {{23, 2}}, {}},
      {"23 beside 26 of the years before and after", 23, 2, {{26, 2}}, {}, {2018, 2020}},
      {"26", 26, 2, {{26, 2}}, {{88, 2}, {91, 2}}},
      {"102 at P-1", 102, 1, {}, {{102, 2}, {102, 3}}},
      {"102 at P-2", 102, 2, {}, {{102, 3}}},
      {"102 Annual", 102, 3, {}, {}},
      {"another form", 29, 2, {{21, 2}, {26, 2}}, {}},
  };
  const std::pair<int, int> watched[] = {{111, 2}, {112, 2}, {88, 2}, {91, 2}, {102, 2}, {102, 3}, {111, 1}};
  for (const auto& c : cases) {
    conn_->Execute("DELETE FROM LEA_FORMS_STATUS");
    for (const auto& [form, period] : watched)
      conn_->Execute("INSERT INTO LEA_FORMS_STATUS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID,"
              " FORM_NO, NUM_RECORD, NUM_ERROR, NUM_WARNING, LAST_EDIT_CHECK_DATE) VALUES (2019, " +
              std::to_string(period) + ", 19, 64733, " + (form == 102 ? "7" : "0") + ", " + std::to_string(form) +
              ", 4, 2, 1, '2020-01-01')");
    // The same forms of the district's other school and a neighbour district.
    conn_->Execute("INSERT INTO LEA_FORMS_STATUS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID,"
            " FORM_NO, NUM_RECORD, NUM_ERROR) SELECT FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID + 1,"
            " SCHOOL_ID, FORM_NO, NUM_RECORD, NUM_ERROR FROM LEA_FORMS_STATUS");
    conn_->Execute("INSERT INTO LEA_FORMS_STATUS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID,"
            " FORM_NO, NUM_RECORD, NUM_ERROR) VALUES (2019, 3, 19, 64733, 8, 102, 4, 2)");
    for (const int year : c.presentYears)
      for (const auto& [form, period] : c.present)
        conn_->Execute("INSERT OR IGNORE INTO LEA_FORMS_STATUS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID,"
                       " FORM_NO, NUM_RECORD) VALUES (" + std::to_string(year) + ", " + std::to_string(period) +
                       ", 19, 64733, " + std::to_string(form) + ", 1)");
    // The district's rows of 2019 in the years before and after as well.
    fixtures::AddNeighbours(*conn_, fixtures::YearsAround("LEA_FORMS_STATUS",
                                                          {{"SCHOOL_DISTRICT_ID", vb::Variant(64733)}}, 2019));
    modCOE::ResetDependentForms(*conn_, modCOE::ImportKind::Ascii, c.formNo, {2019, c.period, 19, 64733, 7});
    for (const auto& watch : watched) {
      const bool reset = std::find(c.reset.begin(), c.reset.end(), watch) != c.reset.end();
      const std::string row = Status(watch.first, 64733, watch.second, watch.first == 102 ? 7 : 0);
      EXPECT_EQ(row, reset ? "|4|0|0|1|0|No" : "|4|2|1|0|0|No")
          << c.name << ": form " << watch.first << " period " << watch.second;
    }
    EXPECT_EQ(vb::CLng(conn_->Scalar("SELECT COUNT(*) FROM LEA_FORMS_STATUS WHERE NUM_ERROR = 0")),
              static_cast<int>(c.reset.size()))
        << c.name << ": only the district's own rows of the year are reset";
  }
  // Rows without records are left as they are, and none is created.
  conn_->Execute("DELETE FROM LEA_FORMS_STATUS");
  conn_->Execute("INSERT INTO LEA_FORMS_STATUS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FORM_NO,"
          " NUM_RECORD, NUM_ERROR) VALUES (2019, 2, 19, 64733, 7, 102, 0, 2), (2019, 3, 19, 64733, 7, 102, NULL, 2)");
  modCOE::ResetDependentForms(*conn_, modCOE::ImportKind::Ascii, 102, {2019, 1, 19, 64733, 7});
  EXPECT_EQ(vb::CLng(conn_->Scalar("SELECT COUNT(*) FROM LEA_FORMS_STATUS WHERE NUM_ERROR = 2")), 2);
  EXPECT_EQ(vb::CLng(conn_->Scalar("SELECT COUNT(*) FROM LEA_FORMS_STATUS")), 2);
}

}  // namespace
