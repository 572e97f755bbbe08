/*
 * Runs the main menu window. Controls take their places from a twips table, menu items come from a
 * spec table, and clicks reach member handlers through a name-to-member table. Form_Load snapshots
 * the logon values into GParam, settles the period marks, then builds the agency list and applies
 * the per-group menu tables. refresh_LEA chooses the first matching filter row, binds its
 * parameters and opens rsDist; each move then makes the row the current agency in Globals and
 * refreshes its entry screens. Commands and windows from later parts are installed through setters
 * into one shared store. Unloading clears selection flags, then either returns to the logon window
 * or ends the program.
 */
#include "frmMain.h"

#include <QPointer>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>
#include <span>
#include <vector>

#include "ui/Maker.h"
#include "Utilities.h"
#include "clsDataAccess.h"
#include "clsMyAdoUtils.h"
#include "frmAbout.h"
#include "frmMainDetail.h"
#include "frmLogon.h"
#include "modGlobals.h"
#include "modMainStart.h"
#include "ui/Clock.h"
#include "ui/Dialogs.h"
#include "ui/Form.h"
#include "ui/Pump.h"
#include "ui/Twips.h"
#include "vb/App.h"
#include "vb/Conversions.h"
#include "vb/End.h"
#include "zelErrHandler.h"

using frmMainDetail::Globals;
using frmMainDetail::kCharterSchoolsCaption;
using frmMainDetail::kCountyAuditorCaption;
using frmMainDetail::kCountyOfficesCaption;
using frmMainDetail::kSchoolDistrictsCaption;
using frmMainDetail::kSelpaCaption;
using frmMainDetail::kModule;

