// The data grid over a record set: columns and their layout, the current
// row followed both ways, and the mouse events with the positions they
// report.

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTest>
#include <filesystem>

#include "../vb/VbTestSupport.h"
#include "TestEnvironment.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "ui/DataGrid.h"
#include "ui/Twips.h"
#include "vb/Conversions.h"

namespace {

using vbtest::ErrorOf;

// Each test gets a new temporary folder holding a database of four Agency rows, and a grid that is
// shown at 640 by 320. The window must be exposed before any test runs, because header sections
// and visual rects only get real geometry once it is exposed. If the window never appears, the
// ASSERT ends the test at this point.
class DataGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fixtures::MakeTempFolder("levgrid");
    conn_ = db::Connection::Create();
    conn_->Open("Data Source=" + (folder_ / "g.db").string(), true);
    // Row 3 has a NULL CODE, which the empty-cell checks rely on. The CODE values 7 and 12 give
    // one value that a two-digit format changes and one that it leaves as it is.
    conn_->ExecuteScript(R"(
      CREATE TABLE Agency (ID INTEGER PRIMARY KEY, NAME VARCHAR(20), CODE INTEGER, KIND SMALLINT);
      INSERT INTO Agency VALUES (1, 'Alder', 7, 2), (2, 'Birch', 12, 3), (3, 'Cedar', NULL, 3), (4, 'Dogwood', 5, 4);
    )");
    grid_.resize(640, 320);
    grid_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid_));
  }
  void TearDown() override {
    // The grid is unbound before the connection closes, so the grid never holds a record set over
    // a closed connection. The folder goes last, together with g.db inside it.
    grid_.DataSource(nullptr);
    conn_->Close();
    std::filesystem::remove_all(folder_);
  }

  // ORDER BY ID makes grid row n the record at AbsolutePosition n + 1, so rows 0 to 3 match
  // positions 1 to 4.
  db::RecordsetPtr Agencies() { return db::Recordset::Query("SELECT * FROM Agency ORDER BY ID", conn_); }
  // Reads a cell through the model's default role, so the result is the text the grid shows after
  // formats, not the raw field.
  std::string Cell(int row, int column) {
    return grid_.model()->data(grid_.model()->index(row, column)).toString().toStdString();
  }

  std::filesystem::path folder_;
  db::ConnectionPtr conn_;
  ui::DataGrid grid_;
};

// Columns are found by name ignoring case, or by zero-based position. An unknown name gives -1
// from ColumnIndex but raises SubscriptOutOfRange from Columns. With four columns, position 4 is
// one past the last.
TEST_F(DataGridTest, ColumnsByNameOrPositionWithTwipsWidthsFormatsAndCaptions) {
  auto rs = Agencies();
  grid_.DataSource(rs);
  ASSERT_EQ(grid_.ColumnCount(), 4);
  EXPECT_EQ(grid_.Columns("name").ColIndex(), 1) << "names ignore case";
  EXPECT_EQ(grid_.Columns(2).DataField(), "CODE");
  EXPECT_EQ(grid_.Columns(2).Caption(), "CODE") << "headed by the field name";
  EXPECT_EQ(grid_.ColumnIndex("SCHOOL"), -1);
  EXPECT_EQ(ErrorOf([&] { grid_.Columns("SCHOOL"); }), vb::err::SubscriptOutOfRange);
  EXPECT_EQ(ErrorOf([&] { grid_.Columns(4); }), vb::err::SubscriptOutOfRange);

  QHeaderView& header = *grid_.horizontalHeader();
  // Widths are in twips. The header section takes the pixel conversion, yet the getter answers
  // exactly 2500 rather than the pixel size converted back.
  grid_.Columns("NAME").Width(2500);
  EXPECT_EQ(header.sectionSize(1), ui::TwipsToPixelsX(2500));
  EXPECT_DOUBLE_EQ(grid_.Columns("NAME").Width(), 2500);
  // A width of 0 hides the section instead of giving it zero size.
  grid_.Columns("ID").Width(0);
  EXPECT_TRUE(header.isSectionHidden(0)) << "width 0 hides";
  grid_.Columns("KIND").Visible(false);
  EXPECT_TRUE(header.isSectionHidden(3));
  grid_.Columns("KIND").Visible(true);
  EXPECT_FALSE(header.isSectionHidden(3));

  // The format "00" pads to two digits: 7 shows as "07", 12 stays "12", and the NULL in row 2
  // shows as nothing.
  grid_.Columns("CODE").NumberFormat("00");
  grid_.Columns("NAME").Caption("AGENCY");
  EXPECT_EQ(Cell(0, 2), "07") << "cells show the format";
  EXPECT_EQ(Cell(1, 2), "12");
  EXPECT_EQ(Cell(2, 2), "") << "Null shows empty";
  EXPECT_EQ(grid_.Columns("CODE").Text(), "07") << "so does the current row's text";
  // Value still yields the unformatted number; the format only changes the text.
  EXPECT_EQ(vb::CLng(grid_.Columns("CODE").Value()), 7);
  EXPECT_EQ(grid_.model()->headerData(1, Qt::Horizontal).toString(), "AGENCY");

  // A column can take the width that its heading and values need.
  const std::string heading = "THE AGENCY'S NAME AS IT WAS REGISTERED";
  // After FitContents the section is wider than the text of the heading alone. Width then reports
  // that pixel size in twips, give or take 15.
  grid_.Columns("NAME").Caption(heading);
  grid_.Columns("NAME").FitContents();
  EXPECT_GT(header.sectionSize(1), grid_.fontMetrics().horizontalAdvance(QString::fromStdString(heading)));
  EXPECT_NEAR(grid_.Columns("NAME").Width(), ui::PixelsToTwipsX(header.sectionSize(1)), 15);

  // Binding again rebuilds the columns from the fields.
  grid_.DataSource(rs);
  EXPECT_FALSE(header.isSectionHidden(0));
  EXPECT_EQ(grid_.Columns("CODE").NumberFormat(), "");
  EXPECT_EQ(Cell(0, 2), "7");

  grid_.DataSource(nullptr);
  EXPECT_EQ(grid_.ColumnCount(), 0);
  EXPECT_EQ(grid_.Row(), -1);
  EXPECT_EQ(grid_.model()->rowCount(), 0);
}

