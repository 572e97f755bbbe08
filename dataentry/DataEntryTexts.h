#pragma once
// The questions that the data-entry windows share (the tax form, the record
// navigator, the notes, the correction reason and the copy of P-1 data):
// each text once, each window with its own buttons and default.

namespace dataentry {

inline constexpr const char* kSaveTitle = "Save Data?";
inline constexpr const char* kSaveQuestion = "Do you want to save the data?";
inline constexpr const char* kDeleteTitle = "Delete?";
inline constexpr const char* kDeleteQuestion = "Do you really want to delete?";
inline constexpr const char* kNothingToDelete = "No record(s) to delete";

}  // namespace dataentry