namespace {

// --- Layout ------------------------------------------------------------------

// The controls' places in twips: left, top, width, height. The window's
// .ui file gives them none: this table is their one place.
constexpr ui::TwipsPlace kControlPlaces[] = {
    {"lblLeaList", 120, 120, 4935, 255},
    {"cmdSelection_2", 240, 480, 1215, 315},
    {"cmdSelection_3", 1440, 480, 1215, 315},
    {"lblTopCaption", 240, 840, 11775, 255},
    {"dgLEA", 240, 1080, 11595, 2640},
    {"lblEntryScreens", 120, 3840, 1335, 255},
    {"lblBottomCaption", 1800, 3840, 9735, 255},
    {"cmdSelection_0", 240, 4320, 1215, 315},
    {"cmdSelection_1", 1440, 4320, 1215, 315},
    {"dgForms", 240, 4920, 11535, 2640},
};
// The design client area.
constexpr int kDesignWidth = 8880;
// With 15 twips to a pixel, the design area of 8880 by 8310 twips gives an initial size of 592 by
// 554 pixels.
constexpr int kDesignHeight = 8310;
// Status-bar panels, left to right: the first stretches over the rest of
// the bar; the widths are in twips, and a panel grows when its text needs
// more room.
constexpr int kPanelWidths[5] = {4700, 2400, 2100, 1900, 1800};
// The gap below the entry-screen grid, in twips.
constexpr int kBottomGap = 20;

// --- Menus -------------------------------------------------------------------

constexpr bool kHidden = false;
// Both are false because they fill the spec's visible and enabled places: kHidden yields a hidden
// item, kDisabled a disabled one, as the F1 help entry's true, true shows.
constexpr bool kDisabled = false;

// Each entry names its item, caption and parent item, with null for a top-level menu. Here each
// parent comes before its children.
const ui::MenuItemSpec kMenuItems[] = {
    {"mnuFile", "&File", nullptr},
    {"mnuNew_Import", "&Import", "mnuFile"},
    {"mnuNew_ImportASCII", "&ASCII File", "mnuNew_Import"},
    {"mnuNew_ImportCertified", "&Certified Data", "mnuNew_Import"},
    {"mnuNew_Export", "&Export", "mnuFile"},
    {"mnuNew_ExportASCII", "&ASCII File", "mnuNew_Export"},
    {"mnuNew_ExportCertified", "&Certified Data", "mnuNew_Export"},
    {"mnuNew_Sep1", "-", "mnuFile", kHidden},
    {"mnuNew_Print", "&Print", "mnuFile"},
    {"mnuNew_Reports", "&Reports", "mnuNew_Print"},
    {"mnuNew_BlankReports", "&Blank Reports", "mnuNew_Print", kHidden},
    {"mnuNew_Certification", "&Certification", "mnuNew_Print"},
    {"mnunew_BlankCert", "Blan&k Certification", "mnuNew_Print"},
    {"mnu_Coe_Certification", "COE C&ertification", "mnuNew_Print"},
    {"mnuNew_SummaryPrint", "&Summary", "mnuNew_Print"},
    {"mnuPrintCertException", "Certification E&xception", "mnuNew_Print"},
    {"mnuCertCounty", "&County", "mnuPrintCertException"},
    {"mnuCertDistrict", "&District", "mnuPrintCertException"},
    {"mnuCertCharter", "C&harter", "mnuPrintCertException"},
    {"mnuCertTax", "&Auditor", "mnuPrintCertException"},
    {"mnuCertSELPA", "&SELPA", "mnuPrintCertException"},
    {"mnuNew_Sep1s", "-", "mnuNew_Print", kHidden},
    {"mnuStatus", "&LEA Status  Report", "mnuNew_Print", kHidden},
    {"mnuAttendanceStatus", "&Attendance", "mnuStatus"},
    {"mnuSelpaStatus", "&SELPA", "mnuStatus"},
    {"mnuNew_PrinterSetup", "Printer Set&up", "mnuFile"},
    {"mnuNew_Sep2", "-", "mnuFile"},
    {"mnuNew_Logout", "&Logout", "mnuFile"},
    {"mnuNew_Exit", "E&xit", "mnuFile"},
    {"mnuPeriod", "&Period", nullptr},
    {"mnuPeriod_P1", "P-&1", "mnuPeriod"},
    {"mnuPeriod_P2", "P-&2", "mnuPeriod"},
    {"mnuPeriod_Annual", "&Annual", "mnuPeriod"},
    {"mnu_PY_sep", "-", "mnuPeriod"},
    {"mnu_PY_Corrected", "&Corrected", "mnuPeriod"},
    {"mnu_PY_P2", "&P-2", "mnu_PY_Corrected"},
    {"mnu_PY_Annual", "&Annual", "mnu_PY_Corrected"},
    {"mnuLEA", "&LEA", nullptr},
    {"mnuLEA_COE", "&COE", "mnuLEA"},
    {"mnuLEA_SD", "&School District", "mnuLEA"},
    {"mnuLEA_Charter", "C&harter School", "mnuLEA"},
    {"mnuLEA_COE_Auditor", "County &Auditor", "mnuLEA"},
    {"mnuSELPA", "SEL&PA", "mnuLEA"},
    {"mnuTool", "&Tools", nullptr},
    {"mnuTools_Sep1", "-", "mnuTool", kHidden},
    {"mnuTools_UserInfo", "&User Information", "mnuTool"},
    {"mnuTools_ContactInfo", "Contact &Information", "mnuTool"},
    {"mnuTools_Sep2", "-", "mnuTool", kHidden},
    {"mnuCountyNSS", "&Necessary Small School Certification Selection", "mnuTool", kHidden},
    {"mnusepRecon", "-", "mnuTool", kHidden},
    {"mnuReconciliation", "&Reconciliation", "mnuTool", kHidden, kDisabled},
    {"mnusepForeca", "-", "mnuTool"},
    {"mnuUploadCertifiedData", "&Upload Certified Data", "mnuTool"},
    {"mnuHelp", "&Help", nullptr},
    {"mnuHelp_Help", "&Help", "mnuHelp", true, true, "F1"},
    {"mnuHelp_About", "&About", "mnuHelp"},
};

// The command behind each menu item that has one in this window.
struct MenuCommand {
  // The menu item's name in kMenuItems.
  const char* item;
  // The member handler; the constructor calls it on this window when the item is clicked.
  void (frmMain::*command)();
};
// Items without an entry here get no handler from this table, for instance mnuCertDistrict,
// mnuCertCharter and mnuCertSELPA.
constexpr MenuCommand kMenuCommands[] = {
    {"mnuNew_ImportASCII", &frmMain::mnuNew_ImportASCII_Click},
    {"mnuNew_ImportCertified", &frmMain::mnuNew_ImportCertified_Click},
    {"mnuNew_ExportASCII", &frmMain::mnuNew_ExportASCII_Click},
    {"mnuNew_ExportCertified", &frmMain::mnuNew_ExportCertified_Click},
    {"mnuNew_Reports", &frmMain::mnuNew_Reports_Click},
    {"mnuNew_BlankReports", &frmMain::mnuNew_BlankReports_Click},
    {"mnuNew_Certification", &frmMain::mnuNew_Certification_Click},
    {"mnunew_BlankCert", &frmMain::mnunew_BlankCert_Click},
    {"mnu_Coe_Certification", &frmMain::mnu_Coe_Certification_Click},
    {"mnuNew_SummaryPrint", &frmMain::mnuNew_SummaryPrint_Click},
    {"mnuCertCounty", &frmMain::mnuCertCounty_Click},
    {"mnuCertTax", &frmMain::mnuCertTax_Click},
    {"mnuStatus", &frmMain::mnuStatus_Click},
    {"mnuNew_PrinterSetup", &frmMain::mnuNew_PrinterSetup_Click},
    {"mnuNew_Logout", &frmMain::mnuNew_Logout_Click},
    {"mnuNew_Exit", &frmMain::mnuNew_Exit_Click},
    {"mnuUploadCertifiedData", &frmMain::mnuUploadCertifiedData_Click},
    {"mnuTools_UserInfo", &frmMain::mnuTools_UserInfo_Click},
    {"mnuTools_ContactInfo", &frmMain::mnuTools_ContactInfo_Click},
    {"mnuHelp_Help", &frmMain::mnuHelp_Help_Click},
    {"mnuHelp_About", &frmMain::mnuHelp_About_Click},
};

// Menu states by logged-on user group. Each cell is a list of settings:
// H hide, S show, D disable, E enable, C check, U uncheck; an empty cell
// leaves the item as it is. The columns are the groups 2, 7, 3, 4, 5 and
// any other group.
constexpr int kStateGroups[] = {2, 7, 3, 4, 5};
// One row of a menu-state table: an item and one settings string for each column of kStateGroups,
// plus the last column for every other group.
struct MenuStates {
  const char* item;
  const char* cells[6];
};
// For example, logon group 3 takes column 2, so mnuLEA_SD gets "EC" (enabled, checked) and
// mnuLEA_COE gets "DH" (disabled, hidden). Group 9 falls into column 5, which also gives mnuLEA_SD
// "EC".
constexpr MenuStates kGroupMenuStates[] = {
    {"mnuLEA_COE", {"H", "H", "DH", "DH", "DH", "D"}},
    {"mnuLEA_SD", {"H", "H", "EC", "DH", "DHU", "EC"}},
    {"mnuLEA_Charter", {"H", "H", "E", "EC", "HU", "E"}},
    {"mnuLEA_COE_Auditor", {"S", "S", "H", "H", "H", ""}},
    {"mnuSELPA", {"H", "H", "", "H", "SC", ""}},
    {"mnuTools_Sep1", {"H", "H", "H", "H", "", ""}},
    {"mnuTools_Sep2", {"", "H", "H", "H", "", ""}},
    {"mnusepRecon", {"H", "H", "H", "H", "", ""}},
    {"mnuUploadCertifiedData", {"", "H", "H", "H", "", ""}},
    {"mnuTools_ContactInfo", {"", "H", "", "", "", ""}},
};
// The certification-exception items; other groups change nothing.
constexpr MenuStates kCertExceptionStates[] = {
    {"mnuCertCounty", {"S", "H", "H", "H", "H", ""}},
    {"mnuCertDistrict", {"", "H", "S", "H", "H", ""}},
    {"mnuCertCharter", {"", "H", "S", "S", "H", ""}},
    {"mnuCertSELPA", {"", "H", "S", "H", "S", ""}},
    {"mnuCertTax", {"S", "S", "H", "H", "H", ""}},
};
// Items that this tax program does not offer.
constexpr const char* kCountyTaxOnlyHidden[] = {
    "mnuCertDistrict", "mnuCertCharter", "mnuCertSELPA", "mnuStatus", "mnuLEA_COE",
    "mnuLEA_SD",       "mnuLEA_Charter", "mnuSELPA",     "mnuNew_Sep1s", "mnuNew_Sep1",
};
// The agency-kind items, in the order their marks are cleared.
constexpr const char* kKindItems[] = {"mnuLEA_Charter", "mnuLEA_SD", "mnuLEA_COE", "mnuLEA_COE_Auditor", "mnuSELPA"};
// The menus that need agencies in the list.
constexpr const char* kDataMenus[] = {"mnuPeriod", "mnuNew_Import", "mnuNew_Export", "mnuNew_Print",
                                      "mnuTools_ContactInfo"};

// The column of a group in the menu-state tables.
std::size_t StateColumn(std::int32_t group) {
  // A linear search returns the group's index in kStateGroups.
  for (std::size_t i = 0; i < std::size(kStateGroups); ++i)
    if (kStateGroups[i] == group) return i;
  // A group not in the list takes the last column: group 8 gives 5, the "any other group" cells.
  return std::size(kStateGroups);
}

// Letters apply from left to right, so "DHU" disables, hides and unchecks the item. Unknown
// letters are ignored, and an empty string changes nothing.
void ApplySettings(ui::MenuItem& item, std::string_view settings) {
  for (char setting : settings) {
    switch (setting) {
      case 'H': item.Visible(false); break;
      case 'S': item.Visible(true); break;
      case 'D': item.Enabled(false); break;
      case 'E': item.Enabled(true); break;
      case 'C': item.Checked(true); break;
      case 'U': item.Checked(false); break;
      default: break;
    }
  }
}

// --- The agency list -----------------------------------------------------------

// The caption of the list and the kind marks, by the kind shown.
struct KindMarks {
  // The kind shown, compared with Globals().UserGroup.
  std::int32_t kind;
  const char* caption;
  // The item to check; null checks none, as for kind 6.
  const char* checked;
  // Items to uncheck; null slots are skipped.
  std::array<const char*, 3> unchecked;
};
// RefreshLEAs takes the first row for the kind, and a kind not listed, such as 1, leaves the
// caption and marks as they were. Kinds 2 and 7 both check mnuLEA_COE_Auditor but differ in
// caption.
constexpr KindMarks kKindMarks[] = {
    {2, kCountyOfficesCaption, "mnuLEA_COE_Auditor", {"mnuLEA_Charter", "mnuLEA_SD", "mnuLEA_COE"}},
    {8, kCountyOfficesCaption, "mnuLEA_COE", {"mnuLEA_Charter", "mnuLEA_SD", nullptr}},
    {7, kCountyAuditorCaption, "mnuLEA_COE_Auditor", {"mnuLEA_Charter", "mnuLEA_SD", "mnuLEA_COE"}},
    {6, "County Offices of Education - Charter School(s)", nullptr, {"mnuLEA_Charter", "mnuLEA_SD", "mnuLEA_COE"}},
    {3, kSchoolDistrictsCaption, "mnuLEA_SD", {"mnuLEA_Charter", "mnuLEA_COE", nullptr}},
    {4, kCharterSchoolsCaption, "mnuLEA_Charter", {"mnuLEA_SD", "mnuLEA_COE", nullptr}},
    {5, kSelpaCaption, "mnuSELPA", {nullptr, nullptr, nullptr}},
};

// The columns of the two agency queries, in the list's order. The SELPA
// query has two more columns and no county restriction of its own.
constexpr const char* kSelpaQuery =
    "SELECT d.SELECTED AS SELECTED, d.PY_LEA_CORRECTED AS CORRECTED, d.COUNTY_ID AS COUNTY_ID,"
    " d.SCHOOL_DISTRICT_ID AS DISTRICT_ID, d.SCHOOL_ID AS SCHOOL_ID, d.COUNTY_NAME AS COUNTY_NAME,"
    " d.SCHOOL_DISTRICT_NAME AS DISTRICT_NAME, d.SELPA_NAME AS SELPA_NAME, d.AU_COUNTY AS SELPA_COUNTY,"
    " d.SCHOOL_NAME AS SCHOOL_NAME, d.DISTRICT_TYPE AS DISTRICT_TYPE, d.FISCAL_YEAR AS FISCAL_YEAR,"
    " d.COUNTY_ID AS LOCATION_COUNTY_ID, d.LOWEST_GRADE AS LOWEST_GRADE, d.HIGHEST_GRADE AS HIGHEST_GRADE,"
    " d.SELPA_AU_REGION AS SELPA_AU_REGION, d.SELPA_DISTRICTREGION AS SELPA_ID, d.LEA_TYPE AS LEA_TYPE"
    " FROM KRN_LEAS d WHERE d.STAT_TYPE = 'OPEN' AND d.FISCAL_YEAR = ?";
// The filter clause goes between the WHERE part and this ORDER BY, which is why every clause
// begins with AND.
constexpr const char* kSelpaOrder = " ORDER BY d.SELPA_AU_REGION, d.SELPA_DISTRICTREGION";
// Its two markers take the report year and then the county; the SELPA query has only the year
// marker.
constexpr const char* kAgencyQuery =
    "SELECT d.SELECTED AS SELECTED, d.PY_LEA_CORRECTED AS CORRECTED, d.COUNTY_ID AS COUNTY_ID,"
    " d.SCHOOL_DISTRICT_ID AS DISTRICT_ID, d.SCHOOL_ID AS SCHOOL_ID, d.COUNTY_NAME AS COUNTY_NAME,"
    " d.SCHOOL_DISTRICT_NAME AS DISTRICT_NAME, d.SCHOOL_NAME AS SCHOOL_NAME, d.DISTRICT_TYPE AS DISTRICT_TYPE,"
    " d.FISCAL_YEAR AS FISCAL_YEAR, d.COUNTY_ID AS LOCATION_COUNTY_ID, d.LOWEST_GRADE AS LOWEST_GRADE,"
    " d.HIGHEST_GRADE AS HIGHEST_GRADE, d.SELPA_AU_REGION AS SELPA_AU_REGION, d.SELPA_DISTRICTREGION AS SELPA_ID,"
    " d.LEA_TYPE AS LEA_TYPE"
    " FROM KRN_LEAS d WHERE d.STAT_TYPE = 'OPEN' AND d.FISCAL_YEAR = ? AND d.COUNTY_ID = ?";
constexpr const char* kAgencyOrder = " ORDER BY d.COUNTY_NAME, d.SCHOOL_DISTRICT_NAME, d.SCHOOL_NAME";
// The regions of a district's open SELPA rows.
constexpr const char* kRegionQuery =
    "SELECT SELPA_AU_REGION FROM KRN_LEAS WHERE LEA_TYPE = 5 AND SCHOOL_DISTRICT_ID = ? AND STAT_TYPE = 'OPEN'";
// SELPA lists hold agencies of LEA types 3, 2 and 5.
constexpr const char* kSelpaKinds = " AND (d.LEA_TYPE = 3 OR d.LEA_TYPE = 2 OR d.LEA_TYPE = 5)";
// Rows missing either SELPA region are left out.
constexpr const char* kBothRegions = " AND d.SELPA_AU_REGION IS NOT NULL AND d.SELPA_DISTRICTREGION IS NOT NULL";

// What a filter clause binds, in the order of its markers.
enum class Bound { County, District, School, LogonDistrict, AuRegion, Regions };
// When a filter row applies beyond its logon group and kind.
enum class When { Always, NoAuCounty, AuCounty, SelpaAu, NotSelpaAu };
// A filter row with this kind matches whatever kind is shown.
constexpr std::int32_t kAnyKind = -1;

// One candidate filter of the agency list, matched against the logon group, the kind shown and a
// When condition.
struct FilterRow {
  // Compared with LogonUserGroup, the group of the logon.
  std::int32_t logonGroup;
  // Compared with UserGroup, the kind shown, unless it is kAnyKind.
  std::int32_t kind;
  When when;
  std::string clause;  // "{regions}" stands for one marker per region
  // The values to bind, in the order of the clause's markers, after the year and, outside SELPA
  // lists, the county.
  std::vector<Bound> bound;
};

// The filter of the list by logon group and kind: the first matching row.
const std::vector<FilterRow>& AgencyFilters() {
  // Built once, on the first call. Order matters because the first match wins. For logon 2 showing
  // kind 5, AuCountyId 0 selects the first row and any other value the second, while other kinds
  // fall to the third. Logon 3 showing SELPAs with bSelpaAu false but DistrictType "SELPA AU"
  // matches none, and neither does any logon group without rows; the list is then filtered only by
  // the base query.
  static const std::vector<FilterRow> rows = {
      {2, 5, When::NoAuCounty, std::string(kSelpaKinds) + " AND d.AU_COUNTY = ?" + kBothRegions, {Bound::County}},
      {2, 5, When::AuCounty, std::string(" AND (d.LEA_TYPE = 2 OR d.LEA_TYPE = 5) AND d.COUNTY_ID = ?") + kBothRegions,
       {Bound::County}},
      {2, kAnyKind, When::Always, " AND d.LEA_TYPE = 2 AND d.COUNTY_ID = ? AND d.SCHOOL_ID = 0", {Bound::County}},
      {3, 3, When::Always, " AND d.LEA_TYPE = 3 AND d.COUNTY_ID = ? AND d.SCHOOL_DISTRICT_ID = ?",
       {Bound::County, Bound::District}},
      {3, 4, When::Always, " AND d.LEA_TYPE = 4 AND d.COUNTY_ID = ? AND d.CHARTER_ID = 'Y' AND d.SCHOOL_DISTRICT_ID = ?",
       {Bound::County, Bound::District}},
      {3, 5, When::SelpaAu, std::string(kSelpaKinds) + " AND d.SELPA_AU_REGION IN ({regions})" + kBothRegions,
       {Bound::Regions}},
      {3, 5, When::NotSelpaAu,
       std::string(kSelpaKinds) + " AND d.SCHOOL_DISTRICT_ID = ? AND d.SELPA_DISTRICTREGION IS NOT NULL",
       {Bound::LogonDistrict}},
      {4, 4, When::Always,
       " AND d.LEA_TYPE = 4 AND d.COUNTY_ID = ? AND d.CHARTER_ID = 'Y' AND d.SCHOOL_DISTRICT_ID = ? AND d.SCHOOL_ID = ?",
       {Bound::County, Bound::District, Bound::School}},
      {5, 5, When::Always, std::string(kSelpaKinds) + " AND d.SELPA_AU_REGION = ?" + kBothRegions, {Bound::AuRegion}},
      {7, 7, When::Always, " AND d.LEA_TYPE = 2 AND d.COUNTY_ID = ? AND d.SCHOOL_ID = 0", {Bound::County}},
  };
  // refresh_LEA keeps a pointer to the chosen row; it stays valid because the vector is static and
  // never changes.
  return rows;
}

// Column settings of the agency grid; kNoWidth and a null format leave a
// column as it is.
constexpr double kNoWidth = -1;
// One grid column's change: a width in twips and a number format.
struct ColumnSetting {
  const char* column;
  double width;
  const char* format;
};
// After every binding of the agency grid (the CORRECTED width follows the
// correction mode).
constexpr ColumnSetting kAgencyGridLayout[] = {
    {"FISCAL_YEAR", 0, nullptr},
    {"LOCATION_COUNTY_ID", 0, nullptr},
    {"COUNTY_ID", kNoWidth, "00"},
    {"SCHOOL_ID", kNoWidth, "0000000"},
    {"LEA_TYPE", 0, nullptr},
};
// The CORRECTED column is 1100 twips wide in correction mode and 0 wide otherwise.
constexpr double kCorrectedWidth = 1100;
// By the kind shown: SELPAs, and every other kind.
struct KindColumn {
  // Applied whole, width and format, when the list shows SELPAs.
  ColumnSetting selpa;
  // For every other kind, only this width goes to the same column, and kNoWidth leaves it
  // unchanged. For example, SELPA_COUNTY gets 1500 and "00" for SELPAs and stays as it is
  // otherwise.
  double otherWidth;
};
// SCHOOL_ID is also in kAgencyGridLayout, which runs first, so it keeps the "0000000" format and
// takes its width from here (0 for SELPAs, 1000 otherwise).
constexpr KindColumn kKindLayout[] = {
    {{"HIGHEST_GRADE", 0, nullptr}, 0},
    {{"LOWEST_GRADE", 0, nullptr}, 0},
    {{"SELPA_AU_REGION", 0, nullptr}, 0},
    {{"SELPA_ID", 2100, nullptr}, 0},
    {{"SELPA_COUNTY", 1500, "00"}, kNoWidth},
    {{"DISTRICT_TYPE", 0, nullptr}, 1500},
    {{"SCHOOL_NAME", 0, nullptr}, 1500},
    {{"SCHOOL_ID", 0, nullptr}, 1000},
    {{"DISTRICT_NAME", 2500, nullptr}, 2500},
    {{"SELPA_NAME", 2500, nullptr}, kNoWidth},
};

// The kinds whose rows become the current agency, and how the district type
// is taken.
struct CurrentAgencyRule {
  // The kind shown, compared with Globals().UserGroup.
  std::int32_t kind;
  bool typeCutToFour;  // districts keep the first four characters
};
// Kinds not listed, such as 6 or 8, keep the current county, district and school codes on a move;
// the entry screens are still refreshed.
constexpr CurrentAgencyRule kCurrentAgencyRules[] = {{3, true}, {4, false}, {2, false}, {7, false}, {5, false}};

// --- Leaving -------------------------------------------------------------------

// The agency selection flags that a logon of the group clears when the window
// unloads; groups 5 and 7 clear none.
struct SelectionReset {
  // The logon group whose rows are reset.
  std::int32_t logonGroup;
  const char* statement;
  // The logon snapshot's field bound to the statement's marker: group 4 binds SchoolId, for
  // example.
  std::int32_t clsGlobalParam::*key;
};
// Form_Unload runs every row whose group matches the logon's group; each group appears once here.
constexpr SelectionReset kSelectionResets[] = {
    {3, "UPDATE KRN_LEAS SET SELECTED = 'No' WHERE SCHOOL_DISTRICT_ID = ?", &clsGlobalParam::DistrictID},
    {4, "UPDATE KRN_LEAS SET SELECTED = 'No' WHERE SCHOOL_ID = ?", &clsGlobalParam::SchoolId},
    {2, "UPDATE KRN_LEAS SET SELECTED = 'No' WHERE COUNTY_ID = ?", &clsGlobalParam::CountyID},
};

// --- Helpers -------------------------------------------------------------------

using modGlobals::AdoUtils;
using vb::Deref;

// Width only; the column's format is unchanged.
void SetWidth(ui::DataGrid& grid, const char* column, double twips) { grid.Columns(column).Width(twips); }

// kNoWidth or a null format skips that part of the change.
void ApplyColumnSetting(ui::DataGrid& grid, const ColumnSetting& setting) {
  if (setting.width != kNoWidth) grid.Columns(setting.column).Width(setting.width);
  if (setting.format) grid.Columns(setting.column).NumberFormat(setting.format);
}

}  // namespace