TEST_F(DataGridTest, GridAndRecordSetFollowEachOthersRowAndTheRecordSetMovesOncePerUserChange) {
  auto rs = Agencies();
  int moves = 0;
  // The handler counts every move notification, whatever its reason.
  rs->AddMoveHandler([&](db::Recordset&, db::MoveReason) { ++moves; });
  grid_.DataSource(rs);
  EXPECT_EQ(moves, 0) << "binding does not move the record set";
  EXPECT_EQ(grid_.Row(), 0);

  // MoveLast gives position 4, which is zero-based row 3 in the grid.
  rs->MoveLast();
  EXPECT_EQ(grid_.currentIndex().row(), 3) << "a move in code moves the grid";
  EXPECT_EQ(grid_.Row(), 3);
  EXPECT_EQ(grid_.Columns("NAME").Text(), "Dogwood");

  // The counter is reset before each change, so exactly one move must follow. A second move would
  // mean the grid had followed its own echo back into the record set.
  moves = 0;
  // Picking row 1 moves the record set to position 2, and column 1 becomes the current column.
  grid_.setCurrentIndex(grid_.model()->index(1, 1));  // the user picks a row
  EXPECT_EQ(rs->AbsolutePosition(), 2);
  EXPECT_EQ(moves, 1) << "one notification, no echo";
  EXPECT_EQ(grid_.Col(), 1);

  moves = 0;
  // Setting Row in code moves the record set as well. Row 4 lies past rows 0 to 3 and raises
  // InvalidProcedureCall.
  grid_.Row(0);
  EXPECT_EQ(rs->AbsolutePosition(), 1);
  EXPECT_EQ(moves, 1);
  EXPECT_EQ(ErrorOf([&] { grid_.Row(4); }), vb::err::InvalidProcedureCall);

  // Rows that change in the table show after a requery.
  conn_->Execute("DELETE FROM Agency WHERE ID > 1");
  rs->Requery();
  EXPECT_EQ(grid_.model()->rowCount(), 1);
  // MoveNext from the only row goes past the end. There the grid has no current row, and the
  // column gives empty text and a Null value.
  rs->MoveNext();
  EXPECT_EQ(grid_.Row(), -1) << "past the last row there is no current row";
  EXPECT_EQ(grid_.Columns("NAME").Text(), "");
  EXPECT_TRUE(grid_.Columns("NAME").Value().IsNull());
}

