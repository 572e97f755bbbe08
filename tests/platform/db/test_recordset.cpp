// The record set: reading, navigation, filter and sort, clones, the move
// and will-change-field notifications, conversions on assignment and
// writing changes back.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <thread>

#include "../vb/VbTestSupport.h"
#include "TestEnvironment.h"
#include "db/Catalog.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "vb/Conversions.h"

using db::Recordset;
using vb::Variant;

namespace {

using vbtest::ErrorOf;

// Each test gets its own temporary folder and a fresh database t.db. Agency and Note are both
// keyed by county and district and hold four and two rows.
class RecordsetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fixtures::MakeTempFolder("levdb");
    conn_ = db::Connection::Create();
    conn_->Open(db::Connection::ConnectionStringFor((folder_ / "t.db").string()), true);
    // The values serve the checks below: mixed-case names for case-insensitive filters and sorts,
    // a NULL AMOUNT on Cedar and a NULL RATE on birch, a negative amount, and ACTIVE written as -1
    // for true and 0 for false.
    conn_->ExecuteScript(R"(
      CREATE TABLE Agency (
        COUNTY_ID INTEGER NOT NULL, DISTRICT_ID INTEGER NOT NULL,
        NAME VARCHAR(20) COLLATE NOCASE, KIND SMALLINT, AMOUNT CURRENCY, RATE DOUBLE,
        OPENED DATETIME, ACTIVE BIT, SCHOOL_ID INTEGER NOT NULL DEFAULT 0,
        PRIMARY KEY (COUNTY_ID, DISTRICT_ID));
      CREATE TABLE Note (COUNTY_ID INTEGER NOT NULL, DISTRICT_ID INTEGER NOT NULL,
        NOTE TEXT COLLATE NOCASE, PRIMARY KEY (COUNTY_ID, DISTRICT_ID));
      INSERT INTO Agency VALUES (1, 10, 'Alder', 3, 1500, 0.5, '2019-07-01 00:00:00', -1, 0);
      INSERT INTO Agency VALUES (1, 20, 'birch', 2, 12.5, NULL, NULL, 0, 0);
      INSERT INTO Agency VALUES (2, 10, 'Cedar', 3, NULL, 2.25, '2020-01-05 15:04:05', -1, 0);
      INSERT INTO Agency VALUES (2, 30, 'alder Creek', 4, -250, 1, NULL, 0, 0);
      INSERT INTO Note VALUES (1, 10, 'first'), (2, 10, 'third');
    )");
  }
  // The connection is closed before the folder is removed, so the database file is no longer in
  // use when it is deleted.
  void TearDown() override {
    conn_->Close();
    std::filesystem::remove_all(folder_);
  }

  // Opens a record set for the given SQL on the fixture's connection.
  db::RecordsetPtr Open(const std::string& sql) { return Recordset::Query(sql, conn_); }
  // Reads one value and converts it with CLng, so counts, sums and single numeric columns compare
  // as long.
  long Count(const std::string& sql) { return vb::CLng(conn_->Scalar(sql)); }

  std::filesystem::path folder_;
  db::ConnectionPtr conn_;
};

// Collects NAME for every row in view, in current order, by walking from MoveFirst to Eof. When
// nothing is in view it returns before calling MoveFirst.
std::vector<std::string> Names(Recordset& rs) {
  std::vector<std::string> names;
  if (rs.RecordCount() == 0) return names;
  // The walk leaves the record set at Eof, so a caller that reads afterwards must move first.
  for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) names.push_back(vb::TextOf(rs.Value("NAME")));
  return names;
}

TEST_F(RecordsetTest, ReadsValuesAsTheirDeclaredTypes) {
  auto rs = Open("SELECT * FROM Agency ORDER BY COUNTY_ID, DISTRICT_ID");
  // Field names match regardless of case. Declared types decide the variant type: INTEGER reads as
  // Long, SMALLINT as Integer, CURRENCY as Currency, DOUBLE as Double and BIT as Boolean.
  EXPECT_EQ(rs->Value("county_id").Type(), vb::VarType::Long);
  EXPECT_EQ(rs->Value("KIND").Type(), vb::VarType::Integer);
  EXPECT_EQ(rs->Value("AMOUNT").Type(), vb::VarType::Currency);
  EXPECT_EQ(vb::CStr(rs->Value("AMOUNT")), "1500");
  EXPECT_EQ(rs->Value("RATE").Type(), vb::VarType::Double);
  // 2019-07-01 with a zero time prints as 7/1/2019, with no time part.
  EXPECT_EQ(vb::CStr(rs->Value("OPENED")), "7/1/2019");
  EXPECT_EQ(rs->Value("ACTIVE").Type(), vb::VarType::Boolean);
  EXPECT_EQ(vb::CStr(rs->Value("ACTIVE")), "True");
  rs->MoveNext();
  EXPECT_TRUE(rs->Value("RATE").IsNull());
  EXPECT_EQ(vb::CStr(rs->Value("AMOUNT")), "12.5");

  // NAME's metadata: VARCHAR(20) maps to VarWChar with a defined size of 20, and its base table is
  // Agency.
  const db::FieldMeta& name = rs->FieldInfo(rs->FieldIndex("name"));
  EXPECT_EQ(name.type, db::DataType::VarWChar);
  EXPECT_EQ(name.definedSize, 20);
  EXPECT_EQ(name.baseTable, "Agency");
  EXPECT_EQ(ErrorOf([&] { rs->Value("NO_SUCH"); }), vb::err::ItemNotFound);
}

TEST_F(RecordsetTest, NavigatesAndReportsItsPosition) {
  auto rs = Open("SELECT * FROM Agency ORDER BY COUNTY_ID, DISTRICT_ID");
  // Positions are 1-based over the four rows in key order: Alder, birch, Cedar, alder Creek.
  EXPECT_EQ(rs->RecordCount(), 4);
  EXPECT_FALSE(rs->Bof());
  EXPECT_EQ(rs->AbsolutePosition(), 1);
  rs->MoveLast();
  EXPECT_EQ(rs->AbsolutePosition(), 4);
  rs->MoveNext();
  EXPECT_TRUE(rs->Eof());
  // Past the last row the position reads -3, and moving further or reading a value raises
  // NoCurrentRecord.
  EXPECT_EQ(rs->AbsolutePosition(), -3);
  EXPECT_EQ(ErrorOf([&] { rs->MoveNext(); }), vb::err::NoCurrentRecord);
  EXPECT_EQ(ErrorOf([&] { rs->Value("NAME"); }), vb::err::NoCurrentRecord);
  rs->MovePrevious();
  EXPECT_EQ(vb::CStr(rs->Value("NAME")), "alder Creek");
  // From alder Creek at 4, Move(-2) lands on birch at 2. Move(-5) from 2 would reach -3, so it
  // stops at BOF.
  rs->Move(-2);
  EXPECT_EQ(vb::CStr(rs->Value("NAME")), "birch");
  rs->Move(-5);
  EXPECT_TRUE(rs->Bof());
  EXPECT_EQ(ErrorOf([&] { rs->MovePrevious(); }), vb::err::NoCurrentRecord);

  rs->AbsolutePosition(3);
  EXPECT_EQ(vb::CStr(rs->Value("NAME")), "Cedar");
  // 0 and 5 lie outside 1..4, and -1 is not a row either. Each is refused with ArgumentOutOfRange.
  for (long bad : {0L, 5L, -1L}) {
    EXPECT_EQ(ErrorOf([&] { rs->AbsolutePosition(bad); }), vb::err::ArgumentOutOfRange) << bad;
  }
  EXPECT_EQ(vb::CStr(rs->Value("NAME")), "Cedar") << "a refused position leaves the row where it was";

  // An empty result is at BOF and EOF at the same time.
  auto empty = Open("SELECT * FROM Agency WHERE COUNTY_ID = 99");
  EXPECT_TRUE(empty->Bof());
  EXPECT_TRUE(empty->Eof());
  EXPECT_EQ(empty->RecordCount(), 0);
}

