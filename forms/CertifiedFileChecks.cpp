/*
 * Builds the SQL the certified-data import's checks run over the file's copied tables, reaching
 * each through tables.FileTable and binding every caller-supplied value with db::Param. Most
 * members only return text and parameters for the caller to run. ValuesFit queries the doubtful
 * rows and converts them as the merge would. RekeyToDistrict rewrites district keys inside one
 * transaction. The last two queries share RowsOfOtherPeriod, which leaves an open NOT for them to
 * finish.
 */
#include "CertifiedFileChecks.h"

#include "FormNumbers.h"
#include "db/Catalog.h"
#include "db/Types.h"
#include "vb/Conversions.h"

using vb::Variant;

namespace certfile {
namespace {

constexpr const char* kStatus = "LEA_FORMS_STATUS";
constexpr const char* kContents = "EXPORT_FILE_INFO";

// The forms a SELPA reports, as bound values of a list: " (?, ?, ...)".
void AppendSelpaForms(db::SqlText& q) {
  q << " (";
  bool first = true;
  for (std::int32_t form : forms::formno::kSelpaReportedForms) {
    q << (first ? "" : ", ") << db::Param(Variant(form));
    first = false;
  }
  q << ")";
}

// A condition on the column of `field` that holds for every value the merge
// might fail to convert into the field (and for few others): a text or blob
// where a number belongs, a number outside the field's range, a text longer
// than the field, a date not written as the program writes dates. The rows
// where it holds are converted as the merge converts them, which decides;
// "" when every value converts. The conditions are comparisons, cheap for the
// many rows that pass: SQLite sorts every text and blob after every number
// (and +c compares the stored value as it is, whatever the column's type).
std::string MayNotConvert(const db::FieldMeta& field) {
  using db::DataType;
  // Every condition below is a plain comparison on this column, and a Null value makes each one
  // Null or false, so rows holding Null are never picked.
  const std::string c = "+" + db::QuoteName(field.name);
  // For a SmallInt column A this gives NOT (+"A" BETWEEN -32768 AND 32767), true for 40000 and
  // also for the text '12', which sorts after every number.
  auto outside = [&](const char* low, const char* high) {
    return "NOT (" + c + " BETWEEN " + low + " AND " + high + ")";
  };
  switch (field.type) {
    case DataType::SmallInt:
      return outside("-32768", "32767");
    case DataType::TinyInt:
    case DataType::UnsignedTinyInt:
      return outside("0", "255");
    case DataType::Integer:
      return outside("-2147483648", "2147483647");
    case DataType::BigInt:
      return outside("-9223372036854775808", "9223372036854775807");
    case DataType::Currency:
      return outside("-922337203685477", "922337203685477");
    case DataType::Decimal:
    case DataType::Numeric:
      return outside("-7.9e28", "7.9e28");
    case DataType::Single:
    case DataType::Double:
    case DataType::Boolean:
      // The empty text is the least text, so this holds for any text or blob and never for a
      // number.
      return c + " >= ''";  // a text or a blob
    case DataType::Date:
    case DataType::DBTimeStamp:
      // Anything but "yyyy-mm-dd hh:nn:ss" of a real day and time.
      return "datetime(" + c + ") IS NOT " + c;
    case DataType::Char:
    case DataType::WChar:
    case DataType::VarChar:
    case DataType::LongVarChar:
    case DataType::VarWChar:
    case DataType::LongVarWChar:
      // Only blobs sort at or after the empty blob x''; the length test adds texts longer than
      // definedSize characters and is left out when definedSize is 0 or less.
      return c + " >= x''" +  // a blob
             (field.definedSize > 0 ? " OR length(" + c + ") > " + std::to_string(field.definedSize) : std::string());
    // Other types add no condition; their values are converted only in rows another field's
    // condition picks.
    default:
      return {};
  }
}

}  // namespace

// --- The file itself -------------------------------------------------------------------

db::SqlText RowsWithoutKey(const forms::ImportTables& tables, const std::string& table,
                           const std::vector<std::string_view>& key) {
  db::SqlText q;
  // WHERE 0 lets each key column join with the same OR: key columns A and B give WHERE 0 OR "A" IS
  // NULL OR "B" IS NULL, and an empty key finds no row.
  q << "SELECT 1 FROM " << tables.FileTable(table) << " WHERE 0";
  for (std::string_view column : key) q << " OR " << db::QuoteName(column) << " IS NULL";
  return q;
}

db::SqlText StatusRowsWithoutKey(const forms::ImportTables& tables) {
  return RowsWithoutKey(tables, kStatus,
                        {"FISCAL_YEAR", "PERIOD_ID", "COUNTY_ID", "SCHOOL_DISTRICT_ID", "SCHOOL_ID", "FORM_NO"});
}

db::SqlText ContentsRowsWithoutStatusRow(const forms::ImportTables& tables) {
  db::SqlText q;
  // The equalities never hold for Null, so a contents row with a Null key or group name, or whose
  // group names no form in main.VHO_TORB_FORMS, counts as lacking its status row.
  q << "SELECT 1 FROM " << tables.FileTable(kContents) << " t WHERE NOT EXISTS (SELECT 1 FROM "
    << tables.FileTable(kStatus)
    << " s JOIN main.VHO_TORB_FORMS f ON f.FORM_NO = s.FORM_NO"
       " WHERE f.FORM_NAME = t.FORM_GROUP_NAME AND s.FISCAL_YEAR = t.FISCAL_YEAR AND s.PERIOD_ID = t.PERIOD_ID"
       " AND s.COUNTY_ID = t.COUNTY_ID AND s.SCHOOL_DISTRICT_ID = t.SCHOOL_DISTRICT_ID"
       " AND s.SCHOOL_ID = t.SCHOOL_ID)";
  return q;
}

bool ValuesFit(const forms::ImportTables& tables, const std::string& table) {
  const std::vector<db::FieldMeta>& fields = tables.FieldsOf(table);
  std::string doubtful;
  for (const db::FieldMeta& field : fields) {
    const std::string condition = MayNotConvert(field);
    // Each condition is parenthesised and joined by OR, so a row is read back when any one of its
    // values is doubtful.
    if (!condition.empty()) doubtful += (doubtful.empty() ? "(" : " OR (") + condition + ")";
  }
  if (doubtful.empty()) return true;
  const db::RecordsetPtr rows =
      db::Recordset::Query("SELECT * FROM " + tables.FileTable(table) + " WHERE " + doubtful, tables.Connection());
  try {
    // Column j of each row is converted as fields[j], so the file table's columns must come in the
    // order FieldsOf gives; the first VbError answers false, and other exceptions reach the
    // caller.
    for (; !rows->Eof(); rows->MoveNext())
      for (std::size_t j = 0; j < fields.size(); ++j)
        db::ConvertForField(rows->Value(static_cast<int>(j)), fields[j].type, fields[j].definedSize, fields[j].name);
  } catch (const vb::VbError&) {
    return false;
  }
  return true;
}

// --- The status rows ---------------------------------------------------------------------

db::SqlText OtherPeriodStatusRows(const forms::ImportTables& tables, std::int32_t year, std::int32_t period) {
  db::SqlText q;
  q << "SELECT PERIOD_ID FROM " << tables.FileTable(kStatus) << " WHERE PERIOD_ID IS NOT " << db::Param(Variant(period))
    << " OR FISCAL_YEAR IS NOT " << db::Param(Variant(year));
  return q;
}

db::SqlText OtherCountyStatusRows(const forms::ImportTables& tables, const Variant& county) {
  db::SqlText q;
  // With <>, a row whose COUNTY_ID is Null is not returned.
  q << "SELECT COUNTY_ID, FORM_NO FROM " << tables.FileTable(kStatus) << " WHERE COUNTY_ID <> " << db::Param(county);
  return q;
}

db::SqlText OtherDistrictStatusRows(const forms::ImportTables& tables, const Variant& district,
                                    const std::optional<Variant>& officeDistrict) {
  db::SqlText q;
  q << "SELECT SCHOOL_DISTRICT_ID, SCHOOL_ID, FORM_NO FROM " << tables.FileTable(kStatus)
    << " WHERE SCHOOL_DISTRICT_ID <> " << db::Param(district);
  // Only rows that are both of the charter ADA form and of officeDistrict are dropped; that
  // district's other forms are still returned.
  if (officeDistrict)
    q << " AND NOT (FORM_NO = " << db::Param(Variant(forms::formno::kCharterAdaByResidence))
      << " AND SCHOOL_DISTRICT_ID = " << db::Param(*officeDistrict) << ")";
  return q;
}

db::SqlText OtherSchoolStatusRows(const forms::ImportTables& tables, const Variant& school) {
  db::SqlText q;
  q << "SELECT SCHOOL_ID FROM " << tables.FileTable(kStatus) << " WHERE SCHOOL_ID <> " << db::Param(school);
  return q;
}

db::SqlText StatusRowsOutsideCountyTaxForm(const forms::ImportTables& tables, const Variant& county) {
  db::SqlText q;
  q << "SELECT COUNTY_ID FROM " << tables.FileTable(kStatus) << " WHERE COUNTY_ID <> " << db::Param(county)
    << " OR (COUNTY_ID = " << db::Param(county) << " AND FORM_NO NOT IN (" << db::Param(Variant(forms::formno::kTax))
    << "))";
  return q;
}

db::SqlText SelpaFormStatusRows(const forms::ImportTables& tables) {
  db::SqlText q;
  q << "SELECT COUNTY_ID, FORM_NO FROM " << tables.FileTable(kStatus) << " WHERE FORM_NO IN";
  AppendSelpaForms(q);
  return q;
}

db::SqlText NonSelpaStatusRows(const forms::ImportTables& tables, const Variant& district, const Variant& school) {
  db::SqlText q;
  q << "SELECT FORM_NO FROM " << tables.FileTable(kStatus) << " WHERE FORM_NO NOT IN";
  AppendSelpaForms(q);
  // AND binds tighter than OR: a row is found for a non-SELPA form in any district, or for any
  // form of another school of `district`.
  q << " OR (SCHOOL_DISTRICT_ID = " << db::Param(district) << " AND SCHOOL_ID <> " << db::Param(school) << ")";
  return q;
}

db::SqlText CharterAdaStatusRows(const forms::ImportTables& tables) {
  db::SqlText q;
  q << "SELECT FORM_NO FROM " << tables.FileTable(kStatus)
    << " WHERE FORM_NO = " << db::Param(Variant(forms::formno::kCharterAdaByResidence));
  return q;
}

db::SqlText StatusRowsCorrectedAs(const forms::ImportTables& tables, const char* mark) {
  db::SqlText q;
  // COLLATE NOCASE folds ASCII letter case only, so "yes" and "YES" both match the mark "Yes".
  q << "SELECT PY_FORMS_CORRECTED FROM " << tables.FileTable(kStatus) << " WHERE PY_FORMS_CORRECTED = "
    << db::Param(Variant(mark)) << " COLLATE NOCASE";
  return q;
}

void RekeyToDistrict(const forms::ImportTables& tables, const Variant& district) {
  db::Connection& conn = *tables.Connection();
  db::Transaction rekey(conn);
  // The other two tables are rewritten only when this update reports more than 0 changed rows;
  // CS_BA is skipped when the file lacks it.
  const long long statusRows = conn.Execute("UPDATE " + tables.FileTable(kStatus) + " SET SCHOOL_DISTRICT_ID = ?", {district});
  if (statusRows > 0) {
    if (tables.FileHolds("CS_BA")) conn.Execute("UPDATE " + tables.FileTable("CS_BA") + " SET SCHOOL_DISTRICT_ID = ?", {district});
    conn.Execute("UPDATE " + tables.FileTable(kContents) + " SET SCHOOL_DISTRICT_ID = ?", {district});
  }
  rekey.Commit();
}

// --- The rows copied after the groups ------------------------------------------------------

namespace {

db::SqlText RowsOfOtherPeriod(const forms::ImportTables& tables, const std::string& table, std::int32_t year,
                              std::int32_t period) {
  db::SqlText q;
  q << "SELECT 1 FROM " << tables.FileTable(table) << " t WHERE t.FISCAL_YEAR IS NOT " << db::Param(Variant(year))
    << " OR t.PERIOD_ID IS NOT " << db::Param(Variant(period)) << " OR NOT ";
  return q;
}

}  // namespace

db::SqlText RowsOutsideCountyOrFileAgencies(const forms::ImportTables& tables, const std::string& table,
                                            std::int32_t year, std::int32_t period, std::int32_t county) {
  db::SqlText q = RowsOfOtherPeriod(tables, table, year, period);
  // A row of another county whose county and district a status row names makes NOT (...) false and
  // is not found; a row of `county` passes whatever its district.
  q << "(t.COUNTY_ID IS " << db::Param(Variant(county)) << " OR EXISTS (SELECT 1 FROM " << tables.FileTable(kStatus)
    << " s WHERE s.COUNTY_ID = t.COUNTY_ID AND s.SCHOOL_DISTRICT_ID = t.SCHOOL_DISTRICT_ID))";
  return q;
}

db::SqlText RowsOutsideOwnFormStatus(const forms::ImportTables& tables, const std::string& table, std::int32_t year,
                                     std::int32_t period) {
  db::SqlText q = RowsOfOtherPeriod(tables, table, year, period);
  // The table's own name is bound as the form name, so without a form of that name in
  // main.VHO_TORB_FORMS the EXISTS never holds and every row is found.
  q << "EXISTS (SELECT 1 FROM " << tables.FileTable(kStatus)
    << " s JOIN main.VHO_TORB_FORMS f ON f.FORM_NO = s.FORM_NO WHERE f.FORM_NAME = " << db::Param(Variant(table))
    << " AND s.FISCAL_YEAR = t.FISCAL_YEAR AND s.PERIOD_ID = t.PERIOD_ID AND s.COUNTY_ID = t.COUNTY_ID"
       " AND s.SCHOOL_DISTRICT_ID = t.SCHOOL_DISTRICT_ID)";
  return q;
}

}  // namespace certfile
