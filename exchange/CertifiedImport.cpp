// The merge of a checked certified-data file: the walk over its table of
// contents group by group, with the report lines of each group, and the
// look-ups the walk uses.

#include "CertifiedImport.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "CertifiedMerge.h"
#include "ExchangeTexts.h"
#include "FormData.h"
#include "FormNumbers.h"
#include "Utilities.h"
#include "clsMyCRC32.h"
#include "modCOECertification.h"
#include "modCOEStatus.h"
#include "db/SqlText.h"
#include "vb/Conversions.h"

using vb::Variant;

namespace {

constexpr const char* kModule = "frmImport";
using vb::kCrLf;

// The group whose rows of an agency's district are replaced as a whole.
constexpr const char* kReplacedGroup = "BRL_SD_CSP_NEW";

}  // namespace

// --- The import ------------------------------------------------------------------------

Variant CertifiedImport::Toc(const char* column) const { return toc_->Value(column); }

bool CertifiedImport::Step(Trap& trap, const std::function<void()>& body) {
  // True when the step completed, at once or after Retry.
  return trap([&] {
    db::Transaction step(*conn_);
    body();
    step.Commit();
  });
}

bool CertifiedImport::ReadingStep(Trap& trap, const std::function<void()>& body) { return trap(body); }

bool CertifiedImport::ImportCertified(std::string& report, const vb::Date& importTime) {
  importTime_ = importTime;
  overwriteAnswer_ = kYes;
  importedRows_.clear();
  copied_ = overwritten_ = 0;
  Trap trap(kModule, "ImportCertified");
  std::optional<db::Transaction> merge;
  if (!trap([&] { merge.emplace(*conn_); })) return false;

  std::string lines;
  if (!Step(trap, [&] {
        db::SqlText q;
        q << "SELECT * FROM " << tables_.FileTable("EXPORT_FILE_INFO")
          << " ORDER BY FORM_GROUP_NAME COLLATE NOCASE, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID";
        toc_ = forms::Snapshot(conn_, q);
        pump_();
        // An empty table of contents merges nothing and writes no group lines.
        firstRow_ = true;
        groupName_.clear();
        groupDisplayName_.clear();
        if (!toc_->Eof()) {
          groupName_ = vb::CStr(Toc("FORM_GROUP_NAME"));
          groupDisplayName_ = getFormDetails(conn_, groupName_);
        }
      }))
    return false;

  while (!toc_->Eof())
    if (!MergeTocRow(trap, lines)) return false;

  if (!Step(trap, [&] { ResetDependentForms(); })) return false;
  if (!Step(trap, [&] { CopyAnswers(); })) return false;
  if (!Step(trap, [&] { CopyCountyModel(); })) return false;
  if (!Step(trap, [&] { CopyContacts(); })) return false;
  // The file's import marks and re-keyed tables were the private copy's
  // alone: the chosen file holds nothing to clear or restore. The caller
  // detaches the copy once this transaction has ended.
  if (!trap([&] { merge->Commit(); })) return false;
  report += lines;
  return true;
}

