/*
 * Reads the schools that have rows in an entry-screen table for the report year, period, county
 * and district held in the global parameters. It returns them in a record set detached from the
 * shared connection.
 */
#include "SchoolList.h"

#include "EntryScreens.h"
#include "modGlobals.h"
#include "zelErrHandler.h"

namespace modCOE {

db::RecordsetPtr getSchoolList(const std::string& tableName) {
  db::RecordsetPtr result;
  Trap trap("modCOE", "getSchoolList");
  trap([&] {
    const clsGlobalParam& g = modGlobals::GlobalParam();
    const db::SqlText q = forms::SchoolsWithRowsQuery(*modGlobals::SharedConnection(), tableName, g.ReportYear,
                                                      g.ReportPeriod, g.CountyID, g.DistrictID);
    result = db::Recordset::Query(q.Sql(), modGlobals::SharedConnection(), q.Params());
    result->ActiveConnection(nullptr);
  });
  // Stays empty when the trap caught a failure.
  return result;
}

}  // namespace modCOE
