// The merge's look-ups: a group's display name and entry-check type. (The
// write of a wide row by column name: tests/forms/test_import_rows.cpp.)

#include <gtest/gtest.h>

#include "ImportFixture.h"
#include "vb/Conversions.h"

TEST_F(ImportTest, EntryCheckTypesFollowTheGroupInAnyLetterCase) {
  const std::vector<std::pair<std::string, int>> cases = {
      {"ATT_SD", 3}, {"att_sd", 3},     {"AttCsAcd", 3},   {"ATTCOE", 3},         {"ATT_SD_SUPP", 3},
      {"ATT_SD_BS", 2}, {"cs_ba", 2},   {"INFANTFUNDING", 2}, {"SPEDTAXALLOC", 2}, {"ATTCOECHCCSE", 2},
      {"TAX", 1},    {"tax", 1},        {"BRL_SD_CSP_NEW", 1}, {"BRL_SD_NSCHS_ADA", 1}, {"NO SUCH GROUP", 1},
  };
  for (const auto& [group, type] : cases) EXPECT_EQ(CertifiedImport::GetFormECtype(group), type) << group;
}

TEST_F(ImportTest, TheDisplayNameOfAGroupIsTheCataloguesAndEmptyWithoutIt) {
  Execute("INSERT INTO VHO_TORB_FORMS (FORM_NO, FORM_NAME, FORM_DISPLAY_NAME) VALUES (900, 'O''Neil', 'Apostrophe'),"
          " (901, 'NONAME', NULL)");
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Tax", "Property Tax"}, {"TAX", "Property Tax"}, {"O'Neil", "Apostrophe"}, {"KRN_LEAS", ""},
  };
  for (const auto& [group, name] : cases) EXPECT_EQ(CertifiedImport::getFormDetails(conn_, group), name) << group;
  EXPECT_EQ(dialogs_.Prompts().size(), 0u);

  // A catalogue row without a display name is a failure, reported.
  dialogs_.AnswerMsgBox(ui::vbIgnore);
  EXPECT_EQ(CertifiedImport::getFormDetails(conn_, "NONAME"), "");
  ASSERT_EQ(dialogs_.Prompts().size(), 1u);
  EXPECT_EQ(dialogs_.Prompts()[0].title, "Exception");
}
