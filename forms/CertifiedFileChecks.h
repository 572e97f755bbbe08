#pragma once
// The queries of the certified-data import's checks over the status rows
// and form tables of the file's copy (attached to the working database's
// connection; exchange/CertifiedImportCheck.cpp runs them and judges): a
// query that finds a row refuses the file, or answers what the rights
// check compares. Every value is bound; the file's table names are the
// catalogue's (forms::ImportTables), and a missing table raises.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ImportTables.h"
#include "db/SqlText.h"
#include "vb/Variant.h"

namespace certfile {

// The tables every certified-data file holds and the merge reads, besides
// the closing tables of the group rules: the status rows, the table of
// contents, the notes.
inline constexpr const char* kFileTables[] = {"LEA_FORMS_STATUS", "EXPORT_FILE_INFO", "TORB_FORM_NOTES"};

// --- The file itself.
// The rows of the file's `table` that lack a value of a `key` column.
db::SqlText RowsWithoutKey(const forms::ImportTables& tables, const std::string& table,
                           const std::vector<std::string_view>& key);
// The status rows that lack a key value.
db::SqlText StatusRowsWithoutKey(const forms::ImportTables& tables);
// The table-of-contents rows (EXPORT_FILE_INFO) without the status row of
// their agency, year, period and form (the working catalogue's form named
// like the group).
db::SqlText ContentsRowsWithoutStatusRow(const forms::ImportTables& tables);
// Whether every value of the file's `table` converts into the working
// table's field, as the merge converts it: a query finds the rows that may
// not (a text in a number column, say), which are then converted.
bool ValuesFit(const forms::ImportTables& tables, const std::string& table);

// --- The status rows (their first column names what the query answers).
// Of another year or period than `year` and `period` (Null counts as
// another): PERIOD_ID.
db::SqlText OtherPeriodStatusRows(const forms::ImportTables& tables, std::int32_t year, std::int32_t period);
// Of another county than `county`: COUNTY_ID, FORM_NO.
db::SqlText OtherCountyStatusRows(const forms::ImportTables& tables, const vb::Variant& county);
// Of another district than `district`: SCHOOL_DISTRICT_ID, SCHOOL_ID,
// FORM_NO; with `officeDistrict`, not the charter ADA form's rows of that
// district (the county office's).
db::SqlText OtherDistrictStatusRows(const forms::ImportTables& tables, const vb::Variant& district,
                                    const std::optional<vb::Variant>& officeDistrict = std::nullopt);
// Of another school than `school`: SCHOOL_ID.
db::SqlText OtherSchoolStatusRows(const forms::ImportTables& tables, const vb::Variant& school);
// Of another county than `county`, or of its own but not of the tax form:
// COUNTY_ID.
db::SqlText StatusRowsOutsideCountyTaxForm(const forms::ImportTables& tables, const vb::Variant& county);
// Of the forms a SELPA reports: COUNTY_ID, FORM_NO; then the caller's
// further conditions (" AND ...").
db::SqlText SelpaFormStatusRows(const forms::ImportTables& tables);
// Of another form than those a SELPA reports, or of the district's other
// schools than `school`: FORM_NO.
db::SqlText NonSelpaStatusRows(const forms::ImportTables& tables, const vb::Variant& district,
                               const vb::Variant& school);
// Of the charter schools' ADA form: FORM_NO.
db::SqlText CharterAdaStatusRows(const forms::ImportTables& tables);
// Marked corrected ("Yes") or not ("No") as `mark` says, in any letter
// case: PY_FORMS_CORRECTED.
db::SqlText StatusRowsCorrectedAs(const forms::ImportTables& tables, const char* mark);
// Re-keys the file's status rows, charter ADA rows (when the file has the
// table) and table-of-contents rows to the district `district`: the copy
// of a district that fills in its charter schools' ADA form, whose rows the
// county office's district carried. All three or none (when the status
// table has no row, nothing else is touched); a failure raises.
void RekeyToDistrict(const forms::ImportTables& tables, const vb::Variant& district);

// --- The rows of a table copied after the form groups, outside the scope
// the checks accepted (of another year or period, or):
// not of the county `county` nor of a county and district that a status
// row names;
db::SqlText RowsOutsideCountyOrFileAgencies(const forms::ImportTables& tables, const std::string& table,
                                            std::int32_t year, std::int32_t period, std::int32_t county);
// not of a county, district, year and period that a status row names for
// the table's own form (the working catalogue's form named like it).
db::SqlText RowsOutsideOwnFormStatus(const forms::ImportTables& tables, const std::string& table, std::int32_t year,
                                     std::int32_t period);

}  // namespace certfile