TEST_F(RecordsetTest, FiltersByCriteriaAndPredicate) {
  auto rs = Open("SELECT * FROM Agency ORDER BY COUNTY_ID, DISTRICT_ID");
  struct Case {
    std::string criteria;
    std::vector<std::string> names;
  };
  // Text comparison ignores case, so 'ALDER' matches Alder but not alder Creek. LIKE accepts * and
  // % alike, "= Null" matches Cedar's NULL amount, "<> NULL" keeps rows that have a rate, and a
  // doubled quote stands for one. A date goes between # signs, and '2' compared with the numeric
  // KIND compares as a number, giving 3, 3 and 4.
  const std::vector<Case> cases = {
      {"COUNTY_ID = 1", {"Alder", "birch"}},
      {"name = 'ALDER'", {"Alder"}},
      {"NAME LIKE 'alder*'", {"Alder", "alder Creek"}},
      {"NAME LIKE '%Cr%'", {"alder Creek"}},
      {"AMOUNT < 100", {"birch", "alder Creek"}},
      {"AMOUNT = Null", {"Cedar"}},
      {"RATE <> NULL AND KIND = 3", {"Alder", "Cedar"}},
      {"(COUNTY_ID = 2 AND KIND = 4) OR DISTRICT_ID = 20", {"birch", "alder Creek"}},
      {"OPENED >= #1/1/2020#", {"Cedar"}},
      {"NAME = 'O''Neil'", {}},
      {"KIND > '2'", {"Alder", "Cedar", "alder Creek"}},
      {"KIND <= 2", {"birch"}},
      {"KIND >= 4", {"alder Creek"}},
      {"AMOUNT >= 12.5 AND AMOUNT <= 12.5", {"birch"}},
  };
  // Each Filter replaces the one before it instead of narrowing it, which is why RecordCount
  // equals each case's own list.
  for (const Case& c : cases) {
    rs->Filter(c.criteria);
    EXPECT_EQ(Names(*rs), c.names) << c.criteria;
    EXPECT_EQ(rs->RecordCount(), static_cast<long>(c.names.size())) << c.criteria;
  }
  // An empty filter shows all four rows again and returns to the first.
  rs->Filter("");
  EXPECT_EQ(rs->RecordCount(), 4);
  EXPECT_EQ(rs->AbsolutePosition(), 1);

  // A predicate filter is called for each row and keeps those for which it returns true, here
  // district 10 in counties 1 and 2.
  rs->Filter([](const db::RowView& row) { return vb::CLng(row.Value("DISTRICT_ID")) == 10; });
  EXPECT_EQ(Names(*rs), (std::vector<std::string>{"Alder", "Cedar"}));

  // An unknown column is ItemNotFound, and an unclosed quote is ArgumentOutOfRange.
  EXPECT_EQ(ErrorOf([&] { rs->Filter("NOPE = 1"); }), vb::err::ItemNotFound);
  EXPECT_EQ(ErrorOf([&] { rs->Filter("NAME = 'open"); }), vb::err::ArgumentOutOfRange);
}

TEST_F(RecordsetTest, ARowBeingAddedStaysInViewButANewFilterAppliesToItOnceAdded) {
  auto rs = Open("SELECT * FROM Agency ORDER BY COUNTY_ID, DISTRICT_ID");
  // With no connection, AddNew and Update change only the record set, and nothing reaches the
  // table.
  rs->ActiveConnection(nullptr);
  rs->Filter("COUNTY_ID = 1");
  rs->AddNew();
  // The two rows of county 1 plus the row being added make 3.
  EXPECT_EQ(rs->RecordCount(), 3) << "the row being added is in view whatever the filter";
  rs->SetValue("COUNTY_ID", 7);
  rs->SetValue("DISTRICT_ID", 1);
  rs->SetValue("NAME", Variant("Elm"));
  rs->Update();
  // Applied again after Update, a filter judges the added row by its values: county 7 stays out of
  // county 1 and is shown alone under county 7.
  rs->Filter("COUNTY_ID = 1");
  EXPECT_EQ(Names(*rs), (std::vector<std::string>{"Alder", "birch"}));
  rs->Filter("COUNTY_ID = 7");
  EXPECT_EQ(Names(*rs), (std::vector<std::string>{"Elm"}));
}

TEST_F(RecordsetTest, LikeWildcardsStandForWholeCharacters) {
  conn_->ExecuteScript(
      "CREATE TABLE Place (NAME VARCHAR(20) COLLATE NOCASE); "
      "INSERT INTO Place VALUES ('La Cañada'), ('La Canada'), ('Añ')");
  // The accented name tests that _ and ? each match one whole character, ñ included.
  auto rs = Open("SELECT * FROM Place ORDER BY rowid");
  // '__' matches only the two-character Añ, so ñ counts as one character. '*Ñ*' also matches the
  // lower-case ñ, so ignoring case covers it as well.
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"NAME LIKE 'La Ca_ada'", {"La Cañada", "La Canada"}},
      {"NAME LIKE 'la ca?ada'", {"La Cañada", "La Canada"}},
      {"NAME LIKE '__'", {"Añ"}},
      {"NAME LIKE 'A_'", {"Añ"}},
      {"NAME LIKE '*Ñ*'", {"La Cañada", "Añ"}},
      {"NAME LIKE '*_a_a'", {"La Cañada", "La Canada"}},
  };
  for (const auto& [criteria, names] : cases) {
    rs->Filter(criteria);
    EXPECT_EQ(Names(*rs), names) << criteria;
  }
}

TEST_F(RecordsetTest, SortsStablyWithNullFirstAndClears) {
  auto rs = Open("SELECT * FROM Agency ORDER BY COUNTY_ID, DISTRICT_ID");
  // Sorting on AMOUNT puts the NULL first: Cedar (Null), alder Creek (-250), birch (12.5), Alder
  // (1500).
  rs->Sort("AMOUNT");
  EXPECT_EQ(Names(*rs), (std::vector<std::string>{"Cedar", "alder Creek", "birch", "Alder"}));
  // KIND descending puts alder Creek (4) first, then the two 3s by NAME, Alder before Cedar, and
  // last birch (2).
  rs->Sort("KIND DESC, NAME");
  EXPECT_EQ(Names(*rs), (std::vector<std::string>{"alder Creek", "Alder", "Cedar", "birch"}));
  rs->Sort("name");  // texts ignore case
  EXPECT_EQ(Names(*rs), (std::vector<std::string>{"Alder", "alder Creek", "birch", "Cedar"}));
  // Under the name sort, the county 2 filter leaves alder Creek before Cedar.
  rs->Filter("COUNTY_ID = 2");
  EXPECT_EQ(Names(*rs), (std::vector<std::string>{"alder Creek", "Cedar"})) << "filter and sort combine";
  // Clearing both the sort and the filter returns the rows to the query's own order.
  rs->Sort("");
  rs->Filter("");
  EXPECT_EQ(Names(*rs), (std::vector<std::string>{"Alder", "birch", "Cedar", "alder Creek"}));
  EXPECT_EQ(ErrorOf([&] { rs->Sort("NOPE DESC"); }), vb::err::ItemNotFound);
}

TEST_F(RecordsetTest, ClonesShareRowsButNotPosition) {
  auto rs = Open("SELECT * FROM Agency ORDER BY COUNTY_ID, DISTRICT_ID");
  // rs shows county 2 only and sits on its last row, alder Creek.
  rs->Filter("COUNTY_ID = 2");
  rs->MoveLast();
  auto clone = rs->Clone();
  // The clone shows all four rows and starts at position 1, Alder, not at rs's row.
  EXPECT_EQ(clone->RecordCount(), 4) << "a clone has no filter";
  EXPECT_EQ(clone->AbsolutePosition(), 1);
  // The rename through the clone changes the shared Alder row. Once its filter is cleared, rs is
  // back on the first row and reads Aspen.
  clone->SetValue("NAME", Variant("Aspen"));
  rs->Filter("");
  EXPECT_EQ(vb::CStr(rs->Value("NAME")), "Aspen");
  clone->AddNew();
  clone->SetValue("COUNTY_ID", 3);
  clone->SetValue("DISTRICT_ID", 5);
  clone->Update();
  // The row added through the clone makes five rows in rs.
  EXPECT_EQ(rs->RecordCount(), 5) << "rows added through a clone appear in the original";
}

TEST_F(RecordsetTest, MoveNotificationFiresOnEveryChangeOfTheCurrentRow) {
  auto rs = Recordset::Create();
  std::vector<db::MoveReason> fired;
  // The handler is added before Open, so the move made by opening is counted.
  rs->AddMoveHandler([&](Recordset&, db::MoveReason reason) { fired.push_back(reason); });
  rs->Open("SELECT * FROM Agency", conn_);
  ASSERT_EQ(fired.size(), 1u) << "opening fires once";

  struct Step {
    std::function<void()> action;
    bool fires;
    const char* what;
  };
  // MoveFirst fires even when the set is already on the first row. A field assignment, Clone and
  // RecordCount leave the current row and do not fire.
  const std::vector<Step> steps = {
      {[&] { rs->MoveFirst(); }, true, "MoveFirst on the first row"},
      {[&] { rs->MoveNext(); }, true, "MoveNext"},
      {[&] { rs->AbsolutePosition(3); }, true, "AbsolutePosition"},
      {[&] { rs->Filter("KIND = 3"); }, true, "Filter"},
      {[&] { rs->Sort("NAME DESC"); }, true, "Sort"},
      {[&] { rs->Requery(); }, true, "Requery"},
      {[&] { rs->AddNew(); }, true, "AddNew"},
      {[&] { rs->SetValue("NAME", Variant("x")); }, false, "a field assignment"},
      {[&] { rs->CancelUpdate(); }, true, "cancelling an added row returns to the previous row"},
      {[&] { rs->Clone(); }, false, "Clone"},
      {[&] { rs->RecordCount(); }, false, "RecordCount"},
  };
  // Only whether the count grew is compared, so a step that fires more than once still counts as
  // firing.
  for (const Step& step : steps) {
    std::size_t before = fired.size();
    step.action();
    EXPECT_EQ(fired.size() > before, step.fires) << step.what;
  }
  // A handler is removed by the number AddMoveHandler returned for it.
  int handle = rs->AddMoveHandler([](Recordset&, db::MoveReason) {});
  rs->RemoveMoveHandler(handle);
}