// --- The window ----------------------------------------------------------------

frmMain::frmMain(QWidget* parent) : ui::MainForm(parent) {
  // setupUi must run first, since every later line uses the widgets it creates.
  setupUi(this);
  ui::UseLayoutFace(*this, ui::FaceFamily::Kept);
  // The index into cmdSelection is the one cmdSelection_Click receives, so cmdSelection_2 is index
  // 2.
  cmdSelection = {cmdSelection_0, cmdSelection_1, cmdSelection_2, cmdSelection_3};
  PlaceControls();
  BuildStatusBar();
  // The menu model must exist before the click bindings below and before any handler looks an item
  // up.
  menus_ = std::make_unique<ui::MenuModel>(*mainMenuBar, kMenuItems, this);
  for (const MenuCommand& entry : kMenuCommands)
    menus_->OnClick(entry.item, [this, command = entry.command] { (this->*command)(); });
  connect(dgLEA, &ui::DataGrid::MouseDown, this, &frmMain::dgLEA_MouseDown);
  connect(dgLEA, &ui::DataGrid::Click, this, &frmMain::dgLEA_Click);
  ConnectPeriodAndKindCommands();
  connect(dgForms, &ui::DataGrid::MouseDown, this, &frmMain::dgForms_MouseDown);
  connect(dgForms, &ui::DataGrid::Click, this, &frmMain::dgForms_Click);
  for (std::size_t i = 0; i < cmdSelection.size(); ++i) {
    // The button index reaches the handler as a 16-bit integer.
    connect(cmdSelection[i], &QPushButton::clicked, this,
            [this, i] { cmdSelection_Click(static_cast<std::int16_t>(i)); });
  }
}

