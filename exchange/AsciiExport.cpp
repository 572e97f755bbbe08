#include "AsciiExport.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "AsciiExportQuery.h"
#include "AsciiFile.h"
#include "ExchangeTexts.h"
#include "Utilities.h"
#include "db/Catalog.h"
#include "db/Recordset.h"
#include "db/SqlText.h"
#include "ui/Dialogs.h"
#include "vb/App.h"
#include "vb/Conversions.h"
#include "vb/Trap.h"

namespace {

constexpr const char* kModule = "frmMain";
constexpr const char* kFootnote = "LEA(s) represented with () Indicates Selpa AU.";

// --- Table groups --------------------------------------------------------------------

enum class Compare { UpperCased, Exact };
struct TableOfGroup {
  const char* name;
  Compare compare;
};
// Rows of the whole year and period (not of one county); report lines show
// a school's code in parentheses, and the report ends with a footnote.
constexpr TableOfGroup kSelpaTables[] = {{"INFANTFUNDING", Compare::UpperCased},
                                         {"SENPSLCI", Compare::UpperCased},
                                         {"SECOSTPOOL", Compare::UpperCased},
                                         {"SELPAMENTALHEALTH", Compare::UpperCased}};
// An agency's rows are those of its county and district, whatever the
// school.
constexpr TableOfGroup kDistrictWideTables[] = {
    {"GATE", Compare::UpperCased},         {"SPEDTAXALLOC", Compare::UpperCased},
    {"SELPAADAALLOC", Compare::UpperCased}, {"ROCPSCHOOL", Compare::UpperCased},
    {"BRL_SD_CSP_NEW", Compare::Exact},    {"GATE_ALL", Compare::Exact},
    {"BRL_SD_NSCHS_ADA", Compare::Exact},  {"BRL_SD_NSHS_ADA", Compare::Exact},
    {"BRL_SD_NSES_ADA", Compare::Exact}};
// Secondary tables whose rows are of the whole year and period.
constexpr TableOfGroup kYearLevelTables[] = {{"INFANTFUNDINGALLOCATION", Compare::UpperCased},
                                             {"INFANTFUNDINGTRANSFER", Compare::UpperCased}};
// Forms whose rows and columns are those of another table.
struct StoredIn {
  const char* form;
  const char* table;
};
constexpr StoredIn kStoredElsewhere[] = {{"ATTCSSBC", "ATTCSBGCOE"}, {"ATTCSEHS", "ATTCSBGCOE"}};
// The secondary blocks behind a main table (compared exactly), in file
// order.
struct Blocks {
  const char* mainTable;
  std::vector<const char*> tables;
};
const std::vector<Blocks>& SecondaryBlocks() {
  static const std::vector<Blocks> blocks = {{"ATTCSBGCOE", {"AttCsBgCoeAda"}},
                                             {"INFANTFUNDING", {"InfantFundingAllocation", "InfantFundingTransfer"}}};
  return blocks;
}

bool InGroup(std::span<const TableOfGroup> group, const std::string& table) {
  const std::string upper = vb::UCase(table);
  return std::any_of(group.begin(), group.end(), [&](const TableOfGroup& t) {
    return (t.compare == Compare::Exact ? table : upper) == t.name;
  });
}

std::string SourceTable(const std::string& form) {
  const std::string upper = vb::UCase(form);
  for (const StoredIn& s : kStoredElsewhere)
    if (upper == s.form) return s.table;
  return form;
}

// --- What the logged-on user's group restricts ------------------------------------------

// The groups the export knows; their rows come ordered by county and period
// and by what they restrict the rows to.
struct GroupScope {
  std::int32_t group;
  bool byDistrict;  // the first agency's district only
  bool bySchool;    // and its school
};
constexpr GroupScope kGroupScopes[] = {
    {2, false, false}, {5, false, false}, {7, false, false}, {3, true, false}, {4, true, true},
};

// --- Agencies ----------------------------------------------------------------------------

struct Agency {
  std::string district;  // as the selection holds them
  std::string school;
  std::int32_t countyId;
  std::int32_t districtId;
  std::int32_t schoolId;
};

Agency AgencyAt(const AsciiExport& run, int row) {
  const std::string& county = run.marrSelectedLEAs.At(4, row);
  Agency a{run.marrSelectedLEAs.At(0, row), run.marrSelectedLEAs.At(1, row), 0, 0, 0};
  a.countyId = vb::CLng(vb::Variant(county));
  a.districtId = vb::CLng(vb::Variant(a.district));
  a.schoolId = vb::CLng(vb::Variant(a.school));
  return a;
}

bool IsSchool(const Agency& a) { return vb::Val(a.school) != 0; }

// How an agency is named in the report and in messages.
std::string AgencyText(const Agency& a, bool selpa) {
  if (!IsSchool(a)) return a.district;
  const vb::Variant school(vb::Val(a.school));
  return selpa ? a.district + vb::Format(school, "(#0)") : a.district + "-" + vb::Format(school, "0000000");
}

std::string ReportLine(const Agency& a, bool selpa, std::optional<std::int32_t> count) {
  const std::string gap = selpa && !IsSchool(a) ? "      " : " ";
  return "\tLEA: " + AgencyText(a, selpa) + gap +
         (count ? exchangetexts::kRecordsExported + std::to_string(*count) : std::string("-- No Record(s) to Export.")) +
         "\r\n";
}

// Leaves the agency's rows of the year and period in view; `withSchool`
// also by school.
void FilterAgency(db::Recordset& rows, const Agency& a, const AsciiExport& run, bool withSchool) {
  const int county = rows.FieldIndex("COUNTY_ID"), district = rows.FieldIndex("SCHOOL_DISTRICT_ID"),
            school = rows.FieldIndex("SCHOOL_ID"), year = rows.FieldIndex("FISCAL_YEAR"),
            period = rows.FieldIndex("PERIOD_ID");
  for (int index : {county, district, school, year, period})
    if (index < 0) vb::Raise(vb::err::ItemNotFound);
  const auto is = [](const db::RowView& row, int index, std::int32_t value) {
    const vb::Variant v = row.Value(index);
    return !v.IsNull() && vb::CDbl(v) == value;
  };
  rows.Filter([=, &run](const db::RowView& row) {
    return is(row, county, a.countyId) && is(row, district, a.districtId) && is(row, year, run.ReportYear) &&
           is(row, period, run.ReportPeriod) && (!withSchool || is(row, school, a.schoolId));
  });
}

// --- Queries ---------------------------------------------------------------------------------

struct Columns {
  std::string labels;  // joined by the delimiter
  std::string select;  // quoted names joined by ","
};

std::string Quoted(const std::string& name) {
  std::string q = "\"";
  for (char c : name) q += c == '"' ? std::string("\"\"") : std::string(1, c);
  return q + "\"";
}

Columns ColumnsOf(db::Connection& conn, const std::string& table, const asciifile::Layout& layout, bool twoColumn,
                  const std::string& delimiter) {
  Columns c;
  for (const std::string& name : db::catalog::ColumnNames(conn, table)) {
    c.labels += (c.labels.empty() ? "" : delimiter) + layout.Label(name, twoColumn);
    c.select += (c.select.empty() ? "" : ",") + Quoted(name);
  }
  return c;
}

// The scope of a data query: the year and period, the first agency's county
// unless `allCounties`, and what the user's group restricts to.
asciiexport::RowScope ScopeOf(const AsciiExport& run, const Agency& first, bool allCounties) {
  asciiexport::RowScope scope;
  scope.year = run.ReportYear;
  scope.period = run.ReportPeriod;
  if (!allCounties) scope.county = first.countyId;
  for (const GroupScope& g : kGroupScopes) {
    if (g.group != run.LogonUserGroup) continue;
    scope.groupOrder = true;
    if (g.byDistrict) scope.district = first.districtId;
    if (g.bySchool) scope.school = first.schoolId;
  }
  return scope;
}

db::RecordsetPtr DataRows(db::Connection& conn, const AsciiExport& run, const std::string& table,
                          const std::string& select, bool allCounties) {
  const db::SqlText q = asciiexport::DataRowsQuery(conn, table, select, ScopeOf(run, AgencyAt(run, 0), allCounties));
  return db::Recordset::Query(q.Sql(), run.conn, q.Params());
}

// --- Lines -------------------------------------------------------------------------------

// A value the file cannot carry: where it stands.
struct Refusal {
  std::string column;
  std::string agency;
};

// The current row's values joined by the delimiter; nullopt (with the
// refusal) when one of them cannot be carried.
std::optional<std::string> ValuesOf(const db::Recordset& rows, const std::string& delimiter, const std::string& agency,
                                    std::optional<Refusal>& refusal) {
  std::string line;
  for (int i = 0; i < rows.FieldCount(); ++i) {
    const std::string text = asciifile::ValueText(rows.Value(i));
    if (!asciifile::Carriable(text)) {
      refusal = Refusal{rows.FieldInfo(i).name, agency};
      return std::nullopt;
    }
    line += (i ? delimiter : "") + text;
  }
  return line;
}

void Refuse(const Refusal& r) {
  ui::MsgBox("The ASCII file was not written: the value of " + r.column + " for LEA " + r.agency +
                 " holds a comma, a line break or a character that the file cannot carry. Change it and export again.",
             ui::vbExclamation);
}

// A step of the writer: run again after Retry, it starts over from the
// lines and count it began with.
template <class Work>
void WriterStep(Trap& trap, asciifile::LineWriter& out, AsciiExport& run, Work&& work) {
  const long lines = out.Lines();
  const std::int32_t count = run.mintRecordCount;
  trap([&] {
    out.Rewind(lines);
    run.mintRecordCount = count;
    work();
  });
}

std::optional<Refusal> WriteBlockRows(AsciiExport& run, const std::string& tableName, const std::string& delimiter,
                                      asciifile::LineWriter& out, const db::RecordsetPtr& rows,
                                      const std::string& labels) {
  bool begun = false;
  std::optional<Refusal> refusal;
  for (run.mintLEAIndex = 0; run.mintLEAIndex < run.mintLEACount; ++run.mintLEAIndex) {
    const Agency a = AgencyAt(run, run.mintLEAIndex);
    FilterAgency(*rows, a, run, true);
    for (; !rows->Eof(); rows->MoveNext()) {
      const auto values = ValuesOf(*rows, delimiter, AgencyText(a, false), refusal);
      if (!values) return refusal;
      ++run.mintRecordCount;
      if (!begun) {
        out.WriteLine(asciifile::kEndLine);
        out.WriteLine(tableName + "," + labels);
        begun = true;
      }
      out.WriteLine(tableName + "," + *values);
    }
  }
  return std::nullopt;
}

}  // namespace

