#pragma once
// The reading side of the ASCII data file: the check that accepts or
// refuses a whole file before anything is loaded, and the readers of its
// main block and secondary blocks.
//
// The file is read once, into its lines (asciifile::FileLines, the file's
// bytes); the check and the readers walk those lines, so nothing changes
// between check and load, no file stays open, and the import takes little
// more memory than the file: the check keeps one line's row at a time, and
// the copy reads the rows in parts (ReadImportRows).
//
// The check runs its steps in order and stops at the first broken rule:
// the form of line 1 (a catalogue form whose table exists, never a
// secondary table), the main block's lines (no blank line, no NUL, as many
// fields as the table has columns, no empty key field) with the column
// lookups in the agency directory and, on each line's row as it is read,
// the period, year and county with the rules of the form (for
// BRL_SD_CSP_NEW these follow its district pass over all rows), and the
// secondary blocks. Lookups bind their values; one repeated within a check
// is answered from memory. Values are typed as a row set of the table's
// shape types them; a value that is no number where a number is needed,
// or one its column cannot hold, refuses the file like any broken rule.
// The user is told only the one import-criteria message; the verdict also
// names the rule and the line, for tests.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "AsciiFile.h"
#include "db/Connection.h"
#include "db/Recordset.h"

namespace asciiimport {

// What the check compares with: the current agency's county and district,
// the fiscal year, the period and the logged-on user's group.
struct Scope {
  db::ConnectionPtr conn;
  std::int32_t CountyID = 0;
  std::int32_t DistrictID = 0;
  std::int32_t ReportYear = 0;
  std::int32_t ReportPeriod = 0;
  std::int32_t LogonUserGroup = 0;
  // Called after every line and row of a long check (the window lets its
  // events run there); may be empty.
  std::function<void()> pump;
};

struct Verdict {
  bool accepted = false;
  std::string rule;  // the rule that refused ("6.7", "blank line", ...); empty when accepted
  long line = 0;     // 1-based line of the file where it refused; 0 when no line applies
  // What an accepted file holds.
  std::string formName;  // line 1's name as written
  bool allocationBlock = false;
  bool transferBlock = false;
  bool adaBlock = false;
};

// The one message of a refused file.
const std::string& ImportFailureMessage();

// Checks the lines of a file.
Verdict ValidateImportFile(const asciifile::FileLines& lines, const Scope& scope);

// The table whose columns and rows a form's file holds: ATTCSBGCOE for
// ATTCSSBC and ATTCSEHS, else the form's own.
std::string StorageTable(const std::string& formName);

// A part of a block's rows, in a disconnected row set of the block table's
// shape, on its first row.
using RowsPart = std::function<void(db::Recordset& rows)>;
// Reads the main block's rows in parts of at most `rowsAtOnce` rows, each
// handed to `part` (a block without rows hands on none), CERT_KEY as the
// file has it; blank lines are skipped. Answers the line after the
// block's "End" (or past the end).
asciifile::LinePlace ReadImportRows(const asciifile::FileLines& lines, db::Connection& conn, std::size_t rowsAtOnce,
                                    const RowsPart& part);
// Reads one secondary block from its header line `at` in the same way,
// CERT_KEY left unset, up to its "End" or a blank line; `table` answers
// the header's name. Answers the line after the block.
asciifile::LinePlace ReadSecondaryBlock(const asciifile::FileLines& lines, db::Connection& conn,
                                        asciifile::LinePlace at, std::size_t rowsAtOnce, std::string& table,
                                        const RowsPart& part);
// The main block's rows in one row set (the rows of a file on its own),
// `next` left on the line after the block.
db::RecordsetPtr LoadImportRows(const asciifile::FileLines& lines, db::Connection& conn, asciifile::LinePlace& next);

}  // namespace asciiimport
