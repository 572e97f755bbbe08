/*
 * Writes the run log's line endings and the end-of-batch status text. Take moves the text out and
 * leaves the log empty for the next run.
 */
#include "RunLog.h"

#include "vb/Conversions.h"

namespace printing {

void RunLog::Note(std::string_view note) {
  text_ += '\t';
  text_ += note;
  text_ += vb::kCrLf;
}

void RunLog::EndLine() {
  if (!text_.ends_with(vb::kCrLf)) text_ += vb::kCrLf;
}

std::string ReportsRunText(std::string_view kind, std::string_view stamp, std::string_view body) {
  std::string text(kind);
  text += kReportsPrinting;
  text += stamp;
  text += vb::kCrLf;
  text += vb::kCrLf;
  text += body;
  text += vb::kCrLf;
  text += ' ';
  text += kPrintCompleted;
  return text;
}

std::string RunLog::Take() {
  std::string text = std::move(text_);
  // A moved-from string's contents are unspecified, so the log is cleared explicitly.
  text_.clear();
  return text;
}

}  // namespace printing