bool WriteAsciiExportRows(AsciiExport& run, const std::string& tableName, const std::string& delimiter,
                          asciifile::LineWriter& out) {
  run.mintLEAIndex = 0;
  if (run.mintLEACount < 1) return true;
  db::Connection& conn = vb::Deref(run.conn.get());
  const bool yearLevel = InGroup(kYearLevelTables, tableName);
  // Whether the block has rows in its scope at all: any selected agency's
  // (not only the first one's) makes it worth reading.
  const db::SqlText probe = asciiexport::AnyRowQuery(conn, tableName, ScopeOf(run, AgencyAt(run, 0), yearLevel));
  if (conn.Scalar(probe.Sql(), probe.Params()).IsEmpty()) return true;

  const asciifile::Layout layout =
      asciifile::Layout::OfForm(conn, vb::Variant(run.marrSelectedPrograms.At(1, run.mintProgramIndex)));
  const Columns columns = ColumnsOf(conn, tableName, layout,
                                    layout.TwoColumn(asciifile::TwoColumnTest::ColumnBOrFieldB), delimiter);
  const db::RecordsetPtr rows = DataRows(conn, run, tableName, columns.select, yearLevel);
  const std::optional<Refusal> refusal = WriteBlockRows(run, tableName, delimiter, out, rows, columns.labels);
  if (refusal) Refuse(*refusal);
  return !refusal;
}

