#pragma once
// The certified-data export's pruning of the form tables of its private
// copy of the working database, down to what the file carries (the status
// rows': modCOE's Delete...StatusRows... statements). Each runs on the
// copy's connection, never on the working database's. A table's name
// enters SQL only through the copy's catalogue (a missing table raises); a
// condition text comes from the export's selection and holds column names
// and whole numbers only, with kTableToken where the table's SQL name
// belongs (the key tables of a long condition join it by name).

#include <cstdint>
#include <string>
#include <vector>

#include "db/Connection.h"
#include "db/SqlText.h"
#include "vb/Variant.h"

namespace exportcopy {

// The tables a file keeps whatever forms it carries (upper-cased): the
// status rows, the notes, the certification answers, the contacts, the
// directory, the form catalogue and the file's table of contents.
const std::vector<std::string>& KeptTables();

// Whose certification answers (TorbLeaNotes) and contact rows
// (ImportContactInfo) a file carries: the exporting logon's.
struct AnswerScope {
  std::int32_t logonGroup = 0;
  std::int32_t county = 0, district = 0, school = 0;  // the agency exported
  std::int32_t logonDistrict = 0;
  std::int32_t year = 0, period = 0;
  // Condition texts of column names and whole numbers only: the districts
  // of an auditor's list ("" for none), and the export's county and district
  // exclusions.
  std::string auDistricts, countyExclusion, districtExclusion;
};
// The statements, in order, that delete the copy's answers outside `scope`
// (the first: those of another year or period).
std::vector<db::SqlText> AnswerCleanUp(const AnswerScope& scope);
// The same for the contact rows.
std::vector<db::SqlText> ContactCleanUp(const AnswerScope& scope);

// Stands in a condition for the SQL name of the table it is applied to.
inline constexpr const char* kTableToken = "{TABLE}";
// The condition with the table's SQL name in place of kTableToken.
std::string ForTable(const std::string& condition, const std::string& sqlTable);

// Drops the copy's tables `tables` (the form tables the file does not carry
// among them) and views `views`, in one change. The names are all looked up
// before the first drop: each drop changes the schema, after which a lookup
// would be prepared anew.
void DropTablesAndViews(db::Connection& copy, const std::vector<std::string>& tables,
                        const std::vector<std::string>& views);
// Deletes the rows of the copy's table `name` outside `kept`. A table that
// keeps a small part of its rows is emptied at once and the kept rows put
// back, rowids and values as they were, where nothing else sees the
// deletes (no trigger, no foreign key, a rowid by that name); otherwise
// the others are deleted. One change either way.
void KeepOnly(db::Connection& copy, const std::string& name, const std::string& kept);
// Deletes the rows of the copy's table `name` that `condition` holds.
void DeleteRowsWhere(db::Connection& copy, const std::string& name, const std::string& condition);
// Deletes the rows of the copy's table `name` of another period than
// `period` or another county than `county`.
void DeleteOtherPeriodOrCountyRows(db::Connection& copy, const std::string& name, std::int32_t period,
                                   std::int32_t county);
// The rows of a charter school's ADA by district of residence (CS_BA), of
// the county, district and school, moved under the district `toDistrict`
// (the county office's, whose file carries them); answers how many.
long long MoveCharterAdaRows(db::Connection& copy, const vb::Variant& toDistrict, std::int32_t county,
                             std::int32_t district, const vb::Variant& school);

}  // namespace exportcopy