bool CertifiedImport::MergeTocRow(Trap& trap, std::string& lines) {
  const std::string upperGroup = vb::UCase(groupName_);
  // Under No or No to All nothing of the group is merged: its rows stay.
  const bool copying = overwriteAnswer_ == kYes || overwriteAnswer_ == kYesToAll;
  if (upperGroup == kReplacedGroup && copying && !Step(trap, [&] { DeleteAgencyRows(); })) return false;
  if (!ReadingStep(trap, [&] { ReadIncomingRows(); })) return false;

  if (!incoming_->Eof() && incoming_->RecordCount() >= 1) {
    if (!ReadingStep(trap, [&] { ReadPriorRows(); })) return false;
    if (!Step(trap, [&] { CopyIncomingRows(); })) return false;
    if (overwriteAnswer_ == kYes || overwriteAnswer_ == kYesToAll) {
      if (!Step(trap, [&] { MergeCompanionTables(); })) return false;
      if (!ReadingStep(trap, [&] { ComputeGroupCertificate(); })) return false;
      if (!Step(trap, [&] { WriteFormStatus(); })) return false;
    }
  }

  // The advance: after No the group's further agencies are passed over.
  return trap([&] {
    if (overwriteAnswer_ == kNo) {
      while (!toc_->Eof() && vb::UCase(vb::CStr(Toc("FORM_GROUP_NAME"))) == upperGroup) toc_->MoveNext();
      overwriteAnswer_ = kYes;
    } else {
      toc_->MoveNext();
    }
    if (toc_->Eof()) {
      AppendGroupLines(lines);
    } else if (vb::UCase(vb::CStr(Toc("FORM_GROUP_NAME"))) != upperGroup) {
      AppendGroupLines(lines);
      firstRow_ = true;
      groupName_ = vb::CStr(Toc("FORM_GROUP_NAME"));
      groupDisplayName_ = getFormDetails(conn_, groupName_);
    }
  });
}

// The group's rows of the agency's district, year and period go before the
// file's take their place.
void CertifiedImport::DeleteAgencyRows() { certmerge::DeleteDistrictRows(tables_, groupName_, *toc_); }

db::RecordsetPtr CertifiedImport::IncomingRowsOf(const db::Recordset& toc) const {
  return forms::Snapshot(conn_,
                         AgencyRowsOf(tables_.FileTable(importrules::TableOf(vb::CStr(toc.Value("FORM_GROUP_NAME")))), toc));
}

db::SqlText CertifiedImport::AgencyRowsOf(const std::string& table, const db::Recordset& toc,
                                          const std::string& columns) const {
  const ImportGroupRule& rule = importrules::Rule(vb::CStr(toc.Value("FORM_GROUP_NAME")));
  using certmerge::AgencyRows;
  AgencyRows rows = rule.incoming == IncomingRows::OfSchool ? AgencyRows::OfSchool : AgencyRows::OfDistrict;
  // The opener's own district reads the county's other districts' school
  // rows of the group as well.
  if (rule.incoming == IncomingRows::Gate && vb::Equal(toc.Value("COUNTY_ID"), Variant(scope_.county)) &&
      vb::Equal(toc.Value("SCHOOL_DISTRICT_ID"), Variant(scope_.district)))
    rows = AgencyRows::OfDistrictAndCountysSchools;
  return certmerge::AgencyRowsQuery(table, toc, rows, columns);
}

void CertifiedImport::ReadIncomingRows() {
  incoming_ = IncomingRowsOf(*toc_);
  pump_();
}

// For a group of entry-check type 2: whether the working database holds the
// group's rows of the agency already.
void CertifiedImport::ReadPriorRows() {
  entryCheckType_ = GetFormECtype(groupName_);
  priorRows_ = false;
  if (entryCheckType_ != 2) return;
  const bool ofSchool = importrules::Rule(groupName_).incoming == IncomingRows::OfSchool;
  const db::RecordsetPtr rows = forms::Snapshot(
      conn_, certmerge::AgencyRowsQuery(tables_.WorkingTable(groupName_), *toc_,
                                        ofSchool ? certmerge::AgencyRows::OfSchool : certmerge::AgencyRows::OfDistrict));
  priorRows_ = !rows->Eof() && rows->RecordCount() >= 1;
}

namespace {

// The group that counts its rows of this type neither as copied nor as
// overwritten, nor in its certificate and record count.
constexpr const char* kBlockGrantGroup = "ATT_CS_BG_U";
constexpr std::int32_t kUncountedType = 2;

// The groups whose status row takes its record count from the group's own
// certificate routine.
constexpr const char* kRoutineCountGroups[] = {"INFANTFUNDING", "ATTCSBGCOE", "ATTCS", "ATTCOECS", "ATTCSACD"};

// The key columns of a class-size row of grade "F": the agency, year,
// period and grade alone.
constexpr const char* kGradeFKey[] = {"FISCAL_YEAR", "PERIOD_ID", "COUNTY_ID", "SCHOOL_DISTRICT_ID", "SCHOOL_ID",
                                      "GRADE"};

bool IsUncounted(const std::string& upperGroup, const db::Recordset& row) {
  if (upperGroup != kBlockGrantGroup) return false;
  const Variant type = row.Value("TYPE");
  return !type.IsNull() && !type.IsEmpty() && vb::Equal(type, Variant(kUncountedType));
}

}  // namespace

