/*
 * Runs the contact registration window in the mode found in gstrUserFormMode: Form_Load sends
 * "Edit" to LoadEdit, "ImportContact" to LoadImportContact, and any other mode, "New User"
 * included, to LoadCommonEnd. For a new contact, the group list drives the county list, the county
 * fills the district list and the district fills the school list; each choice clears and locks the
 * lists below it. An existing contact's names are shown in the read-only boxes Combo1 to Combo3,
 * and the cascading lists are hidden or left unused. Form_Unload hands control back to a new logon
 * window or to the main window. It also drops the shared instance that Default made, so the next
 * use builds a fresh window.
 */
#include "frmNewUser.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "ScopeOfParams.h"
#include "Utilities.h"
#include "clsMyAdoUtils.h"
#include "db/SqlText.h"
#include "frmLogon.h"
#include "modGlobals.h"
#include "modMainPickLists.h"
#include "modMainStart.h"
#include "ui/Pump.h"
#include "ui/Shell.h"
#include "vb/Conversions.h"
#include "vb/InList.h"
#include "zelErrHandler.h"

using vb::Variant;

namespace {

constexpr const char* kModule = "frmNewUser";

// True for the two texts in kOfficeGroups. For these groups the district list is not offered:
// cboCounty_Click picks the county's district for the user.
bool IsOfficeGroup(const std::string& group) { return vb::InList(kOfficeGroups, group); }

// One user group, as its list text and its stored code.
struct Group {
  const char* text;
  int code;
};
// The office texts are taken from kOfficeGroups, so the group list and this table use the same
// spelling. Codes run 2, 3, 4, 5, 7; there is no 6.
constexpr Group kGroups[] = {
    {kOfficeGroups[0], 2}, {"School District", 3}, {"Charter School", 4}, {"SELPA", 5}, {kOfficeGroups[1], 7}};

// The program-wide instance; it lets go of it when it unloads.
QPointer<frmNewUser>& Instance() {
  // A QPointer turns null by itself once the window is destroyed, so Default never hands out a
  // deleted window.
  static QPointer<frmNewUser> instance;
  return instance;
}

}  // namespace

const char* const frmNewUser::kMailingList = "join-dolk@lists.quillmark.example";

frmNewUser::frmNewUser(QWidget* parent) : ui::Form(parent) {
  setupUi(this);
  // Fixes the window at the size setupUi gave it, so it cannot be resized.
  setFixedSize(size());
  // The link is drawn in the palette's highlight colour so that it stays visible in the current
  // colour scheme. %1 fills both the mailto target and the shown text.
  const QString link = palette().color(QPalette::Highlight).name();
  lblJoin->setText(QStringLiteral("<a href=\"mailto:%1\" style=\"color:%2\">%1</a>").arg(kMailingList, link));
  lblJoin->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
  // The county, district and school names of modes "Edit" and
  // "ImportContact" are shown, not typed.
  for (QComboBox* names : {Combo1, Combo2, Combo3}) names->lineEdit()->setReadOnly(true);

  // activated fires only when the user picks an item, not when code sets the index. ShowOnlyGroup
  // therefore calls cboUserGroup_Click itself.
  connect(cboUserGroup, &QComboBox::activated, this, [this] { cboUserGroup_Click(); });
  connect(cboCounty, &ui::DataBoundList::Click, this, [this] { cboCounty_Click(); });
  connect(cboSDistId, &ui::DataBoundList::Click, this, [this] { cboSDistId_Click(); });
  // The key arrives by reference, so a handler can swallow it by setting it to 0.
  connect(txtContact, &ui::QuorMaskText::KeyPress, this, [this](std::int16_t& key) { txtContact_KeyPress(key); });
  connect(txtPhone, &ui::QuorMaskText::KeyPress, this, [this](std::int16_t& key) { txtPhone_KeyPress(key); });
  connect(txtFax, &ui::QuorMaskText::KeyPress, this, [this](std::int16_t& key) { txtFax_KeyPress(key); });
  connect(txtEmail, &ui::QuorMaskText::KeyPress, this, [this](std::int16_t& key) { txtEmail_KeyPress(key); });
  connect(txtPhone, &ui::QuorMaskText::GotFocus, this, [this] { txtPhone_GotFocus(); });
  connect(txtFax, &ui::QuorMaskText::GotFocus, this, [this] { txtFax_GotFocus(); });
  connect(txtEmail, &ui::QuorMaskText::GotFocus, this, [this] { txtEmail_GotFocus(); });
  connect(lblJoin, &QLabel::linkActivated, this, [this] { lblJoin_Click(); });
  connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
  connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
}

