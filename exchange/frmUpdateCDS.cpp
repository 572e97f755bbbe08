/*
 * Imports a "Get Latest" text file into database tables and reports each table's outcome in the
 * status window. On action 0, CheckFile has the user pick the file and checks its layout and table
 * names. LoadLatestData then reads the file block by block into one detached record set per table,
 * with ReadRow filling each row. SaveLatestData writes each block in one transaction, updating a
 * stored row by its key or adding it. The chosen path passes from CheckFile to LoadLatestData
 * through the txtFile box, and every step adds to report_, which StartReport resets.
 */
#include "frmUpdateCDS.h"

#include <QApplication>
#include <QPushButton>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <system_error>

#include "ExchangeTexts.h"
#include "Utilities.h"
#include "db/Catalog.h"
#include "db/Connection.h"
#include "db/SqlText.h"
#include "frmLogon.h"
#include "modGlobals.h"
#include "ui/Clock.h"
#include "ui/Dialogs.h"
#include "ui/Twips.h"
#include "vb/App.h"
#include "vb/Conversions.h"
#include "vb/ScopeExit.h"
#include "vb/Win1252.h"
#include "zelErrHandler.h"

namespace {

constexpr const char* kModule = "frmUpdateCDS";

// The reason reported when a line lacks its comma, fewer than two names are found, or the last
// name is not "End".
constexpr const char* kInvalidFormat = "Cannot process due to an Invalid File Format.";

// The import's messages: information icon, OK, the program title.
void Say(const std::string& text) { ui::MsgBox(text, ui::vbInformation, vb::App::Title()); }

// The report line for a block whose rows could not be read or saved, for example "Improper Data
// Provided for Table A. Import Failed".
std::string ImproperData(const std::string& table) {
  return "Improper Data Provided for Table " + table + ". Import Failed";
}

// The hourglass for as long as a pass runs; its Now() puts the pointer back
// before the user is told something.
auto Hourglass() {
  Utilities::ScreenMouseEnabled(false);
  // The returned guard puts the pointer back when it goes out of scope, unless Now() has already
  // done so.
  return vb::ScopeExit([] { Utilities::ScreenMouseEnabled(true); });
}

// A line is blank when nothing but blanks is left of it.
bool Blank(const std::string& line) { return vb::Trim(line).empty(); }

// The file's lines, read as Windows-1252 text; each line ends with CR LF
// (the last one may end without).
std::vector<std::string> ReadLines(const std::string& path) {
  // Binary mode keeps each CR LF in the bytes, so lines are split here after the conversion; a
  // file that cannot be opened, or a failed read, raises a path/file access error.
  std::ifstream in(path, std::ios::binary);
  if (!in) vb::Raise(vb::err::PathFileAccessError);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) vb::Raise(vb::err::PathFileAccessError);
  const std::string text = vb::FromWindows1252(bytes);
  std::vector<std::string> lines;
  // For "A\r\nB" the lines are "A" and "B". For "A\r\n" there is only "A", because the loop ends
  // once start reaches the text's size, so a trailing CR LF adds no empty line and an empty file
  // gives no lines.
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

bool EndsWithTxt(const std::string& path) {
  // Compares the last four characters upper-cased, so "data.Txt" passes; a path shorter than four
  // characters never does.
  if (path.size() < 4) return false;
  std::string ending = path.substr(path.size() - 4);
  for (char& c : ending)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return ending == ".TXT";
}

// The positions of the table's key columns among the record set's fields.
std::vector<int> KeyFieldsOf(db::Connection& conn, const db::Recordset& rs, const std::string& table) {
  std::vector<int> fields;
  // A table without a primary key gives an empty list; a key column absent from the record set
  // raises an item-not-found error.
  for (const std::string& column : db::catalog::PrimaryKey(conn, table)) {
    const int field = rs.FieldIndex(column);
    if (field < 0) vb::Raise(vb::err::ItemNotFound);
    fields.push_back(field);
  }
  return fields;
}

// An incoming value that is written: an empty one keeps what is stored.
bool Given(const vb::Variant& value) {
  // A zero or false value counts as given; only null, empty or the empty string are passed over.
  return !value.IsNull() && !value.IsEmpty() && !(value.IsString() && value.AsString().empty());
}

// Writes the record set's current row into the table: it updates the
// stored row with the same key, or adds it when there is none.
void WriteRow(db::Connection& conn, const std::string& target, const db::Recordset& rs,
              const std::vector<int>& keyFields) {
  // Appends " WHERE k1 = ? AND k2 = ?" over the key fields, each value bound; the joint becomes "
  // AND " after the first field.
  const auto byKey = [&](db::SqlText& q) {
    const char* joint = " WHERE ";
    for (int field : keyFields) {
      q << joint << db::QuoteName(rs.FieldInfo(field).name) << " = " << db::Param(rs.Value(field));
      joint = " AND ";
    }
  };
  db::SqlText find;
  find << "SELECT 1 FROM " << target;
  byKey(find);
  // The row counts as stored when the probe returns any value.
  const bool stored = !conn.Scalar(find.Sql(), find.Params()).IsEmpty();

  db::SqlText write;
  const char* comma = "";
  if (stored) {
    // Only given fields are set, so a field left empty in the file keeps its stored value; ReadRow
    // accepts no row with a blank key value, so the key fields are among those set.
    write << "UPDATE " << target << " SET ";
    for (int field = 0; field < rs.FieldCount(); ++field) {
      if (!Given(rs.Value(field))) continue;
      write << comma << db::QuoteName(rs.FieldInfo(field).name) << " = " << db::Param(rs.Value(field));
      comma = ", ";
    }
    byKey(write);
  } else {
    // A new row names only the given columns, so the others take the table's defaults.
    std::string columns;
    for (int field = 0; field < rs.FieldCount(); ++field) {
      if (!Given(rs.Value(field))) continue;
      columns += comma + db::QuoteName(rs.FieldInfo(field).name);
      comma = ", ";
    }
    write << "INSERT INTO " << target << " (" << columns << ") VALUES (";
    comma = "";
    for (int field = 0; field < rs.FieldCount(); ++field) {
      if (!Given(rs.Value(field))) continue;
      write << comma << db::Param(rs.Value(field));
      comma = ", ";
    }
    write << ")";
  }
  conn.Execute(write.Sql(), write.Params());
}

}  // namespace

