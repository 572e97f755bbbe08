// Variant values: their types, the classic arithmetic and comparison.

#include "vb/Variant.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "vb/Conversions.h"
#include "vb/Internal.h"

namespace vb {

bool Variant::IsNumeric() const {
  switch (Type()) {
    case VarType::Boolean:
    case VarType::Integer:
    case VarType::Long:
    case VarType::Double:
    case VarType::Currency:
    case VarType::Decimal: return true;
    default: return false;
  }
}

namespace {

// An operand of arithmetic, taken to the type it counts as. The ranks are
// ordered: the result of an operation takes the higher rank of the two.
enum class Rank { Integer, Long, Currency, Double, Decimal };

// Only the fields that belong to the rank hold the value. A Date is carried as Rank::Double in
// real, and the date flag lets add and subtract tell it from a plain Double.
struct Operand {
  Rank rank = Rank::Integer;
  bool date = false;
  std::int64_t whole = 0;  // Integer, Long
  Currency currency;
  double real = 0;         // Double, Date
  Decimal decimal;
};

Operand OperandOf(const Variant& v) {
  Operand op;
  switch (v.Type()) {
    // Empty keeps the defaults, so it counts as Integer 0.
    case VarType::Empty: break;
    // True counts as -1 and False as 0, both at Integer rank.
    case VarType::Boolean: op.whole = v.AsBool() ? -1 : 0; break;
    case VarType::Integer: op.whole = v.AsInteger(); break;
    case VarType::Long:
      op.rank = Rank::Long;
      op.whole = v.AsLong();
      break;
    case VarType::Double:
      op.rank = Rank::Double;
      op.real = v.AsDouble();
      break;
    case VarType::Date:
      op.rank = Rank::Double;
      op.date = true;
      op.real = v.AsDate().serial;
      break;
    case VarType::Currency:
      op.rank = Rank::Currency;
      op.currency = v.AsCurrency();
      break;
    case VarType::Decimal:
      op.rank = Rank::Decimal;
      op.decimal = v.AsDecimal();
      break;
    case VarType::String: {
      std::optional<double> number = detail::ParseDouble(v.AsString());
      // A text takes part only when it parses as a number, and it then counts as a Double; any
      // other text raises a type mismatch.
      if (!number) Raise(err::TypeMismatch);
      op.rank = Rank::Double;
      op.real = *number;
      break;
    }
    // Null reaches this point only from callers that did not return Null first.
    case VarType::Null: Raise(err::InvalidUseOfNull);
    default: Raise(err::TypeMismatch);
  }
  return op;
}

// Conversions from the operand's own rank. Callers pass the wider rank of the two operands, so a
// value is only taken upward: whole numbers to Currency or Double, Currency to Decimal, and so on.
double RealOf(const Operand& op) {
  switch (op.rank) {
    case Rank::Integer:
    case Rank::Long: return static_cast<double>(op.whole);
    case Rank::Currency: return op.currency.ToDouble();
    case Rank::Double: return op.real;
    case Rank::Decimal: return op.decimal.ToDouble();
  }
  return 0;
}

Currency CurrencyOf(const Operand& op) {
  switch (op.rank) {
    case Rank::Integer:
    // whole holds at most a 32-bit value, so multiplying by 10000 fits in 64 bits.
    case Rank::Long: return Currency{op.whole * 10000};
    case Rank::Currency: return op.currency;
    case Rank::Double: return Currency::FromDouble(op.real);
    case Rank::Decimal: return detail::CurrencyFromDecimal(op.decimal);
  }
  return {};
}

Decimal DecimalOf(const Operand& op) {
  switch (op.rank) {
    case Rank::Integer:
    case Rank::Long: return Decimal(op.whole);
    case Rank::Currency: return detail::DecimalFromCurrency(op.currency);
    case Rank::Double: return Decimal::FromDouble(op.real);
    case Rank::Decimal: return op.decimal;
  }
  return {};
}

// A whole-number result: Integer when both operands were Integer and it
// fits, else Long when it fits, else Double (the classic widening).
Variant WholeResult(std::int64_t value, Rank rank) {
  // Integer results stay Integer only within 16 bits, and Long rank never narrows back to Integer.
  // For example, Integer 30000 + 30000 = 60000 becomes a Long. FromInt64 turns values beyond 32
  // bits into a Double, so Long 2000000000 + 2000000000 becomes a Double.
  if (rank == Rank::Integer && value >= INT16_MIN && value <= INT16_MAX) {
    return Variant(static_cast<std::int16_t>(value));
  }
  return Variant::FromInt64(value);
}

// Infinities and NaN are both not finite, so any of them raises an overflow instead of becoming a
// result.
Variant RealResult(double value) {
  if (!std::isfinite(value)) Raise(err::Overflow);
  return Variant(value);
}

Variant DateResult(double serial) {
  detail::CheckDateRange(serial);
  return Variant(Date{serial});
}

// Currency * Currency: the product of the scaled values has eight places;
// round it half to even back to four.
Currency MultiplyCurrency(Currency a, Currency b) {
  // The product of two 64-bit scaled values can exceed 64 bits, so it is formed in 128 bits before
  // scaling back.
  const __int128 product = static_cast<__int128>(a.scaled) * b.scaled;
  __int128 q = product / 10000;
  const __int128 r = product % 10000;
  const __int128 twice = (r < 0 ? -r : r) * 2;
  // Rounding half away from zero happens only past the half. On an exact half, an odd quotient is
  // moved away from zero. For example, 35000 gives q=3, r=5000 and rounds to 4; 25000 stays 2;
  // -35000 gives q=-3, and -3 & 1 is 1, so it becomes -4.
  if (twice > 10000 || (twice == 10000 && (q & 1) != 0)) q += product < 0 ? -1 : 1;
  if (q > std::numeric_limits<std::int64_t>::max() || q < std::numeric_limits<std::int64_t>::min()) {
    Raise(err::Overflow);
  }
  return Currency{static_cast<std::int64_t>(q)};
}

bool EitherIsNull(const Variant& a, const Variant& b) { return a.IsNull() || b.IsNull(); }

Variant AddOrSubtract(const Variant& a, const Variant& b, bool subtract) {
  // Two amounts (a form's totals add up these) need no general operands.
  if (a.Type() == VarType::Currency && b.Type() == VarType::Currency) {
    std::int64_t result;
    const std::int64_t cx = a.AsCurrency().scaled, cy = b.AsCurrency().scaled;
    if (subtract ? __builtin_sub_overflow(cx, cy, &result) : __builtin_add_overflow(cx, cy, &result))
      Raise(err::Overflow);
    return Variant(Currency{result});
  }
  if (EitherIsNull(a, b)) return Null;
  // Joining texts applies only to +. For -, a text is converted as a number by OperandOf.
  if (!subtract) {
    // + joins texts; Empty next to a text counts as "".
    if (a.IsString() && (b.IsString() || b.IsEmpty())) return Variant(a.AsString() + (b.IsString() ? b.AsString() : ""));
    if (a.IsEmpty() && b.IsString()) return b;
  }
  const Operand x = OperandOf(a), y = OperandOf(b);
  // Date + number and Date - number stay dates; Date - Date is a number of days.
  if (subtract ? x.date != y.date : x.date || y.date) {
    const double rx = RealOf(x), ry = RealOf(y);
    return DateResult(subtract ? rx - ry : rx + ry);
  }
  // The Rank enumerators are declared in widening order, so the larger one is the wider type.
  const Rank rank = std::max(x.rank, y.rank);
  switch (rank) {
    case Rank::Integer:
    // Both operands fit in 32 bits, so the 64-bit sum cannot overflow; WholeResult then picks the
    // type.
    case Rank::Long: return WholeResult(subtract ? x.whole - y.whole : x.whole + y.whole, rank);
    case Rank::Currency: {
      std::int64_t result;
      const std::int64_t cx = CurrencyOf(x).scaled, cy = CurrencyOf(y).scaled;
      if (subtract ? __builtin_sub_overflow(cx, cy, &result) : __builtin_add_overflow(cx, cy, &result)) {
        Raise(err::Overflow);
      }
      return Variant(Currency{result});
    }
    case Rank::Double: return RealResult(subtract ? RealOf(x) - RealOf(y) : RealOf(x) + RealOf(y));
    case Rank::Decimal: return Variant(subtract ? DecimalOf(x) - DecimalOf(y) : DecimalOf(x) + DecimalOf(y));
  }
  return {};
}

Variant WholeDivision(const Variant& a, const Variant& b, bool remainder) {
  if (EitherIsNull(a, b)) return Null;
  // Both operands are rounded to Longs, half to even, as CLng rounds them.
  const Operand x = OperandOf(a), y = OperandOf(b);
  const std::int64_t dividend = CLng(a), divisor = CLng(b);
  if (divisor == 0) Raise(err::DivisionByZero);
  // C++ truncates toward zero, so a remainder takes the dividend's sign. For example, -7 Mod 2
  // gives -1.
  const std::int64_t result = remainder ? dividend % divisor : dividend / divisor;
  // Any operand above Integer rank, including Double or Currency, makes the result a Long.
  const Rank rank = std::max(x.rank, y.rank) == Rank::Integer ? Rank::Integer : Rank::Long;
  if (result > INT32_MAX) Raise(err::Overflow);  // only -2147483648 \ -1
  return WholeResult(result, rank);
}

}  // namespace

Variant operator+(const Variant& a, const Variant& b) { return AddOrSubtract(a, b, false); }

Variant operator-(const Variant& a, const Variant& b) { return AddOrSubtract(a, b, true); }

Variant operator*(const Variant& a, const Variant& b) {
  if (EitherIsNull(a, b)) return Null;
  const Operand x = OperandOf(a), y = OperandOf(b);
  const Rank rank = std::max(x.rank, y.rank);
  switch (rank) {
    case Rank::Integer:
    // Two values of at most 32 bits multiply within 64 bits, and WholeResult widens the result as
    // needed.
    case Rank::Long: return WholeResult(x.whole * y.whole, rank);
    case Rank::Currency: return Variant(MultiplyCurrency(CurrencyOf(x), CurrencyOf(y)));
    case Rank::Double: return RealResult(RealOf(x) * RealOf(y));
    case Rank::Decimal: return Variant(DecimalOf(x) * DecimalOf(y));
  }
  return {};
}

Variant operator/(const Variant& a, const Variant& b) {
  if (EitherIsNull(a, b)) return Null;
  const Operand x = OperandOf(a), y = OperandOf(b);
  // A Decimal on either side keeps the division in Decimal. Otherwise every rank, Currency
  // included, is divided as a double.
  if (x.rank == Rank::Decimal || y.rank == Rank::Decimal) {
    const Decimal dx = DecimalOf(x), dy = DecimalOf(y);
    // 0/0 raises an overflow, while any other x/0 raises division by zero. The same rule holds for
    // doubles below.
    if (dy.IsZero()) Raise(dx.IsZero() ? err::Overflow : err::DivisionByZero);
    return Variant(dx / dy);
  }
  const double rx = RealOf(x), ry = RealOf(y);
  if (ry == 0) Raise(rx == 0 ? err::Overflow : err::DivisionByZero);
  return RealResult(rx / ry);
}

Variant Variant::operator-() const {
  switch (Type()) {
    case VarType::Null: return Null;
    // Negating Empty gives Integer 0.
    case VarType::Empty: return Variant(std::int16_t{0});
    // Booleans count as -1 or 0, so True negates to 1 and False to 0.
    case VarType::Boolean: return Variant(static_cast<std::int16_t>(AsBool() ? 1 : 0));
    // Going through 64 bits lets -(-32768) widen to a Long instead of wrapping.
    case VarType::Integer: return WholeResult(-static_cast<std::int64_t>(AsInteger()), Rank::Integer);
    case VarType::Long: return WholeResult(-static_cast<std::int64_t>(AsLong()), Rank::Long);
    case VarType::Double: return Variant(-AsDouble());
    case VarType::Date: return DateResult(-AsDate().serial);
    case VarType::Currency:
      // The smallest 64-bit value has no positive counterpart, so negating it raises an overflow.
      if (AsCurrency().scaled == std::numeric_limits<std::int64_t>::min()) Raise(err::Overflow);
      return Variant(Currency{-AsCurrency().scaled});
    case VarType::Decimal: return Variant(-AsDecimal());
    // A text negates as its parsed Double. OperandOf raises a type mismatch for a text that is no
    // number.
    case VarType::String: return Variant(-OperandOf(*this).real);
    default: Raise(err::TypeMismatch);
  }
}

Variant IntDiv(const Variant& a, const Variant& b) { return WholeDivision(a, b, false); }

Variant Mod(const Variant& a, const Variant& b) { return WholeDivision(a, b, true); }

Variant Pow(const Variant& a, const Variant& b) {
  if (EitherIsNull(a, b)) return Null;
  const double base = RealOf(OperandOf(a)), exponent = RealOf(OperandOf(b));
  // 0 raised to a negative power raises an invalid procedure call before pow is called.
  if (base == 0 && exponent < 0) Raise(err::InvalidProcedureCall);
  const double result = std::pow(base, exponent);
  if (std::isnan(result)) Raise(err::InvalidProcedureCall);  // a negative base with a fractional exponent
  return RealResult(result);
}

Variant Concat(const Variant& a, const Variant& b) {
  // When only one side is Null, the result is still a text built from both sides.
  if (a.IsNull() && b.IsNull()) return Null;
  return Variant(TextOf(a) + TextOf(b));
}

// --- Comparison.

namespace {

int Sign(int c) { return c < 0 ? -1 : (c > 0 ? 1 : 0); }

template <typename T>
int Order(const T& x, const T& y) {
  return x < y ? -1 : (y < x ? 1 : 0);
}

// Decimal against a double: exact within the decimal range, by size beyond it.
int CompareDecimalOperands(const Operand& x, const Operand& y) {
  // This is the largest magnitude a Decimal holds. A double beyond it cannot be converted, so the
  // comparison falls back to doubles.
  constexpr double kDecimalLimit = 7.9228162514264337593543950335e28;
  for (const Operand* op : {&x, &y}) {
    // The negated test also sends NaN to the double comparison, where Order answers 0.
    if (op->rank == Rank::Double && !(std::fabs(op->real) < kDecimalLimit)) {
      return Order(RealOf(x), RealOf(y));
    }
  }
  const Decimal dx = DecimalOf(x), dy = DecimalOf(y);
  return Order(dx, dy);
}

int CompareNumbers(const Operand& x, const Operand& y) {
  const Rank rank = std::max(x.rank, y.rank);
  switch (rank) {
    case Rank::Integer:
    case Rank::Long: return Order(x.whole, y.whole);
    case Rank::Currency: return Order(CurrencyOf(x).scaled, CurrencyOf(y).scaled);
    case Rank::Double: return Order(RealOf(x), RealOf(y));
    case Rank::Decimal: return CompareDecimalOperands(x, y);
  }
  return 0;
}

int CompareTexts(const std::string& a, const std::string& b, CompareMethod method) {
  // Sign maps any result of the comparer onto -1, 0 or 1.
  if (method == CompareMethod::Text) return Sign(detail::CompareIgnoringCase(a, b));
  return Sign(a.compare(b));
}

bool IsNumberLike(const Variant& v) { return v.IsNumeric() || v.Type() == VarType::Date; }

}  // namespace

std::optional<int> Compare(const Variant& a, const Variant& b, CompareMethod method) {
  if (a.IsNull() || b.IsNull()) return std::nullopt;
  // Two whole numbers or amounts of one kind (record set sorts and filters
  // compare mostly these) need no general operands.
  const auto order = [](auto x, auto y) { return (x > y) - (x < y); };
  if (a.Type() == b.Type()) {
    switch (a.Type()) {
      case VarType::Integer: return order(a.AsInteger(), b.AsInteger());
      case VarType::Long: return order(a.AsLong(), b.AsLong());
      case VarType::Currency: return order(a.AsCurrency().scaled, b.AsCurrency().scaled);
      default: break;
    }
  }
  // Objects are rejected only after the same-type fast paths, which never involve objects.
  if (a.Type() == VarType::Object || b.Type() == VarType::Object) Raise(err::TypeMismatch);
  // A static empty text lets Empty compare as "" without building a string on each call.
  static const std::string kEmptyText;
  if (a.IsString() || b.IsString()) {
    if (a.IsString() && b.IsString()) return CompareTexts(a.AsString(), b.AsString(), method);
    // Empty next to a text is ""; a number is below any text.
    if (a.IsEmpty()) return CompareTexts(kEmptyText, b.AsString(), method);
    if (b.IsEmpty()) return CompareTexts(a.AsString(), kEmptyText, method);
    // Empty, Null and Object are already handled, so the side that is not text is a number,
    // Boolean or Date. A number answers -1, and a text answers 1.
    return IsNumberLike(a) ? -1 : 1;
  }
  // Empty against Empty compares as 0 against 0. A Date takes part through its serial at Double
  // rank.
  return CompareNumbers(OperandOf(a), OperandOf(b));
}

bool Equal(const Variant& a, const Variant& b, CompareMethod method) {
  const std::optional<int> order = Compare(a, b, method);
  // A Null operand gives nullopt, which makes the equality false.
  return order && *order == 0;
}

}  // namespace vb
