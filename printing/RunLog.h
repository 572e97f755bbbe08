#pragma once
// The log of a print run: the command that runs a batch writes each
// program's and agency's part of a line, and the report printers it calls
// end the line with their note. The command shows the log in the status
// window when the run ends. A step that is tried again starts from the log
// as it was before the step (Mark, BackTo), so that no line is written
// twice.
//
//   printing::RunLog log;
//   log += "\tLEA: 10017";
//   modMain::PrintEntryScreenForm(param, "Tax", &log);
//   // log.Text() == "\tLEA: 10017\t- Number of Record(s) Printed = 3\r\n"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace printing {

// The texts that more than one print command writes into its run log. The
// notes that end an agency's line follow a tab (RunLog::Note) or a blank.
inline constexpr const char* kCancelledNote = "- Cancelled";
inline constexpr const char* kNotPrintedNote = "- Not printed";
inline constexpr const char* kNoRecordsToPrintNote = "- No Records to Print";
inline constexpr const char* kNoReportAvailable = "No report available";  // the message; "- " before it, the note
inline constexpr const char* kPrintFailedNote = " - Print Failed";
inline constexpr const char* kPrintCompleted = "Print Operation Completed.";
inline constexpr const char* kReportsPrinting = "Reports Printing.. Date & Time: ";

// What the status window shows at the end of a batch of reports: "<kind>
// Reports Printing.. Date & Time: " and the stamp, a blank line, the body,
// and " Print Operation Completed." on a line of its own.
std::string ReportsRunText(std::string_view kind, std::string_view stamp, std::string_view body);

class RunLog {
 public:
  RunLog() = default;
  explicit RunLog(std::string text) : text_(std::move(text)) {}

  const std::string& Text() const { return text_; }
  // Appends the text as it stands.
  RunLog& operator+=(std::string_view text) {
    text_ += text;
    return *this;
  }
  // A printer's note ends the current line: a tab, the note and CR LF.
  void Note(std::string_view note);
  // Ends the current line unless it has ended already.
  void EndLine();
  // The log as it stands now, and the log taken back to it.
  std::size_t Mark() const { return text_.size(); }
  void BackTo(std::size_t mark) { text_.resize(mark); }
  // Empties the log and answers what it held.
  std::string Take();

 private:
  std::string text_;
};

}  // namespace printing
