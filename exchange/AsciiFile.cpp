#include "AsciiFile.h"

#include <QByteArray>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "db/Recordset.h"
#include "db/SqlText.h"
#include "vb/Conversions.h"
#include "vb/VbError.h"
#include "vb/Win1252.h"

namespace asciifile {
namespace {

// Key columns compared exactly as the layout spells them, and those
// compared upper-cased.
constexpr std::array<std::string_view, 9> kExactKeyColumns = {
    "TYPE", "FORM_NO", "RES_SCHOOL_DISTRICT_ID", "RES_COUNTY_ID", "COUNTY_ID", "SCHOOL_DISTRICT_ID",
    "SCHOOL_ID", "FISCAL_YEAR", "PERIOD_ID"};
constexpr std::array<std::string_view, 7> kUpperKeyColumns = {
    "SELPALOCATION", "CODE", "LCILICENSENUMBER", "NPSNPATYPEID", "LICENSENUMBER", "ROP", "ROP_DISTRICT"};

bool SameIgnoringCase(std::string_view a, std::string_view b) { return vb::UCase(std::string(a)) == vb::UCase(std::string(b)); }

[[noreturn]] void FileFailure(const std::string& path, const QString& reason) {
  throw vb::VbError(vb::err::PathFileAccessError,
                    "The file " + path + " could not be written: " + reason.toStdString());
}

}  // namespace

std::string ValueText(const vb::Variant& value) {
  if (value.IsNull() || value.IsEmpty()) return {};
  return vb::CStr(value);
}

bool Carriable(std::string_view text) {
  if (text.find_first_of(std::string_view(",\r\n\0", 4)) != std::string_view::npos) return false;
  // A character the set lacks (or a broken sequence) does not come back.
  return vb::FromWindows1252(vb::ToWindows1252(text)) == text;
}

namespace {

// The end of the line that begins at `p`: its first CR or LF, or `last`;
// `ascii` answers whether the bytes before it are all ASCII. Eight bytes
// are looked at at once while none of them ends the line (a search for CR
// and one for LF would each run on to the end of a file that has none of
// theirs).
const char* LineEnd(const char* p, const char* last, bool& ascii) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u, kHighs = 0x8080808080808080u;
  const auto hasZeroByte = [](std::uint64_t w) { return ((w - kOnes) & ~w & kHighs) != 0; };
  std::uint64_t seen = 0;
  for (std::uint64_t word; last - p >= 8; p += 8) {
    std::memcpy(&word, p, 8);
    if (hasZeroByte(word ^ (kOnes * '\r')) || hasZeroByte(word ^ (kOnes * '\n'))) break;
    seen |= word;
  }
  for (; p != last && *p != '\r' && *p != '\n'; ++p) seen |= static_cast<unsigned char>(*p);
  ascii = (seen & kHighs) == 0;
  return p;
}

}  // namespace

bool FileLines::Next(LinePlace& at, std::string& line) const {
  if (!Has(at)) return false;
  const char* const begin = bytes_.data() + at.offset;
  const char* const last = bytes_.data() + bytes_.size();
  bool ascii = false;
  const char* end = LineEnd(begin, last, ascii);
  // A line of ASCII is its own text (and reuses the buffer of the last).
  if (ascii)
    line.assign(begin, end);
  else
    line = vb::FromWindows1252(std::string_view(begin, static_cast<std::size_t>(end - begin)));
  if (end != last) end += *end == '\r' && end + 1 != last && end[1] == '\n' ? 2 : 1;
  at.offset = static_cast<std::size_t>(end - bytes_.data());
  ++at.number;
  return true;
}

