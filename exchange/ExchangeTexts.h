#pragma once
// The texts that more than one of the exchange's windows and runs show:
// their messages and the parts of their status reports, each once.

namespace exchangetexts {

// The import windows' messages about the chosen file.
inline constexpr const char* kImportFileNotAvailable = "Import file is not available";
inline constexpr const char* kInvalidImportFile = "Import process cannot be completed. Invalid file selected.";

// The status reports' lines, each followed by its value.
inline constexpr const char* kImportDateTime = "Import Date & Time: ";
inline constexpr const char* kExportDateTime = "Export Date & Time: ";
inline constexpr const char* kAsciiFileName = "ASCII Data FileName: ";
inline constexpr const char* kCertifiedFileName = "Certified Data FileName: ";
inline constexpr const char* kImportGroup = "Import Group: ";
inline constexpr const char* kExportGroup = "Export Group: ";
inline constexpr const char* kRecordsOverwritten = "\tNumber of Records Overwritten = ";
inline constexpr const char* kRecordsExported = "-- Number of Records Exported = ";
inline constexpr const char* kImportCompleted = "Import Operation Completed.";

}  // namespace exchangetexts
