// The choice of the export window as a model: the state rules of a press,
// the rules that judge a choice before an export, and what it hands to the
// export run (form-number list, agency marks and rows, catalogue rows, the
// shared-program check, the name test).

#include <gtest/gtest.h>

#include <map>

#include "ExportFixture.h"
#include "ExportSelection.h"

namespace {

// A tree from lines "key<parent key" ("key" alone for a top node), the
// nodes' states given by key.
SelectionTree Tree(const std::vector<std::string>& lines, const std::map<std::string, NodeState>& states = {}) {
  // Each line adds one node under the node its parent key names, so a parent's line must come
  // first; key and text are both the key. Nodes count from 1 in the order added: in kCountyForms
  // the root is node 1 and form 030 is node 6.
  SelectionTree tree;
  for (const std::string& line : lines) {
    // Without '<' find gives npos, so substr keeps the whole line as the key and the node goes
    // under 0, the top.
    const std::size_t at = line.find('<');
    const std::string key = line.substr(0, at);
    tree.Add(at == std::string::npos ? 0 : tree.Find(line.substr(at + 1)), key, key);
  }
  // States are set straight on the nodes after all of them exist, so no parent or child is updated
  // the way a press would do it; unlisted nodes stay None.
  for (const auto& [key, state] : states) tree.Node(tree.Find(key)).state = state;
  return tree;
}

constexpr NodeState S = NodeState::Some;
constexpr NodeState A = NodeState::All;

// The root and, as its direct children, the four agency kinds whose keys the rules read.
const std::vector<std::string> kAgencyKinds = {"root", "County Offices of Education<root", "District(s)<root",
                                               "Charter School(s)<root", "SELPA(s)<root"};

// The program tree of the county offices: forms 027, 028 and 030.
const std::vector<std::string> kCountyForms = {
    "root", "County Offices of Education<root", "County Offices of Education-Tax<County Offices of Education",
    "027:County Offices of Education:A<County Offices of Education-Tax",
    "028:County Offices of Education:B<County Offices of Education-Tax",
    "030:County Offices of Education:C<County Offices of Education-Tax"};

}  // namespace