void CertifiedImport::RowKeyOf(const db::Recordset& row, const std::string& table, const std::vector<int>& positions,
                               forms::KeyValues& key) const {
  const bool gradeF = groupName_ == kReplacedGroup && vb::TextOf(row.Value("GRADE")) == "F";
  const bool textStudentNumbers = upperGroupName_ != kReplacedGroup;
  const std::vector<std::string>& columns = tables_.PrimaryKeyOf(table);
  std::size_t n = 0;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const std::string& column = columns[i];
    if (gradeF && std::find(std::begin(kGradeFKey), std::end(kGradeFKey), column) == std::end(kGradeFKey)) continue;
    Variant value = positions[i] >= 0 ? row.Value(positions[i]) : row.Value(column);
    // A student number matches as text whatever its column holds.
    if (column == "HOLBRINStudentID" && textStudentNumbers && !value.IsNull()) value = Variant(vb::CStr(value));
    // The pairs of the previous row are filled again: the names stay.
    if (n == key.size()) key.emplace_back(column, std::move(value));
    else {
      if (key[n].first != column) key[n].first = column;
      key[n].second = std::move(value);
    }
    ++n;
  }
  key.resize(n);
  if (key.empty()) forms::RaiseNoKeyColumns(table);
}

// Each incoming row is added, or written over its working row, under the
// answer in force; the question comes once per group, at its first row, and
// only for a row that exists.
void CertifiedImport::CopyIncomingRows() {
  const std::string upperGroup = vb::UCase(groupName_);
  const std::string table = importrules::TableOf(groupName_);
  const std::string keyTable = importrules::KeyTableOf(groupName_);
  upperGroupName_ = upperGroup;
  // The key columns' positions among the incoming columns, found once.
  std::vector<int> keyPositions;
  for (const std::string& column : tables_.PrimaryKeyOf(keyTable)) keyPositions.push_back(incoming_->FieldIndex(column));
  for (incoming_->MoveFirst(); !incoming_->Eof(); incoming_->MoveNext()) {
    RowKeyOf(*incoming_, keyTable, keyPositions, rowKey_);
    // The class-size group's rows of the district are gone: every row is new.
    const std::optional<forms::ImportTables::Stored> stored =
        upperGroup == kReplacedGroup ? std::nullopt : tables_.StoredRow(table, rowKey_);
    pump_();
    const bool exists = stored.has_value();
    if (exists && (overwriteAnswer_ == kYes || overwriteAnswer_ == kNo) && firstRow_) {
      Utilities::ScreenMouseEnabled(true);
      overwriteAnswer_ = Utilities::MessageBox(
          Variant("Record for " + groupDisplayName_ + " already exists, Overwrite?"), Variant("Import"));
      Utilities::ScreenMouseEnabled(false);
    }
    firstRow_ = false;
    if (overwriteAnswer_ != kYes && overwriteAnswer_ != kYesToAll) continue;

    if (upperGroup == "ATT_SD" || upperGroup == "ATTCSACD") {
      // These wide rows are written by column name, in one statement.
      db::RecordsetPtr rows = tables_.EmptyRows(table);
      rows->AddNew();
      for (int j = 0; j < incoming_->FieldCount(); ++j) rows->SetValue(j, incoming_->Value(j));
      forms::WriteByColumnName(*conn_, *rows, upperGroup, 0);
    } else {
      tables_.WriteRow(table, *incoming_, stored);
    }
    pump_();
    if (!IsUncounted(upperGroup, *incoming_)) ++(exists ? overwritten_ : copied_);
  }

  // The companion key: the key columns of the group's companion tables but
  // their own detail columns, with the last row's values.
  companionKey_.clear();
  incoming_->MoveLast();
  for (const CompanionKeyPart& part : importrules::Rule(groupName_).companionKey) {
    for (const std::string& column : tables_.PrimaryKeyOf(std::string(part.table))) {
      auto leftOut = [&](std::string_view name) {
        return part.ignoreCase ? vb::UCase(std::string(name)) == vb::UCase(column) : name == column;
      };
      if (std::none_of(part.leftOut.begin(), part.leftOut.end(), leftOut))
        companionKey_.emplace_back(column, incoming_->Value(column));
    }
  }
  incoming_->MoveNext();
}

