/*
 * Builds the import's per-group rules and hands them out by group name. Each rule says which table
 * the group's rows go to, how incoming rows are read, its entry-check type, and, for six groups,
 * the companion tables, the companion key parts and the certificate keys. Rule uppercases the name
 * and scans kRules, answering a default rule when the name is not there. TableOf and KeyTableOf
 * turn a group name into table names. ClosingTables lists the three tables, each with its key and
 * columns.
 */
#include "ImportGroupRules.h"

#include <array>

#include "vb/Conversions.h"

namespace importrules {

// Each certificate names its group's further tables here. ROCPSCHOOLADA alone sets the second
// field, to false.
constexpr FurtherTable kInfantFundingTables[] = {{"InfantFundingAllocation"}, {"InfantFundingTransfer"}};
constexpr FurtherTable kRocpSmallTables[] = {{"ROCPSCHOOLADA", false}};
constexpr FurtherTable kAttCsBgCoeTables[] = {{"ATTCSBGCOEADA"}};
constexpr FurtherTable kAttCsTables[] = {{"ATTCSTRACK"}};
constexpr FurtherTable kAttCsAllTables[] = {{"ATTCSTRACK"}, {"ATTCSADAALLOCATION"}};
constexpr FurtherTable kAttCsAcdTables[] = {{"ATTCSACDTRACK"}};
constexpr FurtherTable kAttCoeCsTables[] = {{"ATTCOECSTRACK"}};
constexpr FurtherTable kSciCsTables[] = {{"SCICSTRACK"}};
constexpr FurtherTable kAttCoeAeCoeTables[] = {{"AECOE"}};

// Only six of these GroupKeys are used below, as certificates, and ATTCS takes kAttCsAll with its
// two further tables. They are defined earlier in this file than kRules, so they are built before
// the rules point at them.
const GroupKeys kInfantFunding{"INFANTFUNDING", kInfantFundingTables, RecordCount::FurtherPlusOne};
const GroupKeys kRocpSmall{"ROCPSCHOOL", kRocpSmallTables, RecordCount::None};
const GroupKeys kAttCsBgCoe{"ATTCSBGCOE", kAttCsBgCoeTables, RecordCount::GroupAndFurther};
const GroupKeys kAttCs{"ATTCS", kAttCsTables, RecordCount::GroupAndFurther};
const GroupKeys kAttCsAll{"ATTCS", kAttCsAllTables, RecordCount::GroupAndFurther};
const GroupKeys kAttCsAcdTrack{"ATTCSACD", kAttCsAcdTables, RecordCount::GroupAndFurther};
const GroupKeys kAttCoeCs{"ATTCOECS", kAttCoeCsTables, RecordCount::GroupAndFurther};
const GroupKeys kSciCs{"SCICS", kSciCsTables, RecordCount::GroupOnly};
const GroupKeys kAttCoeAeCoe{"ATTCOE", kAttCoeAeCoeTables, RecordCount::GroupAndFurther};

// The notes table's key is the five agency-key columns plus TYPE.
constexpr std::string_view kAnswerKey[] = {"COUNTY_ID",   "SCHOOL_DISTRICT_ID", "SCHOOL_ID",
                                           "FISCAL_YEAR", "PERIOD_ID",          "TYPE"};
constexpr std::string_view kAnswerColumns[] = {"SCHOOL_DISTRICT_NAME", "SCHOOL_NAME", "Qn1", "Qn1Comments", "Qn2",
                                               "Qn2Comments",          "Qn3",         "Qn3Comments", "Qn4",
                                               "Qn4Comments"};
constexpr std::string_view kAgencyKey[] = {"COUNTY_ID", "SCHOOL_DISTRICT_ID", "SCHOOL_ID", "FISCAL_YEAR", "PERIOD_ID"};
constexpr std::string_view kModelColumns[] = {"FundingModel"};
constexpr std::string_view kContactColumns[] = {"SCHOOL_DISTRICT_NAME", "SCHOOL_NAME", "CERTIFIED_DATE", "CONTACT",
                                                "PHONE",                "FAX",         "EMAIL"};

// ClosingTables answers these three in this order: notes, county model, contacts.
const ClosingTable kAnswers{"TorbLeaNotes", kAnswerKey, kAnswerColumns, ClosingRows::CountyOrFileAgency};
const ClosingTable kCountyModel{"COUNTYMODEL", kAgencyKey, kModelColumns, ClosingRows::OwnFormStatus, true};
const ClosingTable kContacts{"ImportContactInfo", kAgencyKey, kContactColumns, ClosingRows::CountyOrFileAgency};

}  // namespace importrules

