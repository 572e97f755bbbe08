#pragma once
// A maker is how an earlier part of the program reaches a window or a
// command of a later one: the earlier module keeps it, the later module's
// Install sets it at start, and the program installs every one. A maker
// used before anything set it is therefore a programming error, raised as
// such (std::logic_error naming its setter), never a message to the user:
//
//   std::unique_ptr<QWidget> window = ui::Installed(exportWindow, "frmMain::SetExportWindow")();

#include <stdexcept>
#include <string>
#include <string_view>

namespace ui {

template <class Maker>
const Maker& Installed(const Maker& maker, std::string_view setter) {
  if (!maker) throw std::logic_error("No maker installed: " + std::string(setter) + " was never called");
  return maker;
}

}  // namespace ui