frmUpdateCDS::frmUpdateCDS(QWidget* parent) : ui::Form(parent) {
  setupUi(this);
  ui::UseLayoutFace(*this);
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  // Each of the three buttons calls cmdAction_Click with its index: 0 imports, 2 closes, and 1
  // only clears the report and names.
  QPushButton* buttons[] = {cmdAction_0, cmdAction_1, cmdAction_2};
  for (int i = 0; i < 3; ++i)
    connect(buttons[i], &QPushButton::clicked, this, [this, i] { cmdAction_Click(i); });
}

void frmUpdateCDS::Install() {
  // frmLogon keeps this maker; each call builds a new window over the active one and loads it
  // before handing it back as a plain widget.
  frmLogon::SetGetLatestWindow([] {
    auto window = std::make_unique<frmUpdateCDS>(QApplication::activeWindow());
    window->Load();
    return std::unique_ptr<QWidget>(std::move(window));
  });
}

void frmUpdateCDS::Form_Load() {
  Trap trap(kModule, "Form_Load");
  trap([&] { setWindowTitle("Importing data for Get Latest"); });
  // GetColValue accepts only a comma or a blank, so the delimiter set here must be one of them.
  trap([&] { mstrDelimiter = ","; });
}

void frmUpdateCDS::cmdAction_Click(int Index) {
  Trap trap(kModule, "cmdAction_Click");
  trap([&] {
    // Each click starts with an empty report and name list, so a second import carries nothing
    // over from the first.
    report_.clear();
    names_.clear();
  });
  if (Index == 2) {
    trap([&] { Unload(); });
    return;
  }
  if (Index != 0) return;

  bool checked = false;
  // checked stays false when CheckFile raises, so the import is then skipped.
  trap([&] { checked = CheckFile(); });
  if (!checked) return;
  trap([&] {
    auto hourglass = Hourglass();
    StartReport();
    LoadLatestData();
    // The pointer is put back before the message, and the report is shown after it.
    hourglass.Now();
    Say("Import process completed. Click OK to see the Status Report.");
    report_ += "\r\nOperation Completed.";
    Utilities::TransferStatus(report_);
  });
}

void frmUpdateCDS::StartReport() {
  // Starts the report afresh with its heading and the current date and time.
  report_ = "Get Latest Process....\r\nDate & Time: " + vb::Format(vb::Variant(ui::Now()), "General Date") +
            "\r\n\r\n";
}