frmMain::~frmMain() = default;

void frmMain::Install() {
  // The logon window reaches the main window through this maker, which calls Default() and so gets
  // a fresh window once the previous one has been released.
  frmLogon::SetMainWindow([]() -> ui::FormLife& { return Default(); });
}

// Returns the single main window and creates it when there is none or the old one is unloading.
frmMain& frmMain::Default() {
  static QPointer<frmMain> instance;
  // QPointer becomes null once the window is deleted, which WA_DeleteOnClose does on close.
  // released_ covers a window that is unloading but not yet deleted.
  if (!instance || instance->released_) {
    instance = new frmMain;
    instance->setAttribute(Qt::WA_DeleteOnClose);
  }
  return *instance;
}

void frmMain::PlaceControls() {
  // Places the controls from kControlPlaces.
  ui::PlaceControls(*centralwidget, kControlPlaces);
  // The labels above the lists are bold.
  for (QLabel* label : {lblLeaList, lblEntryScreens}) {
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
  }
  // Sets the starting window size from the design area.
  resize(ui::TwipsToPixelsX(kDesignWidth), ui::TwipsToPixelsY(kDesignHeight));
}

// The first panel stretches to the left; the others are permanent widgets on the right. Object
// names are numbered from 1.
void frmMain::BuildStatusBar() {
  for (std::size_t i = 0; i < panels_.size(); ++i) {
    auto* panel = new QLabel(StBarMain);
    panel->setObjectName(QStringLiteral("StBarMain_Panel%1").arg(i + 1));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    if (i == 0) {
      StBarMain->addWidget(panel, 1);
    } else {
      StBarMain->addPermanentWidget(panel);
    }
    panels_[i] = panel;
    // The empty text gives each panel its table width as its minimum.
    SetPanelText(static_cast<int>(i) + 1, {});
  }
  // The date panel keeps itself current.
  auto showDate = [this] { SetPanelText(5, vb::Format(vb::Variant(ui::Now()), "m/d/yyyy")); };
  auto* timer = new QTimer(this);
  connect(timer, &QTimer::timeout, this, showDate);
  // The timer is owned by the window and fires once a minute; calling showDate once right away
  // fills the panel before the first tick.
  timer->start(60 * 1000);
  showDate();
}

