/*
 * Implements exact decimal arithmetic by widening 96-bit magnitudes into a 256-bit Wide and
 * computing the exact result there. Sums and comparisons first align both operands to the larger
 * scale; products take the full product, and quotients use digit-by-digit long division. Normalize
 * then drops decimal places with half-to-even rounding until the magnitude fits 96 bits and the
 * scale is at most 28. Text and double conversions pass through detail::DecimalDigits and
 * DecimalFromDigits. Every rounding method shares RoundTo.
 */
#include "vb/Decimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "vb/Internal.h"
#include "vb/VbError.h"

namespace vb {
namespace {

using u128 = unsigned __int128;

// An unsigned 256-bit integer for intermediate results (products of two
// magnitudes, magnitudes aligned to a common scale).
struct Wide {
  // Four 64-bit limbs hold any intermediate here: a product of two magnitudes below 2^96 needs at
  // most 192 bits, and aligning to scale 28 multiplies by at most 10^28, which is below 2^94.
  std::uint64_t w[4] = {0, 0, 0, 0};  // least significant first
};

Wide WideOf(u128 v) {
  Wide x;
  x.w[0] = static_cast<std::uint64_t>(v);
  x.w[1] = static_cast<std::uint64_t>(v >> 64);
  return x;
}

// True when the value is below 2^96: limbs 2 and 3 and the top half of limb 1 are zero.
bool Fits96(const Wide& x) { return x.w[3] == 0 && x.w[2] == 0 && (x.w[1] >> 32) == 0; }

u128 Low128(const Wide& x) { return (static_cast<u128>(x.w[1]) << 64) | x.w[0]; }

// The carry out of the top limb is discarded, so callers keep products within 256 bits.
void MulSmall(Wide& x, std::uint64_t m) {
  u128 carry = 0;
  for (auto& limb : x.w) {
    u128 p = static_cast<u128>(limb) * m + carry;
    limb = static_cast<std::uint64_t>(p);
    carry = p >> 64;
  }
}

// A limb that ends up below the addend wrapped; the loop then carries 1 into the next limb, e.g.
// limb 0xFFFFFFFFFFFFFFFF plus 1 becomes 0 and carries.
void AddSmall(Wide& x, std::uint64_t a) {
  for (auto& limb : x.w) {
    limb += a;
    if (limb >= a) return;
    a = 1;
  }
}

// Divides in place; answers the remainder.
std::uint64_t DivSmall(Wide& x, std::uint64_t d) {
  // Goes from the most significant limb down; rem stays below d, so (rem << 64) | limb fits 128
  // bits and each limb's quotient fits 64 bits.
  u128 rem = 0;
  for (int i = 3; i >= 0; --i) {
    u128 cur = (rem << 64) | x.w[i];
    x.w[i] = static_cast<std::uint64_t>(cur / d);
    rem = cur % d;
  }
  return static_cast<std::uint64_t>(rem);
}

void Add(Wide& x, const Wide& y) {
  std::uint64_t carry = 0;
  for (int i = 0; i < 4; ++i) {
    u128 s = static_cast<u128>(x.w[i]) + y.w[i] + carry;
    x.w[i] = static_cast<std::uint64_t>(s);
    carry = static_cast<std::uint64_t>(s >> 64);
  }
}

// x -= y, with x >= y.
void Sub(Wide& x, const Wide& y) {
  std::uint64_t borrow = 0;
  for (int i = 0; i < 4; ++i) {
    std::uint64_t yi = y.w[i] + borrow;
    // A borrow arises when y's limb plus the old borrow wraps to zero, or when x's limb is smaller
    // than what is subtracted.
    borrow = (yi < borrow || x.w[i] < yi) ? 1 : 0;
    x.w[i] -= yi;
  }
}

int Cmp(const Wide& x, const Wide& y) {
  for (int i = 3; i >= 0; --i) {
    if (x.w[i] != y.w[i]) return x.w[i] < y.w[i] ? -1 : 1;
  }
  return 0;
}

// Schoolbook product of the 64-bit halves, each partial product added at its limb offset.
Wide Mul(u128 a, u128 b) {
  const std::uint64_t a0 = static_cast<std::uint64_t>(a), a1 = static_cast<std::uint64_t>(a >> 64);
  const std::uint64_t b0 = static_cast<std::uint64_t>(b), b1 = static_cast<std::uint64_t>(b >> 64);
  Wide r;
  auto addAt = [&r](int at, u128 v) {
    Wide part;
    part.w[at] = static_cast<std::uint64_t>(v);
    if (at + 1 < 4) part.w[at + 1] = static_cast<std::uint64_t>(v >> 64);
    Add(r, part);
  };
  addAt(0, static_cast<u128>(a0) * b0);
  addAt(1, static_cast<u128>(a0) * b1);
  addAt(1, static_cast<u128>(a1) * b0);
  addAt(2, static_cast<u128>(a1) * b1);
  return r;
}

void MulPow10(Wide& x, int n) {
  // 10^19 is the largest power of ten that fits in 64 bits; the rest, below 19 digits, fits as
  // well.
  for (; n >= 19; n -= 19) MulSmall(x, 10'000'000'000'000'000'000ULL);
  std::uint64_t p = 1;
  while (n-- > 0) p *= 10;
  MulSmall(x, p);
}

// Brings an exact intermediate result into range: drops decimal places
// while the magnitude needs more than 96 bits or the scale exceeds 28,
// rounding half to even. `sticky` tells that non-zero digits were already
// dropped below the magnitude. Error 6 when even the whole number does not
// fit.
Decimal Normalize(Wide mag, int scale, bool negative, bool sticky) {
  int last = 0;  // the most recently dropped digit
  bool dropped = false;
  for (;;) {
    bool mustDrop = scale > Decimal::MaxScale || !Fits96(mag);
    if (!mustDrop) {
      if (!dropped) break;
      // Half to even: more than half rounds up, exactly half rounds up only when dropped digits
      // below it were non-zero or the kept digit is odd.
      bool up = last > 5 || (last == 5 && (sticky || (mag.w[0] & 1) != 0));
      if (!up) break;
      Wide rounded = mag;
      AddSmall(rounded, 1);
      if (Fits96(rounded)) {
        mag = rounded;
        break;
      }
      // Rounding up carried past 96 bits: drop one more digit instead.
    }
    // With no decimal place left to drop, the whole number itself exceeds 96 bits.
    if (scale == 0) Raise(err::Overflow);
    // Only the latest dropped digit is kept in last; every digit dropped before it is folded into
    // sticky first. E.g. 125 at scale 29 drops 5, leaving 12 at scale 28, and an even 12 stays 12.
    sticky = sticky || last != 0;
    last = static_cast<int>(DivSmall(mag, 10));
    --scale;
    dropped = true;
  }
  return Decimal::FromParts(Low128(mag), scale, negative);
}

// The magnitudes of a and b at the larger of their scales.
int Align(const Decimal& a, const Decimal& b, Wide& x, Wide& y) {
  // Both operands are scaled up to the larger scale, e.g. 1.5 (15, scale 1) and 2 (2, scale 0)
  // become 15 and 20 at scale 1.
  int scale = std::max(a.Scale(), b.Scale());
  x = WideOf(a.Magnitude());
  y = WideOf(b.Magnitude());
  MulPow10(x, scale - a.Scale());
  MulPow10(y, scale - b.Scale());
  return scale;
}

// bNegative is passed in, so subtraction reuses this with b's sign flipped; for unlike signs the
// smaller magnitude is subtracted from the larger and the larger's sign is kept.
Decimal AddSigned(const Decimal& a, const Decimal& b, bool bNegative) {
  Wide x, y;
  int scale = Align(a, b, x, y);
  bool aNegative = a.IsNegative();
  if (aNegative == bNegative) {
    Add(x, y);
    return Normalize(x, scale, aNegative, false);
  }
  if (Cmp(x, y) >= 0) {
    Sub(x, y);
    return Normalize(x, scale, aNegative, false);
  }
  Sub(y, x);
  return Normalize(y, scale, bNegative, false);
}

// Forty characters cover any 128-bit value (at most 39 digits); the do-while writes "0" for zero.
std::string MagnitudeDigits(u128 m) {
  char buf[40];
  char* p = buf + sizeof buf;
  do {
    *--p = static_cast<char>('0' + static_cast<int>(m % 10));
    m /= 10;
  } while (m != 0);
  return std::string(p, buf + sizeof buf);
}

}  // namespace

// Negating through unsigned arithmetic also covers INT64_MIN, whose magnitude 2^63 has no int64
// form.
Decimal::Decimal(std::int64_t value)
    : low_(value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value)),
      negative_(value < 0) {}