// Windows made here, and only these, carry releaseOnUnload_. Form_Unload then clears Instance and
// deletes the window; a window built directly with the constructor stays alive.
frmNewUser& frmNewUser::Default() {
  QPointer<frmNewUser>& instance = Instance();
  if (!instance) {
    instance = new frmNewUser;
    instance->releaseOnUnload_ = true;
  }
  return *instance;
}

// Each property keeps its value as text; vb::CStr of a Null raises. LoadImportContact converts the
// text back where it needs a number, as for userGroup_.
void frmNewUser::ContactName(const Variant& value) { contactName_ = vb::CStr(value); }
void frmNewUser::UserGroup(const Variant& value) { userGroup_ = vb::CStr(value); }
void frmNewUser::County(const Variant& value) { county_ = vb::CStr(value); }
void frmNewUser::SDist(const Variant& value) { sDist_ = vb::CStr(value); }
void frmNewUser::School(const Variant& value) { school_ = vb::CStr(value); }
void frmNewUser::Phone(const Variant& value) { phone_ = vb::CStr(value); }
void frmNewUser::Fax(const Variant& value) { fax_ = vb::CStr(value); }
void frmNewUser::Email(const Variant& value) { email_ = vb::CStr(value); }

// Linear search of kGroups. For example, 4 gives "Charter School" and 6 gives nullptr.
const char* frmNewUser::GroupText(long code) {
  for (const Group& g : kGroups)
    if (g.code == code) return g.text;
  return nullptr;
}

// An exact, case-sensitive match: "SELPA" gives 5, but "selpa" gives 0.
int frmNewUser::GroupCode(const std::string& text) {
  for (const Group& g : kGroups)
    if (text == g.text) return g.code;
  return 0;
}

// --- Loading -----------------------------------------------------------------

void frmNewUser::Form_Load() {
  const std::string& mode = modGlobals::gstrUserFormMode;
  if (mode == "Edit") {
    LoadEdit();
  } else if (mode == "ImportContact") {
    LoadImportContact();
  } else {
    Trap trap(kModule, "Form_Load");
    // If the guard leaves on this step, loading stops before the county list is built.
    trap([] { modGlobals::GlobalParam().FormNo = 0; });
    if (trap.Left()) return;
    LoadCommonEnd();
  }
}

// Loads the logged-on contact by logonUserid. With no such row it falls through to LoadCommonEnd
// with the mode still "Edit", so that path copies the global parameters and titles the window
// "Update User".
void frmNewUser::LoadEdit() {
  Trap trap(kModule, "Form_Load");
  db::RecordsetPtr contact;
  trap([&] {
    contact = modGlobals::AdoUtils().getNewRecordSet();
    setWindowTitle(QStringLiteral("User Information"));
  });
  trap([&] {
    vb::Deref(contact).Open("select * from contacts where id = ?", modGlobals::SharedConnection(),
                            {Variant(modGlobals::GlobalParam().logonUserid)});
  });
  bool found = false;
  // found stays false when this step fails without the guard leaving, so a failed count takes the
  // missing-contact path.
  trap([&] { found = vb::Deref(contact).RecordCount() > 0; });
  if (trap.Left()) return;
  if (!found) {
    LoadCommonEnd();
    return;
  }

  db::RecordsetPtr agency;
  trap([&] {
    db::SqlText q;
    // The agency row is matched on the report year and on all three ids of the contact. db::Param
    // passes each value as a bound parameter rather than as spliced text.
    q << "select * from krn_leas where fiscal_year = " << db::Param(Variant(modGlobals::GlobalParam().ReportYear))
      << " and school_id = " << db::Param(vb::Deref(contact).Value("school_id"))
      << " and school_district_id = " << db::Param(vb::Deref(contact).Value("school_district_id"))
      << " and county_id = " << db::Param(vb::Deref(contact).Value("county_id"));
    agency = modGlobals::AdoUtils().getNewRecordSet();
    vb::Deref(agency).Open(q.Sql(), modGlobals::SharedConnection(), q.Params());
  });
  // The cascading lists are not used for an existing contact, and the group is locked; Combo1 to
  // Combo3 show the names instead.
  trap([&] {
    cboCounty->hide();
    cboUserGroup->setEnabled(false);
    cboSDistId->hide();
    cboSchool->hide();
  });
  // The agency's names; a contact whose agency has no row in the year fails
  // here and is reported.
  struct AgencyName {
    QComboBox* box;
    const char* column;
  };
  const AgencyName names[] = {{Combo1, "county_name"}, {Combo2, "school_district_name"}, {Combo3, "school_name"}};
  for (const AgencyName& name : names)
    trap([&] { name.box->setEditText(QString::fromStdString(vb::TextOf(vb::Deref(agency).Value(name.column)))); });
  trap([&] {
    txtContact->Text(vb::TextOf(vb::Deref(contact).Value("contact")));
    // Keeps the name as loaded, before the user can change it.
    mstrOldContact = txtContact->Text();
  });
  // Makes the contact's group the one selected and runs the group handler, which clears the hidden
  // lists.
  trap([&] { ShowOnlyGroup(modGlobals::GlobalParam().LogonUserGroup); });
  // The contact's phone, fax and e-mail, which the global parameters follow.
  struct Detail {
    ui::QuorMaskText* field;
    const char* column;
    std::string clsGlobalParam::*global;
  };
  // One row per field. For example, the "phone" column goes both into txtPhone and into the global
  // UserPhone, through the member pointer.
  const Detail details[] = {{txtPhone, "phone", &clsGlobalParam::UserPhone},
                            {txtFax, "fax", &clsGlobalParam::UserFax},
                            {txtEmail, "email", &clsGlobalParam::UserEMail}};
  for (const Detail& d : details) {
    trap([&] {
      const std::string text = vb::TextOf(vb::Deref(contact).Value(d.column));
      d.field->Text(text);
      // The global parameters take the loaded values at once, before any save.
      modGlobals::GlobalParam().*d.global = text;
    });
  }
}