bool frmUpdateCDS::CheckFile() {
  ui::FileDialogRequest request;
  request.filter = Utilities::kTextFileFilter;
  const std::optional<std::string> chosen = ui::dialogs().OpenFile(request);
  // A cancelled dialog ends the check without a message.
  if (!chosen) return false;
  const std::string& path = *chosen;
  // The path goes into txtFile before it is checked; LoadLatestData reads the file again from this
  // box.
  txtFile->setText(QString::fromStdString(path));
  std::error_code ignored;
  if (!std::filesystem::is_regular_file(path, ignored)) {
    Say(exchangetexts::kImportFileNotAvailable);
    return false;
  }
  if (!EndsWithTxt(path)) {
    Say(exchangetexts::kInvalidImportFile);
    return false;
  }

  auto hourglass = Hourglass();
  const std::vector<std::string> lines = ReadLines(path);
  if (lines.empty() || Blank(lines.front())) {
    hourglass.Now();
    Say(exchangetexts::kInvalidImportFile);
    return false;
  }
  // The first line heads the first block; every later line that is not
  // blank begins with a table's name and a comma, the last with "End".
  std::string reason;
  // Example: the lines "H", "A,1,2", "", "B,h", "B,5", "", "End," give the names A, B, B and End.
  // A non-blank line without a comma stops the scan with the format reason.
  for (std::size_t i = 1; i < lines.size() && reason.empty(); ++i) {
    if (Blank(lines[i])) continue;
    const std::size_t comma = lines[i].find(',');
    if (comma == std::string::npos)
      reason = kInvalidFormat;
    else
      names_.push_back(lines[i].substr(0, comma));
  }
  // At least one table name must come before the closing name.
  if (reason.empty() && names_.size() < 2) reason = kInvalidFormat;
  if (reason.empty()) {
    db::Connection& conn = vb::Deref(modGlobals::SharedConnection());
    std::set<std::string> known;
    // The last name, the closing one, is not looked up, and a repeated name such as B above is
    // looked up only once.
    for (std::size_t i = 0; i + 1 < names_.size() && reason.empty(); ++i) {
      if (known.count(names_[i])) continue;
      if (!db::catalog::TableExists(conn, names_[i]))
        reason = names_[i] + "  : TableName Not Available in the Database";
      known.insert(names_[i]);
    }
  }
  // Only the text before the comma is kept, so the closing line "End," yields the name "End" that
  // is required here.
  if (reason.empty() && names_.back() != "End") reason = kInvalidFormat;
  if (reason.empty()) return true;

  // On any failed check the user is told first, then the report shows the heading, the reason and
  // "Import Aborted!".
  hourglass.Now();
  Say("Import process failed. Click OK to see the status report.");
  StartReport();
  report_ += reason + "\r\n\r\nImport Aborted!";
  Utilities::TransferStatus(report_);
  return false;
}

void frmUpdateCDS::LoadLatestData() {
  Trap trap(kModule, "LoadLatestData");
  std::vector<std::string> lines;
  trap([&] { lines = ReadLines(txtFile->text().toStdString()); });
  trap([&] {
    db::Connection& conn = vb::Deref(modGlobals::SharedConnection());
    std::size_t next = 0;
    const auto more = [&] { return next < lines.size(); };
    // With the lines "H", "A,1,2", "", "B,h", "B,5", "", "End,", the first pass takes "H" as its
    // heading and gathers "A,1,2" for A, and the blank line ends the block. The second pass takes
    // "B,h" as its heading and gathers "B,5" for B. The third pass meets "End," and stops.
    while (more()) {
      // A block's heading line, or the closing line.
      if (vb::Trim(lines[next++]) == "End,") return;
      if (!more()) return;
      // The block's table is the one its first data line names.
      std::string line = lines[next++];
      // The text up to the first comma, or the whole line when it has none.
      mstrFormName = line.substr(0, line.find(','));
      db::RecordsetPtr rows;
      std::vector<int> keyFields;
      bool failed = false;
      // The file's last line is the closing line, never data.
      while (!Blank(line) && more()) {
        if (!rows) {
          // The query returns no rows and serves only for the table's columns. Cut off from the
          // connection, the record set holds the block's rows in memory until SaveLatestData
          // writes them.
          rows = db::Recordset::Query(
              "SELECT * FROM " + db::catalog::RequireSqlName(conn, mstrFormName) + " WHERE 1 <> 1",
              modGlobals::SharedConnection());
          rows->ActiveConnection(nullptr);
          keyFields = KeyFieldsOf(conn, *rows, mstrFormName);
        }
        // The values are everything after the first comma, matched to the table's columns by
        // position.
        const std::string values = line.substr(line.find(',') + 1);
        // For a table of three columns, "A,1,,3" passes because "1,,3" counts three; "A,1,2"
        // counts two and fails the block.
        if (CountColumns(values, mstrDelimiter) != rows->FieldCount()) {
          report_ += "Ascii File Do not match with the Columns in the table " + mstrFormName + "\r\n";
          failed = true;
        } else if (!ReadRow(*rows, values, keyFields)) {
          report_ += ImproperData(mstrFormName) + "\r\n";
          failed = true;
        }
        if (failed) {
          // The rest of the block is passed over.
          while (more() && !Blank(lines[next++])) {
          }
          break;
        }
        line = lines[next++];
      }
      // A block whose first data line was blank made no record set and adds nothing to the report.
      if (rows && !failed && SaveLatestData(*rows, mstrFormName))
        report_ += mstrFormName + " Imported Successfully\r\n";
    }
  });
}