std::string frmMain::PanelText(int panel) const {
  // Panels are numbered from 1; at() throws for 0 or for a number past the last panel.
  return panels_.at(static_cast<std::size_t>(panel - 1))->text().toStdString();
}

void frmMain::SetPanelText(int panel, const std::string& text) {
  QLabel* label = panels_.at(static_cast<std::size_t>(panel - 1));
  label->setText(QString::fromStdString(text));
  // The minimum width is the larger of the table width and the text's need: panel 2's 2400 twips
  // is 160 pixels at 15 twips to a pixel, and a longer user name widens it.
  label->setMinimumWidth(std::max(ui::TwipsToPixelsX(kPanelWidths[panel - 1]), label->sizeHint().width()));
}

bool frmMain::CorrectionMode() const {
  // Correction mode is on while either corrected-period item is checked.
  return menus_->Item("mnu_PY_P2").Checked() || menus_->Item("mnu_PY_Annual").Checked();
}

// --- Loading, resizing, unloading ------------------------------------------------

void frmMain::Form_Load() {
  Trap trap(kModule, "Form_Load");
  trap([&] { SetPanelText(1, vb::App::Title() + "  -  Version  " + modGlobals::gstrVersion); });
  trap([&] {
    // Only county logons (group 2) keep COE certification.
    if (Globals().LogonUserGroup != 2) menus_->Item("mnu_Coe_Certification").Visible(false);
  });
  trap([&] {
    if (Globals().LogonUserGroup == 3) {
      menus_->Item("mnuStatus").Visible(true);
      menus_->Item("mnuSelpaStatus").Visible(false);
    }
  });
  trap([&] {
    if (Globals().LogonUserGroup == 2) menus_->Item("mnuStatus").Visible(true);
  });
  trap([&] {
    if (Globals().LogonUserGroup == 5) menus_->Item("mnuNew_Sep1s").Visible(false);
  });
  // Batch mode off lets rsDist_MoveComplete act on moves.
  trap([&] { mblnLEABathMode = false; });
  trap([&] {
    // GParam is the window's snapshot of the logon values. The logon-district filter, SelpaRegions
    // and Form_Unload read it, while Globals keeps changing as agencies are chosen.
    GParam = std::make_unique<clsGlobalParam>();
    Globals().CopyTo(*GParam);
  });
  trap([] { modGlobals::gstrCurrentForm = "frmMain"; });
  trap([&] { modMain::OnFormOpen(Deref(GParam)); });
  trap([&] {
    clsGlobalParam& P = Globals();
    // Period 1 checks P-1. Period 2 checks the corrected P-2 item when the period mode is "PY_P2".
    // Every other value, 0 included, checks one of the Annual items.
    switch (P.ReportPeriod) {
      case 1:
        menus_->Item("mnuPeriod_P1").Checked(true);
        P.PeriodText = "P-1";
        break;
      case 2:
        menus_->Item(modGlobals::gstrPeriodMode == "PY_P2" ? "mnu_PY_P2" : "mnuPeriod_P2").Checked(true);
        P.PeriodText = "P-2";
        break;
      default:
        menus_->Item(modGlobals::gstrPeriodMode == "PY_ANNUAL" ? "mnu_PY_Annual" : "mnuPeriod_Annual").Checked(true);
        P.PeriodText = "Annual";
        break;
    }
  });
  // The window's own copy was taken before the period text was settled:
  // its headings show the text the window has just chosen.
  trap([&] { Deref(GParam).PeriodText = Globals().PeriodText; });
  // These come after the period marks because LayOutAgencyGrid and RefreshTitle read
  // CorrectionMode(). ToggleMenu runs after RefreshLEAs, so its S settings override
  // CountyTaxOnlyMenu: group 5 gets mnuSELPA back with "SC".
  trap([&] { RefreshLEAs(); });
  trap([&] { RefreshTitle(); });
  trap([&] { ToggleMenu(); });
}

void frmMain::Form_Resize() {
  // A size that does not fit (a window narrower than the grids' margins, or
  // minimised) is passed over: the grid keeps its last size.
  Trap trap(kModule, "Form_Resize", Trap::Mode::Silent);
  // The width includes the window frame.
  const double outerWidth = ui::PixelsToTwipsX(frameGeometry().width());
  // The inner height holds the central area and the status bar.
  const double innerHeight = ui::PixelsToTwipsY(centralwidget->height() + StBarMain->height());
  const double statusHeight = ui::PixelsToTwipsY(StBarMain->height());
  auto setWidth = [](ui::DataGrid& grid, double twips) {
    if (twips < 0) vb::Raise(vb::err::InvalidPropertyValue);
    grid.resize(ui::TwipsToPixelsX(twips), grid.height());
  };
  // The width is the outer width less twice the grid's left offset: an outer width of 12000 twips
  // and a left of 240 give 11520.
  trap([&] { setWidth(*dgLEA, outerWidth - 2 * ui::PixelsToTwipsX(dgLEA->x())); });
  trap([&] { setWidth(*dgForms, outerWidth - 2 * ui::PixelsToTwipsX(dgForms->x())); });
  trap([&] {
    // For example, an inner height of 8000 with the grid at 4920, a 300-twip status bar and the
    // 20-twip gap leaves 2760 twips.
    const double height = innerHeight - ui::PixelsToTwipsY(dgForms->y()) - statusHeight - kBottomGap;
    if (height < 0) vb::Raise(vb::err::InvalidPropertyValue);
    dgForms->resize(dgForms->width(), ui::TwipsToPixelsY(height));
  });
  trap([&] { update(); });
}

void frmMain::Form_Unload() {
  // Set first, so that a Default() call during the unload (the logon window's) creates a new
  // window instead of returning this one.
  released_ = true;
  Trap trap(kModule, "Form_Unload");
  trap([&] {
    const clsGlobalParam& P = Deref(GParam);
    // The codes come from the logon snapshot, not from the current agency: a group 4 logon clears
    // SELECTED on rows with its own SchoolId.
    for (const SelectionReset& reset : kSelectionResets) {
      if (P.LogonUserGroup != reset.logonGroup) continue;
      modGlobals::SharedConnection()->Execute(reset.statement, {vb::Variant(P.*reset.key)});
    }
  });
  trap([] { ui::DoEvents(); });
  // Clears every form's selection mark, for every group.
  trap([] { modGlobals::SharedConnection()->Execute("UPDATE VHO_TORB_FORMS SET SELECTED = 'No'"); });
  trap([] { ui::DoEvents(); });
  // Every other window of the program closes with this one.
  trap([] { ui::UnloadAll(); });
  // The logout path clears the flag and shows the logon window, then returns before the grids are
  // unbound and the connection closed.
  if (modGlobals::gstrLogOut == "LogOut") {
    trap([] { modGlobals::gstrLogOut.clear(); });
    trap([] { frmLogon::ShowNew(); });
    return;
  }
  trap([] { ui::DoEvents(); });
  trap([] { Utilities::EndApp(); });
  trap([] { ui::DoEvents(); });
  // Unbinding happens only on the path that ends the program.
  trap([&] { dgLEA->DataSource(nullptr); });
  trap([&] { dgForms->DataSource(nullptr); });
  trap([] {
    if (modGlobals::gobjAdoUtils) modGlobals::gobjAdoUtils->CloseConn();
    modGlobals::gobjAdoUtils.reset();
  });
  vb::End(0);
}

// --- Commands of this window ---------------------------------------------------