void frmNewUser::LoadImportContact() {
  Trap trap(kModule, "Form_Load");
  trap([&] { setWindowTitle(QStringLiteral("Contact Information")); });
  trap([&] { txtContact->Text(contactName_); });
  trap([&] {
    // The code comes back from its text, e.g. "4" gives 4. A code that is no group leaves the name
    // boxes empty. Code 4 (Charter School) also shows the school; other groups show only the
    // county and the district.
    const long code = vb::CLng(Variant(userGroup_));
    if (!ShowOnlyGroup(code)) return;
    Combo1->raise();
    Combo1->setEditText(QString::fromStdString(county_));
    Combo2->raise();
    Combo2->setEditText(QString::fromStdString(sDist_));
    if (code == 4) {
      Combo3->raise();
      Combo3->setEditText(QString::fromStdString(school_));
    }
  });
  trap([&] { cboUserGroup->setEnabled(false); });
  trap([&] { txtPhone->Text(phone_); });
  trap([&] { txtFax->Text(fax_); });
  trap([&] { txtEmail->Text(email_); });
  trap([&] {
    // Disabling Frame1 locks its fields. OK is the only button left, and it simply unloads the
    // window.
    Frame1->setEnabled(false);
    cmdOK->show();
    cmdSave->hide();
    cmdCancel->hide();
  });
}

void frmNewUser::LoadCommonEnd() {
  Trap trap(kModule, "Form_Load");
  trap([&] {
    // The list shows COUNTY, and its BoundText gives COUNTY_ID, which cboCounty_Click puts into
    // the district query.
    cboCounty->RowSource(
        modMain::getRS_Counties(modGlobals::SharedConnection(), forms::ScopeOf(modGlobals::GlobalParam())));
    cboCounty->ListField("COUNTY");
    cboCounty->BoundColumn("COUNTY_ID");
  });
  // Each load starts from fresh parameters, so nothing is left over from an earlier use of the
  // window.
  trap([&] { GParam = std::make_shared<clsGlobalParam>(); });
  trap([&] {
    if (modGlobals::gstrUserFormMode == "Edit") {
      // gstrCurrentForm must be set before OnFormOpen, which reads it both to add the office
      // groups to cboUserGroup and to decide whether to disable the main window.
      modGlobals::GlobalParam().CopyTo(vb::Deref(GParam));
      modGlobals::gstrCurrentForm = "Update User";
      setWindowTitle(QStringLiteral("Update User"));
    } else {
      modGlobals::gstrCurrentForm = windowTitle().toStdString();
    }
  });
  // Fills GParam's status counts and dates. It finds this window by the name "frmNewUser" to add
  // the office groups.
  trap([&] { modMain::OnFormOpen(vb::Deref(GParam)); });
  // The groups are offered, none is chosen yet.
  trap([&] { cboUserGroup->setCurrentIndex(-1); });
  trap([&] {
    // The county, district and school lists stay locked until a group is chosen.
    cboCounty->setEnabled(false);
    cboSDistId->setEnabled(false);
    cboSchool->setEnabled(false);
  });
}