Decimal Decimal::FromParts(unsigned __int128 magnitude, int scale, bool negative) {
  if (scale < 0 || scale > MaxScale || (magnitude >> 96) != 0) Raise(err::InvalidProcedureCall);
  Decimal d;
  d.SetMagnitude(magnitude);
  d.scale_ = static_cast<std::uint8_t>(scale);
  // A zero magnitude is never stored as negative.
  d.negative_ = negative && magnitude != 0;
  return d;
}

Decimal Decimal::FromDouble(double value) {
  if (!std::isfinite(value)) Raise(err::Overflow);
  return detail::DecimalFromDigits(detail::DigitsOfDouble(value));
}

std::optional<Decimal> Decimal::Parse(std::string_view text) {
  detail::DecimalDigits n;
  if (!detail::ScanNumber(text, n)) return std::nullopt;
  return detail::DecimalFromDigits(n);
}

double Decimal::ToDouble() const {
  // Parses the decimal text, so the double is the one nearest to the exact digits.
  std::string text = ToString();
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

std::int64_t Decimal::ToInt64() const {
  u128 m = RoundHalfEven(0).Magnitude();
  // A negative value may reach 2^63, the magnitude of INT64_MIN.
  const u128 limit = static_cast<u128>(INT64_MAX) + (IsNegative() ? 1 : 0);
  if (m > limit) Raise(err::Overflow);
  return IsNegative() ? static_cast<std::int64_t>(0 - static_cast<std::uint64_t>(m))
                      : static_cast<std::int64_t>(m);
}

std::string Decimal::ToString() const {
  std::string digits = MagnitudeDigits(Magnitude());
  if (scale_ > 0) {
    // Pads so a digit precedes the point: magnitude 5 at scale 3 becomes "0005", then "0.005"; 150
    // at scale 2 gives "1.50", trimmed to "1.5".
    if (digits.size() <= scale_) digits.insert(0, scale_ + 1 - digits.size(), '0');
    digits.insert(digits.size() - scale_, 1, '.');
    while (digits.back() == '0') digits.pop_back();
    if (digits.back() == '.') digits.pop_back();
  }
  if (IsNegative()) digits.insert(0, 1, '-');
  return digits;
}

Decimal Decimal::operator-() const {
  Decimal d = *this;
  // Negating zero keeps it non-negative.
  d.negative_ = !negative_ && !IsZero();
  return d;
}

Decimal operator+(const Decimal& a, const Decimal& b) { return AddSigned(a, b, b.IsNegative()); }

Decimal operator-(const Decimal& a, const Decimal& b) {
  return AddSigned(a, b, !b.IsNegative() && !b.IsZero());
}

Decimal operator*(const Decimal& a, const Decimal& b) {
  // The product's scale is the sum of both scales, up to 56, which Normalize brings back to 28.
  return Normalize(Mul(a.Magnitude(), b.Magnitude()), a.scale_ + b.scale_,
                   a.IsNegative() != b.IsNegative(), false);
}

Decimal operator/(const Decimal& a, const Decimal& b) {
  if (b.IsZero()) Raise(err::DivisionByZero);
  const u128 divisor = b.Magnitude();
  Wide q = WideOf(a.Magnitude() / divisor);
  u128 rem = a.Magnitude() % divisor;
  // A negative scale is raised to zero by the loop even when rem is zero.
  int scale = a.scale_ - b.scale_;
  // Long division, one decimal digit at a time, until the quotient is exact
  // or holds more digits than a decimal can keep (the rest then only
  // decides the rounding).
  while (scale < 0 || (rem != 0 && scale <= Decimal::MaxScale && Fits96(q))) {
    // rem is below the divisor, which is below 2^96, so multiplying by ten stays within 128 bits.
    rem *= 10;
    MulSmall(q, 10);
    AddSmall(q, static_cast<std::uint64_t>(rem / divisor));
    rem %= divisor;
    ++scale;
  }
  // E.g. 1/3: the loop runs to scale 29 with q holding 29 threes; Normalize drops one, rounding
  // with sticky set because rem is non-zero.
  return Normalize(q, scale, a.IsNegative() != b.IsNegative(), rem != 0);
}

std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) {
  bool an = a.IsNegative(), bn = b.IsNegative();
  // IsNegative is false for zero, so a zero compares as non-negative.
  if (an != bn) return an ? std::strong_ordering::less : std::strong_ordering::greater;
  Wide x, y;
  Align(a, b, x, y);
  int c = Cmp(x, y);
  if (an) c = -c;
  return c < 0 ? std::strong_ordering::less
               : (c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal);
}