// Each companion row of the agency is added or written over, without a
// question: the group's answer covers it.
void CertifiedImport::MergeCompanionTables() {
  for (const CompanionTable& companion : importrules::Rule(groupName_).companions) {
    const std::string table(companion.table);
    db::RecordsetPtr rows =
        tables_.FileRowsByKey(table, companion.source == CompanionSource::RowKey ? rowKey_ : companionKey_);
    pump_();
    const std::vector<std::string>& keys = tables_.PrimaryKeyOf(table);
    if (keys.empty()) forms::RaiseNoKeyColumns(table);
    forms::KeyValues key;
    std::vector<int> positions;
    for (const std::string& column : keys) {
      key.emplace_back(column, Variant());
      positions.push_back(rows->FieldIndex(column));
    }
    for (; !rows->Eof(); rows->MoveNext()) {
      for (std::size_t i = 0; i < keys.size(); ++i)
        key[i].second = positions[i] >= 0 ? rows->Value(positions[i]) : rows->Value(keys[i]);
      const std::optional<forms::ImportTables::Stored> stored = tables_.StoredRow(table, key);
      const bool exists = stored.has_value();
      tables_.WriteRow(table, *rows, stored);
      pump_();
      if (companion.counted) ++(exists ? overwritten_ : copied_);
    }
  }
}

std::int32_t CertifiedImport::JoinedKeysCertificate(const std::vector<std::int32_t>& keys) {
  std::string joined;
  for (std::int32_t key : keys)
    if (key != 0) joined += std::to_string(key);
  return clsMyCRC32().GetCRC32(joined);
}

std::int32_t CertifiedImport::GroupKeysCertificate(const GroupKeys& routine, db::Recordset& groupRows,
                                                   std::int32_t& count) const {
  std::vector<std::int32_t> keys;
  if (groupRows.RecordCount() >= 1)
    keys.push_back(modCOE::GetGroupCertKey(groupRows, tables_.SortKeysOf(std::string(routine.groupTable))));
  if (routine.count == RecordCount::GroupAndFurther || routine.count == RecordCount::GroupOnly)
    count = static_cast<std::int32_t>(groupRows.RecordCount());
  groupRows.MoveFirst();
  for (std::size_t i = 0; i < routine.further.size(); ++i) {
    const FurtherTable& further = routine.further[i];
    const std::string furtherTable(further.table);
    // Only the infant-funding count passes over a table the database lacks.
    if (tables_.NameOf("main." + furtherTable).empty() && routine.count == RecordCount::FurtherPlusOne) continue;
    db::RecordsetPtr rows = certmerge::FurtherRows(tables_, furtherTable, groupRows, further.ofSchool);
    const std::int32_t found = static_cast<std::int32_t>(rows->RecordCount());
    keys.push_back(found >= 1 ? modCOE::GetGroupCertKey(*rows, tables_.SortKeysOf(furtherTable)) : 0);
    switch (routine.count) {
      case RecordCount::GroupAndFurther:
        count += found;
        break;
      case RecordCount::FurtherPlusOne:
        count = (i == 0 ? 0 : count) + found + (i + 1 == routine.further.size() ? 1 : 0);
        break;
      default:
        break;
    }
  }
  groupRows.MoveFirst();
  return JoinedKeysCertificate(keys);
}