namespace {

// The file's name, asked with the proposed name (its slashes and quotes
// made blanks); false when the user cancelled or the question failed.
bool AskFileName(Trap& trap, AsciiExport& run, std::string& proposedName) {
  std::replace(proposedName.begin(), proposedName.end(), '/', ' ');
  std::replace(proposedName.begin(), proposedName.end(), '"', ' ');
  std::optional<std::string> chosen;
  trap([&] {
    ui::FileDialogRequest request;
    request.filter = Utilities::kTextFileFilter;
    request.defaultSuffix = "txt";  // so that the import's Open dialog lists the file
    request.fileName = proposedName;
    request.initialDir = vb::App::Path() + "/Export";
    chosen = ui::dialogs().SaveFile(request);
  });
  if (!chosen || trap.Failed()) return false;
  run.mstrExportFileName = *chosen;
  return true;
}

// What the main block's passes share.
struct MainBlock {
  AsciiExport& run;
  const std::string& tableName;
  const std::string& delimiter;
  asciifile::LineWriter& out;
  bool selpa;
  bool districtWide;
  db::RecordsetPtr rows;
};

// The header line and the data rows of the main block's table.
void ReadMainRows(Trap& trap, MainBlock& b) {
  WriterStep(trap, b.out, b.run, [&] {
    db::Connection& conn = vb::Deref(b.run.conn.get());
    const std::string source = SourceTable(b.tableName);
    const asciifile::Layout layout =
        asciifile::Layout::OfForm(conn, vb::Variant(b.run.marrSelectedPrograms.At(1, b.run.mintProgramIndex)));
    const Columns columns =
        ColumnsOf(conn, source, layout, layout.TwoColumn(asciifile::TwoColumnTest::ColumnB), b.delimiter);
    b.out.WriteLine(b.tableName + "," + columns.labels);
    b.rows = DataRows(conn, b.run, source, columns.select, b.selpa);
  });
}

// The writing pass, agency by agency, then the secondary blocks; false
// (a value refused with its message, or a block not written) ends the file.
bool WriteMainAndSecondaryRows(Trap& trap, MainBlock& b) {
  AsciiExport& run = b.run;
  std::optional<Refusal> refusal;
  WriterStep(trap, b.out, run, [&] {
    for (run.mintLEAIndex = 0; run.mintLEAIndex < run.mintLEACount && !refusal; ++run.mintLEAIndex) {
      const Agency a = AgencyAt(run, run.mintLEAIndex);
      FilterAgency(*b.rows, a, run, !b.districtWide);
      for (; !b.rows->Eof(); b.rows->MoveNext()) {
        const auto values = ValuesOf(*b.rows, b.delimiter, AgencyText(a, b.selpa), refusal);
        if (!values) break;
        b.out.WriteLine(b.tableName + "," + *values);
      }
    }
  });
  if (refusal) {
    Refuse(*refusal);
    return false;
  }
  for (const Blocks& blocks : SecondaryBlocks()) {
    if (b.tableName != blocks.mainTable) continue;
    for (const char* block : blocks.tables) {
      bool written = true;
      WriterStep(trap, b.out, run, [&] { written = WriteAsciiExportRows(run, block, b.delimiter, b.out); });
      if (!written) return false;
    }
  }
  return true;
}

// The counting pass: a report line per agency, the first agency's count
// also holding the rows of the secondary blocks (no counts when the block
// had no rows, `withRows` false); `exported` tells whether an agency had
// rows.
void CountRows(Trap& trap, MainBlock& b, bool withRows, std::string& report, bool& exported) {
  AsciiExport& run = b.run;
  trap([&] {
    report.clear();
    exported = false;
    for (run.mintLEAIndex = 0; run.mintLEAIndex < run.mintLEACount; ++run.mintLEAIndex) {
      const Agency a = AgencyAt(run, run.mintLEAIndex);
      if (!withRows) {
        report += ReportLine(a, b.selpa, std::nullopt);
        continue;
      }
      FilterAgency(*b.rows, a, run, !b.districtWide);
      if (b.rows->RecordCount() < 1) {
        report += ReportLine(a, b.selpa, std::nullopt);
      } else {
        run.mintRecordCount += static_cast<std::int32_t>(b.rows->RecordCount());
        report += ReportLine(a, b.selpa, run.mintRecordCount);
        exported = true;
      }
      run.mintRecordCount = 0;
    }
  });
  run.mintRecordCount = 0;
}

}  // namespace