namespace {

enum class Rounding { HalfEven, HalfAwayFromZero, TowardZero, Floor };

// Drops digits like Normalize, then decides the rounding on the magnitude: for Floor, a negative
// value with any dropped digit moves away from zero, e.g. Int(-2.5) is -3 while Fix gives -2.
Decimal RoundTo(const Decimal& d, int places, Rounding rounding) {
  if (places < 0) Raise(err::InvalidProcedureCall);
  // A value with no more places than asked is returned at its own scale.
  if (d.Scale() <= places) return d;
  Wide m = WideOf(d.Magnitude());
  int last = 0;
  bool sticky = false;
  for (int s = d.Scale(); s > places; --s) {
    sticky = sticky || last != 0;
    last = static_cast<int>(DivSmall(m, 10));
  }
  bool up = false;
  switch (rounding) {
    case Rounding::HalfEven: up = last > 5 || (last == 5 && (sticky || (m.w[0] & 1) != 0)); break;
    case Rounding::HalfAwayFromZero: up = last >= 5; break;
    case Rounding::TowardZero: up = false; break;
    case Rounding::Floor: up = d.IsNegative() && (last != 0 || sticky); break;
  }
  if (up) AddSmall(m, 1);
  return Decimal::FromParts(Low128(m), places, d.IsNegative());
}

}  // namespace