TEST_F(RecordsetTest, WillChangeFieldFiresBeforeAnAcceptedValueAndAHandlerCanRefuseIt) {
  auto rs = Open("SELECT * FROM Agency ORDER BY COUNTY_ID, DISTRICT_ID");
  std::vector<std::pair<int, std::string>> fired;  // field, value the row still held
  // The handler reads the field through the record set it is passed, and at that moment the row
  // still holds the old value.
  const int handle = rs->AddWillChangeFieldHandler([&](Recordset& set, int field) {
    fired.emplace_back(field, vb::TextOf(set.Value(field)));
  });
  rs->SetValue("NAME", Variant("Aspen"));
  // Assigning through Fields(...) is announced the same way as SetValue.
  rs->Fields("KIND") = Variant(5);
  EXPECT_EQ(fired, (std::vector<std::pair<int, std::string>>{{rs->FieldIndex("NAME"), "Alder"},
                                                             {rs->FieldIndex("KIND"), "3"}}));
  fired.clear();
  // "many" cannot convert to SMALLINT, so it is refused with TypeMismatch before any handler hears
  // of it.
  EXPECT_EQ(ErrorOf([&] { rs->SetValue("KIND", Variant("many")); }), vb::err::TypeMismatch);
  EXPECT_TRUE(fired.empty()) << "a value the field refuses announces no change";
  rs->MoveNext();
  // On the row added after moving to birch, assigning NAME fires once.
  rs->AddNew();
  rs->SetValue("NAME", Variant("Elm"));
  EXPECT_EQ(fired.size(), 1u) << "a new row's fields too";
  rs->CancelUpdate();

  rs->RemoveWillChangeFieldHandler(handle);
  // A handler that throws refuses the change: the error reaches the caller, birch keeps its name
  // and no edit starts.
  rs->AddWillChangeFieldHandler([](Recordset&, int) { throw vb::VbError(vb::err::FieldNotUpdatable, "refused"); });
  EXPECT_EQ(ErrorOf([&] { rs->SetValue("NAME", Variant("Fir")); }), vb::err::FieldNotUpdatable);
  EXPECT_EQ(vb::TextOf(rs->Value("NAME")), "birch") << "a refused change leaves the row as it was";
  EXPECT_EQ(rs->EditMode(), db::EditMode::None);
}

// A computed value set again only where it changed: a row that holds it, as
// the field holds it, stays unchanged; another value is set as SetValue sets
// it, with the same refusals.
TEST_F(RecordsetTest, SetValueIfChangedLeavesARowThatHoldsTheValue) {
  auto rs = Open("SELECT * FROM Agency ORDER BY COUNTY_ID, DISTRICT_ID");
  int fired = 0;
  rs->AddWillChangeFieldHandler([&](Recordset&, int) { ++fired; });
  const int kind = rs->FieldIndex("KIND");
  // "3" converts to 3, which equals Alder's KIND, so nothing is set: the call returns false,
  // starts no edit and sends no notification.
  EXPECT_FALSE(rs->SetValueIfChanged(kind, Variant("3"))) << "the text converted is the number the row holds";
  EXPECT_EQ(rs->EditMode(), db::EditMode::None);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(ErrorOf([&] { rs->SetValueIfChanged(kind, Variant("many")); }), vb::err::TypeMismatch);
  // 5 differs from 3, so it is set as SetValue would set it: the row goes into edit and the
  // handler fires once.
  EXPECT_TRUE(rs->SetValueIfChanged(kind, Variant(5)));
  EXPECT_EQ(rs->EditMode(), db::EditMode::InProgress);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(vb::TextOf(rs->Value(kind)), "5");
  rs->CancelUpdate();
  // On a read-only record set the refusal comes before the comparison, so even the value the row
  // already holds raises FieldNotUpdatable.
  rs->LockType(db::LockType::ReadOnly);
  EXPECT_EQ(ErrorOf([&] { rs->SetValueIfChanged(kind, Variant(3)); }), vb::err::FieldNotUpdatable)
      << "also when the row holds the value";
}

TEST_F(RecordsetTest, ReadsAnyRowInViewWithoutMovingAndTellsWhenTheRowsChange) {
  auto rs = Open("SELECT * FROM Agency ORDER BY COUNTY_ID, DISTRICT_ID");
  rs->Sort("NAME DESC");
  // Sorted by NAME descending and filtered to KIND 3, the view holds Cedar then Alder, and
  // MoveLast puts the current row at position 2.
  rs->Filter("KIND = 3");
  rs->MoveLast();
  const int name = rs->FieldIndex("NAME");
  EXPECT_EQ(vb::TextOf(rs->ValueAt(1, name)), "Cedar") << "rows in sorted, filtered order";
  EXPECT_EQ(vb::TextOf(rs->ValueAt(2, name)), "Alder");
  // ValueAt takes 1-based positions. 0 and 3 lie outside the two rows and yield Null rather than
  // an error, while an unknown field index raises ItemNotFound.
  EXPECT_TRUE(rs->ValueAt(3, name).IsNull()) << "past the last row";
  EXPECT_TRUE(rs->ValueAt(0, name).IsNull());
  EXPECT_EQ(rs->AbsolutePosition(), 2) << "reading moved nothing";
  EXPECT_EQ(ErrorOf([&] { rs->ValueAt(1, 99); }), vb::err::ItemNotFound);

  struct Step {
    std::function<void()> action;
    bool changesRows;
    const char* what;
  };
  const std::vector<Step> steps = {
      {[&] { rs->MoveFirst(); }, false, "a move"},
      {[&] { rs->SetValue("NAME", Variant("Cypress")); }, false, "a field assignment"},
      {[&] { rs->Filter(""); }, true, "a filter"},
      {[&] { rs->Sort("NAME"); }, true, "a sort"},
      {[&] { rs->Requery(); }, true, "a requery"},
      {[&] { rs->AddNew(); }, true, "a new row"},
      {[&] { rs->CancelUpdate(); }, true, "the new row cancelled"},
      {[&] { rs->Close(); }, true, "closing"},
  };
  // RowsVersion changes only when the rows in view or their order change. Moves and field
  // assignments leave it as it was.
  for (const Step& step : steps) {
    const std::uint64_t before = rs->RowsVersion();
    step.action();
    EXPECT_EQ(rs->RowsVersion() != before, step.changesRows) << step.what;
  }
  EXPECT_TRUE(rs->ValueAt(1, 0).IsNull()) << "a closed record set has no rows";
}

TEST_F(RecordsetTest, ConvertsValuesOnAssignment) {
  auto rs = Open("SELECT * FROM Agency ORDER BY COUNTY_ID, DISTRICT_ID");
  // The text "1,234" converts, thousands separator included, to the Long 1234.
  rs->SetValue("COUNTY_ID", Variant("1,234"));
  EXPECT_EQ(rs->Value("COUNTY_ID").Type(), vb::VarType::Long);
  EXPECT_EQ(vb::CLng(rs->Value("COUNTY_ID")), 1234);
  // Blanks around a number are ignored.
  rs->SetValue("AMOUNT", Variant(" 12.25 "));
  EXPECT_EQ(vb::CStr(rs->Value("AMOUNT")), "12.25");
  rs->SetValue("NAME", Variant(42));
  EXPECT_EQ(rs->Value("NAME").AsString(), "42");
  // A month/day/year text with a 12-hour time is stored as 2020-01-05 15:04:05.
  rs->SetValue("OPENED", Variant("1/5/2020 3:04:05 PM"));
  EXPECT_EQ(vb::ToIsoText(rs->Value("OPENED").AsDate()), "2020-01-05 15:04:05");
  rs->SetValue("RATE", Variant());
  EXPECT_TRUE(rs->Value("RATE").IsNull()) << "Empty is stored as Null";

  struct Bad {
    const char* field;
    Variant value;
    long error;
  };
  // 29 characters exceed NAME's 20 (MultipleStepError), an empty text is no currency, and 40000
  // exceeds 32767, the largest Integer that SMALLINT reads as.
  const std::vector<Bad> bad = {
      {"NAME", Variant("a name far longer than twenty"), vb::err::MultipleStepError},
      {"COUNTY_ID", Variant("twelve"), vb::err::TypeMismatch},
      {"AMOUNT", Variant(""), vb::err::TypeMismatch},
      {"KIND", Variant(40000), vb::err::Overflow},
      {"OPENED", Variant("not a date"), vb::err::TypeMismatch},
  };
  // Each refused value must leave its field Identical to what it held before the attempt.
  for (const Bad& b : bad) {
    Variant before = rs->Value(b.field);
    EXPECT_EQ(ErrorOf([&] { rs->SetValue(b.field, b.value); }), b.error) << b.field;
    EXPECT_TRUE(rs->Value(b.field).Identical(before)) << "a refused value leaves the field as it was: " << b.field;
  }
}

