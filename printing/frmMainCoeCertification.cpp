// File > Print > "COE C&ertification": the county office's certification
// of each selected program, listing the county's certified agencies.

#include <cstdio>
#include <memory>

#include "CertificationCopies.h"
#include "CertificationQuery.h"
#include "FormData.h"
#include "RunLog.h"
#include "Utilities.h"
#include "frmMain.h"
#include "frmMainCertification.h"
#include "frmMainPrintReports.h"
#include "modCOEStatus.h"
#include "modGlobals.h"
#include "modMainStart.h"
#include "rptCert.h"
#include "ui/Clock.h"
#include "ui/Dialogs.h"
#include "vb/Conversions.h"

using vb::Variant;

namespace printing {
namespace {

using namespace certcopies;

constexpr const char* kProcedure = "mnu_Coe_Certification_Click";
constexpr const char* kWait = "Printing COE Certification";
// The same statement number that LetterStatementNumber gives a county office.
constexpr std::int32_t kCountyOfficeStatement = 2;

// The three aligned lists of one program's certified agencies; each entry
// starts on a new line.
struct AgencyLists {
  // Each entry is prefixed with CRLF, so all three lists grow together and line k of each belongs
  // to the same agency. Empty looks only at codes for that reason.
  std::string codes, names, certificates;
  bool Empty() const { return codes.empty(); }
};

// The certificate is read as a 32-bit value and printed as eight upper-case hex digits, so 255
// becomes "000000FF" and -1 becomes "FFFFFFFF". The buffer holds the eight digits and the
// terminator.
std::string Hex8(const Variant& certificate) {
  char text[9];
  std::snprintf(text, sizeof text, "%08X", static_cast<std::uint32_t>(vb::CLng(certificate)));
  return text;
}

// The characters a list column holds on one line: the lists print in
// Courier New of 8.25 points, whose characters are 0.6 em (99 twips) wide.
// A longer name is cut, so that it does not wrap and every certificate
// stays on its agency's line.
std::size_t ColumnChars(const report::Control& column) {
  // A column 1000 twips wide holds (1000 - 1) / 99 = 9 characters. A column of 99 twips or less is
  // given 1.
  constexpr int kCharTwips = 99;
  return column.Width() > kCharTwips ? static_cast<std::size_t>((column.Width() - 1) / kCharTwips) : 1;
}

// The code has the form CC-DDDDD, with -SSSSSSS and the school name appended only when the school
// is above zero. The name is cut to nameChars characters.
void List(AgencyLists& lists, db::Recordset& row, std::size_t nameChars) {
  const std::int32_t school = vb::CLng(row.Value("SCHOOL_ID"));
  std::string code = vb::Format(row.Value("COUNTY_ID"), "00") + "-" + vb::Format(row.Value("SCHOOL_DISTRICT_ID"), "00000");
  std::string name = vb::TextOf(row.Value("SCHOOL_DISTRICT_NAME"));
  if (school > 0) {
    code += "-" + vb::Format(Variant(school), "0000000");
    name += " : " + vb::TextOf(row.Value("SCHOOL_NAME"));
  }
  lists.codes += kCrLf + code;
  lists.names += kCrLf + vb::Left(name, nameChars);
  lists.certificates += kCrLf + Hex8(row.Value("CERTIFICATE"));
}

// The county's agencies whose certified data of the form is listed: an
// export row with certificate and date, and a status row that passes the
// certification test.
AgencyLists CertifiedAgencies(const clsGlobalParam& global, std::int32_t formNo, const std::string& formGroup,
                              std::size_t nameChars) {
  const db::ConnectionPtr& conn = modGlobals::SharedConnection();
  AgencyLists lists;
  const db::RecordsetPtr rows = forms::Snapshot(
      conn, certification::CountyExportRows(global.ReportYear, global.ReportPeriod, global.CountyID, formGroup));
  // Each export row needs its own status row for this form number; a missing or uncertified status
  // row drops the agency.
  for (; !rows->Eof(); rows->MoveNext()) {
    const forms::FormScope scope{.year = global.ReportYear,
                                 .period = global.ReportPeriod,
                                 .county = global.CountyID,
                                 .district = vb::CLng(rows->Value("SCHOOL_DISTRICT_ID")),
                                 .school = vb::CLng(rows->Value("SCHOOL_ID")),
                                 .formNo = formNo};
    const db::RecordsetPtr status = forms::Snapshot(conn, modCOE::StatusRowQuery(scope));
    if (status->Eof() || !certification::Certified(certification::FactsOf(*status))) continue;
    List(lists, *rows, nameChars);
  }
  return lists;
}

// The county office's directory rows of the run: the open one gives its
// codes, the one at school 0 its name.
struct CountyOffice {
  db::RecordsetPtr codes, name;
};

// Both rows must exist. A missing one raises an application-defined error, which the caller's trap
// handles before any program is printed.
CountyOffice ReadCountyOffice(const clsGlobalParam& global) {
  const db::ConnectionPtr& conn = modGlobals::SharedConnection();
  CountyOffice office{forms::Snapshot(conn, certification::CountyOfficeRow(global.ReportYear, global.CountyID, true)),
                      forms::Snapshot(conn, certification::CountyOfficeRow(global.ReportYear, global.CountyID, false))};
  if (office.codes->Eof() || office.name->Eof()) {
    throw vb::VbError(vb::err::ApplicationDefined, "The county " + vb::Format(Variant(global.CountyID), "00") +
                                                       " has no county office in the directory of " +
                                                       std::to_string(global.ReportYear) + ".");
  }
  return office;
}

// Heads, fills and prints the program's copy; answers whether it came out.
bool PrintCopyOfProgram(rptCert& rpt, const db::RecordsetPtr& statements, const AgencyLists& lists,
                        const CountyOffice& office, const clsGlobalParam& global, const clsGlobalParam& heading,
                        const std::string& phone) {
  // The same report object is reused for each program, so every caption is written afresh on each
  // call.
  rpt.DataSource(statements);
  report::Section header = rpt.Sections("section1");
  header.Controls("lblcountyname").Caption("County: " + global.CountyName);
  header.Controls("lblcountyid").Caption(vb::Format(Variant(global.CountyID), "00"));
  header.Controls("lbldistrictname").Caption("District: " + vb::TextOf(office.name->Value("SCHOOL_DISTRICT_NAME")));
  header.Controls("lbldistrictid").Caption(vb::Format(office.codes->Value("SCHOOL_DISTRICT_ID"), "00000"));
  header.Controls("lblperiod").Caption(global.PeriodText);
  SetFormFiscalYearAndFooter(rpt, heading);
  report::Section detail = rpt.Sections("section12");
  // These detail controls are made visible before the lists are filled in.
  for (const char* shown : {"label7", "label15", "label16", "label20", "shape3"}) detail.Controls(shown).Visible(true);
  detail.Controls("label17").Caption(lists.codes);
  detail.Controls("label18").Caption(lists.names);
  detail.Controls("label19").Caption(lists.certificates);
  detail.Controls("label21").Caption(global.Username);
  detail.Controls("label22").Caption(phone);
  detail.Controls("label23").Caption(global.UserEMail);
  detail.Controls("label24").Caption(global.UserFax);
  return PrintCopy(rpt, rpt.FailedJobs);
}

void PrintCoeCertification(frmMain& window, Trap& trap) {
  const vb::Date time = ui::Now();
  const std::string stamp = RunLogStamp(time, ui::Now());
  const clsGlobalParam& global = modGlobals::GlobalParam();
  // The window's own parameters supply only the fiscal year and footer; everything else comes from
  // the global parameters.
  const clsGlobalParam& heading = vb::Deref(window.GParam.get());
  const std::shared_ptr<rptCert> rpt = report::Create<rptCert>();
  const std::string phone = ContactPhoneText(global.UserPhone);
  // Measured once from the name column's width, and used for every program.
  const std::size_t nameChars = ColumnChars(rpt->Sections("section12").Controls("label18"));
  if (!window.AgencyList() || window.AgencyList()->AbsolutePosition() < 1) {
    ui::MsgBox(frmMain::kOperationNotValid, ui::vbCritical);
    return;
  }
  window.mstrSelectedPrograms = window.GetSelectedProgram();
  if (window.mintProgramCount == 0) {
    ui::MsgBox(frmMain::kSelectPrograms, ui::vbInformation);
    return;
  }
  const SelectionArray& programs = window.mstrSelectedPrograms;
  CountyOffice office;
  // A failed or unfound county office ends the run before any copy is printed.
  if (!trap([&] { office = ReadCountyOffice(global); })) return;

  std::string body;
  for (int program = 0; program < window.mintProgramCount; ++program) {
    const std::int32_t formNo = vb::CLng(Variant(programs.At(1, program)));
    std::string name;
    AgencyLists lists;
    bool printed = false;
    // One copy a step: Retry prints it again, Ignore goes on with the next.
    const bool completed = trap([&] {
      name.clear();
      lists = {};
      printed = false;
      const db::RecordsetPtr statements =
          forms::Snapshot(modGlobals::SharedConnection(), certification::FormStatements(formNo, kCountyOfficeStatement));
      // A form without a county-office statement leaves the name empty and is skipped below.
      if (statements->Eof()) return;
      name = vb::TextOf(statements->Value("FORM_DISPLAY_NAME"));
      lists = CertifiedAgencies(global, formNo, vb::TextOf(statements->Value("FORM_NAME")), nameChars);
      if (!lists.Empty()) printed = PrintCopyOfProgram(*rpt, statements, lists, office, global, heading, phone);
    });
    // A program without a county-office statement has no block.
    if (name.empty()) continue;
    std::string line;
    // "No Certified LEA Found." is written only when the step finished with no agencies. Otherwise
    // the county office's code is logged, with the failure note whenever no copy came out.
    if (completed && lists.Empty()) {
      line = "\tNo Certified LEA Found.";
    } else {
      line = "\tLEA: " + vb::Format(office.codes->Value("COUNTY_ID"), "00") + "-" +
             vb::Format(office.codes->Value("SCHOOL_DISTRICT_ID"), "00000") + (printed ? "" : kPrintFailedNote);
    }
    body += name + kCrLf + line + kCrLf + kCrLf;
  }
  modMain::ShowWaitMsg("");
  std::string text = ReportsRunText("", stamp, body);
  Utilities::TransferStatus(text);
}

}  // namespace

// Fourteen digits "12345678901234" give "(123)456-7890 * 1234". Positions 11 to 14 are taken as
// the part after the star.
std::string ContactPhoneText(const std::string& digits) {
  return "(" + vb::Mid(digits, 1, 3) + ")" + vb::Mid(digits, 4, 3) + "-" + vb::Mid(digits, 7, 4) + " * " +
         vb::Mid(digits, 11, 4);
}

void PrintCoeCertificationCommand(frmMain& window) {
  Trap trap(kModule, kProcedure);
  if (!CheckPrinter(window)) return;
  RunEnd end(window, trap);
  // Only programs must be selected; the agencies listed come from the county's certified rows
  // instead.
  const bool checkAgencies = false, checkPrograms = true;
  if (!window.bSelectionMade(checkAgencies, checkPrograms)) {
    end.Refused();
    return;
  }
  // The list rows are kept only after the printer and selection checks pass.
  trap([&] { window.KeepListRows(); });
  window.setEnabled(false);
  modMain::ShowWaitMsg(kWait);
  PrintCoeCertification(window, trap);
}

}  // namespace printing