Decimal Decimal::RoundHalfEven(int places) const { return RoundTo(*this, places, Rounding::HalfEven); }

Decimal Decimal::RoundHalfAwayFromZero(int places) const {
  return RoundTo(*this, places, Rounding::HalfAwayFromZero);
}

Decimal Decimal::Fix() const { return RoundTo(*this, 0, Rounding::TowardZero); }

Decimal Decimal::Int() const { return RoundTo(*this, 0, Rounding::Floor); }

namespace detail {

Decimal DecimalFromDigits(const DecimalDigits& n) {
  if (n.digits.empty()) return Decimal();
  std::string_view digits = n.digits;
  long exponent = n.exponent;
  // Position of the decimal point: digits "12345" with exponent -2 are 123.45, so 3 whole digits.
  const long wholeDigits = static_cast<long>(digits.size()) + exponent;
  // The largest decimal, 79228162514264337593543950335, has 29 digits; a
  // value below half of 1E-28 rounds to zero.
  if (wholeDigits > 29) Raise(err::Overflow);
  if (wholeDigits < -Decimal::MaxScale) return Decimal();
  // Digits beyond the 40th cannot survive, only tip the rounding.
  bool sticky = false;
  if (digits.size() > 40) {
    sticky = true;  // the digits carry no trailing zeros
    // Moving the cut digits into the exponent keeps the value's size; sticky stands for them in
    // rounding.
    exponent += static_cast<long>(digits.size() - 40);
    digits = digits.substr(0, 40);
  }
  // At most 40 digits, below 10^40 and so below 2^133, fit in a Wide.
  Wide m;
  for (char c : digits) {
    MulSmall(m, 10);
    AddSmall(m, static_cast<std::uint64_t>(c - '0'));
  }
  // A non-negative exponent leaves no decimal places to drop, so the whole number must fit 96 bits
  // as it is.
  if (exponent >= 0) {
    MulPow10(m, static_cast<int>(exponent));
    if (!Fits96(m)) Raise(err::Overflow);
    return Decimal::FromParts(Low128(m), 0, n.negative);
  }
  return Normalize(m, static_cast<int>(-exponent), n.negative, sticky);
}

DecimalDigits DigitsOfDecimal(const Decimal& value) {
  DecimalDigits n;
  n.negative = value.IsNegative();
  if (value.IsZero()) return n;
  n.digits = MagnitudeDigits(value.Magnitude());
  // E.g. 1.50, stored as 150 at scale 2, gives digits "150" with exponent -2 before trailing zeros
  // are stripped.
  n.exponent = -value.Scale();
  StripTrailingZeros(n);
  return n;
}

}  // namespace detail
}  // namespace vb