// For example, code 5 appends "SELPA", selects it and runs cboUserGroup_Click by hand, because
// setting the index in code does not fire activated.
bool frmNewUser::ShowOnlyGroup(long code) {
  const char* text = GroupText(code);
  if (!text) return false;
  cboUserGroup->addItem(QString::fromUtf8(text));
  cboUserGroup->setCurrentIndex(cboUserGroup->count() - 1);
  cboUserGroup_Click();
  return true;
}

// --- The cascading lists -------------------------------------------------------

void frmNewUser::cboUserGroup_Click() {
  // Runs on every group choice: it empties all three lists, locks the school list, and opens the
  // county list.
  Trap trap(kModule, "cboUserGroup_Click");
  trap([&] { cboCounty->Text(""); });
  trap([&] { cboSDistId->Text(""); });
  trap([&] { cboSchool->Text(""); });
  const std::string group = cboUserGroup->currentText().toStdString();
  trap([&] {
    if (IsOfficeGroup(group) || group == "Charter School") cboSDistId->setEnabled(false);
    cboSchool->setEnabled(false);
  });
  trap([&] { cboCounty->setEnabled(true); });
  // SELPA users pick an auditing unit in the district list, so the label follows the group.
  trap([&] { Label3->setText(group == "SELPA" ? QStringLiteral("SELPA AU") : QStringLiteral("School District")); });
}

void frmNewUser::cboCounty_Click() {
  Trap trap(kModule, "cboCounty_Click", Trap::Mode::Silent);
  trap([&] { cboSDistId->Text(""); });
  trap([&] {
    cboSDistId->setEnabled(false);
    cboSchool->setEnabled(false);
  });
  const std::string group = cboUserGroup->currentText().toStdString();
  db::RecordsetPtr districts;
  trap([&] {
    const db::Param year{Variant(modGlobals::GlobalParam().ReportYear)};
    db::SqlText q;
    // Only open agencies with a district type are listed, for the chosen county and the report
    // year. By group: the office groups get lea_type 2; Charter School gets lea_types 2, 3 and 4;
    // SELPA gets lea_type 5 without charters; School District gets lea_type 3 without charters.
    q << "select distinct d.school_district_id as district_id, d.school_district_name as district, d.county_id"
         " from krn_leas d where d.stat_type = 'OPEN' and d.district_type <> '' and d.COUNTY_ID = "
      << db::Param(Variant(cboCounty->BoundText()));
    if (IsOfficeGroup(group))
      q << " and fiscal_year = " << year << " and d.lea_type = 2";
    else if (group == "Charter School")
      q << " and fiscal_year = " << year << " and (d.lea_type = 2 or d.lea_type = 3 or d.lea_type = 4)";
    else
      q << " and (charter_type = 0 or charter_type is null) and fiscal_year = " << year
        << (group == "SELPA" ? " and d.lea_type = 5" : " and d.lea_type = 3");
    q << " order by d.school_district_name";
    districts = modGlobals::AdoUtils().getNewRecordSet();
    vb::Deref(districts).Open(q.Sql(), modGlobals::SharedConnection(), q.Params());
  });
  trap([&] {
    cboSDistId->RowSource(districts);
    cboSDistId->ListField("DISTRICT");
    cboSDistId->BoundColumn("DISTRICT_ID");
  });
  trap([&] {
    if (IsOfficeGroup(group)) {
      // The county office of the chosen county, chosen for the user.
      vb::Deref(districts).MoveFirst();
      cboSDistId->Text(vb::TextOf(vb::Deref(districts).Value("district")));
    } else {
      cboSDistId->setEnabled(true);
    }
  });
}

void frmNewUser::cboSDistId_Click() {
  Trap trap(kModule, "cboSDistId_Click", Trap::Mode::Silent);
  trap([&] {
    cboSchool->Refresh();
    cboSchool->Text("");
    cboSchool->setEnabled(false);
  });
  const std::string group = cboUserGroup->currentText().toStdString();
  // SELPA has no school level: after clearing the school list there is nothing left to fill.
  if (group == "SELPA") return;
  trap([&] {
    db::SqlText q;
    // Lists the district's open charter schools for the report year (lea_type 4, charter_id 'Y'),
    // leaving out those with CS_BA_CHARTER_FILL_BY_DIST set.
    q << "select distinct d.school_id as school_id, d.school_name as school, d.school_district_id,"
         " CS_BA_CHARTER_FILL_BY_DIST from krn_leas d where d.stat_type = 'OPEN' and d.school_district_id = "
      << db::Param(Variant(cboSDistId->BoundText())) << " and CS_BA_CHARTER_FILL_BY_DIST = 0 and fiscal_year = "
      << db::Param(Variant(modGlobals::GlobalParam().ReportYear))
      << " and d.lea_type = 4 and charter_id = 'Y' order by d.school_name";
    auto schools = modGlobals::AdoUtils().getNewRecordSet();
    schools->Open(q.Sql(), modGlobals::SharedConnection(), q.Params());
    cboSchool->RowSource(schools);
    cboSchool->ListField("SCHOOL");
    cboSchool->BoundColumn("SCHOOL_ID");
  });
  // SELPA has already returned above; of the rest, only School District and County Office keep the
  // school list locked.
  trap([&] { cboSchool->setEnabled(group != "School District" && group != "County Office"); });
}