TEST_F(RecordsetTest, FabricatedRecordSetsEnforceTextSizes) {
  // The record set is built from appended fields, with no query or connection behind it.
  Recordset rs;
  rs.AppendField("CODE", db::DataType::VarWChar, 3);
  rs.AppendField("COUNT", db::DataType::Integer);
  rs.Open();
  EXPECT_TRUE(rs.Eof());
  rs.AddNew();
  // CODE was declared with size 3, so "ABC" fits exactly, and the text "7" converts to the integer
  // COUNT.
  rs["CODE"] = "ABC";
  rs["COUNT"] = "7";
  rs.Update();
  EXPECT_EQ(rs.RecordCount(), 1);
  EXPECT_EQ(vb::CLng(rs.Value("count")), 7);
  // "ABCD" is four characters, one over CODE's size.
  EXPECT_EQ(ErrorOf([&] { rs["CODE"] = "ABCD"; }), vb::err::MultipleStepError);
  // With no connection, a batch write has nowhere to go.
  EXPECT_EQ(ErrorOf([&] { rs.UpdateBatch(); }), vb::err::NoConnection) << "nothing to write to";
}

TEST_F(RecordsetTest, DisconnectedSubmitIsAllOrNothing) {
  // WHERE 0 returns no rows but keeps Agency's layout, a base to which rows are added.
  auto rs = Open("SELECT * FROM Agency WHERE 0");
  rs->ActiveConnection(nullptr);
  rs->AddNew();
  rs->SetValue("COUNTY_ID", 5);
  rs->SetValue("DISTRICT_ID", 1);
  rs->SetValue("NAME", Variant("New one"));
  rs->SetValue("ACTIVE", Variant(true));
  rs->AddNew();
  rs->SetValue("COUNTY_ID", 1);
  rs->SetValue("DISTRICT_ID", 10);  // the key of an existing row
  rs->Update();
  EXPECT_EQ(ErrorOf([&] { rs->UpdateBatch(); }), vb::err::NoConnection);

  rs->ActiveConnection(conn_);
  // The second row clashes with the stored key (1, 10). The whole batch fails, so the first new
  // row (5, 1) is not written either and the table keeps 4 rows.
  EXPECT_EQ(ErrorOf([&] { rs->UpdateBatch(); }), vb::err::IntegrityViolation);
  EXPECT_EQ(Count("SELECT count(*) FROM Agency"), 4) << "the first row must not be written either";
  EXPECT_EQ(rs->PendingCount(), 2) << "the changes stay pending";

  // The current row is still the second added row, so setting its district to 11 corrects it. The
  // batch then writes both rows, giving 6.
  rs->SetValue("DISTRICT_ID", 11);  // correct the refused row and submit again
  rs->UpdateBatch();
  EXPECT_EQ(Count("SELECT count(*) FROM Agency"), 6);
  EXPECT_EQ(rs->PendingCount(), 0);
  // SCHOOL_ID was never assigned, and after the write the record set shows the table's default of
  // 0.
  EXPECT_EQ(vb::CLng(rs->Value("SCHOOL_ID")), 0) << "an unassigned field gets the table's default";
  EXPECT_EQ(Count("SELECT SCHOOL_ID FROM Agency WHERE COUNTY_ID = 5"), 0);
  EXPECT_EQ(Count("SELECT ACTIVE FROM Agency WHERE COUNTY_ID = 5"), -1) << "True is stored as -1";
}

// Added rows go to the table several at once, binding only what differs
// from the rows before; a refused row still keeps the whole batch out.
TEST_F(RecordsetTest, ManyAddedRowsAreWrittenTogetherAndStillAllOrNothing) {
  auto rs = Open("SELECT * FROM Agency WHERE 0");
  rs->ActiveConnection(nullptr);
  // Adds 150 rows of county 7 with districts 0 to 149, except row 70.
  for (int i = 0; i < 150; ++i) {
    rs->AddNew();
    rs->SetValue("COUNTY_ID", i == 70 ? 1 : 7);
    rs->SetValue("DISTRICT_ID", i == 70 ? 10 : i);  // row 70 takes the key of a stored row
    // Every fifth row (i % 5 == 0) gets its own name, "row i", 30 rows in all. The other 120 share
    // "same".
    rs->SetValue("NAME", Variant(i % 5 ? "same" : "row " + std::to_string(i)));
    // Currency counts ten-thousandths, so (i / 10) * 10000 stores i / 10: 0 for rows 0 to 9, 1 for
    // rows 10 to 19, and so on. Rows 100 to 149 leave AMOUNT null.
    if (i < 100) rs->SetValue("AMOUNT", Variant(vb::Currency{(i / 10) * 10000}));  // changes every ten rows
    rs->SetValue("RATE", 0.5);
  }
  rs->Update();
  rs->ActiveConnection(conn_);
  EXPECT_EQ(ErrorOf([&] { rs->UpdateBatch(); }), vb::err::IntegrityViolation);
  // Row 70's clash with the stored (1, 10) keeps all 150 rows out, and all stay pending.
  EXPECT_EQ(Count("SELECT count(*) FROM Agency"), 4) << "no row of the batch is written";
  EXPECT_EQ(rs->PendingCount(), 150);

  // Positions are 1-based, so row 70 is at position 71. It now gets county 7 and district 70.
  rs->AbsolutePosition(71);
  rs->SetValue("COUNTY_ID", 7);
  rs->SetValue("DISTRICT_ID", 70);
  rs->UpdateBatch();
  EXPECT_EQ(rs->PendingCount(), 0);
  EXPECT_EQ(Count("SELECT count(*) FROM Agency WHERE COUNTY_ID = 7"), 150);
  // Districts 0 to 149 sum to 149 * 150 / 2 = 11175.
  EXPECT_EQ(Count("SELECT sum(DISTRICT_ID) FROM Agency WHERE COUNTY_ID = 7"), 149 * 150 / 2);
  EXPECT_EQ(Count("SELECT count(*) FROM Agency WHERE COUNTY_ID = 7 AND NAME = 'same'"), 120);
  EXPECT_EQ(Count("SELECT count(*) FROM Agency WHERE COUNTY_ID = 7 AND NAME = 'row ' || DISTRICT_ID"), 30);
  // For the first 100 rows AMOUNT matches DISTRICT_ID / 10 under integer division; district 47,
  // for example, holds 4.
  EXPECT_EQ(Count("SELECT count(*) FROM Agency WHERE COUNTY_ID = 7 AND AMOUNT = DISTRICT_ID / 10"), 100);
  EXPECT_EQ(Count("SELECT count(*) FROM Agency WHERE COUNTY_ID = 7 AND AMOUNT IS NULL AND DISTRICT_ID >= 100"), 50);
  EXPECT_EQ(Count("SELECT count(*) FROM Agency WHERE COUNTY_ID = 7 AND SCHOOL_ID = 0"), 150);
  // Position 120 is row 119, one of the rows without an amount.
  rs->AbsolutePosition(120);
  EXPECT_EQ(vb::CLng(rs->Value("SCHOOL_ID")), 0) << "an unassigned field gets the table's default";
  EXPECT_TRUE(rs->Value("AMOUNT").IsNull());
}

// A changed row keeps the values as read of what it changed through later
// edits, cancelled ones too, until the batch is written or cancelled.
TEST_F(RecordsetTest, AChangedRowKeepsItsValuesAsReadThroughEditsAndCancels) {
  auto rs = Open("SELECT * FROM Agency ORDER BY COUNTY_ID, DISTRICT_ID");
  // Joins NAME, AMOUNT, their original values and the row status with "|", so a single comparison
  // checks all five.
  const auto state = [&] {
    return vb::TextOf(rs->Value("NAME")) + "|" + vb::TextOf(rs->Value("AMOUNT")) + "|" +
           vb::TextOf(rs->Fields("NAME").OriginalValue()) + "|" + vb::TextOf(rs->Fields("AMOUNT").OriginalValue()) +
           "|" + std::to_string(static_cast<int>(rs->Status()));
  };
  const std::string modified = std::to_string(static_cast<int>(db::RecordStatus::Modified));
  const std::string unmodified = std::to_string(static_cast<int>(db::RecordStatus::Unmodified));
  rs->SetValue("NAME", Variant("A1"));
  rs->Update();
  // After Update the row is Modified, and its original values stay Alder and 1500.
  EXPECT_EQ(state(), "A1|1500|Alder|1500|" + modified);
  rs->SetValue("AMOUNT", 99);
  rs->SetValue("NAME", Variant("A2"));
  EXPECT_EQ(state(), "A2|99|Alder|1500|" + modified);
  // CancelUpdate drops only the edit in progress (AMOUNT 99, NAME A2) and returns to the values of
  // the first Update.
  rs->CancelUpdate();
  EXPECT_EQ(state(), "A1|1500|Alder|1500|" + modified) << "back to the first edit";
  rs->SetValue("AMOUNT", 5);
  rs->Update();
  // CancelBatch drops every pending change, restoring the values as read and the Unmodified
  // status.
  rs->CancelBatch();
  EXPECT_EQ(state(), "Alder|1500|Alder|1500|" + unmodified);
  rs->SetValue("NAME", Variant("X"));
  // An edit cancelled before any Update leaves the row Unmodified, with nothing pending.
  rs->CancelUpdate();
  EXPECT_EQ(state(), "Alder|1500|Alder|1500|" + unmodified);
  EXPECT_EQ(rs->PendingCount(), 0);

  rs->SetValue("AMOUNT", 7);
  rs->SetValue("AMOUNT", 8);
  rs->Update();
  // Two assignments come before one Update, and the original value stays 1500, the value as read,
  // not the 7 in between.
  EXPECT_EQ(state(), "Alder|8|Alder|1500|" + modified);
  rs->ActiveConnection(conn_);
  rs->UpdateBatch();
  // After the write, the original value becomes the 8 that was written, and the row is Unmodified.
  EXPECT_EQ(state(), "Alder|8|Alder|8|" + unmodified);
  EXPECT_EQ(Count("SELECT AMOUNT FROM Agency WHERE COUNTY_ID = 1 AND DISTRICT_ID = 10"), 8);
}