// The group's rows as the working database now holds them, and their
// certificate number.
void CertifiedImport::ComputeGroupCertificate() {
  const std::string upperGroup = vb::UCase(groupName_);
  const std::string table = importrules::KeyTableOf(groupName_);
  const GroupKeys* routine = importrules::Rule(groupName_).certificate;
  std::vector<std::string> read = tables_.SortKeysOf(table);
  if (routine) {
    const std::vector<std::string>& groupKeys = tables_.SortKeysOf(std::string(routine->groupTable));
    read.insert(read.end(), groupKeys.begin(), groupKeys.end());
  }
  if (upperGroup == kBlockGrantGroup) read.emplace_back("TYPE");
  groupRows_ = forms::Snapshot(conn_, AgencyRowsOf(tables_.WorkingTable(table), *toc_, tables_.CertificateColumns(table, read)));
  pump_();
  if (upperGroup == kBlockGrantGroup)
    groupRows_->Filter([](const db::RowView& row) {
      const Variant type = row.Value("TYPE");
      return type.IsNull() || !vb::Equal(type, Variant(kUncountedType));
    });
  // An agency without rows has certificate 0 and no records.
  groupCertificate_ = 0;
  groupRecordCount_ = 0;
  if (groupRows_->Eof() || groupRows_->RecordCount() < 1) return;
  if (routine) {
    groupCertificate_ = GroupKeysCertificate(*routine, *groupRows_, groupRecordCount_);
    return;
  }
  groupCertificate_ = modCOE::GetGroupCertKey(*groupRows_, tables_.SortKeysOf(table));
  groupRecordCount_ = static_cast<std::int32_t>(groupRows_->RecordCount());
}

// The form's status row from the file's, with the new certificate number
// and record count, and the form's note.
void CertifiedImport::WriteFormStatus() {
  const std::string upperGroup = vb::UCase(groupName_);
  std::int32_t& catalogueNo = formNumbers_[groupName_];
  if (catalogueNo == 0) catalogueNo = modCOE::getFormDetails(conn_, groupName_);
  std::int32_t formNo = catalogueNo;
  if (groupName_ == "AttSuppIns")
    formNo = vb::Equal(Toc("SCHOOL_ID"), Variant(0)) ? forms::formno::kSupplementalInstructionDistrict
                                                     : forms::formno::kSupplementalInstructionSchool;
  modCOE::FileStatus status;
  status.certificate = groupCertificate_;
  // The file's edit check stands unless the agency held rows of a group
  // whose edit check the merged rows make stale.
  status.keepsEditCheck = upperGroup == "ATT_SD_BS" || entryCheckType_ != 2 || !priorRows_ ||
                          upperGroup == "ATT_SD_SUPP";
  const bool routineCount = std::find(std::begin(kRoutineCountGroups), std::end(kRoutineCountGroups), upperGroup) !=
                            std::end(kRoutineCountGroups);
  const std::int32_t records = groupRows_ ? static_cast<std::int32_t>(groupRows_->RecordCount()) : 0;
  status.records = routineCount ? groupRecordCount_ : records;
  status.importTime = importTime_;
  modCOE::WriteFileStatus(tables_, *toc_, formNo, groupName_, status, pump_);
  importedRows_.push_back(toc_->AbsolutePosition());
}

// After the walk: the status rows of forms that depend on an imported one
// lose their edit-check date (the first row of each, when it has records).
void CertifiedImport::ResetDependentForms() {
  for (long position : importedRows_) {
    toc_->AbsolutePosition(position);
    const std::int32_t formNo = formNumbers_[vb::CStr(Toc("FORM_GROUP_NAME"))];
    const modCOE::ImportAgency agency{vb::CLng(Toc("FISCAL_YEAR")), vb::CLng(Toc("PERIOD_ID")),
                                      vb::CLng(Toc("COUNTY_ID")), vb::CLng(Toc("SCHOOL_DISTRICT_ID")),
                                      vb::CLng(Toc("SCHOOL_ID"))};
    modCOE::ResetDependentForms(*conn_, modCOE::ImportKind::Certified, formNo, agency);
  }
}

