/*
 * Builds, once per run, the table of new-record rules, and finds the rule for a form number. Each
 * rule tells a new-record window which county, district and school lists to show, what messages to
 * give and how the record's key ends. RuleFor walks the rules in order and returns the first one
 * whose form list holds the number. The empty rule at the end has no forms, so it matches every
 * form not named earlier.
 */
#include "NewRecordRules.h"

#include <algorithm>

#include "FormNumbers.h"
#include "vb/InList.h"

namespace newrec {

namespace {

using namespace forms::formno;

// kRocpList names the columns of the county list and kRocpMember those of the district list. The
// two differ only in the letter case of the id column's name.
constexpr Columns kRocpList{"school_district_name", "school_district_id"};
constexpr Columns kRocpMember{"school_district_name", "school_DISTRICT_ID"};

// The ROC/P forms: one lists the ROC/P that serves the agency; the small
// ROC/P forms list the small ROC/Ps and their schools.
FormRule RocpRule(std::vector<int> forms, bool small) {
  // `small` changes four things: it picks the small-ROC/P county list, adds the school list,
  // requires a school and keys by the school box instead of the agency.
  return {.forms = std::move(forms),
          .layout = Layout::Rocp,
          .counties = small ? CountyList::SmallRocpCounties : CountyList::RocpCounties,
          .countyColumns = {kRocpList, kRocpList},
          .districts = DistrictList::ForRocp,
          .districtColumns = {kRocpMember, kRocpMember},
          .schoolList = small,
          .sameDistrictCheck = false,
          .countyMessage = "Please select a ROC/P",
          .districtMessage = "Please select a school district",
          .needsSchool = small,
          .school = small ? SchoolPart::SchoolBox : SchoolPart::Agency,
          .tail = KeyTail::Rocp};
}

// The SELPA forms choose a SELPA alone, keyed by its district and school.
FormRule SelpaRule(std::vector<int> forms, const char* message) {
  return {.forms = std::move(forms),
          .layout = Layout::Selpa,
          .counties = CountyList::None,
          .districtChangeIgnored = true,
          .sameDistrictCheck = false,
          .countyMessage = nullptr,
          .districtMessage = message,
          .school = SchoolPart::SelpaSchool,
          .tail = KeyTail::Selpa};
}

// Any field a designated initializer leaves out keeps FormRule's default. So a rule given only a
// form and county flags takes the defaults for everything else.
std::vector<FormRule> MakeRules() {
  std::vector<FormRule> rules;
  // The property-tax form: residence county and district by tax type.
  rules.push_back({.forms = {kTax},
                   .counties = CountyList::CountiesForTax,
                   .countyColumns = {{"COUNTY", "COUNTYID"}, {"COUNTY_NAME", "COUNTY_ID"}},
                   .districts = DistrictList::ForCoeTax,
                   .districtColumns = {kDistrict, {"SCHOOL_DISTRICT_NAME", "SCHOOL_DISTRICT_ID"}},
                   .sameDistrictCheck = false,
                   .school = SchoolPart::Zero,
                   .tail = KeyTail::TaxResidence});
  // The miscellaneous-tax form: the agency's own county office and districts.
  rules.push_back({.forms = {kMiscTax},
                   .counties = CountyList::CountiesForTax,
                   .countyColumns = {{"COUNTY_NAME", "COUNTY_ID"}, {"COUNTY_NAME", "COUNTY_ID"}},
                   .countyOfAgency = true,
                   .countyLocked = true,
                   .districts = DistrictList::ForCoeTax,
                   .sameDistrictCheck = false});
  rules.push_back({.forms = {kOwnCountyLocked}, .countyOfAgency = true, .countyLocked = true});
  rules.push_back({.forms = {kOwnCountyProposed}, .countyOfAgency = true});
  rules.push_back({.forms = {kAdultEducation},
                   .caption = "Add New record for each participating district",
                   .countyOfAgency = true,
                   .countyLocked = true});
  // The attendance form of resident and non-resident rows.
  rules.push_back({.forms = {kResidency},
                   .layout = Layout::Attendance,
                   .sameDistrictCheck = false,
                   .needsType = true,
                   .tail = KeyTail::Attendance});
  rules.push_back(RocpRule({kRocp}, false));
  {
    // The only difference between this rule and the kSmallRocpSchools rule is
    // firstDistrictForDistrictUser.
    FormRule small = RocpRule({kSmallRocp}, true);
    small.firstDistrictForDistrictUser = true;
    rules.push_back(std::move(small));
  }
  rules.push_back(RocpRule({kSmallRocpSchools}, true));
  rules.push_back(SelpaRule({kSelpaCounty, kSelpaChoice}, "Please select a SELPA"));
  rules.push_back(SelpaRule({kSelpaCountyAudited}, "Please select a SELPA AU"));
  // The infant-funding form: no district list follows the county.
  rules.push_back({.forms = {kInfantFunding},
                   .districts = DistrictList::None,
                   .districtChangeIgnored = true,
                   .sameDistrictCheck = false,
                   .countyMessage = nullptr});
  // This default rule must stay last. RuleFor stops at the first rule with an empty form list, so
  // any rule placed after it would never be reached.
  rules.push_back({});
  return rules;
}

}  // namespace

const std::vector<FormRule>& Rules() {
  // A function-local static: the table is built on the first call only, and its initialisation is
  // thread-safe under C++11.
  static const std::vector<FormRule> rules = MakeRules();
  return rules;
}

const FormRule& RuleFor(int formNo) {
  for (const FormRule& rule : Rules())
    if (rule.forms.empty() || vb::InList(rule.forms, formNo)) return rule;
  // Not reached while the last rule has an empty form list; it returns that last rule as a
  // fallback.
  return Rules().back();
}

}  // namespace newrec
