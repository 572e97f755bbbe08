/*
 * Builds the pick lists of the forms: each public function composes a SELECT over krn_leas or the
 * tax tables from the fields of a forms::FormScope and its own arguments, then opens the result.
 * Most functions create an attached recordset first and open the finished statement into it, so a
 * list whose statement fails still comes back as an object. The tax, ROC/P district and ROC/P
 * school lists fetch detached instead, and the SELPA lists answer none when they hold no row. Some
 * lists first read values of the current district or school with LookupFirstRow and bind them into
 * the main statement. Each step runs in its own call of a Trap named after the function.
 */
#include "modMainPickLists.h"

#include <initializer_list>
#include <string_view>
#include <vector>

#include "FormData.h"
#include "FormNumbers.h"
#include "db/SqlText.h"
#include "vb/Conversions.h"
#include "vb/Trap.h"

// Every value goes into the statements as a bound parameter. A DISTINCT list
// without an ordering of its own is ordered by its columns, the order in
// which such lists have always come.

namespace modMain {

namespace {

using db::Param;
using db::SqlText;
using vb::Variant;

// Module name passed to every Trap, so failures are reported as this module plus the procedure
// name.
constexpr const char* kModule = "modMain";

using namespace forms::formno;

// An attached list (forms::NewAttached, forms::OpenAttached) is made
// first, so that a list whose statement cannot run comes back closed.
using forms::NewAttached;
using forms::OpenAttached;

// A detached list, fetched as the data-access class fetches, which reports
// its own failures (no statement among them) and then answers none.
// The connection is the list's to have: a list without one fails in its
// own guard.
db::RecordsetPtr FetchDetached(const db::ConnectionPtr& conn, const SqlText& q) {
  return forms::Fetch(forms::Required(conn), q);
}

// The named columns of the first row of a lookup; a column that cannot be
// read (no row, a failed query) stays Empty.
std::vector<Variant> LookupFirstRow(const db::ConnectionPtr& conn, Trap& trap, const SqlText& q, std::initializer_list<std::string_view> columns) {
  // One slot per requested column, in the order the columns were given, so callers can index the
  // result by position.
  std::vector<Variant> values(columns.size());
  db::RecordsetPtr rs;
  // Creation and opening share one trap. If either fails, rs may stay null, and the per-column
  // guard below turns that into an ObjectNotSet failure instead of a null dereference.
  trap([&] {
    rs = NewAttached();
    OpenAttached(conn, *rs, q);
  });
  std::size_t i = 0;
  for (std::string_view column : columns) {
    // Each column is read in its own trap, so a missing column leaves only its own slot Empty and
    // the later columns are still tried.
    trap([&] {
      if (!rs) vb::Raise(vb::err::ObjectNotSet);
      values[i] = rs->Value(column);
    });
    ++i;
  }
  return values;
}

// True only for a non-Null, non-Empty numeric value equal to number. An Empty lookup slot, as left
// by a failed query, therefore never matches: Equals(Empty, 2) is false.
bool Equals(const Variant& v, double number) {
  return !v.IsNull() && !v.IsEmpty() && vb::IsNumeric(v) && vb::CDbl(v) == number;
}

// The county argument of the district lists as a number: Null, Empty and
// the empty text count as -1, which matches no county; any other text must
// read as a number.
Variant CountyKey(const Variant& county) {
  // Example: Null, Empty or "" give -1; "19" gives 19.0; "abc" raises TypeMismatch. Callers use
  // CDbl on the result, so it is always numeric.
  if (county.IsNull() || county.IsEmpty() || (county.IsString() && vb::CStr(county).empty())) return Variant(-1);
  if (!vb::IsNumeric(county)) vb::Raise(vb::err::TypeMismatch);
  return Variant(vb::CDbl(county));
}

// The text of a number as Str writes it: a leading blank before a number
// that is not negative.
std::string StrOf(std::string_view column) {
  std::string c(column);
  // For column value -5 this yields "-5"; for 7 it yields " 7". The blank comes from the CASE arm,
  // and the number itself is concatenated after it.
  return "(CASE WHEN " + c + " < 0 THEN '' ELSE ' ' END || " + c + ")";
}

// For district 64733 and school 0 the column reads " 64733: 0". It identifies a SELPA row by
// district and school in one text value.
const std::string kHashedValue =
    StrOf("d.SCHOOL_DISTRICT_ID") + " || ':' || " + StrOf("d.SCHOOL_ID") + " as HashedValue";

// Appended to several district lists to drop districts whose id starts with the two characters
// '10'.
constexpr const char* kNotCode10 = " and substr(d.school_district_id, 1, 2) <> '10'";

}  // namespace

db::RecordsetPtr getRS_Counties(const db::ConnectionPtr& conn, const forms::FormScope& scope) {
  db::RecordsetPtr result;
  Trap trap(kModule, "getRS_Counties", Trap::Mode::Silent);
  // The recordset is created before any query runs, so a later failure still returns an unopened
  // object, not null.
  trap([&] { result = NewAttached(); });
  const forms::FormScope* gp = &scope;
  const Variant year(gp->year);

  // Form 22 lists the court-order county alone for a district that chose it.
  std::vector<Variant> choice{Variant()};
  std::vector<Variant> courtCounty{Variant()};
  if (gp->formNo == kBasicAidChoice) {
    SqlText district;
    district << "select IS_BASIC_AID_CHOICE from krn_leas where stat_type = 'OPEN' and lea_type = 3 and school_id = 0"
             << " and county_id = " << Param(Variant(gp->county))
             << " and school_district_id = " << Param(Variant(gp->district)) << " and fiscal_year = " << Param(year);
    choice = LookupFirstRow(conn, trap, district, {"IS_BASIC_AID_CHOICE"});
    SqlText court;
    // Sorted by county then district, the first row, and so the county that is used, is the
    // court-order row with the lowest county_id.
    court << "select county_id from krn_leas where stat_type = 'OPEN' and EXCEPTION_COURTORDER = -1 and school_id = 0"
          << " and fiscal_year = " << Param(year) << " order by county_id, school_district_id";
    courtCounty = LookupFirstRow(conn, trap, court, {"county_id"});
  }

  SqlText q;
  trap([&] {
    q << "select distinct county_id, county_name as county from krn_leas where fiscal_year = " << Param(year)
      << " and LEA_TYPE = 2 AND stat_type = 'OPEN'";
    switch (gp->formNo) {
      case kAttendanceSupplement:
        q << " and EXCEPTION_ATT_SUPP_LIST = -1";
        break;
      case kBasicAidChoice:
        // Only when the district's choice is 2 is the list narrowed to the court-order county. Any
        // other choice, or a failed lookup, lists every county.
        if (Equals(choice[0], 2)) q << " and county_id = " << Param(courtCounty[0]);
        break;
      case kOtherCounties:
        q << " and county_id <> " << Param(Variant(gp->county));
        break;
      default:
        break;
    }
    q << " order by county_id, county";
  });
  // vb::Deref guards the case where NewAttached failed and result is still null.
  trap([&] { OpenAttached(conn, vb::Deref(result), q); });
  return result;
}

db::RecordsetPtr getRS_CountiesForTax(const db::ConnectionPtr& conn, const forms::FormScope& scope) {
  db::RecordsetPtr result;
  // This Trap uses the default mode, not Silent, unlike the attached lists.
  Trap trap(kModule, "getRS_CountiesForTax");
  SqlText q;
  trap([&] {
    const forms::FormScope& gp = scope;
    const Param county{Variant(gp.county)};
    // Periods 1 and 2 read the tax tables from the other side: the county filter and the listed
    // county swap between county_id and loc_county_id.
    const bool p1p2 = gp.period == 1 || gp.period == 2;
    // Only these three form and tax-type combinations compose a statement. For any other scope q
    // stays empty and is handed to FetchDetached as it is.
    if (gp.formNo == kTax && gp.taxType == 0) {
      if (p1p2)
        q << "select distinct loc_county_id as countyid, county_name as COUNTY from taxcoe where county_id = "
          << county;
      else
        q << "select distinct county_id as countyid, county_name as COUNTY from taxcoe1 where loc_county_id = "
          << county;
      q << " order by countyid, COUNTY";
    } else if (gp.formNo == kTax && gp.taxType == 1) {
      q << "select distinct county_id, county_name from taxsd2 where " << (p1p2 ? "loc_county_id" : "county_id")
        << " = " << county << " order by county_id, county_name";
    } else if (gp.formNo == kMiscTax) {
      q << "select distinct COUNTY_ID, COUNTY_Name from krn_leas where stat_type = 'OPEN' and lea_type = 2"
        << " and county_id = " << county << " order by COUNTY_ID, COUNTY_Name";
    }
  });
  // Fetched detached, so a failure answers none rather than a closed recordset.
  trap([&] { result = FetchDetached(conn, q); });
  return result;
}

db::RecordsetPtr getRS_DistrictsForCOETax(const db::ConnectionPtr& conn, const forms::FormScope& scope,
                                          const Variant& county) {
  db::RecordsetPtr result;
  Trap trap(kModule, "getRS_DistrictsForCOETax", Trap::Mode::Silent);
  trap([&] { result = NewAttached(); });
  SqlText q;
  trap([&] {
    const forms::FormScope& gp = scope;
    const Param year{Variant(gp.year)};
    const Param own{Variant(gp.county)};
    constexpr const char* kDistricts =
        "select distinct d.school_district_id as district_id, d.school_district_name as district, d.county_id"
        " from krn_leas d where d.stat_type = 'OPEN' and d.county_id = ";
    if (gp.formNo == kTax && gp.taxType == 0) {
      // An Empty or blank county becomes -1 here and is bound as county_id = -1.
      q << kDistricts << Param(CountyKey(county)) << " and d.fiscal_year = " << year
        << " and d.school_id = 0 and d.lea_type = 2 order by d.school_district_name";
    } else if (gp.formNo == kTax && gp.taxType == 1) {
      const Variant key = CountyKey(county);
      // When the chosen county is the caller's own, its districts come from krn_leas. For any
      // other county the rows come from taxsd, with taxsd's own columns. Callers must cope with
      // different column sets from the two branches.
      if (vb::CDbl(key) == gp.county)
        q << "select distinct d.school_district_id as school_district_id,"
             " d.school_district_name as school_district_name, d.county_id"
             " from krn_leas d where d.stat_type = 'OPEN' and d.county_id = "
          << own << " and d.fiscal_year = " << year
          << " and d.school_id = 0 and d.lea_type = 3 order by d.school_district_name";
      else
        q << "select * from taxsd where county_id = " << Param(key) << " and loc_county_id = " << own
          << " order by county_id, loc_county_id, SCHOOL_DISTRICT_ID";
    } else if (gp.formNo == kMiscTax) {
      // Misc tax ignores the county argument and always lists the caller's own county, with
      // lea_type 2 and 3 together.
      q << kDistricts << own << " and d.fiscal_year = " << year
        << " and d.school_id = 0 and (d.lea_type = 2 or d.lea_type = 3) order by d.school_district_name";
    }
  });
  trap([&] { OpenAttached(conn, vb::Deref(result), q); });
  return result;
}

db::RecordsetPtr getRS_Districts(const db::ConnectionPtr& conn, const forms::FormScope& scope, const Variant& county) {
  db::RecordsetPtr result;
  Trap trap(kModule, "getRS_Districts", Trap::Mode::Silent);
  trap([&] { result = NewAttached(); });
  const forms::FormScope* gp = &scope;
  const Param year{Variant(gp->year)};
  const std::int32_t form = gp->formNo;

  // The current district's basic-aid choice and grade span (forms 22 and
  // 519), or the district that the current school may not choose (form 50).
  std::vector<Variant> district(3);
  Variant denied;
  if (form == kBasicAidChoice || form == kGradeSpan) {
    SqlText q;
    q << "select IS_BASIC_AID_CHOICE, lowest_grade, highest_grade from krn_leas where stat_type = 'OPEN'"
      << " and lea_type = 3 and school_id = 0 and county_id = " << Param(Variant(gp->county))
      << " and school_district_id = " << Param(Variant(gp->district)) << " and fiscal_year = " << year;
    district = LookupFirstRow(conn, trap, q, {"IS_BASIC_AID_CHOICE", "lowest_grade", "highest_grade"});
  } else if (form == kCharterAdaByResidence) {
    SqlText q;
    q << "select DeniedLEA from krn_leas where stat_type = 'OPEN' and lea_type = 4"
      << " and county_id = " << Param(Variant(gp->county))
      << " and school_district_id = " << Param(Variant(gp->district))
      << " and school_id = " << Param(Variant(gp->school)) << " and DeniedLEA is not null";
    // Only the first column is kept. A school with no row leaves denied Empty.
    denied = LookupFirstRow(conn, trap, q, {"DeniedLEA"})[0];
  }

  SqlText q;
  trap([&] {
    // CountyKey's -1 fails the > 0 test below, so a blank county leaves out the county filter and
    // lists districts from every county.
    const Variant key = CountyKey(county);
    q << "select distinct d.school_district_id as district_id, d.school_district_name as district, d.county_id"
      << (form == kCharterAdaByResidence ? ", d.DeniedLEA" : "") << " from krn_leas d where d.stat_type = 'OPEN'";
    if (vb::CDbl(key) > 0) q << " and d.COUNTY_ID = " << Param(key);
    const Param low{district[1]};
    const Param high{district[2]};
    switch (form) {
      case kBasicAidChoice:
      case kGradeSpan:
        // The four BETWEEN tests together accept any district whose grade span overlaps the
        // current one. For example, current grades 0 to 8 and a candidate 6 to 12 match through
        // d.lowest_grade between 0 and 8.
        q << " and d.school_id = 0 and d.DISTRICT_TYPE in ('ELEMENTARY', 'UNIFIED', 'HIGH') and d.fiscal_year = "
          << year << kNotCode10 << " and ((d.lowest_grade between " << low << " and " << high
          << ") or (d.highest_grade between " << low << " and " << high << ") or (" << low
          << " between d.lowest_grade and d.highest_grade) or (" << high
          << " between d.lowest_grade and d.highest_grade))";
        // For form 22 with choice 2 only court-order districts stay. Form 519 never takes this
        // filter and sorts by its columns instead of the name.
        if (form == kBasicAidChoice && Equals(district[0], 2)) q << " and d.EXCEPTION_COURTORDER = -1";
        q << (form == kBasicAidChoice ? " order by d.school_district_name" : " order by district_id, district, d.county_id");
        break;
      case kCharterAdaByResidence:
        // A school without a denied district may choose any of them.
        q << " and d.lea_type = 3 and d.school_id = 0 and d.fiscal_year = " << year << kNotCode10 << " and ("
          << Param(denied) << " is null or d.school_district_id <> " << Param(denied)
          << ") order by d.school_district_name";
        break;
      case kAttendanceSupplement:
        q << " and d.lea_type = 3 and d.school_id = 0 and d.fiscal_year = " << year
          << " and d.EXCEPTION_ATT_SUPP_LIST = -1 and d.IS_BASIC_AID <> -1";
        // Both "ELEM" and "ELEMENTARY" select the elementary filter, and unified districts are
        // kept for either school level. Any other district type adds no type filter.
        if (gp->districtType == "ELEM" || gp->districtType == "ELEMENTARY")
          q << " and (d.DISTRICT_TYPE = 'ELEMENTARY' or d.DISTRICT_TYPE = 'UNIFIED')";
        else if (gp->districtType == "HIGH")
          q << " and (d.DISTRICT_TYPE = 'HIGH' or d.DISTRICT_TYPE = 'UNIFIED')";
        q << " order by d.school_district_name";
        break;
      case kResidency:
        // Unlike the other cases this one does not require school_id = 0. School rows join, and
        // DISTINCT on district_id, district and county_id folds them into one row per district.
        q << " and (d.lea_type = 3 or d.lea_type = 2 or d.lea_type = 4) and d.school_id <> -1 and d.fiscal_year = "
          << year << " order by d.school_district_name";
        break;
      case kAdultEducation:
        // This case adds no lea_type or fiscal_year condition, only the participation flag.
        q << " and d.AdultEdCOEParticipation = -1 order by district_id, district, d.county_id";
        break;
      default:
        q << " and d.lea_type = 3 and d.school_id = 0 and d.fiscal_year = " << year << kNotCode10
          << " order by d.school_district_name";
        break;
    }
  });
  trap([&] { OpenAttached(conn, vb::Deref(result), q); });
  return result;
}

namespace {

// Opens a SELPA list and answers none when it holds no row; failures are
// reported under the procedure's name.
db::RecordsetPtr OpenSelpaList(const db::ConnectionPtr& conn, const char* procedure,
                               const std::function<void(SqlText&)>& compose) {
  // The Trap uses the default mode. Compose, open and the emptiness test each run in their own
  // trap.
  db::RecordsetPtr result;
  Trap trap(kModule, procedure);
  SqlText q;
  trap([&] { result = NewAttached(); });
  trap([&] { compose(q); });
  trap([&] { OpenAttached(conn, vb::Deref(result), q); });
  trap([&] {
    // An empty list becomes a null pointer, so callers test for null, not RecordCount, to see
    // whether any row exists.
    if (vb::Deref(result).RecordCount() < 1) result.reset();
  });
  return result;
}

}  // namespace

db::RecordsetPtr getRS_SELPADistricts(const db::ConnectionPtr& conn, const std::string& region, bool allocation) {
  return OpenSelpaList(conn, "getRS_SELPADistricts", [&](SqlText& q) {
    q << "select d.SCHOOL_DISTRICT_ID as SELPA_DISTRICT_ID, d.SCHOOL_DISTRICT_NAME as SELPA_DISTRICT_NAME,"
         " d.SCHOOL_ID as SELPA_SCHOOL_ID, "
      << kHashedValue;
    // allocation adds two region columns here and, further on, the AllocationProgram filter, so
    // allocation lists have two extra columns.
    if (allocation) q << ", d.SELPA_AU_REGION as SELPA_AU_Region, d.SELPA_DISTRICTREGION as SELPA_DistrictRegion";
    q << " from krn_leas d where d.stat_type = 'OPEN' and d.selpa_au_region = " << Param(Variant(region));
    if (allocation) q << " and d.AllocationProgram = -1";
    q << " order by d.SCHOOL_DISTRICT_NAME";
  });
}

db::RecordsetPtr getRS_SELPAAus(const db::ConnectionPtr& conn, const forms::FormScope& scope, const std::string& region) {
  return OpenSelpaList(conn, "getRS_SELPAAus", [&](SqlText& q) {
    const forms::FormScope& gp = scope;
    // The two county SELPA forms list SELPAs of the caller's county and year, by SELPA name. Every
    // other form lists all SELPAs outside the given region, by district name, with no year filter.
    const bool ownCounty = gp.formNo == kSelpaCountyAudited || gp.formNo == kSelpaCounty;
    q << "select d.SCHOOL_DISTRICT_ID as SELPA_DISTRICT_ID, " << (ownCounty ? "d.selpa_name" : "d.SCHOOL_DISTRICT_NAME")
      << " as SELPA_AU_NAME, d.SCHOOL_ID as SELPA_SCHOOL_ID, " << kHashedValue
      << " from krn_leas d where d.stat_type = 'OPEN' and d.lea_type = 5";
    if (ownCounty)
      q << " and d.county_id = " << Param(Variant(gp.county))
        << " and d.selpa_au_region <> '' and d.fiscal_year = " << Param(Variant(gp.year));
    else
      q << " and d.selpa_au_region <> " << Param(Variant(region));
    q << " order by d.SCHOOL_DISTRICT_NAME";
  });
}

db::RecordsetPtr getRS_ROCPCounties(const db::ConnectionPtr& conn, const forms::FormScope& scope, bool smallOnly) {
  db::RecordsetPtr result;
  Trap trap(kModule, "getRS_ROCPCounties", Trap::Mode::Silent);
  trap([&] { result = NewAttached(); });
  const forms::FormScope* gp = &scope;
  // Only agency kinds 2 and 3 get a list. Others get the created but unopened recordset.
  if (gp->agencyKind != 2 && gp->agencyKind != 3) return result;  // left unopened
  const Param year{Variant(gp->year)};
  const Param county{Variant(gp->county)};

  // Without the flag a district lists the ROC/P that serves it, found by its
  // own row's code and then by the ROC/P agency row of that code.
  std::vector<Variant> serving(2);
  // Two lookups chain: the district's ROCP code, then the county of the lea_type 6 row with that
  // code. If the first lookup fails, code is Empty and is still bound into the second.
  if (!smallOnly && gp->agencyKind == 3) {
    SqlText own;
    own << "select ROCP from krn_leas where stat_type = 'OPEN' and lea_type = 3 and school_id = 0 and county_id = "
        << county << " and school_district_id = " << Param(Variant(gp->district)) << " and fiscal_year = " << year;
    const Variant code = LookupFirstRow(conn, trap, own, {"ROCP"})[0];
    SqlText agency;
    agency << "select county_id, ROCP from krn_leas where stat_type = 'OPEN' and lea_type = 6 and ROCP = "
           << Param(code) << " and fiscal_year = " << year;
    serving = LookupFirstRow(conn, trap, agency, {"county_id", "ROCP"});
  }

  SqlText q;
  trap([&] {
    // Only the small-ROC/P list of kind 2 returns the extra rocp column.
    const bool withRocp = smallOnly && gp->agencyKind == 2;
    q << "select d.school_district_id, d.school_district_name" << (withRocp ? ", d.ROCP as rocp" : "")
      << " from krn_leas d where d.stat_type = 'OPEN' and d.LEA_TYPE = 6 and d.fiscal_year = " << year;
    // Branch order matters: the small list of kind 3 filters by the scope's rocp, the other small
    // list by ROCP_TYPE, the full list of kind 3 by the serving row found above, and the full list
    // of kind 2 by the scope's own county and rocp.
    if (smallOnly && gp->agencyKind == 3)
      q << " and d.county_id = " << county << " and d.ROCP_SMALL = 1 and d.ROCP = " << Param(Variant(gp->rocp));
    else if (smallOnly)
      q << " and d.county_id = " << county << " and d.ROCP_SMALL = 1 and d.ROCP_TYPE = 1";
    else if (gp->agencyKind == 3)
      q << " and d.county_id = " << Param(serving[0]) << " and d.ROCP = " << Param(serving[1]);
    else
      q << " and d.county_id = " << county << " and d.ROCP = " << Param(Variant(gp->rocp));
    q << " order by d.school_district_name";
  });
  trap([&] { OpenAttached(conn, vb::Deref(result), q); });
  return result;
}

db::RecordsetPtr getRS_DistrictsForROCP(const db::ConnectionPtr& conn, const forms::FormScope& scope,
                                        const std::string& rocp, std::int16_t formNo) {
  db::RecordsetPtr result;
  Trap trap(kModule, "getRS_DistrictsForROCP", Trap::Mode::Silent);
  SqlText q;
  trap([&] {
    const forms::FormScope& gp = scope;
    const Param county{Variant(gp.county)};
    // The branches test the formNo argument, not scope.formNo, together with the agency kind. A
    // combination matching no branch leaves q empty.
    const bool district = gp.agencyKind == 3;
    const bool office = gp.agencyKind == 2;
    // Common head shared by every branch: open districts with school_id 0 for the scope's year and
    // the given ROC/P code.
    auto head = [&] {
      q << "select d.school_district_id, d.school_district_name from krn_leas d where d.stat_type = 'OPEN'"
           " and d.school_id = 0 and d.fiscal_year = "
        << Param(Variant(gp.year)) << " and d.ROCP = " << Param(Variant(rocp));
    };
    constexpr const char* kOrder = " order by d.school_district_name";
    if (formNo == kRocp && district) {
      head();
      q << " and (d.lea_type = 3 or d.lea_type = 2)" << kOrder;
    } else if (formNo == kRocp && office) {
      head();
      q << " and d.lea_type = 2 and d.county_id = " << county << kOrder;
    } else if (formNo == kSmallRocp && district) {
      head();
      // This branch and the last one end without kOrder, so their rows come unsorted.
      q << " and d.lea_type = 3 and d.county_id = " << county
        << " and d.school_district_id = " << Param(Variant(gp.district)) << " and d.ROCP_SMALL = 1";
    } else if ((formNo == kSmallRocp || formNo == kSmallRocpSchools) && office) {
      head();
      q << " and (d.lea_type = 3 or d.lea_type = 2) and d.county_id = " << county << " and d.ROCP_SMALL = 1" << kOrder;
    } else if (formNo == kSmallRocpSchools && district) {
      head();
      q << " and d.lea_type = 3 and d.county_id = " << county << " and d.ROCP_SMALL = 1";
    }
  });
  // No recordset is created up front here. A failed fetch leaves result null.
  trap([&] { result = FetchDetached(conn, q); });
  return result;
}

db::RecordsetPtr getRS_SchoolForROCP(const db::ConnectionPtr& conn, const forms::FormScope& scope,
                                     const std::string& district, const std::string& rocp, std::int16_t formNo) {
  db::RecordsetPtr result;
  Trap trap(kModule, "getRS_SchoolForROCP", Trap::Mode::Silent);
  SqlText q;
  trap([&] {
    // Lists schools with lea_type 4 and charter_id 'N' of one district for one ROC/P code, in the
    // scope's year.
    q << "select d.school_id, d.school_name from krn_leas d where d.stat_type = 'OPEN' and d.lea_type = 4"
         " and d.charter_id = 'N' and d.school_district_id = "
      << Param(Variant(district)) << " and d.ROCP = " << Param(Variant(rocp))
      << " and d.fiscal_year = " << Param(Variant(scope.year));
    // Only form kSmallRocp narrows the list to small ROC/P schools. Any other formNo lists all of
    // them.
    if (formNo == kSmallRocp) q << " and d.ROCP_SMALL = 1";
    q << " order by d.school_name";
  });
  trap([&] { result = FetchDetached(conn, q); });
  return result;
}

}  // namespace modMain
