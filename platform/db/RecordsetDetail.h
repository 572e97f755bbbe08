#pragma once
// The rows behind a record set and its clones. Internal to platform/db.

#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "db/Recordset.h"

namespace db::detail {

// A field's value as callers see it: a field of a new row that was never
// assigned (Empty) reads as Null.
inline const vb::Variant& NullIfEmpty(const vb::Variant& v) { return v.IsEmpty() ? vb::Null : v; }

// The values of a store's rows, side by side in blocks that the store owns,
// so that a row takes no allocation of its own. Blocks grow to 2 MiB and
// from there on are mapped as huge pages where the system offers them: each
// fresh 4 KiB page costs the kernel a fault, and for a set of many rows
// those faults took more time than reading the rows.
class ValueBlocks {
 public:
  ValueBlocks() = default;
  ~ValueBlocks();
  ValueBlocks(const ValueBlocks&) = delete;
  ValueBlocks& operator=(const ValueBlocks&) = delete;

  // Room for `count` values, each Empty, which stays in place until the
  // blocks end.
  std::span<vb::Variant> Allocate(std::size_t count);

 private:
  struct Block {
    vb::Variant* values;
    std::size_t capacity;
    std::size_t used;
    bool mapped;  // by the system, else from operator new
  };
  std::vector<Block> blocks_;
};

struct Row {
  std::span<vb::Variant> values;  // in the store's blocks; Empty marks a field of a new row that was never assigned
  // The values as read of the fields changed since, each kept at its first
  // change (a row's first change copies one value, not the row).
  using Originals = std::vector<std::pair<int, vb::Variant>>;
  std::unique_ptr<Originals> original;
  RecordStatus status = RecordStatus::Unmodified;
  bool gone = false;  // deleted and written, or added and cancelled

  bool Visible() const { return !gone && status != RecordStatus::Deleted; }
  const vb::Variant& OriginalOf(int index) const {
    if (original)
      for (const auto& [field, value] : *original)
        if (field == index) return value;
    return values[static_cast<std::size_t>(index)];
  }
  // Keeps the field's value as read, before its first change.
  void KeepOriginal(int index) {
    if (!original) original = std::make_unique<Originals>();
    for (const auto& kept : *original)
      if (kept.first == index) return;
    original->emplace_back(index, values[static_cast<std::size_t>(index)]);
  }
  // Puts the values as read back.
  void PutOriginalBack() {
    if (original)
      for (const auto& [field, value] : *original) values[static_cast<std::size_t>(field)] = value;
  }
};

// Names compared without regard to ASCII letter case, looked up without
// making a lower-cased copy.
struct NoCaseHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const noexcept;
};
struct NoCaseEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const noexcept;
};

}  // namespace db::detail

namespace db {

// The columns of a record set and their names, which do not change while it
// is open; record sets of the same query share them (Statement::KeepColumns).
struct ResultColumns {
  std::vector<FieldMeta> fields;
  std::unordered_map<std::string, int, detail::NoCaseHash, detail::NoCaseEqual> names;  // the name, and "table.column"

  explicit ResultColumns(std::vector<FieldMeta> f);
  int Find(std::string_view name) const;
};

}  // namespace db

namespace db::detail {

struct RowStore {
  std::shared_ptr<const ResultColumns> columns;
  ValueBlocks values;  // the rows' values; declared before the rows, which refer to them
  std::deque<Row> rows;
  std::uint64_t version = 1;  // changes whenever rows appear or disappear

  const std::vector<FieldMeta>& Fields() const { return columns->fields; }
  int Find(std::string_view name) const { return columns->Find(name); }
  // A new row at the end, its values Empty.
  Row& AddRow() {
    Row& row = rows.emplace_back();
    row.values = values.Allocate(columns->fields.size());
    return row;
  }
};

std::string LowerAscii(std::string_view s);

// Error 3265 for a field name that a record set does not have, naming it.
[[noreturn]] void RaiseUnknownField(std::string_view name);

// A parsed filter criteria text.
class FilterExpr {
 public:
  virtual ~FilterExpr() = default;
  virtual bool Matches(const Row& row) const = 0;
  // Raises error 3001 for a criteria text that cannot be read and 3265 for
  // an unknown field.
  static std::shared_ptr<FilterExpr> Parse(std::string_view criteria, const RowStore& store);
};

// Parses "A, B DESC" into field indexes and directions.
std::vector<std::pair<int, bool>> ParseSort(std::string_view spec, const RowStore& store);
// Orders two rows by the sort keys; Null before every value.
bool SortLess(const Row& a, const Row& b, const std::vector<std::pair<int, bool>>& keys);

}  // namespace db::detail