// Each row is a choice of kinds and categories with its three expected answers. By the rows, Some
// counts as chosen just like All; programs under SELPA with no SELPA(s) kind chosen are
// unbalanced; a kind with no program node still balances; the export type is 1 for county offices
// or districts, 2 for SELPA(s) alone, 3 with charter schools and 0 for nothing; top nodes count as
// chosen unless nothing or SELPA(s) alone is.
TEST(ExportSelectionRules, JudgeTheKindsAndCategoriesChosenCountingSomeAsChosen) {
  const struct {
    const char* what;
    std::map<std::string, NodeState> agencies;
    std::vector<std::string> programs;
    std::map<std::string, NodeState> programStates;
    bool balanced;
    std::int16_t exportType;
    bool topNodes;
  } cases[] = {
      {"county offices chosen, their programs not", {{"County Offices of Education", S}},
       {"root", "County Offices of Education<root"}, {}, false, 1, true},
      {"both unchosen", {}, {"root", "County Offices of Education<root"}, {}, true, 0, false},
      {"both chosen, partly and wholly", {{"County Offices of Education", A}},
       {"root", "County Offices of Education<root"}, {{"County Offices of Education", S}}, true, 1, true},
      {"programs chosen for unchosen SELPAs", {}, {"root", "SELPA<root"}, {{"SELPA", A}}, false, 0, false},
      {"a kind without its program node", {{"District(s)", A}}, {"root", "County Offices of Education<root"}, {},
       true, 1, true},
      {"SELPAs alone", {{"SELPA(s)", A}}, {"root", "SELPA<root"}, {{"SELPA", A}}, true, 2, false},
      {"SELPAs with charter schools", {{"SELPA(s)", S}, {"Charter School(s)", A}},
       {"root", "SELPA<root", "Charter<root"}, {{"SELPA", A}, {"Charter", A}}, true, 3, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const SelectionTree agencies = Tree(kAgencyKinds, c.agencies);
    const SelectionTree programs = Tree(c.programs, c.programStates);
    EXPECT_EQ(ExportSelection::TreesAreBalanced(agencies, programs), c.balanced);
    EXPECT_EQ(ExportSelection::GetExportType(agencies), c.exportType);
    EXPECT_EQ(ExportSelection::TopNodesSelected(agencies), c.topNodes);
  }
}

// By the rows, the county Tax category gives 2, any district category gives 4 even at Some and
// even beside Tax, charter with district gives 3, and county Tax with SELPA, or nothing at all,
// gives 0.
TEST(ExportSelectionRules, TheProgramExportTypeFollowsTheCategoriesChosen) {
  const std::vector<std::string> categories = {
      "root", "County Offices of Education<root", "County Offices of Education-Tax<County Offices of Education",
      "District<root", "District-Revenue Limits<District", "Charter<root", "SELPA<root"};
  const struct {
    std::map<std::string, NodeState> chosen;
    std::int16_t type;
  } cases[] = {
      {{{"County Offices of Education-Tax", A}}, 2},
      {{{"District-Revenue Limits", S}}, 4},
      {{{"County Offices of Education-Tax", A}, {"District-Revenue Limits", A}}, 4},
      {{{"Charter", A}, {"District-Revenue Limits", A}}, 3},
      {{{"County Offices of Education-Tax", A}, {"SELPA", S}}, 0},
      {{}, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ExportSelection::GetProgramExportType(Tree(categories, c.chosen)), c.type) << c.chosen.size();
  }
}

// Each row applies ChangeStatus to its keys in order on a fresh tree, and states has one letter
// per node. Pressing form 028 of three gives SSSNAN: the form is All, its ancestors Some and its
// siblings untouched. Pressing the only form makes every ancestor All.
TEST(ExportSelectionStates, APressRunsDownToTheDescendantsAndUpToTheAncestors) {
  const struct {
    const char* what;
    std::vector<std::string> tree;
    std::map<std::string, NodeState> before;
    std::vector<std::string> presses;
    const char* states;  // in collection order
  } cases[] = {
      {"the only form", {"root", "County Offices of Education<root", "Tax<County Offices of Education", "029:x<Tax"},
       {}, {"029:x"}, "AAAA"},
      {"one of three forms", kCountyForms, {}, {"028:County Offices of Education:B"}, "SSSNAN"},
      {"the top node at Some clears the tree", kCountyForms, {}, {"028:County Offices of Education:B", "root"},
       "NNNNNN"},
      {"the top node at None chooses the tree", kCountyForms, {}, {"root"}, "AAAAAA"},
      {"a category at Some chooses its branch", kCountyForms, {},
       {"030:County Offices of Education:C", "County Offices of Education-Tax"}, "AAAAAA"},
      {"a chosen form pressed again", kCountyForms, {},
       {"030:County Offices of Education:C", "030:County Offices of Education:C"}, "NNNNNN"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SelectionTree tree = Tree(c.tree, c.before);
    // Later presses see the states earlier ones left, so the root pressed at Some clears the tree,
    // and a form pressed twice returns everything to None.
    for (const std::string& key : c.presses) ExportSelection::ChangeStatus(tree, tree.Find(key));
    EXPECT_EQ(ExportTest::States(tree), c.states);
  }
}

// Only forms at All count, as bare numbers in tree order inside parentheses (027 gives 27).
// Categories add nothing, so chosen ancestors over unchosen forms give the empty string.
TEST(ExportSelectionHandOver, TheFormListHoldsTheWhollyChosenFormsInTreeOrder) {
  const struct {
    std::map<std::string, NodeState> chosen;
    const char* list;
  } cases[] = {
      {{{"027:County Offices of Education:A", A}, {"028:County Offices of Education:B", A}}, "(27,28)"},
      {{{"027:County Offices of Education:A", A}, {"County Offices of Education-Tax", S}}, "(27)"},
      {{{"County Offices of Education-Tax", A}, {"root", A}}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ExportSelection::GetSelectedFormNos(Tree(kCountyForms, c.chosen)), c.list);
}

// The arguments are a form number and an agency kind. Form 027 unchosen is invalid for kind 2
// only, form 030 is not invalid even while unchosen, and 027 at All is valid.
TEST(ExportSelectionHandOver, OnlyAnUnchosenSharedFormOfTheAgencysKindIsInvalid) {
  ExportSelection s;
  s.tvwProgram = Tree(kCountyForms);
  const int form27 = s.tvwProgram.Find("027:County Offices of Education:A");
  const int form30 = s.tvwProgram.Find("030:County Offices of Education:C");
  EXPECT_TRUE(s.InvalidLeaSharedProgram(27, 2));
  EXPECT_FALSE(s.InvalidLeaSharedProgram(27, 3)) << "no district form 027 in the tree";
  EXPECT_FALSE(s.InvalidLeaSharedProgram(27, 5));
  EXPECT_FALSE(s.InvalidLeaSharedProgram(30, 2));
  s.tvwProgram.Node(form27).state = NodeState::All;
  EXPECT_FALSE(s.InvalidLeaSharedProgram(27, 2));
  s.tvwProgram.Node(form30).state = NodeState::All;
  EXPECT_FALSE(s.InvalidLeaSharedProgram(30, 2));
}

// The array is addressed as At(column, row): Grow(9, 4) gives columns 0 to 9 and rows 0 to 4. Rows
// 0 and 1 are DUMMY, column 9 holds the mark, and intLeaRowCount is the last row index.
TEST(ExportSelectionHandOver, TheMarkedAgencyRowsAreAnsweredInRowOrderAndEachStartMarksAfresh) {
  ExportSelection s;
  s.tvwLEA = Tree({"root", "County Offices of Education<root", "002:a<County Offices of Education",
                   "003:b<County Offices of Education", "004:c<County Offices of Education"});
  s.arrLeaTree.Grow(9, 4);
  for (int r = 0; r <= 4; ++r) {
    s.arrLeaTree.At(0, r) = r < 2 ? "DUMMY" : "agency " + std::to_string(r);
    s.arrLeaTree.At(9, r) = "0";
  }
  s.intLeaRowCount = 4;
  // With no row marked, the result has a single dimension and the count is 0.
  EXPECT_EQ(s.GetSelectedALL().Dimensions(), 1) << "none marked: the empty result";
  EXPECT_EQ(s.intSelectedLeaCount, 0);

  // Nodes 3 and 5 pair with rows 2 and 4. Root and kind are at Some, as presses on two of three
  // offices would leave them.
  s.tvwLEA.Node(3).state = s.tvwLEA.Node(5).state = NodeState::All;
  s.tvwLEA.Node(1).state = s.tvwLEA.Node(2).state = NodeState::Some;
  EXPECT_EQ(s.ArrangeSelectedLEAs(s.tvwLEA), "");
  SelectionArray chosen = s.GetSelectedALL();
  ASSERT_EQ(s.intSelectedLeaCount, 2);
  EXPECT_EQ(chosen.At(0, 0), "agency 2");
  EXPECT_EQ(chosen.At(0, 1), "agency 4");
  EXPECT_EQ(chosen.At(9, 1), "1");

  // Another start with another choice: only it is marked.
  s.tvwLEA.Node(3).state = s.tvwLEA.Node(5).state = NodeState::None;
  // Only node 4 is chosen now, so the marks the first call set on rows 2 and 4 must be gone for
  // just one row to come back.
  s.tvwLEA.Node(4).state = NodeState::All;
  s.ArrangeSelectedLEAs(s.tvwLEA);
  chosen = s.GetSelectedALL();
  ASSERT_EQ(s.intSelectedLeaCount, 1);
  EXPECT_EQ(chosen.At(0, 0), "agency 3");
}

// The list (30,27,29) comes back as 29, 30, 27, which is neither the list's order nor form-number
// order; Row(0) shows form 29's whole row.
TEST_F(ExportTest, TheCatalogueRowsOfTheListComeByOrderNumberAndTheirCountAccumulates) {
  ExportSelection s;
  SelectionArray rows = s.GetSelectedProgramALL("(30,27,29)");
  ASSERT_EQ(s.intSelectedProgramCount, 3);
  EXPECT_EQ(rows.Row(0), (std::vector<std::string>{"Screen Tax", "29", "Tax", "No", "1"}));
  EXPECT_EQ(rows.At(1, 1), "30");
  EXPECT_EQ(rows.At(1, 2), "27");
  // The count is added to, not reset: 3 plus the one row of (27) gives 4.
  s.GetSelectedProgramALL("(27)");
  EXPECT_EQ(s.intSelectedProgramCount, 4) << "the run resets the count, not the reader";
  // A list that matches no catalogue row gives the empty result and adds nothing to the count.
  EXPECT_EQ(s.GetSelectedProgramALL("(999)").Dimensions(), 1);
  EXPECT_EQ(s.intSelectedProgramCount, 4);

  // A list that names no forms is a failure of the reader, reported once.
  for (const char* list : {"", "27,28", "(27,x)"}) {
    // An empty list, one without parentheses and one with a non-number each make the reader fail.
    // One Ignore answer is queued for each message box, whose text names the procedure, and the
    // count stays unchanged.
    dialogs_.AnswerMsgBox(ui::vbIgnore);
    EXPECT_EQ(s.GetSelectedProgramALL(list).Dimensions(), 1) << list;
    EXPECT_NE(dialogs_.LastPrompt().text.find("Procedure: GetSelectedProgramALL"), std::string::npos);
  }
  EXPECT_EQ(s.intSelectedProgramCount, 4);
  dialogs_.ExpectAllUsed();
}
