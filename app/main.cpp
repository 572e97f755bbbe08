// The program's entry point: the application object and the Qt dialogs,
// then the program (Program.h) for as long as one of its windows is open.

#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "Program.h"
#include "ui/Dialogs.h"
#include "ui/QtDialogs.h"

namespace {

// Whether a desktop is there to show windows on (or another Qt platform was
// chosen explicitly).
bool HasDisplay() {
  for (const char* variable : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(variable);
    if (value && *value) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (!HasDisplay()) {
    std::fprintf(stderr,
                 "Levrona needs a display to show its windows, and none was found (DISPLAY is not set).\n"
                 "Start it from a desktop session, or under a virtual display: xvfb-run ./run.sh\n");
    return 1;
  }
  QApplication app(argc, argv);
  ui::QtDialogs dialogs;
  ui::SetDialogs(&dialogs);
  return levbook::Run();
}