// --- Keys and focus ------------------------------------------------------------

void frmNewUser::txtContact_KeyPress(std::int16_t& KeyAscii) {
  Trap trap(kModule, "txtContact_KeyPress");
  trap([&] {
    // Letters, digits, space and Backspace (8) pass unchanged. Enter (13) moves the focus, and any
    // other key is set to 0 and dropped; for example, '-' (45) becomes 0.
    const bool passes = (KeyAscii >= '0' && KeyAscii <= '9') || (KeyAscii >= 'A' && KeyAscii <= 'Z') ||
                        (KeyAscii >= 'a' && KeyAscii <= 'z') || KeyAscii == ' ' || KeyAscii == 8;
    if (passes) return;
    if (KeyAscii == 13) {
      // In Edit mode the group is locked, so Enter goes on to the phone. Otherwise it goes to the
      // group list, if that is enabled; if not, the focus stays where it is.
      if (modGlobals::gstrUserFormMode == "Edit")
        txtPhone->setFocus();
      else if (cboUserGroup->isEnabled())
        cboUserGroup->setFocus();
      return;
    }
    KeyAscii = 0;
  });
}

void frmNewUser::EnterMovesOn(const char* procedure, std::int16_t KeyAscii) {
  Trap trap(kModule, procedure);
  trap([&] {
    // Sends Enter again through MySendKey; the key itself is left as it was.
    if (KeyAscii == 13) Utilities::MySendKey(13);
  });
}

void frmNewUser::txtPhone_KeyPress(std::int16_t& KeyAscii) { EnterMovesOn("txtPhone_KeyPress", KeyAscii); }
void frmNewUser::txtFax_KeyPress(std::int16_t& KeyAscii) { EnterMovesOn("txtFax_KeyPress", KeyAscii); }
void frmNewUser::txtEmail_KeyPress(std::int16_t& KeyAscii) { EnterMovesOn("txtEmail_KeyPress", KeyAscii); }

void frmNewUser::SelectFrom0(const char* procedure, ui::QuorMaskText& field, int length) {
  Trap trap(kModule, procedure);
  trap([&] {
    field.SelStart(0);
    field.SelLength(length);
  });
}

// The whole mask "(999) 000-0000 x 9999", the whole mask "(999) 000-0000",
// and the whole address.
void frmNewUser::txtPhone_GotFocus() { SelectFrom0("txtPhone_GotFocus", *txtPhone, 21); }
void frmNewUser::txtFax_GotFocus() { SelectFrom0("txtFax_GotFocus", *txtFax, 14); }
void frmNewUser::txtEmail_GotFocus() {
  // The e-mail field has no mask, so its current text length is used.
  SelectFrom0("txtEmail_GotFocus", *txtEmail, static_cast<int>(txtEmail->text().size()));
}

void frmNewUser::lblJoin_Click() { ui::OpenPage(std::string("mailto:") + kMailingList); }

// --- Closing ---------------------------------------------------------------------

void frmNewUser::cmdCancel_Click() {
  Trap trap(kModule, "cmdCancel_Click");
  // Unload leads to Form_Unload, which returns control to the logon or main window.
  trap([&] { Unload(); });
}

void frmNewUser::cmdOK_Click() { Unload(); }

void frmNewUser::Form_Unload() {
  Trap trap(kModule, "Form_Unload");
  // Closing in "New User" mode, in any way, brings up a new logon window.
  if (modGlobals::gstrUserFormMode == "New User") {
    trap([] { frmLogon::ShowNew(); });
  } else {
    trap([] {
      // The main window is looked up by name; without one there is nothing to re-enable.
      if (QWidget* main = ui::FindForm("frmMain")) main->setEnabled(true);
    });
    // Lets pending events run so that the re-enabled main window can repaint and respond.
    trap([] { ui::DoEvents(); });
  }
  if (releaseOnUnload_) {
    // Instance is cleared only while it still points at this window. deleteLater waits for the
    // event loop, because this code runs inside the window's own handler.
    if (Instance() == this) Instance() = nullptr;
    deleteLater();
  }
}