namespace {

// Follows the lines of bytes that come in pieces: the number of the line
// being read and its length so far, so that a line that is too long is
// known as soon as it is read.
class LineScan {
 public:
  // Takes the next piece; false once a line is longer than kMaxLineBytes.
  bool Feed(std::string_view piece) {
    if (piece.empty()) return true;
    // The LF of a CR LF whose CR ended the piece before ends no line.
    std::size_t start = afterCr_ && piece[0] == '\n' ? 1 : 0;
    afterCr_ = false;
    std::size_t cr = piece.find('\r', start), lf = piece.find('\n', start);
    for (;;) {
      if (cr < start) cr = piece.find('\r', start);
      if (lf < start) lf = piece.find('\n', start);
      std::size_t end = std::min(cr, lf);
      if (end == std::string_view::npos) break;
      if ((length_ += end - start) > kMaxLineBytes) return false;
      ++line_;
      length_ = 0;
      if (piece[end] == '\r') {
        if (end + 1 == piece.size())
          afterCr_ = true;
        else if (piece[end + 1] == '\n')
          ++end;
      }
      start = end + 1;
    }
    return (length_ += piece.size() - start) <= kMaxLineBytes;
  }
  // The line being read, from 1.
  std::size_t Line() const { return line_; }

 private:
  std::size_t line_ = 1;
  std::size_t length_ = 0;
  bool afterCr_ = false;
};

ReadLines TooLong(std::size_t line) {
  ReadLines read;
  read.outcome = ReadLines::Outcome::LineTooLong;
  read.line = line;
  return read;
}

ReadLines Outcome(ReadLines::Outcome outcome) {
  ReadLines read;
  read.outcome = outcome;
  return read;
}

// The number after `key` in a text of "key value" lines, or in a text that
// is that number alone (key empty); nullopt when there is none.
std::optional<std::uint64_t> NumberIn(const std::string& path, std::string_view key) {
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.starts_with(key)) continue;
    std::istringstream rest(line.substr(key.size()));
    std::uint64_t number = 0;
    if (rest >> number) return number;
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

ReadLines LinesOf(std::string bytes) {
  LineScan scan;
  if (!scan.Feed(bytes)) return TooLong(scan.Line());
  ReadLines read;
  read.lines = FileLines(std::move(bytes));
  return read;
}

ReadLines ReadFileLines(const std::string& path, std::uint64_t memory) {
  std::ifstream in(path, std::ios::binary);
  std::error_code failed;
  const std::uintmax_t size = std::filesystem::file_size(path, failed);
  if (!in || failed) return Outcome(ReadLines::Outcome::Unreadable);
  if (size > memory || memory - size < kWorkingRoom) return Outcome(ReadLines::Outcome::TooLarge);
  try {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(size));
    LineScan scan;
    std::vector<char> piece(std::size_t{1} << 20);
    for (;;) {
      in.read(piece.data(), static_cast<std::streamsize>(piece.size()));
      const auto got = static_cast<std::size_t>(in.gcount());
      if (in.bad()) return Outcome(ReadLines::Outcome::Unreadable);
      const std::string_view read(piece.data(), got);
      if (!scan.Feed(read)) return TooLong(scan.Line());
      bytes.append(read);
      if (got < piece.size()) break;
    }
    ReadLines read;
    read.lines = FileLines(std::move(bytes));
    return read;
  } catch (const std::bad_alloc&) {
    return Outcome(ReadLines::Outcome::TooLarge);
  } catch (const std::length_error&) {
    return Outcome(ReadLines::Outcome::TooLarge);
  }
}

std::uint64_t AvailableMemory() {
  std::uint64_t available = std::numeric_limits<std::uint64_t>::max();
  if (const auto kib = NumberIn("/proc/meminfo", "MemAvailable:")) available = *kib * 1024;
  // Within a control group's limit (version 2), what it leaves.
  const auto limit = NumberIn("/sys/fs/cgroup/memory.max", "");
  const auto used = NumberIn("/sys/fs/cgroup/memory.current", "");
  if (limit && used) available = std::min(available, *limit > *used ? *limit - *used : 0);
  return available;
}

std::string Payload(std::string_view line) {
  const std::size_t comma = line.find(',');
  return std::string(comma == std::string_view::npos ? line : line.substr(comma + 1));
}

std::string TableNameOf(std::string_view line) { return std::string(line.substr(0, line.find(','))); }

namespace {
bool Blank(std::string_view line) { return line.find_first_not_of(' ') == std::string_view::npos; }
}  // namespace

