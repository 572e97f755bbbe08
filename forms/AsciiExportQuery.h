#pragma once
// The ASCII export's queries over a form table (exchange/AsciiExport.cpp
// writes the file): the rows of the selected year and period, of the first
// selected agency's county (or every county) and, where the logged-on
// user's group restricts to them, of its district and school. Every value
// is bound; the table's name enters SQL only through the catalogue.

#include <cstdint>
#include <optional>
#include <string>

#include "db/Connection.h"
#include "db/SqlText.h"

namespace asciiexport {

struct RowScope {
  std::int32_t year = 0;
  std::int32_t period = 0;
  std::optional<std::int32_t> county;  // none: every county
  // The first agency's district, and its school, when the logged-on user's
  // group restricts the rows to them.
  std::optional<std::int32_t> district;
  std::optional<std::int32_t> school;
  // The group is one the export knows: the rows come ordered by county and
  // period, and by the district and school it restricts them to.
  bool groupOrder = false;
};

// The rows of `table` in the scope, `select` of them (the columns as SQL
// text), in the group's order, ties in the order of the table's key.
db::SqlText DataRowsQuery(db::Connection& conn, const std::string& table, const std::string& select,
                          const RowScope& scope);
// A query that finds a row of `table` in the scope when there is one.
db::SqlText AnyRowQuery(db::Connection& conn, const std::string& table, const RowScope& scope);

}  // namespace asciiexport
