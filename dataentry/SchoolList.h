#pragma once
// The schools offered by the small-school record window: those with rows of
// an entry-screen table, read through the form operations
// (forms::SchoolsWithRowsQuery).

#include <string>

#include "db/Recordset.h"

namespace modCOE {

// The schools that have rows in the table for the current agency and period
// (columns school_id and school_name), read detached; none after a reported
// failure.
db::RecordsetPtr getSchoolList(const std::string& tableName);

}  // namespace modCOE
