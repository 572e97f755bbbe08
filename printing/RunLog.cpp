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

std::string RunLog::Take() {
  std::string text = std::move(text_);
  text_.clear();
  return text;
}

}  // namespace printing