// Each of the file's rows (those whose `scopeColumn` holds `scopeValue`, when a
// column is given) into the working table by its key.
void CertifiedImport::CopyClosingTable(const ClosingTable& copy, const char* scopeColumn, const Variant& scopeValue) {
  const std::string table(copy.table);
  db::RecordsetPtr rows = certmerge::FileRows(tables_, table, scopeColumn, scopeValue);
  pump_();
  for (; !rows->Eof(); rows->MoveNext()) {
    forms::KeyValues key;
    for (std::string_view column : copy.key) key.emplace_back(column, rows->Value(std::string(column)));
    const std::optional<forms::ImportTables::Stored> stored = tables_.StoredRow(table, key);
    forms::FieldValues values;
    if (!stored)
      for (const auto& [column, value] : key) values.emplace_back(&tables_.FieldOf(table, column), value);
    for (std::string_view column : copy.copied) {
      const std::string name(column);
      values.emplace_back(&tables_.FieldOf(table, name), rows->Value(name));
    }
    tables_.WriteValues(table, values, stored);
    pump_();
  }
}

// Every certification answer of the file, whether or not its agency's
// groups were imported.
void CertifiedImport::CopyAnswers() { CopyClosingTable(importrules::kAnswers); }

// The county funding models, when the file holds them.
void CertifiedImport::CopyCountyModel() {
  if (!tables_.FileHolds(std::string(importrules::kCountyModel.table))) return;
  CopyClosingTable(importrules::kCountyModel);
}

// The contacts of the logged-on user's scope: the opener's county for a
// county office, its district for a district, its school for a charter
// school, every contact for a SELPA; none for a county auditor or a group
// the program does not know.
void CertifiedImport::CopyContacts() {
  using importrules::kContacts;
  switch (scope_.logonUserGroup) {
    case 2:
      return CopyClosingTable(kContacts, "COUNTY_ID", Variant(scope_.county));
    case 3:
      return CopyClosingTable(kContacts, "SCHOOL_DISTRICT_ID", Variant(scope_.district));
    case 4:
      return CopyClosingTable(kContacts, "SCHOOL_ID", Variant(scope_.school));
    case 5:
      return CopyClosingTable(kContacts);
    default:
      return;
  }
}

void CertifiedImport::AppendGroupLines(std::string& report) {
  report += exchangetexts::kImportGroup + groupDisplayName_ + kCrLf;
  if (copied_ == 0 && overwritten_ == 0) report += std::string("\tProgram Skipped.") + kCrLf;
  report += "\tNumber of Records Copied = " + std::to_string(copied_) + kCrLf;
  report += exchangetexts::kRecordsOverwritten + std::to_string(overwritten_) + kCrLf + kCrLf;
  copied_ = overwritten_ = 0;
}

// --- Look-ups ----------------------------------------------------------------------------

std::string CertifiedImport::getFormDetails(const db::ConnectionPtr& conn, const std::string& strFormName) {
  std::string displayName;
  Trap trap(kModule, "getFormDetails");
  trap([&] {
    db::SqlText q;
    q << "SELECT FORM_DISPLAY_NAME FROM VHO_TORB_FORMS WHERE FORM_NAME = " << db::Param(Variant(strFormName));
    db::RecordsetPtr rs = forms::Snapshot(conn, q);
    if (!rs->Eof()) {
      const Variant name = rs->Value("FORM_DISPLAY_NAME");
      if (name.IsNull()) vb::Raise(vb::err::InvalidUseOfNull);
      displayName = vb::CStr(name);
    }
  });
  return displayName;
}

int CertifiedImport::GetFormECtype(const std::string& group) { return importrules::Rule(group).entryCheckType; }