bool frmUpdateCDS::ReadRow(db::Recordset& rows, const std::string& values, const std::vector<int>& keyFields) {
  // Empty values are left unset in the new row, so WriteRow later passes over them.
  rows.AddNew();
  const long count = CountColumns(values, mstrDelimiter);
  for (long position = 1; position <= count; ++position) {
    const std::string value = GetColValue(values, mstrDelimiter, position);
    if (value.empty()) continue;
    // A value the field cannot take drops the new row and fails the block.
    try {
      rows.SetValue(static_cast<int>(position - 1), vb::Variant(value));
    } catch (const vb::VbError&) {
      rows.CancelUpdate();
      return false;
    }
  }
  // A row is found again by its key: every key value must be given (a
  // table without a key cannot be refreshed).
  bool keyed = !keyFields.empty();
  // A key value counts as given when its text is not blank after trimming.
  for (int field : keyFields) keyed = keyed && !Blank(vb::TextOf(rows.Value(field)));
  if (!keyed) {
    rows.CancelUpdate();
    return false;
  }
  // The row is kept in the detached record set; the table is written only by SaveLatestData.
  rows.Update();
  return true;
}

bool frmUpdateCDS::SaveLatestData(db::Recordset& rs, const std::string& table) {
  bool saved = false;
  Trap trap(kModule, "SaveLatestData");
  trap([&] {
    db::Connection& conn = vb::Deref(modGlobals::SharedConnection());
    const std::string target = db::catalog::RequireSqlName(conn, table);
    const std::vector<int> keyFields = KeyFieldsOf(conn, rs, table);
    // A table without a key leaves saved false, so it is reported as improper data.
    if (keyFields.empty()) return;
    // The block is one change: a row that cannot be written leaves the
    // table as it was.
    db::Transaction trans(conn);
    // The rows are written in record-set order, each through WriteRow's lookup on its key.
    if (rs.RecordCount() > 0) rs.MoveFirst();
    for (; !rs.Eof(); rs.MoveNext()) WriteRow(conn, target, rs, keyFields);
    trans.Commit();
    saved = true;
  });
  // A failure raised inside the trap also leaves saved false and adds the same line.
  if (!saved) report_ += ImproperData(table) + "\r\n";
  return saved;
}

long frmUpdateCDS::CountColumns(const std::string& line, const std::string& delimiter) {
  // A blank line or an empty delimiter counts 0 columns. Otherwise the count is the number of
  // delimiters plus one, so "1,,3" gives 3 and "1" gives 1.
  if (Blank(line) || delimiter.empty()) return 0;
  long count = 1;
  for (std::size_t at = line.find(delimiter); at != std::string::npos; at = line.find(delimiter, at + delimiter.size()))
    ++count;
  return count;
}

std::string frmUpdateCDS::GetColValue(const std::string& line, const std::string& delimiter, long position) {
  // Only a comma or a blank is accepted, which lets the scan step one character past each
  // delimiter. A position below 1 or past the last value gives an empty text.
  if (Blank(line) || (delimiter != "," && delimiter != " ") || position < 1) return {};
  std::size_t start = 0;
  for (long c = 1; c < position; ++c) {
    const std::size_t at = line.find(delimiter, start);
    if (at == std::string::npos) return {};
    start = at + 1;
  }
  const std::size_t end = line.find(delimiter, start);
  // Example: in "1,,3" position 2 gives "" and position 3 gives "3"; the last value runs to the
  // line's end.
  return line.substr(start, end == std::string::npos ? std::string::npos : end - start);
}
