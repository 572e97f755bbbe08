/*
 * Reads an agency's certification answers from TorbLeaNotes, binding the county, district, school,
 * year, period and question-set kind as parameters.
 */
#include "CertificationAnswers.h"

#include "db/SqlText.h"

using db::Param;
using vb::Variant;

namespace forms {

db::RecordsetPtr ReadCertificationAnswers(const db::ConnectionPtr& conn, const AnswersKey& key) {
  db::SqlText q;
  q << "SELECT * FROM TorbLeaNotes WHERE COUNTY_ID = " << Param(Variant(key.county))
    << " AND SCHOOL_DISTRICT_ID = " << Param(Variant(key.district)) << " AND FISCAL_YEAR = " << Param(Variant(key.year))
    << " AND PERIOD_ID = " << Param(Variant(key.period)) << " AND TYPE = " << Param(Variant(key.type))
    << " AND SCHOOL_ID = " << Param(Variant(key.school));
  db::RecordsetPtr answers = db::Recordset::Query(q.Sql(), conn, q.Params());
  // Detaching the row set keeps the caller's edits off the database until it submits them.
  answers->ActiveConnection(nullptr);
  return answers;
}

}  // namespace forms