TEST_F(RecordsetTest, BatchWritesUpdatesAndDeletesByOriginalKey) {
  auto rs = Open("SELECT * FROM Agency ORDER BY COUNTY_ID, DISTRICT_ID");
  // Without a connection, the edits and deletes below wait for UpdateBatch.
  rs->ActiveConnection(nullptr);
  // From a deleted row, the next row is the one after it however the move is made.
  for (const auto& [how, move] : std::vector<std::pair<const char*, std::function<void(Recordset&)>>>{
           {"MoveNext", [](Recordset& r) { r.MoveNext(); }}, {"Move 1", [](Recordset& r) { r.Move(1); }}}) {
    // On a separate set, birch (row 2) is deleted, and MoveNext or Move(1) both land on Cedar, row
    // 3.
    auto other = Open("SELECT * FROM Agency ORDER BY COUNTY_ID, DISTRICT_ID");
    other->ActiveConnection(nullptr);
    other->MoveNext();
    other->Delete();
    move(*other);
    EXPECT_EQ(vb::CStr(other->Value("NAME")), "Cedar") << how;
  }
  // Alder (1, 10) gets district 15, and the write finds the row by the key it was read with.
  rs->SetValue("DISTRICT_ID", 15);  // a key change finds the row by its old key
  rs->SetValue("NAME", Variant("Alder Two"));
  // Moving to birch ends the edit on Alder, and birch is then deleted.
  rs->MoveNext();
  rs->Delete();
  EXPECT_EQ(ErrorOf([&] { rs->Value("NAME"); }), vb::err::NoCurrentRecord) << "a deleted row has no values";
  rs->MoveNext();
  EXPECT_EQ(vb::CStr(rs->Value("NAME")), "Cedar") << "the next row follows the deleted one";
  // Three rows remain in view while the table still holds four.
  EXPECT_EQ(rs->RecordCount(), 3);
  EXPECT_EQ(Count("SELECT count(*) FROM Agency"), 4) << "nothing is written before the submit";

  rs->ActiveConnection(conn_);
  rs->UpdateBatch();
  // After the submit, birch (1, 20) is gone and Alder is stored as (1, 15), named Alder Two.
  EXPECT_EQ(Count("SELECT count(*) FROM Agency"), 3);
  EXPECT_EQ(vb::CStr(conn_->Scalar("SELECT NAME FROM Agency WHERE DISTRICT_ID = 15")), "Alder Two");
  EXPECT_EQ(Count("SELECT count(*) FROM Agency WHERE DISTRICT_ID = 20"), 0);

  // A row changed by someone else in the meantime is not overwritten.
  auto second = Open("SELECT * FROM Agency WHERE DISTRICT_ID = 15");
  second->ActiveConnection(nullptr);
  // Another writer moves the row's key from 15 to 16 after it was read, so the stale set finds no
  // row with its read key and UpdateBatch raises RowNotFound.
  conn_->Execute("UPDATE Agency SET DISTRICT_ID = 16 WHERE DISTRICT_ID = 15");
  second->SetValue("NAME", Variant("stale"));
  second->ActiveConnection(conn_);
  EXPECT_EQ(ErrorOf([&] { second->UpdateBatch(); }), vb::err::RowNotFound);
}

TEST_F(RecordsetTest, ARecordSetOnAJoinWritesEachColumnToItsTable) {
  auto rs = Open(
      "SELECT a.COUNTY_ID, a.DISTRICT_ID, a.NAME, n.NOTE FROM Agency a "
      "JOIN Note n ON n.COUNTY_ID = a.COUNTY_ID AND n.DISTRICT_ID = a.DISTRICT_ID ORDER BY a.COUNTY_ID");
  // NOTE's base table is resolved to Note even though the query refers to it through the alias n.
  EXPECT_EQ(rs->FieldInfo(rs->FieldIndex("NOTE")).baseTable, "Note");
  rs->ActiveConnection(nullptr);
  // Both changes are to the first row (county 1, district 10). The submit writes NOTE to Note and
  // NAME to Agency, each by its own table's key.
  rs->SetValue("NOTE", Variant("changed note"));
  rs->SetValue("NAME", Variant("changed name"));
  rs->ActiveConnection(conn_);
  rs->UpdateBatch();
  EXPECT_EQ(vb::CStr(conn_->Scalar("SELECT NOTE FROM Note WHERE COUNTY_ID = 1")), "changed note");
  EXPECT_EQ(vb::CStr(conn_->Scalar("SELECT NAME FROM Agency WHERE COUNTY_ID = 1 AND DISTRICT_ID = 10")),
            "changed name");
}

TEST_F(RecordsetTest, ATableOfAnAttachedFileIsWrittenByItsOwnKey) {
  // The attached file's Agency is keyed by name and has defaults of its own.
  {
    db::Connection other;
    other.Open(db::Connection::ConnectionStringFor((folder_ / "other.db").string()), true);
    // This Agency is keyed by NAME, and its SCHOOL_ID defaults to 7, not the 0 of main's.
    other.ExecuteScript(
        "CREATE TABLE Agency (COUNTY_ID INTEGER, DISTRICT_ID INTEGER, NAME VARCHAR(20) COLLATE NOCASE, "
        "SCHOOL_ID INTEGER DEFAULT 7, PRIMARY KEY (NAME)); "
        "INSERT INTO Agency VALUES (1, 10, 'Alder', 0), (1, 10, 'Birch', 0)");
  }
  conn_->Attach((folder_ / "other.db").string(), "other");
  // Catalogue lookups accept the schema and table in any case and answer with the stored spelling.
  // SqlName quotes both parts, and an unknown schema gives an empty name.
  EXPECT_EQ(db::catalog::PrimaryKey(*conn_, "OTHER.agency"), (std::vector<std::string>{"NAME"}));
  EXPECT_EQ(db::catalog::TableName(*conn_, "other.AGENCY"), "other.Agency");
  EXPECT_EQ(db::catalog::SqlName(*conn_, "other.agency"), "\"other\".\"Agency\"");
  EXPECT_EQ(db::catalog::SqlName(*conn_, "nowhere.Agency"), "");

  auto rs = Open("SELECT * FROM other.Agency ORDER BY NAME");
  rs->ActiveConnection(nullptr);
  // The first row by name is Alder, which gets county 5. The added row has only its NAME set.
  rs->SetValue("COUNTY_ID", 5);
  rs->AddNew();
  rs->SetValue("NAME", Variant("Cedar"));
  rs->ActiveConnection(conn_);
  rs->UpdateBatch();
  // Cedar's COUNTY_ID is NULL, so its concatenation is NULL and group_concat leaves it out, which
  // leaves Alder with 5 and Birch with 1.
  EXPECT_EQ(vb::CStr(conn_->Scalar("SELECT group_concat(COUNTY_ID || NAME || SCHOOL_ID, ',') FROM other.Agency")),
            "5Alder0,1Birch0");
  // Cedar's SCHOOL_ID reads 7, the attached table's default, not main's 0.
  EXPECT_EQ(vb::CLng(rs->Value("SCHOOL_ID")), 7) << "the attached table's default";
  // Nothing was written to main.Agency, the table of the same name in the main database.
  EXPECT_EQ(Count("SELECT count(*) FROM main.Agency WHERE COUNTY_ID = 5"), 0);
  conn_->Detach("other");
}

TEST_F(RecordsetTest, ConnectedRecordSetsWriteOnUpdateOrMove) {
  auto rs = Recordset::Create();
  // With a pessimistic lock the set writes changes at once, on Update or when the row is left.
  rs->LockType(db::LockType::Pessimistic);
  rs->Open("SELECT * FROM Agency ORDER BY COUNTY_ID, DISTRICT_ID", conn_);
  rs->SetValue("NAME", Variant("Moved"));
  EXPECT_EQ(rs->EditMode(), db::EditMode::InProgress);
  rs->MoveNext();  // leaving the row writes it
  EXPECT_EQ(vb::CStr(conn_->Scalar("SELECT NAME FROM Agency WHERE DISTRICT_ID = 10 AND COUNTY_ID = 1")), "Moved");
  rs->AddNew();
  rs->SetValue("COUNTY_ID", 9);
  rs->SetValue("DISTRICT_ID", 9);
  rs->Update();
  EXPECT_EQ(Count("SELECT count(*) FROM Agency WHERE COUNTY_ID = 9"), 1);
  // Delete on a connected set removes the just-written (9, 9) from the table at once.
  rs->Delete();
  EXPECT_EQ(Count("SELECT count(*) FROM Agency WHERE COUNTY_ID = 9"), 0);

  rs->MoveFirst();
  // (1, 20) already exists, so Update fails with IntegrityViolation, the row stays in edit, and
  // CancelUpdate restores district 10.
  rs->SetValue("DISTRICT_ID", 20);  // the key of the second row
  EXPECT_EQ(ErrorOf([&] { rs->Update(); }), vb::err::IntegrityViolation);
  EXPECT_EQ(rs->EditMode(), db::EditMode::InProgress) << "a refused row stays in edit for correction";
  rs->CancelUpdate();
  EXPECT_EQ(vb::CLng(rs->Value("DISTRICT_ID")), 10);
}