namespace {

using enum IncomingRows;
using importrules::kAttCoeCs;
using importrules::kAttCsAcdTrack;
using importrules::kAttCsAll;
using importrules::kAttCsBgCoe;
using importrules::kInfantFunding;
using importrules::kSciCs;

// The companion tables and companion keys.
constexpr std::string_view kTrackNumber[] = {"TRACKNUMBER"};
constexpr std::string_view kResidence[] = {"RES_COUNTY_ID", "RES_SCHOOL_DISTRICT_ID"};
// Each table marked CompanionKey below has a key part with the same table name. INFANTFUNDING's
// two are both RowKey, so its rule gets an empty key.
constexpr CompanionTable kInfantFundingCompanions[] = {{"InfantFundingAllocation", CompanionSource::RowKey, true},
                                                       {"InfantFundingTransfer", CompanionSource::RowKey, true}};
constexpr CompanionTable kAttCsBgCoeCompanions[] = {{"ATTCSBGCOEADA", CompanionSource::CompanionKey, true}};
constexpr CompanionKeyPart kAttCsBgCoeKey[] = {{"ATTCSBGCOEADA", kResidence, false}};
constexpr CompanionTable kSciCsCompanions[] = {{"SCICSTRACK", CompanionSource::CompanionKey, false}};
constexpr CompanionKeyPart kSciCsKey[] = {{"SCICSTRACK", kTrackNumber, true}};
constexpr CompanionTable kAttCsCompanions[] = {{"ATTCSTRACK", CompanionSource::CompanionKey, true},
                                               {"ATTCSADAALLOCATION", CompanionSource::RowKey, true}};
// ATTCSADAALLOCATION takes the residence columns, even though its companion source is RowKey.
constexpr CompanionKeyPart kAttCsKey[] = {{"ATTCSTRACK", kTrackNumber, true}, {"ATTCSADAALLOCATION", kResidence, false}};
constexpr CompanionTable kAttCsAcdCompanions[] = {{"ATTCSACDTRACK", CompanionSource::CompanionKey, true}};
constexpr CompanionKeyPart kAttCsAcdKey[] = {{"ATTCSACDTRACK", kTrackNumber, true}};
constexpr CompanionTable kAttCoeCsCompanions[] = {{"ATTCOECSTRACK", CompanionSource::CompanionKey, true}};
constexpr CompanionKeyPart kAttCoeCsKey[] = {{"ATTCOECSTRACK", kTrackNumber, true}};

// A group whose data spans companion tables.
ImportGroupRule WithCompanions(ImportGroupRule rule, std::span<const CompanionTable> companions,
                               std::span<const CompanionKeyPart> key, const GroupKeys& certificate) {
  // The rule keeps views of the arrays and a pointer to the GroupKeys, so those must outlive
  // kRules. Here they are all objects at namespace scope.
  rule.companions = companions;
  rule.companionKey = key;
  rule.certificate = &certificate;
  return rule;
}

// A group's row; its companions and certificate are the default's until
// a group's row states its own.
constexpr ImportGroupRule Group(std::string_view group, IncomingRows incoming, int entryCheckType,
                                std::string_view table = {}) {
  // The default-built rule supplies the companions, key and certificate, so a plain row differs
  // only in these four fields.
  ImportGroupRule rule;
  rule.group = group;
  // An empty table makes TableOf fall back to the group name.
  rule.table = table;
  rule.incoming = incoming;
  rule.entryCheckType = entryCheckType;
  return rule;
}

// The groups that differ from the default row, by name.
const std::array kRules = {
    // The groups with companion tables.
    WithCompanions(Group("INFANTFUNDING", OfSchool, 2), kInfantFundingCompanions, {}, kInfantFunding),
    WithCompanions(Group("ATTCSBGCOE", OfSchool, 2), kAttCsBgCoeCompanions, kAttCsBgCoeKey, kAttCsBgCoe),
    WithCompanions(Group("SCICS", OfSchool, 1), kSciCsCompanions, kSciCsKey, kSciCs),
    WithCompanions(Group("ATTCS", OfSchool, 1), kAttCsCompanions, kAttCsKey, kAttCsAll),
    WithCompanions(Group("ATTCSACD", OfSchool, 3), kAttCsAcdCompanions, kAttCsAcdKey, kAttCsAcdTrack),
    WithCompanions(Group("ATTCOECS", OfSchool, 1), kAttCoeCsCompanions, kAttCoeCsKey, kAttCoeCs),
    // Entry-check type 2: the merge looks for the agency's rows first.
    Group("ATT_SD_BS", OfSchool, 2),
    Group("BRL_SD_NSES_ADA", WithoutSchool, 2),
    Group("BRL_SD_NSHS_ADA", WithoutSchool, 2),
    Group("CS_BA", OfSchool, 2),
    Group("ATT_CS_BG_U", OfSchool, 2),
    Group("SECOSTPOOL", OfSchool, 2),
    Group("SELPAMENTALHEALTH", OfSchool, 2),
    Group("SPEDTAXALLOC", WithoutSchool, 2),
    Group("SELPAADAALLOC", WithoutSchool, 2),
    Group("ATTCOECHCCSE", OfSchool, 2),
    // Entry-check type 3.
    Group("ATT_SD", OfSchool, 3),
    Group("ATT_SD_SUPP", OfSchool, 3),
    Group("ATTCOE", OfSchool, 3),
    // Type 1, read without the school.
    Group("BRL_SD_CSP_NEW", WithoutSchool, 1),
    Group("BRL_SD_NSCHS_ADA", WithoutSchool, 1),
    Group("GATE_ALL", WithoutSchool, 1),
    Group("ROCPSCHOOL", WithoutSchool, 1),
    Group("COUNTYMODEL", WithoutSchool, 1),
    Group("NSSFUNDINGSELECTION", WithoutSchool, 1),
    Group("GATE", Gate, 1),
    // The two block-grant screens that keep their rows in one table.
    Group("ATTCSSBC", OfSchool, 1, "AttCsBgCoe"),
    Group("ATTCSEHS", OfSchool, 1, "AttCsBgCoe"),
};

// This is answered for any group not listed. Its table is empty, so TableOf keeps such a group's
// own name.
const ImportGroupRule kDefault{};

}  // namespace