bool WriteAsciiExportFile(AsciiExport& run, std::string& proposedName, const std::string& tableName,
                          const std::string& delimiter) {
  run.mintLEAIndex = 0;
  Trap trap(kModule, "WriteAsciiExportFile");
  if (!AskFileName(trap, run, proposedName)) return false;
  // The command puts the pointer back.
  Utilities::ScreenMouseEnabled(false);

  std::unique_ptr<asciifile::LineWriter> out;
  trap([&] { out = std::make_unique<asciifile::LineWriter>(run.mstrExportFileName); });
  if (!out) return false;
  MainBlock block{run, tableName, delimiter, *out, InGroup(kSelpaTables, tableName),
                  InGroup(kDistrictWideTables, tableName), nullptr};
  ReadMainRows(trap, block);
  if (trap.Failed()) return false;
  const bool withRows = block.rows && block.rows->RecordCount() > 0;
  if (withRows && !WriteMainAndSecondaryRows(trap, block)) return false;
  std::string report;
  bool exported = false;
  CountRows(trap, block, withRows, report, exported);
  if (trap.Failed()) return false;
  trap([&] { out->Commit(); });
  if (trap.Failed()) return false;

  run.mstrExportReport += report;
  run.mblnRecordsExported = run.mblnRecordsExported || exported;
  // A file without rows gets no footnote: the command shows none for it.
  if (block.selpa && exported) run.mstrExportFootnote = kFootnote;
  return true;
}