long CountColumns(std::string_view line, std::string_view delimiter) {
  if (Blank(line) || delimiter.empty()) return 0;
  long count = 0;
  for (std::size_t at = line.find(delimiter); at != std::string_view::npos; at = line.find(delimiter, at + delimiter.size()))
    ++count;
  return count + 1;
}

std::optional<std::string> GetColValue(std::string_view line, std::string_view delimiter, long index) {
  if (Blank(line) || (delimiter != "," && delimiter != " ")) return std::nullopt;
  std::size_t start = 0;
  long count = 0;
  for (std::size_t at = line.find(delimiter); at != std::string_view::npos; at = line.find(delimiter, start)) {
    if (++count == index) return std::string(line.substr(start, at - start));
    start = at + 1;
  }
  if (index == count + 1 && start < line.size()) return std::string(line.substr(start));
  return std::nullopt;
}

bool IsKeyColumn(std::string_view fieldName) {
  if (std::find(kExactKeyColumns.begin(), kExactKeyColumns.end(), fieldName) != kExactKeyColumns.end()) return true;
  const std::string upper = vb::UCase(std::string(fieldName));
  return std::find(kUpperKeyColumns.begin(), kUpperKeyColumns.end(), upper) != kUpperKeyColumns.end();
}

Layout Layout::OfForm(db::Connection& conn, const vb::Variant& formNo) {
  db::SqlText q;
  // Rows of one line and column keep the order of their line numbers.
  q << "SELECT FIELD_NAME, COLUMN_NO, LINE_NAME FROM TABLE_INFO WHERE PAGE_NO = " << db::Param(formNo)
    << " ORDER BY LINE_ORDER, COLUMN_NO, Line_No";
  std::vector<LayoutRow> rows;
  const db::RecordsetPtr rs = db::Recordset::Query(q.Sql(), conn.shared_from_this(), q.Params());
  for (; !rs->Eof(); rs->MoveNext())
    rows.push_back({vb::TextOf(rs->Value(0)), vb::TextOf(rs->Value(1)), rs->Value(2)});
  return Layout(std::move(rows));
}

bool Layout::TwoColumn(TwoColumnTest test) const {
  const auto has = [&](auto member) {
    return std::any_of(rows_.begin(), rows_.end(), [&](const LayoutRow& row) { return SameIgnoringCase(row.*member, "B"); });
  };
  if (has(&LayoutRow::columnNo)) return true;
  return test == TwoColumnTest::ColumnBOrFieldB && has(&LayoutRow::fieldName);
}

std::string Layout::Label(const std::string& column, bool twoColumn) const {
  const auto row = std::find_if(rows_.begin(), rows_.end(),
                                [&](const LayoutRow& r) { return SameIgnoringCase(r.fieldName, column); });
  if (row == rows_.end()) return column;
  const std::string lineName = vb::TextOf(row->lineName);
  if (lineName.empty() || IsKeyColumn(row->fieldName)) return column;
  if (!twoColumn) return lineName;
  return lineName + (row->columnNo == "A" ? "-E" : "-H");
}

LineWriter::LineWriter(const std::string& path) : file_(std::make_unique<QSaveFile>(QString::fromStdString(path))), path_(path) {
  if (!file_->open(QIODevice::WriteOnly)) FileFailure(path_, file_->errorString());
}

LineWriter::~LineWriter() {
  if (file_ && file_->isOpen()) file_->cancelWriting();
}

void LineWriter::WriteLine(std::string_view text) {
  bytes_ += vb::ToWindows1252(text);
  bytes_ += "\r\n";
  ends_.push_back(bytes_.size());
}

void LineWriter::Rewind(long lines) {
  if (lines < 0 || lines > Lines()) return;
  ends_.resize(static_cast<std::size_t>(lines));
  bytes_.resize(ends_.empty() ? 0 : ends_.back());
}

void LineWriter::Commit() {
  const auto size = static_cast<qint64>(bytes_.size());
  if (file_->write(bytes_.data(), size) != size) FileFailure(path_, file_->errorString());
  if (!file_->commit()) FileFailure(path_, file_->errorString());
}

}  // namespace asciifile