namespace importrules {

const ImportGroupRule& Rule(std::string_view group) {
  // The name is uppercased before the search, so "attcs" finds the ATTCS row.
  const std::string upper = vb::UCase(std::string(group));
  for (const ImportGroupRule& rule : kRules)
    if (rule.group == upper) return rule;
  return kDefault;
}

std::string TableOf(std::string_view group) {
  const ImportGroupRule& rule = Rule(group);
  // The fallback is the name exactly as passed, not uppercased. For example, "ATTCSSBC" gives
  // AttCsBgCoe, and "Att_Sd" gives Att_Sd.
  return std::string(rule.table.empty() ? group : rule.table);
}

std::span<const ClosingTable> ClosingTables() {
  // The static array is built on the first call, so the span it returns stays valid after the call
  // ends.
  static const ClosingTable tables[] = {kAnswers, kCountyModel, kContacts};
  return tables;
}

std::string KeyTableOf(std::string_view group) {
  const std::string upper = vb::UCase(std::string(group));
  // The two block-grant screens are keyed as ATTCSBGCOE, though TableOf stores their rows in
  // AttCsBgCoe. Every other group gets the same answer as from TableOf.
  return upper == "ATTCSSBC" || upper == "ATTCSEHS" ? std::string("ATTCSBGCOE") : TableOf(group);
}

}  // namespace importrules