TEST_F(DataGridTest, MouseDownComesBeforeClickWithThePositionsUnderThePointer) {
  auto rs = Agencies();
  grid_.DataSource(rs);
  std::vector<std::string> events;
  // Starts at -9 rather than -1, so a handler that never ran cannot pass for "no row" or "no
  // column".
  int downRow = -9, downCol = -9;
  // The handler turns the x and y that MouseDown reports into a row and column, so those
  // coordinates must be the ones RowContaining and ColContaining take.
  QObject::connect(&grid_, &ui::DataGrid::MouseDown, [&](int button, int, int x, int y) {
    events.push_back("down " + std::to_string(button));
    downRow = grid_.RowContaining(y);
    downCol = grid_.ColContaining(x);
  });
  QObject::connect(&grid_, &ui::DataGrid::Click, [&] { events.push_back("click"); });

  // Each region of the grid has its own viewport widget, and each click is sent to the widget
  // under the pointer.
  QWidget* cells = grid_.viewport();
  QWidget* selectors = grid_.verticalHeader()->viewport();
  QWidget* headings = grid_.horizontalHeader()->viewport();
  const QPoint cell21 = grid_.visualRect(grid_.model()->index(2, 1)).center();
  const QPoint cell11 = grid_.visualRect(grid_.model()->index(1, 1)).center();
  // Two pixels below the top of row 1, so a point just past the boundary must count as row 1 and
  // not row 0.
  const int row1Y = grid_.verticalHeader()->sectionViewportPosition(1) + 2;  // near the edge
  const int column0X = grid_.horizontalHeader()->sectionViewportPosition(0) + grid_.horizontalHeader()->sectionSize(0) / 2;
  // Sixty pixels below the top of the last row, which the cases take as a point under the rows.
  const int belowRows = grid_.verticalHeader()->sectionViewportPosition(3) + 60;

  struct Case {
    const char* what;
    QWidget* target;
    QPoint at;
    int row, col;          // what MouseDown finds under the pointer
    bool clicks;           // the release raises Click
    long position;         // the record set's row afterwards
    int colAfter;          // the grid's current column afterwards
  };
  // The cases run in order and share state: each one starts with the position and column the
  // previous one left. A record selector clicked from column 1 keeps position 2 and sets the
  // column to -1. A heading click raises no Click and leaves the position at 2. A click below the
  // rows still raises Click but leaves no current column.
  const Case cases[] = {
      {"a cell", cells, cell21, 2, 1, true, 3, 1},
      {"a record selector", selectors, QPoint(4, row1Y), 1, -1, true, 2, -1},
      {"the cell of that row under the current column", cells, cell11, 1, 1, true, 2, 1},
      {"the record selector again", selectors, QPoint(4, row1Y), 1, -1, true, 2, -1},
      {"a column heading", headings, QPoint(column0X, 4), -1, 0, false, 2, -1},
      {"below the last row", cells, QPoint(cell21.x(), belowRows), -1, 1, true, 2, -1},
  };
  for (const Case& c : cases) {
    events.clear();
    // mouseClick presses and then releases, so every case starts with "down 1" for the left
    // button.
    QTest::mouseClick(c.target, Qt::LeftButton, {}, c.at);
    std::vector<std::string> expected = {"down 1"};
    if (c.clicks) expected.push_back("click");
    EXPECT_EQ(events, expected) << c.what;
    EXPECT_EQ(downRow, c.row) << c.what;
    EXPECT_EQ(downCol, c.col) << c.what;
    EXPECT_EQ(rs->AbsolutePosition(), c.position) << c.what;
    EXPECT_EQ(grid_.Col(), c.colAfter) << c.what;
  }
}

// While disabled, the grid raises no event from a selector, a double click, a cell or a heading,
// and the position stays at 1, where binding left it.
TEST_F(DataGridTest, ADisabledGridTakesNoClickAnywhere) {
  auto rs = Agencies();
  grid_.DataSource(rs);
  std::vector<std::string> events;
  QObject::connect(&grid_, &ui::DataGrid::MouseDown, [&](int, int, int, int) { events.push_back("down"); });
  QObject::connect(&grid_, &ui::DataGrid::Click, [&] { events.push_back("click"); });
  QWidget* selectors = grid_.verticalHeader()->viewport();
  // Four pixels inside the record selector of row 2.
  const QPoint selectorOfRow2(4, grid_.verticalHeader()->sectionViewportPosition(2) + 4);
  grid_.setEnabled(false);

  QTest::mouseClick(selectors, Qt::LeftButton, {}, selectorOfRow2);
  QTest::mouseDClick(selectors, Qt::LeftButton, {}, selectorOfRow2);
  QTest::mouseClick(grid_.viewport(), Qt::LeftButton, {}, grid_.visualRect(grid_.model()->index(3, 1)).center());
  QTest::mouseClick(grid_.horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(20, 4));
  EXPECT_EQ(events, std::vector<std::string>{});
  EXPECT_EQ(rs->AbsolutePosition(), 1) << "no row made current";

  // Enabled again, the same record selector takes the click.
  grid_.setEnabled(true);
  // Enabled again, the same click makes row 2 current, which is position 3.
  QTest::mouseClick(selectors, Qt::LeftButton, {}, selectorOfRow2);
  EXPECT_EQ(events, (std::vector<std::string>{"down", "click"}));
  EXPECT_EQ(rs->AbsolutePosition(), 3);
}

}  // namespace
