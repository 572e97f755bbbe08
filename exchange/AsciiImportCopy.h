#pragma once
// The copy of an accepted ASCII file's main block into the database, row by
// row in file order, as one change: new rows are written, and a stored row
// with the same key is replaced only after the user agrees (Yes, No, Yes to
// All, No to All; a "to All" answer holds for the rest of the run). Each
// written row gets a fresh certificate key. Existence test and delete bind
// the values of every primary-key column of the storage table; the
// question shows the key in the program's own words ("Record for
// FISCAL_YEAR=2019 and  PERIOD_ID=2 ... already exists. Do you want to
// Overwrite?"). Everything runs under one db::Transaction: any failure
// rolls the whole file back and raises.
//
// Once the rows are written, each agency with written rows gets its form's
// status row (the certificate number of its stored rows, their count, no
// edit-check result), and the forms that depend on the imported one lose
// their edit-check results (modCOE::ResetDependentForms); both inside the
// same change. The statements over the form table are the form
// operations' (forms/AsciiImportRows.h).
//
// Wide rows (ATT_SD, AttCsACD) are written by column name, at most 30
// columns besides the key in one statement (forms::WriteByColumnName), and
// keyed from the row as stored. An INFANTFUNDING file brings its allocation and
// transfer blocks, copied without questions, and each agency's status row
// then carries the combined certificate of the three tables.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "AsciiFile.h"
#include "FormScope.h"
#include "modCOEStatus.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "vb/Variant.h"

namespace asciiimport {

// The four-answer question: 6 Yes, 7 No, 1 Yes to All, 2 No to All.
using Question = std::function<std::int16_t(const std::string& message, const std::string& caption)>;

struct CopyCounts {
  std::int32_t skipped = 0;
  std::int32_t copied = 0;
  std::int32_t overwritten = 0;
};

struct CopyRun {
  db::ConnectionPtr conn;
  forms::FormScope scope;  // for the rows' certificate keys
  std::string formName;    // line 1's name as written
  Question ask;
  // The file's lines, whose main block the copy reads in parts, and the
  // check's flags of the secondary blocks behind it (only INFANTFUNDING
  // reads them).
  const asciifile::FileLines* lines = nullptr;
  bool allocationBlock = false;
  bool transferBlock = false;
};

// The agency and period whose rows of one form an import writes; the
// school counts for the school-level forms only (0 for the others).
using ImportAgency = modCOE::ImportAgency;

// Whether the form's rows and status rows are kept per school.
bool IsSchoolLevelForm(std::int32_t formNo);

// Creates or rewrites the status row of the form and agency after an
// import: certificate number, row count, no errors, no warnings, no
// edit-check date, modified `now`. A new row starts with reason 0 and 'No'
// (and the agency's school for a school-level form); an existing row keeps
// its keys and prior-year columns. For any other form the district's row is
// found whatever its school, and only the first one is changed.
void UpdateCOEFormsStatus(db::Connection& conn, std::int32_t formNo, const ImportAgency& agency,
                          std::int32_t certificate, std::int32_t records, const vb::Date& now);

// The combined certificate of an agency's infant-funding forms (form 102):
// the texts of the certificates of its INFANTFUNDING rows (given),
// allocation and transfer rows (from the stored rows), each left out when
// 0, joined and checksummed; `records` grows by the two tables' rows. Any
// other form answers 0 and `records` unchanged.
struct GroupKey {
  std::int32_t certificate = 0;
  std::int32_t records = 0;
};
GroupKey getGroupCertKey(const db::ConnectionPtr& conn, const forms::FormScope& scope, std::int32_t formNo,
                         const ImportAgency& agency, std::int32_t formCertificate, std::int32_t records);

// Copies every row of a secondary block into `table` without a question,
// replacing stored rows with the same key, each with a certificate key of
// its own; adds the agencies (with their schools) of the written rows to
// `written` when given.
CopyCounts CopyImportRowsNoPrompt(const CopyRun& run, const std::string& table, db::Recordset& rows,
                                  std::vector<ImportAgency>* written = nullptr);

// The key of a row in the question's words: the listed key columns that
// the table's key holds, each " COLUMN=value", joined by " and ".
std::string KeyCondition(const db::Recordset& row, const std::vector<std::string>& keyColumns);

// Copies every row of the file's main block, read from its lines a part at
// a time (kRowsAtOnce rows), and its secondary blocks; answers the counts
// and appends the summary ("Import Group: " and the three counts) to
// `report`.
CopyCounts CopyImportRows(const CopyRun& run, std::string& report);
// The rows the copy reads and types at once: few enough that a part takes
// a megabyte or two, many enough that keying and reading a part cost
// nothing beside its rows.
inline constexpr std::size_t kRowsAtOnce = 1000;

}  // namespace asciiimport
