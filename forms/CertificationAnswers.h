#pragma once
// The certification answers of an agency (TorbLeaNotes): the questions a
// logon group answers before it certifies, one row per agency, year, period
// and kind of question set, with a comment beside each answer.

#include <cstdint>
#include <string>

#include "db/Connection.h"
#include "db/Recordset.h"

namespace forms {

struct AnswersKey {
  std::int32_t county = 0, district = 0, school = 0;  // school 0 for a set kept per district
  std::int32_t year = 0, period = 0;
  std::string type;  // the question set's kind ("TAX", ...)
};

// The agency's answers row (none when it has not answered), held apart
// from the connection: the caller changes it and submits it when the user
// confirms.
db::RecordsetPtr ReadCertificationAnswers(const db::ConnectionPtr& conn, const AnswersKey& key);

}  // namespace forms