void frmMain::mnuNew_Logout_Click() {
  Trap trap(kModule, "mnuNew_Logout_Click");
  // The wait message stays up while Time_Process runs and is cleared afterwards.
  trap([] { modMain::ShowWaitMsg("Logging Out..."); });
  trap([] { Utilities::Time_Process(); });
  trap([] { modMain::ShowWaitMsg(""); });
  // The flag must be set before Unload so that Form_Unload takes the logon path.
  trap([] { modGlobals::gstrLogOut = "LogOut"; });
  trap([&] { Unload(); });
}

// Without the logout flag, Unload takes the path that ends the program.
void frmMain::mnuNew_Exit_Click() { Unload(); }

void frmMain::mnuHelp_Help_Click() {
  Trap trap(kModule, "mnuHelp_Help_Click");
  trap([] { modMain::ShowHelpPage(); });
}

void frmMain::mnuHelp_About_Click() {
  Trap trap(kModule, "mnuHelp_About_Click");
  trap([] {
    frmAbout about;
    about.ShowModal();
  });
}

// Clicking the status item does nothing by itself; its sub-items are not in kMenuCommands.
void frmMain::mnuStatus_Click() {}

// Disabling the window also shows the wait cursor; enabling restores the cursor.
void frmMain::EnableMouse(bool bEnable) {
  Trap trap(kModule, "EnableMouse");
  trap([&] {
    if (bEnable) {
      unsetCursor();
    } else {
      setCursor(Qt::WaitCursor);
    }
  });
  trap([&] { setEnabled(bEnable); });
}

// The step order: entry screens off (which also forgets the agency taken up), wait message, window
// disabled, title, kind marks cleared, then the data menus set from rsDist's row count.
void frmMain::BeginLEAKindSwitch() {
  EnableEntryScreens(false);
  modMain::ShowWaitMsg(frmMainDetail::kPleaseWait);
  EnableMouse(false);
  RefreshTitle();
  MenuUnCheck();
  EnableDisableMenu();
}

// The printer that the program's print jobs use.
void frmMain::mnuNew_PrinterSetup_Click() {
  Trap trap(kModule, "mnuNew_PrinterSetup_Click");
  trap([] { modMain::ShowPrinterSetup(); });
  // Focus returns to the main window after the printer dialog.
  trap([&] { setFocus(); });
}

namespace {

// The windows and commands that later parts of the program bring to this
// window, each installed by its setter.
struct LaterParts {
  // Each maker builds a window and is empty until its setter is called.
  frmMain::WindowMaker exportWindow, importWindow, uploadWindow;
  // Each command is run on the main window and is empty until installed.
  frmMain::Command importAscii, exportAscii, reports, blankReports, certification, blankCertification,
      coeCertification, summary, countyExceptions, auditorExceptions;
};

LaterParts& Later() {
  // One store for the whole program, so commands installed once survive a window rebuilt after
  // logout.
  static LaterParts parts;
  return parts;
}

}  // namespace

// Each setter replaces whatever was installed before.
void frmMain::SetExportWindow(WindowMaker maker) { Later().exportWindow = std::move(maker); }
void frmMain::SetImportWindow(WindowMaker maker) { Later().importWindow = std::move(maker); }
void frmMain::SetUploadWindow(WindowMaker maker) { Later().uploadWindow = std::move(maker); }
void frmMain::SetImportAsciiCommand(Command command) { Later().importAscii = std::move(command); }
void frmMain::SetExportAsciiCommand(Command command) { Later().exportAscii = std::move(command); }
void frmMain::SetReportsCommand(Command command) { Later().reports = std::move(command); }
void frmMain::SetBlankReportsCommand(Command command) { Later().blankReports = std::move(command); }
void frmMain::SetCertificationCommand(Command command) { Later().certification = std::move(command); }
void frmMain::SetBlankCertificationCommand(Command command) { Later().blankCertification = std::move(command); }
void frmMain::SetCoeCertificationCommand(Command command) { Later().coeCertification = std::move(command); }
void frmMain::SetSummaryCommand(Command command) { Later().summary = std::move(command); }
void frmMain::SetCountyExceptionsCommand(Command command) { Later().countyExceptions = std::move(command); }
void frmMain::SetAuditorExceptionsCommand(Command command) { Later().auditorExceptions = std::move(command); }

void frmMain::RunCommand(const Command& command, std::string_view setter) {
  // A copy: the command may install another while it runs.
  const Command run = ui::Installed(command, setter);
  // The command receives this window.
  run(*this);
}

void frmMain::mnuNew_ImportASCII_Click() { RunCommand(Later().importAscii, "frmMain::SetImportAsciiCommand"); }
void frmMain::mnuNew_ExportASCII_Click() { RunCommand(Later().exportAscii, "frmMain::SetExportAsciiCommand"); }

void frmMain::mnuNew_ExportCertified_Click() {
  // Resolved before the trap, through the setter name.
  const WindowMaker& make = ui::Installed(Later().exportWindow, "frmMain::SetExportWindow");
  Trap trap(kModule, "mnuNew_ExportCertified_Click");
  std::unique_ptr<QWidget> window;
  trap([&] { window = make(); });
  // A maker that returns null skips the dialog.
  if (window) trap([&] { ui::dialogs().ShowModal(*window); });
  trap([&] {
    // A form that is still loaded is unloaded before it is deleted.
    if (auto* form = qobject_cast<ui::Form*>(window.get()); form && form->Loaded()) form->Unload();
    window.reset();
  });
  // Both grids are read anew after the export.
  trap([&] { RefreshTopandBottomGrid(false); });
}
void frmMain::mnuNew_ImportCertified_Click() {
  Trap trap(kModule, "mnuNew_ImportCertified_Click");
  std::unique_ptr<QWidget> window;
  // The program installs the import window at its start; without one the
  // command is reported and changes nothing.
  if (!trap([&] {
        // Without a maker, this raises and the handler returns.
        if (!Later().importWindow) vb::Raise(vb::err::ObjectNotSet);
        window = Later().importWindow();
      }))
    return;
  trap([&] { KeepListRows(); });
  std::optional<TakenUpAgency> takenUp;
  // The agency is recorded before the dialog so that it can be taken up again afterwards.
  trap([&] { takenUp = TakenUp(); });
  // The main window stays disabled while the modal import runs.
  trap([&] { setEnabled(false); });
  trap([&] { ui::dialogs().ShowModal(Deref(window)); });
  trap([&] {
    if (auto* form = qobject_cast<ui::Form*>(window.get()); form && form->Loaded()) form->Unload();
    window.reset();
  });
  // Still disabled while the lists are read again.
  trap([&] { setEnabled(false); });
  trap([&] { RefreshTopandBottomGrid(false); });
  bool again = false;
  // When the agency cannot be taken up again, both grids go back to row 0 and the entry screens
  // stay disabled.
  if (takenUp) trap([&] { again = TakeUpAgain(*takenUp); });
  if (!again) {
    trap([&] { dgForms->Row(0); });
    trap([&] { dgLEA->Row(0); });
  }
  // The window is enabled again only after the lists and rows are settled.
  trap([&] { setEnabled(true); });
  if (!again) trap([&] { EnableEntryScreens(false); });
  trap([&] { setFocus(); });
}

std::optional<frmMain::TakenUpAgency> frmMain::TakenUp() const {
  // There is nothing to record while the entry screens are off, the list is missing or no row is
  // current.
  if (!dgForms->isEnabled() || !rsDist || rsDist->Eof() || rsDist->Bof()) return std::nullopt;
  TakenUpAgency agency;
  // AbsolutePosition is 1-based; TakeUpAgain checks it against RecordCount.
  agency.row = rsDist->AbsolutePosition();
  agency.codes = CurrentAgencyCodes();
  // The form row is recorded only when a form row is current.
  if (rsForm && !rsForm->Eof() && !rsForm->Bof()) agency.formRow = rsForm->AbsolutePosition();
  return agency;
}

