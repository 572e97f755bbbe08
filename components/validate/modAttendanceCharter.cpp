// The rule sets of the charter school's attendance screens: residents and
// non-residents (ATTCSACD) and the charter's attendance (ATTCS). Each checks
// the screen's current row, then its tracks: their totals against the
// screen's lines and the first five tracks one by one; ATTCS then checks
// the allocation to districts of residence when the charter's type asks
// for one.

#include "modAttendanceCharter.h"
#include "modAttendanceCharterChecks.h"

namespace modAttendanceCharter {
namespace {

using modGeneralRoutines::RunRuleSet;
using rulegate::Compare;
using rulegate::Op;

// --- Residents and non-residents ---------------------------------------------

constexpr rulegate::Check kResidenceTrap = rulegate::TrapRow("A", "1", "", "ATTCSACD");

// The charter's programs and its community day school.
const std::vector<Program> kResidencePrograms = [] {
  // The residence screens use the charter's programs plus the community day school, so their line
  // lists are one program longer than the charter's.
  std::vector<Program> programs = kCharterPrograms;
  programs.push_back({"Cds{short}", "Community Day School [EC 48664]"});
  return programs;
}();

// Lines A-1 to A-10 (residents), B-1 to B-10 (non-residents), and the same
// reported per track as D-3 to D-22.
struct ResidenceLines {
  // Holds the A lines, with the B lines appended after them in the lambda below.
  std::vector<Line> screen;  // then B-1 to B-10
  std::vector<Line> tracks;  // D-3 to D-22
};
// Built on the first call and kept for the life of the process; every later call returns the same
// lists.
const ResidenceLines& ResidenceLinesOf() {
  static const ResidenceLines lines = [] {
    ResidenceLines l;
    l.screen = ProgramLines("A", 1, kResidencePrograms, "_Res");
    const std::vector<Line> b = ProgramLines("B", 1, kResidencePrograms, "_NRes");
    l.screen.insert(l.screen.end(), b.begin(), b.end());
    // The track lines follow the comment above: residents from D-3 and non-residents from D-13,
    // ten lines each, which ends at D-22.
    l.tracks = ProgramLines("D", 3, kResidencePrograms, "_Res");
    const std::vector<Line> nonResident = ProgramLines("D", 13, kResidencePrograms, "_NRes");
    l.tracks.insert(l.tracks.end(), nonResident.begin(), nonResident.end());
    return l;
  }();
  return lines;
}

// The column patterns of the program lines (not their classroom-based
// parts) among `lines`.
std::vector<std::string> ProgramColumns(const std::vector<Line>& lines) {
  std::vector<std::string> columns;
  // Takes every second line starting at index 0, that is, each program line without its
  // classroom-based part. The 20 residence screen lines give ten columns, matching A-1, A-3, …,
  // B-9 in the C-1 message.
  for (std::size_t i = 0; i < lines.size(); i += 2) columns.push_back(lines[i].column);
  return columns;
}

const std::vector<Bound>& ResidenceScreenBounds() {
  static const std::vector<Bound> bounds = [] {
    const std::vector<Line>& screen = ResidenceLinesOf().screen;
    // Each screen line's parts are bounded first, then the C-line bounds are appended.
    std::vector<Bound> b = PartsWithinLines(screen);
    // C-1 may not exceed the sum of every program column. firstSpanOnly limits the check to the
    // first span.
    b.push_back({.line = {"C", "1", "ADA_TransK_GradesTKTO3", kTransitionalKindergarten},
                 .bound = ProgramColumns(screen),
                 .message = "Line C-1 must be less than or equal to the sum of ADA reported in line A-1, A-3, A-5, "
                            "A-7, A-9, B-1, B-3, B-5, B-7 and B-9 (TK/K-3)",
                 .firstSpanOnly = true});
    // C-3 is bounded by the residents' and non-residents' non-classroom-based totals taken
    // together.
    b.push_back({.line = {"C", "3", "CourseBasedIndStudy_{span}", kCourseBased},
                 .bound = {"ADATotal_{span}_NCB_Res", "ADATotal_{span}_NCB_NRes"},
                 .boundText = "the sum of lines A-13 and B-13"});
    b.push_back({.line = {"C", "4", "CourseBasedIndStudyNotElig_{span}", kCourseBasedNotEligible},
                 .bound = {"NCBAda{ncb}"},
                 .boundText = "line C-2"});
    return b;
  }();
  return bounds;
}

// Site-based and independent-study checks run once for residents against A-12 and once for
// non-residents against B-12.
const std::vector<SiteTypeCheck> kResidenceSiteTypes{
    SiteBased("ADATotal_{span}_Res", "ADATotal_{span}_CB_Res", "A-12"),
    SiteBased("ADATotal_{span}_NRes", "ADATotal_{span}_CB_NRes", "B-12"),
    IndependentStudy("ADATotal_{span}_Res", "ADATotal_{span}_CB_Res", "A-12"),
    IndependentStudy("ADATotal_{span}_NRes", "ADATotal_{span}_CB_NRes", "B-12"),
};

constexpr std::string_view kResidenceTrackTable = "AttCsACDTrack";

const TotalsFamily& ResidenceTrackTotals() {
  static const TotalsFamily family{
      .table = kResidenceTrackTable,
      .aliasPrefix = "D",
      .message = kTrackTotalsMessage,
      .lines = TotalsOfLines(ResidenceLinesOf().tracks, ResidenceLinesOf().screen),
      .ownMessages = {{"3", 3,
                       "The sum of ADA reported in line D-3 (Grades 9-12) for all Tracks must equal the ADA in line A-1 "
                       "Grades 9-12"}},
  };
  return family;
}

const std::vector<Bound>& ResidenceTrackBounds() {
  // Tracks get only the parts-within-lines bounds, without the C-line bounds of the screen.
  static const std::vector<Bound> bounds = PartsWithinLines(ResidenceLinesOf().tracks);
  return bounds;
}

// --- The charter's attendance ------------------------------------------------

constexpr rulegate::Check kCharterTrap = rulegate::TrapRow("C", "1", "", "ATTCS");

// Lines of the screen, C-3 to C-10 of a track and D-1 to D-8
// of an allocation.
struct CharterLines {
  std::vector<Line> screen;
  std::vector<Line> tracks;
  std::vector<Line> allocations;
};
const CharterLines& CharterLinesOf() {
  // The screen uses A lines from 1, tracks use C lines from 3 with _Track columns, and allocations
  // use D lines from 1.
  static const CharterLines lines{ProgramLines("A", 1, kCharterPrograms, ""),
                                  ProgramLines("C", 3, kCharterPrograms, "_Track"),
                                  ProgramLines("D", 1, kCharterPrograms, "")};
  return lines;
}

const std::vector<Bound>& CharterScreenBounds() {
  static const std::vector<Bound> bounds = [] {
    const std::vector<Line>& screen = CharterLinesOf().screen;
    std::vector<Bound> b = PartsWithinLines(screen);
    // B-1 is bounded by the sum of the charter screen's program columns and, like C-1 above, is
    // checked on the first span only.
    b.push_back({.line = {"B", "1", "ADA_TransK_GradesTKTO3", kTransitionalKindergarten},
                 .bound = ProgramColumns(screen),
                 .message = "Line B-1 must be less than or equal to the sum of ADA reported in line A-1, A-3, A-5, "
                            "and A-7 (TK/K-3)",
                 .firstSpanOnly = true});
    b.push_back({.line = {"B", "3", "CourseBasedIndStudy_{span}", kCourseBased},
                 .bound = {"ADATotal_{span}_NCB"},
                 .boundText = "line A-11"});
    b.push_back({.line = {"B", "4", "CourseBasedIndStudyNotElig_{span}", kCourseBasedNotEligible},
                 .bound = {"NCBAda{ncb}"},
                 .boundText = "line B-2"});
    return b;
  }();
  return bounds;
}

const std::vector<SiteTypeCheck> kCharterSiteTypes{
    SiteBased("ADATotal_{span}", "ADATotal_{span}_CB", "A-10"),
    IndependentStudy("ADATotal_{span}", "ADATotal_{span}_CB", "A-10"),
};

constexpr std::string_view kCharterTrackTable = "AttCsTrack";
constexpr std::string_view kAllocationTable = "AttCsADAAllocation";

const TotalsFamily& CharterTrackTotals() {
  static const TotalsFamily family{
      .table = kCharterTrackTable,
      .aliasPrefix = "D",
      .message = kTrackTotalsMessage,
      .lines = TotalsOfLines(CharterLinesOf().tracks, CharterLinesOf().screen),
  };
  return family;
}

const std::vector<Bound>& CharterTrackBounds() {
  static const std::vector<Bound> bounds = PartsWithinLines(CharterLinesOf().tracks);
  return bounds;
}

// Allocation rows are summed and compared with the screen lines, with the allocation message.
const TotalsFamily& AllocationTotals() {
  static const TotalsFamily family{
      .table = kAllocationTable,
      .aliasPrefix = "D",
      .message = kAllocationTotalsMessage,
      .lines = TotalsOfLines(CharterLinesOf().allocations, CharterLinesOf().screen),
  };
  return family;
}

const std::vector<Bound>& AllocationBounds() {
  static const std::vector<Bound> bounds = PartsWithinLines(CharterLinesOf().allocations);
  return bounds;
}

// Charters of these types allocate their attendance to districts of
// residence.
bool AllocatesAttendance(const vb::Variant& charterType) {
  // True only for charter type 7 or 5.
  return rulegate::Fires(rulegate::Or(Compare(charterType, Op::Eq, 7), Compare(charterType, Op::Eq, 5)));
}

}  // namespace

db::RecordsetPtr Validate_ATTCSACD(db::RecordsetPtr& CurrentValues, ParamsRef) {
  // RunRuleSet is given the trap check and the current values. The lambda writes each finding
  // through a Reporter tied to RsErr.
  return RunRuleSet(&kResidenceTrap, CurrentValues, [&](const db::RecordsetPtr& RsErr) {
    const Reporter report{*CurrentValues, RsErr};
    const db::Recordset& current = *CurrentValues;
    CheckBounds(report, current, ResidenceScreenBounds());
    CheckSiteTypes(report, current, kResidenceSiteTypes);

    // Queries on the agency's own rows, shared by the track totals, the track loop and the charter
    // type.
    OwnQueries own(current);
    CheckTotals(report, own, ResidenceTrackTotals());
    // Each track's findings are labeled with that track's decoration, so messages from different
    // tracks can be told apart.
    ForFirstTracks(own, kResidenceTrackTable, [&](const db::Recordset& track, const std::string& label) {
      CheckBounds(report, track, ResidenceTrackBounds(), TrackDecoration(label));
    });
  });
}

db::RecordsetPtr Validate_ATTCS(db::RecordsetPtr& CurrentValues, ParamsRef) {
  return RunRuleSet(&kCharterTrap, CurrentValues, [&](const db::RecordsetPtr& RsErr) {
    const Reporter report{*CurrentValues, RsErr};
    const db::Recordset& current = *CurrentValues;
    CheckBounds(report, current, CharterScreenBounds());
    CheckSiteTypes(report, current, kCharterSiteTypes);

    OwnQueries own(current);
    CheckTotals(report, own, CharterTrackTotals());
    ForFirstTracks(own, kCharterTrackTable, [&](const db::Recordset& track, const std::string& label) {
      CheckBounds(report, track, CharterTrackBounds(), TrackDecoration(label));
    });

    // Returning here skips only the allocation checks; every finding above has already been
    // reported.
    if (!AllocatesAttendance(own.CharterType())) return;
    CheckTotals(report, own, AllocationTotals());
    // Every allocation row is checked and labeled with its county and district of residence.
    ForEachRow(own, kAllocationTable, [&](const db::Recordset& allocation) {
      CheckBounds(report, allocation, AllocationBounds(),
                  ResidenceDecoration(allocation.Value("Res_County_Name"), allocation.Value("Res_School_District_Name")));
    });
  });
}

}  // namespace modAttendanceCharter