TEST_F(RecordsetTest, AQueryReadAgainAfterTheTableChangedShowsTheNewLayout) {
  const std::string sql = "SELECT * FROM Shape";
  auto other = db::Connection::OpenNew(conn_->ConnectionString());
  conn_->ExecuteScript("CREATE TABLE Shape (A VARCHAR(5) COLLATE NOCASE, B DOUBLE); INSERT INTO Shape VALUES ('one', 1.5)");
  // Running the query once on each connection leaves each holding a prepared statement for the old
  // layout.
  for (const auto& conn : {conn_, other}) Recordset::Query(sql, conn);  // both keep the statement
  // The new layout reorders the columns and adds C.
  conn_->ExecuteScript(
      "DROP TABLE Shape; CREATE TABLE Shape (B DOUBLE, C INTEGER, A VARCHAR(5) COLLATE NOCASE); "
      "INSERT INTO Shape VALUES (2.5, 7, 'two')");
  for (const auto& conn : {conn_, other}) {
    auto rs = Recordset::Query(sql, conn);
    // Both connections read the three new columns with B first, so neither reused the old layout.
    ASSERT_EQ(rs->FieldCount(), 3);
    EXPECT_EQ(rs->FieldInfo(0).name, "B");
    EXPECT_EQ(vb::CStr(rs->Value("A")), "two");
    EXPECT_EQ(vb::CStr(rs->Value("B")), "2.5");
    EXPECT_EQ(vb::CLng(rs->Value("C")), 7);
  }
  other->Close();
}

TEST_F(RecordsetTest, ARefusedDeleteKeepsTheRowAndItsEdit) {
  // The trigger aborts every delete of the Alder row.
  conn_->ExecuteScript("CREATE TRIGGER keep_alder BEFORE DELETE ON Agency WHEN old.NAME = 'Alder' "
                       "BEGIN SELECT RAISE(ABORT, 'Alder stays'); END");
  auto rs = Recordset::Create();
  rs->LockType(db::LockType::Optimistic);
  rs->Open("SELECT * FROM Agency ORDER BY COUNTY_ID, DISTRICT_ID", conn_);
  // With an edit in progress on Alder, Delete is refused by the trigger with IntegrityViolation.
  // The edit survives, so the later Update writes RATE 9.
  rs->SetValue("RATE", 9);
  EXPECT_EQ(ErrorOf([&] { rs->Delete(); }), vb::err::IntegrityViolation);
  EXPECT_EQ(vb::CStr(rs->Value("RATE")), "9") << "the edit is still there";
  EXPECT_EQ(rs->RecordCount(), 4);
  rs->Update();
  EXPECT_EQ(vb::CStr(conn_->Scalar("SELECT RATE FROM Agency WHERE NAME = 'Alder'")), "9");

  rs->Filter("NAME = 'nobody'");
  // A filter that keeps no rows gives position -1.
  EXPECT_EQ(rs->AbsolutePosition(), -1) << "no rows, no position";
}

TEST_F(RecordsetTest, RequeryReadsTheTableAgainAndDropsChanges) {
  auto rs = Recordset::Create();
  // The ? is bound to 1, so the set shows county 1: Alder and birch.
  rs->Open("SELECT * FROM Agency WHERE COUNTY_ID = ? ORDER BY DISTRICT_ID", conn_, {Variant(1)});
  rs->SetValue("NAME", Variant("pending"));
  // The row is inserted by the connection directly, so only a requery shows Dogwood.
  conn_->Execute("INSERT INTO Agency (COUNTY_ID, DISTRICT_ID, NAME) VALUES (1, 40, 'Dogwood')");
  rs->Sort("NAME DESC");
  // Requery drops the pending NAME change and reads the table again. The NAME DESC sort survives
  // and, ignoring case, gives Dogwood, birch, Alder.
  rs->Requery();
  EXPECT_EQ(Names(*rs), (std::vector<std::string>{"Dogwood", "birch", "Alder"})) << "the sort is kept";
  rs->ActiveConnection(nullptr);
  // Without a connection, a requery has nothing to read from.
  EXPECT_EQ(ErrorOf([&] { rs->Requery(); }), vb::err::NoConnection);
}

TEST_F(RecordsetTest, CatalogueAnswersColumnsInOrderAndKeysInKeyOrder) {
  conn_->ExecuteScript(
      "CREATE TABLE Keyed (A INTEGER, B VARCHAR(4) COLLATE NOCASE, C INTEGER, CERT_KEY INTEGER, "
      "PRIMARY KEY (C, A))");
  // Columns come in declaration order and key columns in the order of the PRIMARY KEY clause, C
  // before A. Unknown tables give empty lists, and table names match in any case and come back in
  // the stored spelling.
  EXPECT_EQ(db::catalog::ColumnNames(*conn_, "keyed"), (std::vector<std::string>{"A", "B", "C", "CERT_KEY"}));
  EXPECT_EQ(db::catalog::PrimaryKey(*conn_, "KEYED"), (std::vector<std::string>{"C", "A"}));
  EXPECT_TRUE(db::catalog::PrimaryKey(*conn_, "NoSuchTable").empty());
  EXPECT_TRUE(db::catalog::ColumnNames(*conn_, "NoSuchTable").empty());
  EXPECT_EQ(db::catalog::TableName(*conn_, "agency"), "Agency");
}

// The catalogue keeps what it read of a connection's tables; any change of
// the layout, by this connection or another, or another file attached under
// the same name, is answered afresh.
TEST_F(RecordsetTest, TheCatalogueAnswersAfreshOnceTheLayoutChanges) {
  using Names = std::vector<std::string>;
  // Reading now fills what the catalogue keeps, Note's columns and the absence of Later, before
  // the layout changes.
  EXPECT_EQ(db::catalog::ColumnNames(*conn_, "Note"), (Names{"COUNTY_ID", "DISTRICT_ID", "NOTE"}));
  EXPECT_TRUE(db::catalog::ColumnNames(*conn_, "Later").empty());
  EXPECT_EQ(db::catalog::TableName(*conn_, "later"), "");

  // Changes made through this connection: Note gains SEEN, and Later appears.
  conn_->ExecuteScript("ALTER TABLE Note ADD COLUMN SEEN INTEGER; CREATE TABLE Later (L INTEGER PRIMARY KEY)");
  EXPECT_EQ(db::catalog::ColumnNames(*conn_, "Note"), (Names{"COUNTY_ID", "DISTRICT_ID", "NOTE", "SEEN"}));
  EXPECT_EQ(db::catalog::ColumnNames(*conn_, "Later"), (Names{"L"}));
  EXPECT_EQ(db::catalog::TableName(*conn_, "later"), "Later");

  {
    // Another connection replaces Later with columns M, L and key (L, M), which conn_'s catalogue
    // must also pick up.
    db::Connection other;
    other.Open(conn_->ConnectionString());
    other.ExecuteScript("DROP TABLE Later; CREATE TABLE Later (M INTEGER, L INTEGER, PRIMARY KEY (L, M))");
  }
  EXPECT_EQ(db::catalog::ColumnNames(*conn_, "Later"), (Names{"M", "L"}));
  EXPECT_EQ(db::catalog::PrimaryKey(*conn_, "Later"), (Names{"L", "M"}));

  // A temporary Note shadows main's, so the unqualified name reads its single column X.
  conn_->ExecuteScript("CREATE TEMP TABLE Note (X INTEGER)");
  EXPECT_EQ(db::catalog::ColumnNames(*conn_, "Note"), (Names{"X"})) << "the temporary table comes first";

  // Databases whose layouts have the same schema version, one after the
  // other under one name: two files, then two in memory (which have no file
  // name to tell them apart).
  for (const std::string column : {"A", "B", "C", "D"}) {
    const std::string create = " (" + column + " INTEGER PRIMARY KEY)";
    // The string comparison sends A and B to new files and C and D to fresh in-memory databases,
    // each attached as other with a one-column Agency.
    if (column < "C") {
      const std::string file = (folder_ / (column + ".db")).string();
      {
        db::Connection made;
        made.Open(db::Connection::ConnectionStringFor(file), true);
        made.ExecuteScript("CREATE TABLE Agency" + create);
      }
      conn_->Attach(file, "other");
    } else {
      conn_->Attach(":memory:", "other");
      conn_->ExecuteScript("CREATE TABLE other.Agency" + create);
    }
    EXPECT_EQ(db::catalog::ColumnNames(*conn_, "other.Agency"), (Names{column}));
    EXPECT_EQ(db::catalog::PrimaryKey(*conn_, "other.Agency"), (Names{column}));
    // Detaching before the next pass lets the name other be reused for a different database.
    conn_->Detach("other");
  }
  // Once detached, other.Agency is unknown again.
  EXPECT_TRUE(db::catalog::ColumnNames(*conn_, "other.Agency").empty());

  // A change of layout rolled back, then another that brings the schema
  // version to the same number.
  for (const std::string column : {"P", "Q"}) {
    // The guard is never committed, so each pass's CREATE is rolled back when trans leaves scope.
    // In the second pass Undone must show Q, not the P of the undone table.
    db::Transaction trans(*conn_);
    conn_->ExecuteScript("CREATE TABLE Undone (" + column + " INTEGER)");
    EXPECT_EQ(db::catalog::ColumnNames(*conn_, "Undone"), (Names{column}));
  }
}