bool frmMain::TakeUpAgain(const TakenUpAgency& agency) {
  db::Recordset& agencies = Deref(rsDist);
  // A row outside 1..RecordCount fails: row 4 after the list shrank to 3 rows, for example.
  if (agency.row < 1 || agency.row > agencies.RecordCount()) return false;
  // The move makes the agency current and reads its entry screens again.
  agencies.AbsolutePosition(agency.row);
  // After the move, the codes must still match; a different agency now at that row fails.
  if (CurrentAgencyCodes() != agency.codes) return false;
  // A recorded form row that is out of range is skipped and does not fail.
  if (rsForm && agency.formRow >= 1 && agency.formRow <= rsForm->RecordCount()) rsForm->AbsolutePosition(agency.formRow);
  // Also records the codes in takenUp_ for later moves to compare.
  EnableEntryScreens(true);
  return true;
}

std::array<std::int32_t, 3> frmMain::CurrentAgencyCodes() const {
  const db::Recordset& agencies = Deref(rsDist);
  // County, district and school of rsDist's current row, as longs; the order matters for the
  // comparisons with takenUp_.
  return {vb::CLng(agencies.Value("COUNTY_ID")), vb::CLng(agencies.Value("DISTRICT_ID")),
          vb::CLng(agencies.Value("SCHOOL_ID"))};
}

void frmMain::EnableEntryScreens(bool enable) {
  // Disabling always forgets the agency taken up; only enabling records the current codes.
  takenUp_.reset();
  if (enable) takenUp_ = CurrentAgencyCodes();
  SetEntryScreensState(enable);
}

// Changes the enabled state only, leaving takenUp_ as it is; rsDist_MoveComplete uses it for that
// reason. Buttons 2 and 3 belong to the agency list and are not touched.
void frmMain::SetEntryScreensState(bool enabled) {
  dgForms->setEnabled(enabled);
  cmdSelection[0]->setEnabled(enabled);
  cmdSelection[1]->setEnabled(enabled);
}
// Each of these print commands runs the installed command through RunCommand, looked up by its
// setter's name.
void frmMain::mnuNew_Reports_Click() { RunCommand(Later().reports, "frmMain::SetReportsCommand"); }
void frmMain::mnuNew_BlankReports_Click() { RunCommand(Later().blankReports, "frmMain::SetBlankReportsCommand"); }
void frmMain::mnuNew_Certification_Click() { RunCommand(Later().certification, "frmMain::SetCertificationCommand"); }
void frmMain::mnunew_BlankCert_Click() {
  RunCommand(Later().blankCertification, "frmMain::SetBlankCertificationCommand");
}
void frmMain::mnu_Coe_Certification_Click() {
  RunCommand(Later().coeCertification, "frmMain::SetCoeCertificationCommand");
}
void frmMain::mnuNew_SummaryPrint_Click() { RunCommand(Later().summary, "frmMain::SetSummaryCommand"); }
void frmMain::mnuCertCounty_Click() { RunCommand(Later().countyExceptions, "frmMain::SetCountyExceptionsCommand"); }
void frmMain::mnuCertTax_Click() { RunCommand(Later().auditorExceptions, "frmMain::SetAuditorExceptionsCommand"); }

// Nothing is handed over or read back, and nothing is refreshed afterwards.
void frmMain::mnuUploadCertifiedData_Click() {
  // Resolved before the trap, as in the export command.
  const WindowMaker& make = ui::Installed(Later().uploadWindow, "frmMain::SetUploadWindow");
  Trap trap(kModule, "mnuUploadCertifiedData_Click");
  std::unique_ptr<QWidget> window;
  trap([&] { window = make(); });
  trap([&] { ui::dialogs().ShowModal(vb::Deref(window)); });
  // Unlike the other windows, this one is deleted without being unloaded first.
  window.reset();
}

// --- Caption, status bar and menu states ----------------------------------------

void frmMain::RefreshTitle() {
  Trap trap(kModule, "RefreshTitle");
  trap([&] {
    const clsGlobalParam& P = Globals();
    // The title joins the program title, the fiscal year text and the period caption, which
    // reflects correction mode.
    setWindowTitle(QString::fromStdString(vb::App::Title() + " MAIN MENU \\ " + P.FiscalYearText + " \\ " +
                                          modGlobals::PeriodCaption(P.PeriodText, CorrectionMode())));
  });
  trap([&] {
    const clsGlobalParam& P = Globals();
    // In forecasting or reconciliation mode, panel 4 and the mode title stay as they are.
    if (!P.ForecastingMode && !P.ReconciliationMode) {
      SetPanelText(4, "Certification");
      modGlobals::gstrModeTitle.clear();
    }
  });
  trap([&] {
    const clsGlobalParam& P = Globals();
    SetPanelText(3, P.FiscalYearText + "  " + modGlobals::PeriodCaption(P.PeriodText, CorrectionMode()));
  });
  trap([&] { SetPanelText(2, Globals().Username); });
}

void frmMain::ToggleMenu() {
  Trap trap(kModule, "ToggleMenu");
  // Both are hidden whatever the group, before the tables run.
  trap([&] { menus_->Item("mnuReconciliation").Visible(false); });
  trap([&] { menus_->Item("mnusepForeca").Visible(false); });
  // The group table runs first, then the certification-exception table. Each item gets its own
  // trap, and the column comes from the logon group.
  for (std::span<const MenuStates> table : {std::span<const MenuStates>(kGroupMenuStates), std::span<const MenuStates>(kCertExceptionStates)}) {
    for (const MenuStates& row : table) {
      // For example, group 5 gives mnuSELPA "SC" and mnuCertSELPA "S".
      trap([&] { ApplySettings(menus_->Item(row.item), row.cells[StateColumn(Globals().LogonUserGroup)]); });
    }
  }
}

void frmMain::MenuUnCheck() {
  Trap trap(kModule, "MenuUnCheck");
  // Clears the kind marks in kKindItems order.
  for (const char* item : kKindItems) trap([&] { menus_->Item(item).Checked(false); });
}

void frmMain::EnableDisableMenu() {
  // The five data menus are enabled exactly when the list has at least one row.
  const bool hasAgencies = Deref(rsDist).RecordCount() > 0;
  for (const char* item : kDataMenus) menus_->Item(item).Enabled(hasAgencies);
}

void frmMain::CountyTaxOnlyMenu() {
  // Hides the items the tax program leaves out. ToggleMenu can show some of them again when it
  // runs later.
  for (const char* item : kCountyTaxOnlyHidden) menus_->Item(item).Visible(false);
}

// --- The agency list -----------------------------------------------------------

void frmMain::RefreshLEAs() {
  Trap trap(kModule, "RefreshLEAs");
  trap([&] {
    // Marks follow the kind shown (UserGroup), not the logon group.
    const std::int32_t kind = Globals().UserGroup;
    for (const KindMarks& marks : kKindMarks) {
      if (marks.kind != kind) continue;
      lblLeaList->setText(QString::fromUtf8(marks.caption));
      if (marks.checked) menus_->Item(marks.checked).Checked(true);
      for (const char* item : marks.unchecked)
        if (item) menus_->Item(item).Checked(false);
      break;
    }
  });
  trap([&] { CountyTaxOnlyMenu(); });
  trap([&] { refresh_LEA(); });
}

