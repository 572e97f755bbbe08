#pragma once
// The statements of the certified-data import's merge over the form tables,
// the status table and the notes (exchange/CertifiedImport.cpp walks the
// file's table of contents, asks the user and counts; these read and write
// the rows): an agency's rows of a group in the file or the working
// database, the rows a group replaces, the rows a group certificate reads
// of its further tables and the file's rows of a table copied after the
// groups. The status row and note that a merged group gets are written by
// modCOE::WriteFileStatus (modCOEStatus.h).
//
// An agency is given as a row that holds its COUNTY_ID, SCHOOL_DISTRICT_ID,
// SCHOOL_ID, FISCAL_YEAR and PERIOD_ID (a table-of-contents row, or a
// group's row); every value is bound, and table names are the catalogue's.

#include <string>

#include "ImportTables.h"
#include "db/Recordset.h"
#include "db/SqlText.h"
#include "vb/Variant.h"

namespace certmerge {

// Which of an agency's rows a query takes: of its school; of its district,
// whatever the school; or of its district and the school rows of the
// county's other districts.
enum class AgencyRows { OfSchool, OfDistrict, OfDistrictAndCountysSchools };

// The agency's rows of the year and period in `sqlTable` (a name for SQL
// text: the file's or the working table), `columns` of them.
db::SqlText AgencyRowsQuery(const std::string& sqlTable, const db::Recordset& agency, AgencyRows which,
                            const std::string& columns = "*");

// Deletes the working table's rows of the agency's county and district,
// year and period, before the file's take their place.
void DeleteDistrictRows(const forms::ImportTables& tables, const std::string& table, const db::Recordset& agency);

// The rows of the working table `table` of the agency of the current row of
// `groupRows`, of its school too when `ofSchool`: the columns its
// certificate reads, all of them when the catalogue does not know the table
// (which raises the catalogue's error).
db::RecordsetPtr FurtherRows(const forms::ImportTables& tables, const std::string& table, const db::Recordset& groupRows,
                             bool ofSchool);

// The file's rows of `table`; those whose `scopeColumn` holds `scopeValue`
// when a column is given.
db::RecordsetPtr FileRows(const forms::ImportTables& tables, const std::string& table, const char* scopeColumn = nullptr,
                          const vb::Variant& scopeValue = {});

}  // namespace certmerge