// The values of many rows lie in several blocks, from small ones to blocks
// of huge pages; texts too long to sit in the value itself are released
// with their rows.
TEST_F(RecordsetTest, ManyRowsKeepTheirValuesAcrossTheStoresBlocks) {
  conn_->ExecuteScript("CREATE TABLE Many (ID INTEGER PRIMARY KEY, TXT TEXT, AMOUNT CURRENCY)");
  {
    // One transaction wraps the 20000 inserts, and Commit writes them together.
    db::Transaction trans(*conn_);
    for (int i = 0; i < 20000; ++i)
      conn_->Execute("INSERT INTO Many VALUES (?, ?, ?)",
                     {Variant(i), Variant("a text longer than its value " + std::to_string(i)), Variant(i * 2)});
    trans.Commit();
  }
  auto rs = Open("SELECT * FROM Many ORDER BY ID");
  ASSERT_EQ(rs->RecordCount(), 20000);
  long long ids = 0, amounts = 0;
  for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
    // CurrentValues returns the row's three values in column order.
    const auto values = rs->CurrentValues();
    ASSERT_EQ(values.size(), 3U);
    ids += vb::CLng(values[0]);
    amounts += vb::CLng(values[2]);
    ASSERT_EQ(vb::CStr(values[1]), "a text longer than its value " + vb::CStr(values[0]));
  }
  // IDs 0 to 19999 sum to 19999 * 20000 / 2, and the amounts, twice each ID, to 19999 * 20000.
  EXPECT_EQ(ids, 19999LL * 20000 / 2);
  EXPECT_EQ(amounts, 19999LL * 20000);

  // The clone is made before the 100 rows are added and still sees them.
  auto clone = rs->Clone();
  rs->ActiveConnection(nullptr);
  for (int i = 20000; i < 20100; ++i) {
    rs->AddNew();
    rs->SetValue("ID", i);
    rs->SetValue("TXT", Variant("added " + std::to_string(i)));
  }
  rs->Update();
  clone->MoveLast();
  EXPECT_EQ(vb::CStr(clone->Value("TXT")), "added 20099") << "a clone sees the added rows";
  // The added rows set no AMOUNT, so it reads as Null.
  EXPECT_TRUE(clone->Value("AMOUNT").IsNull());
  rs->ActiveConnection(conn_);
  rs->UpdateBatch();
  EXPECT_EQ(Count("SELECT count(*) FROM Many"), 20100);
  rs->Requery();
  // After the requery, position 12345 holds ID 12344, because IDs start at 0.
  rs->AbsolutePosition(12345);
  EXPECT_EQ(vb::CStr(rs->Value("TXT")), "a text longer than its value 12344");
}

TEST_F(RecordsetTest, TheTransactionGuardRollsBackUnlessCommittedNestedOrNot) {
  // Joins every AMOUNT in rowid order, so a change to any row shows.
  auto amounts = [&] { return vb::CStr(conn_->Scalar("SELECT group_concat(AMOUNT, ',') FROM Agency ORDER BY rowid")); };
  const std::string before = amounts();
  // The throw destroys the guard before any Commit, and that rolls its work back.
  auto failing = [&] {
    db::Transaction trans(*conn_);
    conn_->Execute("UPDATE Agency SET AMOUNT = 1");
    throw vb::VbError(vb::err::Unspecified, "refused");
  };

  // Alone, and as the inner level of a transaction that goes on and commits.
  EXPECT_EQ(ErrorOf(failing), vb::err::Unspecified);
  EXPECT_EQ(amounts(), before);
  EXPECT_EQ(conn_->TransactionLevel(), 0);
  {
    db::Transaction outer(*conn_);
    conn_->Execute("DELETE FROM Note");
    EXPECT_EQ(ErrorOf(failing), vb::err::Unspecified);
    // After the failed inner level, the outer transaction is still open at level 1.
    EXPECT_EQ(conn_->TransactionLevel(), 1);
    outer.Commit();
  }
  EXPECT_EQ(amounts(), before) << "the inner level's work is gone";
  EXPECT_EQ(Count("SELECT count(*) FROM Note"), 0) << "the outer level's work is kept";

  // An inner level that commits is undone with the outer one.
  {
    db::Transaction outer(*conn_);
    // The inner level commits but the outer one never does, so both are undone when the block ends
    // and the level returns to 0.
    db::Transaction inner(*conn_);
    conn_->Execute("UPDATE Agency SET AMOUNT = 2");
    inner.Commit();
  }
  EXPECT_EQ(amounts(), before);
  EXPECT_EQ(conn_->TransactionLevel(), 0);
}

TEST_F(RecordsetTest, ASubmitWaitsForAnotherWriterToFinish) {
  auto rs = Open("SELECT * FROM Agency ORDER BY COUNTY_ID, DISTRICT_ID");
  // The change is made while disconnected and submitted after reconnecting, so the only write
  // happens in UpdateBatch.
  rs->ActiveConnection(nullptr);
  rs->SetValue("NAME", Variant("waited"));
  rs->ActiveConnection(conn_);

  // Another connection holds the write lock for two seconds.
  std::promise<void> locked;
  // The writer signals after its INSERT, so the submit is attempted only while the lock is held.
  std::thread writer([&] {
    auto other = db::Connection::OpenNew(conn_->ConnectionString());
    db::Transaction trans(*other);
    other->Execute("INSERT INTO Note VALUES (9, 9, 'other')");
    locked.set_value();
    std::this_thread::sleep_for(std::chrono::seconds(2));
    trans.Commit();
  });
  locked.get_future().wait();
  const auto start = std::chrono::steady_clock::now();
  const long error = ErrorOf([&] { rs->UpdateBatch(); });
  const auto waited = std::chrono::steady_clock::now() - start;
  writer.join();
  EXPECT_EQ(error, 0);
  // The submit must succeed, with error 0, after waiting. Expecting 1.5 of the 2 seconds the lock
  // is held leaves room for timing.
  EXPECT_GE(waited, std::chrono::milliseconds(1500)) << "the submit waited for the lock";
  EXPECT_EQ(vb::CStr(conn_->Scalar("SELECT NAME FROM Agency WHERE COUNTY_ID = 1 AND DISTRICT_ID = 10")), "waited");
  EXPECT_EQ(Count("SELECT count(*) FROM Note WHERE COUNTY_ID = 9"), 1);
}