void frmMain::refresh_LEA() {
  Trap trap(kModule, "refresh_LEA");
  const FilterRow* filter = nullptr;
  trap([&] {
    const clsGlobalParam& P = Globals();
    for (const FilterRow& row : AgencyFilters()) {
      // Rows for another logon group, or for another kind unless kAnyKind, are skipped.
      if (row.logonGroup != P.LogonUserGroup || (row.kind != kAnyKind && row.kind != P.UserGroup)) continue;
      // NotSelpaAu also needs the district type to differ from "SELPA AU", so a logon of that type
      // matches no logon-3 SELPA row.
      const bool applies = row.when == When::Always || (row.when == When::NoAuCounty && P.AuCountyId == 0) ||
                           (row.when == When::AuCounty && P.AuCountyId != 0) ||
                           (row.when == When::SelpaAu && P.bSelpaAu) ||
                           (row.when == When::NotSelpaAu && !P.bSelpaAu && P.DistrictType != "SELPA AU");
      if (applies) {
        filter = &row;
        break;
      }
    }
  });

  // The regions of the logon district's SELPA rows, or the logon region.
  std::vector<vb::Variant> regions;
  // Regions are read only for the SelpaAu row, the one clause with "{regions}".
  if (filter && filter->when == When::SelpaAu) trap([&] { regions = SelpaRegions(Globals().AURegion); });

  std::string query;
  std::vector<vb::Variant> params;
  trap([&] {
    const clsGlobalParam& P = Globals();
    const bool selpas = P.UserGroup == 5;
    // SELPA lists use the query without a county marker, so only the year is bound up front.
    query = selpas ? kSelpaQuery : kAgencyQuery;
    params = {vb::Variant(P.ReportYear)};
    if (!selpas) params.emplace_back(P.CountyID);
    if (filter) {
      // Adds the clause with one marker per region. For logon 3 with regions R1 and R2, the
      // parameters become year, R1, R2.
      query += frmMainDetail::WithRegionMarkers(filter->clause, regions.size());
      for (Bound bound : filter->bound) {
        switch (bound) {
          case Bound::County: params.emplace_back(P.CountyID); break;
          case Bound::District: params.emplace_back(P.DistrictID); break;
          case Bound::School: params.emplace_back(P.SchoolId); break;
          // The logon's own district from the snapshot, not the current agency's district in
          // Globals.
          case Bound::LogonDistrict: params.emplace_back(Deref(GParam).DistrictID); break;
          case Bound::AuRegion: params.emplace_back(P.AURegion); break;
          // For example, a logon 4 list of charters binds year, county, then county, district and
          // school.
          case Bound::Regions: params.insert(params.end(), regions.begin(), regions.end()); break;
        }
      }
    }
    query += selpas ? kSelpaOrder : kAgencyOrder;
  });

  // The move handler is attached before the list opens: opening it makes the
  // first agency current.
  trap([&] {
    rsDist = AdoUtils().getNewRecordSet();
    Deref(rsDist).AddMoveHandler([this](db::Recordset&, db::MoveReason) { rsDist_MoveComplete(); });
    rsDist->Open(query, modGlobals::SharedConnection(), params);
  });
  // The grid is rebound to the new recordset each time the list is read.
  trap([&] { dgLEA->DataSource(rsDist); });
  // Column widths and formats are reapplied after every binding.
  trap([&] { LayOutAgencyGrid(); });
  // An empty list hides and disables buttons 2 and 3. One row enables them but keeps them hidden;
  // several rows show them.
  trap([&] {
    if (Deref(rsDist).Eof()) {
      for (int i : {2, 3}) {
        cmdSelection[i]->setEnabled(false);
        cmdSelection[i]->setVisible(false);
      }
    } else {
      const bool several = rsDist->RecordCount() > 1;
      for (int i : {2, 3}) {
        cmdSelection[i]->setEnabled(true);
        cmdSelection[i]->setVisible(several);
      }
    }
  });
  // Widths by kind come last, so they override the general layout where both touch a column.
  trap([&] { SelpaRefreshGrid(); });
}

std::vector<vb::Variant> frmMain::SelpaRegions(const std::string& fallbackRegion) const {
  std::vector<vb::Variant> regions;
  // Reads the regions of the logon district's open SELPA rows, from the snapshot's DistrictID.
  db::RecordsetPtr rs = clsDataAccess().GetRecordset(kRegionQuery, {vb::Variant(Deref(GParam).DistrictID)},
                                                     modGlobals::gstrConnectionString, modGlobals::SharedConnection());
  if (Deref(rs).RecordCount() > 0) {
    // Regions are read as text, one per row.
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) regions.emplace_back(vb::TextOf(rs->Value(0)));
    // Only the first region has its leading spaces trimmed.
    regions.front() = vb::Variant(vb::LTrim(vb::CStr(regions.front())));
  } else {
    // With no SELPA rows, the only region is the one passed in: the logon region from Globals, for
    // example "R1".
    regions.emplace_back(fallbackRegion);
  }
  return regions;
}

void frmMain::LayOutAgencyGrid() {
  for (const ColumnSetting& setting : kAgencyGridLayout) ApplyColumnSetting(*dgLEA, setting);
  // Set after the shared layout, so CORRECTED follows the current correction mode.
  SetWidth(*dgLEA, "CORRECTED", CorrectionMode() ? kCorrectedWidth : 0);
}

void frmMain::SelpaRefreshGrid() {
  Trap trap(kModule, "SelpaRefreshGrid");
  bool selpas = false;
  // SELPA columns apply when the kind shown is 5.
  trap([&] { selpas = Globals().UserGroup == 5; });
  for (const KindColumn& column : kKindLayout) {
    trap([&] {
      if (selpas) {
        ApplyColumnSetting(*dgLEA, column.selpa);
      } else if (column.otherWidth != kNoWidth) {
        // Other kinds get only the width, on the same column name.
        SetWidth(*dgLEA, column.selpa.column, column.otherWidth);
      }
    });
  }
}

// --- The current agency --------------------------------------------------------

void frmMain::rsDist_MoveComplete() {
  Trap trap(kModule, "rsDist_MoveComplete");
  bool stop = false;
  // Moves in batch mode, or past the end, do nothing further.
  trap([&] { stop = mblnLEABathMode || Deref(rsDist).Eof(); });
  if (stop || trap.Left()) return;
  trap([] { ui::DoEvents(); });
  trap([] { ui::DoEvents(); });
  bool hasRows = false;
  // An empty list skips both the current-agency update and the form refresh.
  trap([&] { hasRows = Deref(rsDist).RecordCount() >= 1; });
  if (hasRows) {
    const CurrentAgencyRule* rule = nullptr;
    trap([&] {
      // The first rule whose kind matches the kind shown; kinds without a rule keep the previous
      // codes.
      for (const CurrentAgencyRule& candidate : kCurrentAgencyRules) {
        if (candidate.kind == Globals().UserGroup) {
          rule = &candidate;
          break;
        }
      }
    });
    if (rule) {
      trap([&] { Globals().CountyID = vb::CLng(rsDist->Value("COUNTY_ID")); });
      trap([&] { Globals().DistrictID = vb::CLng(rsDist->Value("DISTRICT_ID")); });
      trap([&] { Globals().SchoolId = vb::CLng(rsDist->Value("SCHOOL_ID")); });
      trap([&] {
        const std::string type = vb::TextOf(rsDist->Value("DISTRICT_TYPE"));
        // Districts keep the first four characters: "ELEMENTARY" becomes "ELEM".
        Globals().DistrictType = rule->typeCutToFour ? vb::Left(type, 4) : type;
      });
    }
    // The form list follows the agency just made current.
    trap([&] { Refresh_Forms_By_Category(); });
  }
  // Silent mode: the name and location county are read for every kind, rule or not.
  Trap quiet(kModule, "rsDist_MoveComplete", Trap::Mode::Silent);
  quiet([&] { Globals().DistrictName = vb::CStr(rsDist->Value("DISTRICT_NAME")); });
  quiet([&] { Globals().LocCountyID = vb::CLng(rsDist->Value("LOCATION_COUNTY_ID")); });
  // The entry screens serve the agency taken up only: disabled while
  // another one is current (an entry screen opens for the current agency),
  // enabled again when it is current once more, as after the lists were
  // read anew.
  if (takenUp_) quiet([&] { SetEntryScreensState(CurrentAgencyCodes() == *takenUp_); });
}
