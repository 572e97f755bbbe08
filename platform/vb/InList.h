#pragma once
// Whether a list holds a value: the one "is it in the list" of the program,
// for any list (vector, array, braced list) and any kind of value:
//
//   vb::InList(kSummarySet, formNo)             // equal values
//   vb::InList({2, 3, 4}, vb::CDbl(type))       // the list takes the value's type
//   vb::InList(columns, name, vb::TextEquals)   // texts, ignoring case

#include <functional>
#include <initializer_list>
#include <type_traits>

namespace vb {

template <class List, class Value, class Equal = std::equal_to<>>
bool InList(const List& list, const Value& value, Equal equal = {}) {
  for (const auto& item : list)
    if (equal(item, value)) return true;
  return false;
}

template <class Value, class Equal = std::equal_to<>>
bool InList(std::initializer_list<std::type_identity_t<Value>> list, const Value& value, Equal equal = {}) {
  return InList<std::initializer_list<Value>, Value, Equal>(list, value, equal);
}

}  // namespace vb