TEST_F(RecordsetTest, BadInputsAreRefusedWithTheirErrorAndChangeNothing) {
  // Quotes every value of Agency in key order, so a change to any value, its type or the rows
  // shows.
  auto contents = [&] {
    return vb::CStr(conn_->Scalar(
        "SELECT group_concat(quote(COUNTY_ID) || quote(DISTRICT_ID) || quote(NAME) || quote(AMOUNT) || quote(RATE) || "
        "quote(OPENED), ';') FROM (SELECT * FROM Agency ORDER BY COUNTY_ID, DISTRICT_ID)"));
  };
  db::RecordsetPtr stale;
  // The path holds a NUL. The check after the loop shows that the part before the NUL was not
  // opened as a file.
  const std::string nulPath = (folder_ / "bad").string() + std::string(1, '\0') + "name.db";
  struct Case {
    const char* what;
    std::function<void()> setUp;
    std::function<void()> act;
    long error;
  };
  const std::vector<Case> cases = {
      {"a filter nested 30,000 deep", [] {},
       [&] { Open("SELECT * FROM Agency")->Filter(std::string(30000, '(') + "KIND = 3" + std::string(30000, ')')); },
       vb::err::ArgumentOutOfRange},
      {"a database path holding NUL", [] {},
       [&] { db::Connection().Open(db::Connection::ConnectionStringFor(nulPath), true); }, vb::err::Unspecified},
      {"a disconnected update of a row that another user changed meanwhile",
       [&] {
         stale = Open("SELECT * FROM Agency WHERE COUNTY_ID = 1 AND DISTRICT_ID = 10");
         stale->ActiveConnection(nullptr);
         conn_->Execute("UPDATE Agency SET NAME = 'Alder Grove' WHERE COUNTY_ID = 1 AND DISTRICT_ID = 10");
         stale->SetValue("NAME", Variant("Alder Two"));
         stale->ActiveConnection(conn_);
       },
       [&] { stale->UpdateBatch(); }, vb::err::RowNotFound},
      {"a number far past the dates in a date column",
       [&] { conn_->Execute("UPDATE Agency SET OPENED = 1e30 WHERE DISTRICT_ID = 20"); },
       [&] { Open("SELECT * FROM Agency"); }, vb::err::Overflow},
      {"infinity in a date column", [&] { conn_->Execute("UPDATE Agency SET OPENED = 9e999 WHERE DISTRICT_ID = 20"); },
       [&] { Open("SELECT OPENED FROM Agency"); }, vb::err::Overflow},
      {"a day after the year 9999", [&] { conn_->Execute("UPDATE Agency SET OPENED = 3000000 WHERE DISTRICT_ID = 20"); },
       [&] { Open("SELECT * FROM Agency WHERE DISTRICT_ID = 20"); }, vb::err::Overflow},
  };
  // Each case runs its setUp, snapshots the contents, and must then raise its error and leave the
  // contents unchanged.
  for (const Case& c : cases) {
    c.setUp();
    const std::string before = contents();
    EXPECT_EQ(ErrorOf(c.act), c.error) << c.what;
    EXPECT_EQ(contents(), before) << c.what;
  }
  EXPECT_FALSE(std::filesystem::exists(folder_ / "bad")) << "no shorter name was opened";
  // stale comes from the third case, and its refused change stays pending.
  EXPECT_EQ(stale->PendingCount(), 1) << "the refused change stays pending";

  // Cancelled, the row holds what was read again; a change to other columns
  // of the row is no conflict.
  stale->CancelBatch();
  EXPECT_EQ(stale->PendingCount(), 0);
  // CancelBatch restores the values the set had read, so NAME reads Alder, not the other writer's
  // Alder Grove.
  EXPECT_EQ(vb::CStr(stale->Value("NAME")), "Alder");
  stale->SetValue("RATE", 4);
  // Only RATE changes this time. The other writer's change to NAME is no conflict, so the write
  // succeeds, Alder Grove stays, and the double RATE prints as 4.0.
  stale->UpdateBatch();
  EXPECT_EQ(vb::CStr(conn_->Scalar("SELECT NAME || ' ' || RATE FROM Agency WHERE COUNTY_ID = 1 AND DISTRICT_ID = 10")),
            "Alder Grove 4.0");
}

TEST_F(RecordsetTest, NumbersThatNoDecimalHoldsAreDoublesAndFiltersStayFlat) {
  conn_->ExecuteScript(
      "CREATE TABLE Big (ID INTEGER PRIMARY KEY, N DECIMAL(30,0)); "
      "INSERT INTO Big VALUES (1, '1234567890123456789012345678901'), (2, 12.5)");
  auto rs = Open("SELECT * FROM Big ORDER BY ID");
  // The 31-digit value does not fit the decimal, so it reads as a Double. The 12.5 on the next row
  // fits and stays a Decimal.
  EXPECT_EQ(rs->Value("N").Type(), vb::VarType::Double);
  EXPECT_EQ(vb::CDbl(rs->Value("N")), 1234567890123456789012345678901.0);
  rs->MoveNext();
  EXPECT_EQ(rs->Value("N").Type(), vb::VarType::Decimal) << "a number the decimal holds stays exact";
  // Filters compare across both types: only the large value exceeds 1e30, and only 12.5 lies below
  // 1E30 and at or above 12.5.
  rs->Filter("N > 1e30");
  EXPECT_EQ(rs->RecordCount(), 1);
  rs->Filter("N < 1E30 AND N >= 12.5");
  EXPECT_EQ(rs->RecordCount(), 1);

  // A chain of 100,000 conditions is one level deep, not 100,000.
  std::string chain = "ID > 0";
  // 100000 ANDs do not nest, so the depth limit is never reached and both rows pass.
  for (int i = 0; i < 100000; ++i) chain += " AND N <> 7";
  rs->Filter(chain);
  EXPECT_EQ(rs->RecordCount(), 2);
  // 101 levels of parentheses exceed the nesting limit, and 100 are accepted.
  EXPECT_EQ(ErrorOf([&] { rs->Filter(std::string(101, '(') + "ID = 1" + std::string(101, ')')); }),
            vb::err::ArgumentOutOfRange);
  rs->Filter(std::string(100, '(') + "ID = 1" + std::string(100, ')'));
  EXPECT_EQ(rs->RecordCount(), 1);

  // Infinity no number holds.
  conn_->Execute("INSERT INTO Big VALUES (3, 9e999)");
  // 9e999 is stored as infinity, which opening the set refuses with Overflow.
  EXPECT_EQ(ErrorOf([&] { Open("SELECT * FROM Big"); }), vb::err::Overflow);
}

TEST(ConnectionTest, ConnectionStringsCarryAnyPath) {
  auto folder = fixtures::MakeTempFolder("levpath");
  // Each name, with a semicolon, a quote, double quotes or blanks at both ends, must pass through
  // ConnectionStringFor and DataSourceOf unchanged and open at that exact path.
  for (const std::string name : {"plain.db", "semi;colon.db", "it's.db", "say \"hi\".db", " blank.db "}) {
    const std::string path = (folder / name).string();
    const std::string text = db::Connection::ConnectionStringFor(path);
    EXPECT_EQ(db::Connection::DataSourceOf(text), path) << text;
    db::Connection conn;
    conn.Open(text, true);
    conn.ExecuteScript("CREATE TABLE T (N INTEGER)");
    EXPECT_EQ(conn.Path(), path);
    conn.Close();
    EXPECT_TRUE(std::filesystem::exists(path)) << path;
  }
  // For a plain path the string holds the provider, the data source and the security flag, in that
  // order.
  EXPECT_EQ(db::Connection::ConnectionStringFor("/data/RUDOVA.mdb"),
            "Provider=SQLite;Data Source=/data/RUDOVA.mdb;Persist Security Info=False");
  std::filesystem::remove_all(folder);
}

TEST(ConnectionTest, OpensOnlyExistingDatabasesAndRegistersItsFunctions) {
  // Blanks around the data source are trimmed, and the blank inside the path stays.
  EXPECT_EQ(db::Connection::DataSourceOf("Provider=X;Data Source= /tmp/a b.mdb ;Persist Security Info=False"),
            "/tmp/a b.mdb");
  db::Connection missing;
  // Open without true refuses a database that does not exist, while the opens above that pass true
  // create their files. A string with no data source is NoConnection.
  EXPECT_EQ(ErrorOf([&] { missing.Open("Data Source=/nonexistent/RUDOVA.mdb"); }), vb::err::Unspecified);
  EXPECT_EQ(ErrorOf([&] { missing.Open("Provider=X"); }), vb::err::NoConnection);

  auto folder = fixtures::MakeTempFolder("levconn");
  db::Connection conn;
  conn.Open(db::Connection::ConnectionStringFor((folder / "f.db").string()), true);
  const std::string opened = conn.ConnectionString();
  // An open connection refuses Open on another file and keeps its own string.
  EXPECT_EQ(ErrorOf([&] { conn.Open("Data Source=/elsewhere/other.mdb"); }), vb::err::ArgumentOutOfRange);
  EXPECT_EQ(conn.ConnectionString(), opened) << "an open connection keeps naming its own file";
  // hex8 writes a value's 32-bit pattern as eight upper-case hex digits: 255 gives 000000FF, the
  // negative -2033101442 gives its two's-complement 86D1557E, and NULL stays NULL.
  EXPECT_EQ(vb::CStr(conn.Scalar("SELECT hex8(?)", {Variant(-2033101442)})), "86D1557E");
  EXPECT_EQ(vb::CStr(conn.Scalar("SELECT hex8(255)")), "000000FF");
  EXPECT_TRUE(conn.Scalar("SELECT hex8(NULL)").IsNull());
  // cdscode writes its first argument, a blank and then its second argument padded to seven
  // digits.
  EXPECT_EQ(vb::CStr(conn.Scalar("SELECT cdscode(64733, 0)")), "64733 0000000");
  // decsum adds in decimal, so 0.1 + 0.2 comes out as exactly 0.3.
  EXPECT_EQ(vb::CStr(conn.Scalar("SELECT decsum(x) FROM (SELECT 0.1 AS x UNION ALL SELECT 0.2)")), "0.3");

  conn.ExecuteScript("CREATE TABLE T (N INTEGER)");
  conn.BeginTrans();
  conn.Execute("INSERT INTO T VALUES (1)");
  conn.BeginTrans();
  conn.Execute("INSERT INTO T VALUES (2)");
  // RollbackTrans undoes only the inner level's insert of 2, and the outer commit keeps the 1.
  conn.RollbackTrans();
  conn.CommitTrans();
  EXPECT_EQ(vb::CLng(conn.Scalar("SELECT sum(N) FROM T")), 1) << "an inner rollback keeps the outer work";
  conn.Close();
  std::filesystem::remove_all(folder);
}

}  // namespace
