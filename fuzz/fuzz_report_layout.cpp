// Any bytes read as a report layout: the reader accepts them or refuses
// them with error 5 naming what is wrong, and an accepted layout holds no
// length below 0 and exactly one detail section.

#include <cstdint>
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "report/Layout.h"
#include "vb/VbError.h"

// Seed files keep their source names: every .json designer and summary.json. The counter n numbers
// only the range seeds written below.
void WriteSeeds(const std::filesystem::path& folder) {
  // The program's own designers and the tests' sample.
  int n = 0;
  // Only files whose extension is exactly .json are copied, each under its own file name.
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(LEV_SOURCE_DIR) / "printing/designers"))
    if (entry.path().extension() == ".json") std::filesystem::copy_file(entry.path(), folder / entry.path().filename());
  std::filesystem::copy_file(std::filesystem::path(LEV_SOURCE_DIR) / "tests/platform/report/layouts/summary.json",
                             folder / "summary.json");
  // Numbers beyond every twips value.
  const char* seeds[] = {
      R"({"name": "r", "width": 3e9, "sections": [{"name": "S", "kind": "detail"}]})",
      R"({"name": "r", "sections": [{"name": "S", "kind": "detail", "height": -1e300}]})",
      R"({"name": "r", "margins": {"left": 2147483648}, "sections": [{"name": "S", "kind": "detail"}]})",
      R"({"name": "r", "sections": [{"name": "S", "kind": "detail", "controls": [
          {"name": "l", "kind": "line", "left": 1e19, "border": 1e19}]}]})",
      R"({"name": "r", "orientation": 1e30, "window": {"width": 99999999999}, "font": {"size": 1e308},
          "sections": [{"name": "S", "kind": "detail"}]})",
  };
  // The seeds are written as range0 to range4, in table order; each temporary stream writes its
  // text and closes within the statement.
  for (const char* seed : seeds) std::ofstream(folder / ("range" + std::to_string(n++)), std::ios::binary) << seed;
}

// Each input is either refused and checked for its error number, or accepted and walked section by
// section; either way the call returns 0.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  report::Layout layout;
  try {
    layout = report::ParseLayout(std::string(reinterpret_cast<const char*>(data), size), "(fuzz)");
  } catch (const vb::VbError& e) {
    // Any other error number fails the run, even though the reader refused the input.
    if (e.Number() != vb::err::InvalidProcedureCall) fuzz::Fail("refused with error " + std::to_string(e.Number()));
    return 0;
  }
  int details = 0;
  for (const report::SectionLayout& section : layout.sections) {
    if (section.height < 0) fuzz::Fail("a section height below 0");
    // The comparison converts to 0 or 1, so details counts the detail sections.
    details += section.kind == report::SectionKind::Detail;
    for (const report::ControlLayout& c : section.controls)
      if (c.left < 0 || c.top < 0 || c.width < 0 || c.height < 0) fuzz::Fail("a control length below 0");
  }
  // Both zero and two or more detail sections fail.
  if (details != 1) fuzz::Fail("a layout without exactly one detail section");
  if (layout.width < 0 || layout.margins.left < 0 || layout.margins.right < 0 || layout.margins.top < 0 ||
      layout.margins.bottom < 0)
    fuzz::Fail("a report length below 0");
  return 0;
}
