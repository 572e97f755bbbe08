/*
 * Lists the system printers plus a PDF printer and keeps the job printer and orientation in
 * function statics. SetUpJob points a QPrinter either at a named system printer or at a PDF file.
 * The PDF file is chosen by a save dialog, or inside a PdfRun by one folder prompt followed by a
 * free file name for each job. PrintText and PrintPages both depend on SetUpJob. The printers()
 * seam can be replaced through SetPrinters, as in tests.
 */
#include "ui/Printers.h"
#include "ui/Seam.h"

#include <optional>

#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextDocument>

#include "ui/Dialogs.h"

namespace ui {
namespace {

class SystemPrinters final : public Printers {
 public:
  std::vector<std::string> Names() override {
    std::vector<std::string> names;
    for (const QString& name : QPrinterInfo::availablePrinterNames()) names.push_back(name.toStdString());
    // The PDF printer is always listed, after every system printer.
    names.emplace_back(PdfPrinterName);
    return names;
  }
  std::string DefaultName() override {
    const QString name = QPrinterInfo::defaultPrinterName();
    // With no system default printer, the PDF printer is the default.
    return name.isEmpty() ? std::string(PdfPrinterName) : name.toStdString();
  }
  bool PrintText(const std::string& printerName, const std::string& text) override {
    QPrinter printer;
    if (!SetUpJob(printer, printerName)) return false;
    QTextDocument document;
    document.setPlainText(QString::fromStdString(text));
    document.print(&printer);
    return printer.printerState() != QPrinter::Error;
  }
  JobOutcome PrintPages(const std::string& printerName, const PaintedJob& job) override {
    QPrinter printer(QPrinter::HighResolution);
    if (!SetUpJob(printer, printerName)) {
      // For the PDF printer, SetUpJob fails only when no target was chosen, which counts as a
      // cancel; for any other name it fails when no such printer exists.
      return printerName == PdfPrinterName ? JobOutcome::Cancelled : JobOutcome::Failed;
    }
    printer.setDocName(QString::fromStdString(job.Title()));
    // Full-page mode with zero margins puts PaintPage's origin at the paper's corner; this Letter
    // layout replaces the orientation that SetUpJob set with the job's own.
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter),
                                      job.Orientation() == OrientationLandscape ? QPageLayout::Landscape
                                                                                : QPageLayout::Portrait,
                                      QMarginsF()));
    QPainter painter;
    if (!painter.begin(&printer)) return JobOutcome::Failed;
    // Pages are numbered from 1 and newPage runs only between them; save and restore keep one
    // page's painter settings from reaching the next page.
    for (int page = 1; page <= job.PageCount(); ++page) {
      if (page > 1 && !printer.newPage()) return JobOutcome::Failed;
      painter.save();
      job.PaintPage(painter, page);
      painter.restore();
    }
    painter.end();
    return printer.printerState() == QPrinter::Error ? JobOutcome::Failed : JobOutcome::Printed;
  }
};

int& Orientation() {
  static int orientation = OrientationPortrait;
  return orientation;
}

std::string& ChosenPrinter() {
  static std::string name;
  return name;
}

// The open PDF run: whether its folder was asked, the answer, and the name
// of its next job.
struct OpenPdfRun {
  // open is true while a PdfRun exists; asked is true once the folder prompt has been shown during
  // that run.
  bool open = false;
  bool asked = false;
  std::optional<std::string> folder;
  std::string nextName;
};

OpenPdfRun& Run() {
  static OpenPdfRun run;
  return run;
}

// The run's target of its next job: a file of the folder not taken yet.
std::optional<std::string> RunTarget() {
  OpenPdfRun& run = Run();
  // The folder is asked for once per run; a cancel is remembered, so every later job in the run
  // gets nullopt without a new prompt.
  if (!run.asked) {
    run.asked = true;
    FileDialogRequest request;
    request.title = "Print to PDF: the folder of the reports";
    run.folder = dialogs().ChooseFolder(request);
  }
  if (!run.folder) return std::nullopt;
  const QDir folder(QString::fromStdString(*run.folder));
  const QString base = QString::fromStdString(run.nextName.empty() ? std::string("Report") : run.nextName);
  QString path = folder.filePath(base + ".pdf");
  // nextName is not cleared after a job, so repeated jobs reuse the same base. For example, with
  // Sales.pdf and Sales (2).pdf present, the next target is Sales (3).pdf, and no file is
  // overwritten.
  for (int n = 2; QFileInfo::exists(path); ++n) path = folder.filePath(base + QString(" (%1).pdf").arg(n));
  return path.toStdString();
}

}  // namespace

Printers& printers() {
  static SystemPrinters system;
  return SeamSlot<Printers>::Get(system);
}

Printers* SetPrinters(Printers* p) { return SeamSlot<Printers>::Set(p); }

// An empty choice falls back to whatever printer is the default at the moment of the call.
std::string JobPrinter() { return ChosenPrinter().empty() ? printers().DefaultName() : ChosenPrinter(); }

void SetJobPrinter(const std::string& name) { ChosenPrinter() = name; }

int JobOrientation() { return Orientation(); }

void SetJobOrientation(int orientation) {
  // Any value other than landscape is stored as portrait.
  Orientation() = orientation == OrientationLandscape ? OrientationLandscape : OrientationPortrait;
}

bool SetUpJob(QPrinter& printer, const std::string& printerName) {
  if (printerName == PdfPrinterName) {
    std::optional<std::string> target;
    // Inside an open run, jobs go to numbered files in the run's folder and no save dialog is
    // shown.
    if (Run().open) {
      target = RunTarget();
    } else {
      FileDialogRequest request;
      request.title = PdfPrinterName;
      request.filter = "PDF (*.pdf)|*.pdf";
      request.defaultSuffix = "pdf";  // a name typed without it is still a PDF file
      target = dialogs().SaveFile(request);
    }
    if (!target) return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(*target));
  } else {
    const QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(printerName));
    // An unknown printer name gives a null QPrinterInfo, and the job is refused.
    if (info.isNull()) return false;
    printer.setPrinterName(info.printerName());
  }
  // Text jobs keep this orientation; PrintPages later overrides it with the job's own.
  printer.setPageOrientation(JobOrientation() == OrientationLandscape ? QPageLayout::Landscape
                                                                       : QPageLayout::Portrait);
  return true;
}

// Each PdfRun starts a fresh run with no folder asked for yet; its destructor resets the state, so
// a later PDF job shows the save dialog again.
PdfRun::PdfRun() { Run() = OpenPdfRun{true, false, std::nullopt, {}}; }

PdfRun::~PdfRun() { Run() = OpenPdfRun{}; }

void PdfRun::NameNextJob(const std::string& name) {
  // Outside a run, names are ignored.
  if (!Run().open) return;
  std::string safe = name;
  for (char& c : safe) {
    // Path separators, colons and control characters become '-', so "Q1/Q2: East" becomes "Q1-Q2-
    // East".
    if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20) c = '-';
  }
  Run().nextName = safe;
}

}  // namespace ui
