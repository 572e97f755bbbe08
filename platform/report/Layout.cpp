/*
 * Turns a report designer's JSON text into a Layout, checking every object against the properties
 * it may hold and every value against its type and range. Each JSON object is wrapped in a Reader
 * that rejects unknown keys as it is built and throws a VbError (InvalidProcedureCall) naming the
 * origin and the element's place. ParseLayout reads the report's own properties and its font
 * before the sections, then ReadSection and ReadControl fill in each section and control on top of
 * that font. After all sections are read, their counts by kind are checked. LoadLayout only reads
 * the file and hands its text to ParseLayout.
 */
#include "report/Layout.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <cmath>
#include <limits>
#include <set>

#include "vb/Conversions.h"
#include "vb/VbError.h"

namespace report {
namespace {

// Reads one JSON object against the keys it may hold; every failure names
// the file and the place in it.
class Reader {
 public:
  // Unknown keys fail here, before any value is read, so a misspelt property is reported rather
  // than ignored. `origin` is held by reference, so the Reader must not outlive the string passed
  // for it.
  Reader(const QJsonObject& object, std::string where, const std::string& origin,
         std::initializer_list<const char*> keys)
      : object_(object), where_(std::move(where)), origin_(origin) {
    std::set<QString> allowed;
    for (const char* key : keys) allowed.insert(QString::fromLatin1(key));
    for (const QString& key : object.keys()) {
      if (!allowed.count(key)) Fail("has no property \"" + key.toStdString() + "\"");
    }
  }

  // With origin "a.json", where "section 2, control \"txt\"" and what "needs a \"name\"", the
  // message reads: The report layout a.json: section 2, control "txt" needs a "name".
  [[noreturn]] void Fail(const std::string& what) const {
    throw vb::VbError(vb::err::InvalidProcedureCall, "The report layout " + origin_ + ": " + where_ + " " + what + ".");
  }

  bool Has(const char* key) const { return object_.contains(QLatin1String(key)); }

  // An absent key gives the fallback; a present key that is not a string (null included) fails.
  std::string Text(const char* key, const std::string& fallback = {}) const {
    if (!Has(key)) return fallback;
    const QJsonValue v = object_.value(QLatin1String(key));
    if (!v.isString()) Fail(std::string("needs a text for \"") + key + "\"");
    return v.toString().toStdString();
  }
  // The range is tested on the double because casting a double beyond int's range to int is
  // undefined behaviour. 1440.5, -1 and 2147483648 all fail; 1440.0 gives 1440.
  int Twips(const char* key, int fallback = 0) const {
    if (!Has(key)) return fallback;
    const QJsonValue v = object_.value(QLatin1String(key));
    // In range before it is converted: a number beyond int has no int value.
    const double twips = v.toDouble();
    if (!v.isDouble() || !(twips >= 0 && twips <= std::numeric_limits<int>::max()) || twips != std::floor(twips))
      Fail(std::string("needs a whole number of twips, not below 0 nor above ") +
           std::to_string(std::numeric_limits<int>::max()) + ", for \"" + key + "\"");
    return static_cast<int>(twips);
  }
  // Zero or a negative number fails even though an absent key is allowed.
  double Number(const char* key, double fallback) const {
    if (!Has(key)) return fallback;
    const QJsonValue v = object_.value(QLatin1String(key));
    if (!v.isDouble() || v.toDouble() <= 0) Fail(std::string("needs a number above 0 for \"") + key + "\"");
    return v.toDouble();
  }
  bool Flag(const char* key, bool fallback) const {
    if (!Has(key)) return fallback;
    const QJsonValue v = object_.value(QLatin1String(key));
    if (!v.isBool()) Fail(std::string("needs true or false for \"") + key + "\"");
    return v.toBool();
  }
  // There is no fallback: an absent key yields an undefined value and fails, so callers test Has
  // first.
  QJsonObject Object(const char* key) const {
    const QJsonValue v = object_.value(QLatin1String(key));
    if (!v.isObject()) Fail(std::string("needs an object for \"") + key + "\"");
    return v.toObject();
  }
  // An absent list reads as empty, so a section without "controls" simply has none.
  QJsonArray Array(const char* key) const {
    if (!Has(key)) return {};
    const QJsonValue v = object_.value(QLatin1String(key));
    if (!v.isArray()) Fail(std::string("needs a list for \"") + key + "\"");
    return v.toArray();
  }
  // One of a set of words, answered as its index.
  int Choice(const char* key, std::initializer_list<const char*> words, int fallback) const {
    if (!Has(key)) return fallback;
    const std::string value = Text(key);
    int i = 0;
    for (const char* word : words) {
      if (value == word) return i;
      ++i;
    }
    Fail(std::string("has no \"") + key + "\" named \"" + value + "\"");
  }
  // The pattern guarantees stoul sees exactly six hex digits. "#400040" gives 0x400040, so r = 64,
  // g = 0, b = 64.
  Rgb Colour(const char* key) const {
    static const QRegularExpression pattern("^#[0-9A-Fa-f]{6}$");
    const std::string text = Text(key);
    if (!pattern.match(QString::fromStdString(text)).hasMatch()) Fail(std::string("needs \"#RRGGBB\" for \"") + key + "\"");
    const unsigned value = std::stoul(text.substr(1), nullptr, 16);
    return Rgb{static_cast<int>(value >> 16), static_cast<int>((value >> 8) & 0xFF), static_cast<int>(value & 0xFF)};
  }
  const std::string& Where() const { return where_; }

 private:
  QJsonObject object_;
  std::string where_;
  const std::string& origin_;
};

// Properties left out keep the value from `base`; the place in errors becomes, for example,
// "report font".
Font ReadFont(const QJsonObject& object, const std::string& where, const std::string& origin, const Font& base) {
  const Reader r(object, where + " font", origin, {"name", "size", "bold", "italic", "underline"});
  Font font = base;
  font.name = r.Text("name", base.name);
  font.size = r.Number("size", base.size);
  font.bold = r.Flag("bold", base.bold);
  font.italic = r.Flag("italic", base.italic);
  font.underline = r.Flag("underline", base.underline);
  return font;
}

// How a failure names an element: by its name when it has one.
std::string Named(const QJsonObject& object, const std::string& kind, int index) {
  // A missing or non-string name reads as empty, so the element is named by its 1-based index
  // instead.
  const QString name = object.value("name").toString();
  return name.isEmpty() ? kind + " " + std::to_string(index) : kind + " \"" + name.toStdString() + "\"";
}

ControlLayout ReadControl(const QJsonObject& object, const std::string& where, const std::string& origin,
                          const Font& reportFont) {
  const Reader named(object, where, origin,
                     {"name", "kind", "left", "top", "width", "height", "visible", "caption", "dataMember",
                      "dataField", "format", "function", "font", "align", "canGrow", "border", "color", "fillColor",
                      "columnHeading"});
  ControlLayout c;
  c.name = named.Text("name");
  // Text gives "" when "name" is absent, so both an absent and an empty name fail.
  if (c.name.empty()) named.Fail("needs a \"name\"");
  if (!named.Has("kind")) named.Fail("needs a \"kind\"");
  // "kind" is required, so the fallback of 0 is never used.
  c.kind = static_cast<ControlKind>(named.Choice("kind", {"label", "textBox", "function", "line", "shape"}, 0));
  c.left = named.Twips("left");
  c.top = named.Twips("top");
  c.width = named.Twips("width");
  c.height = named.Twips("height");
  c.visible = named.Flag("visible", true);
  c.caption = named.Text("caption");
  c.dataMember = named.Text("dataMember");
  c.dataField = named.Text("dataField");
  c.format = named.Text("format");
  if (named.Has("function") && named.Text("function") != "sum") named.Fail("has a \"function\" other than \"sum\"");
  // A control's font starts from the report font and overrides only what it states.
  c.font = named.Has("font") ? ReadFont(named.Object("font"), named.Where(), origin, reportFont) : reportFont;
  c.align = static_cast<Align>(named.Choice("align", {"left", "center", "right"}, 0));
  c.canGrow = named.Flag("canGrow", false);
  c.columnHeading = named.Flag("columnHeading", false);
  if (named.Has("border")) {
    const QJsonValue v = object.value("border");
    // This is checked by hand because Twips would accept any whole number; 1.0 counts as 1.
    if (!v.isDouble() || (v.toDouble() != 0 && v.toDouble() != 1)) named.Fail("needs 0 or 1 for \"border\"");
    c.border = static_cast<int>(v.toDouble());
  }
  if (named.Has("color")) c.color = named.Colour("color");
  if (named.Has("fillColor")) c.fillColor = named.Colour("fillColor");

  // Rules spanning several properties run after all of them are read, so each may be stated in any
  // order in the JSON.
  const bool bound = c.kind == ControlKind::TextBox || c.kind == ControlKind::Function;
  if (bound && c.dataField.empty()) named.Fail("needs a \"dataField\"");
  if (!bound && (!c.dataField.empty() || !c.dataMember.empty() || !c.format.empty()))
    named.Fail("is no text box or function and takes no data");
  if (c.kind != ControlKind::Label && !c.caption.empty()) named.Fail("is no label and takes no \"caption\"");
  if (c.kind != ControlKind::Function && named.Has("function")) named.Fail("is no function");
  if (c.kind != ControlKind::Shape && c.fillColor) named.Fail("is no shape and takes no \"fillColor\"");
  return c;
}

SectionLayout ReadSection(const QJsonObject& object, const std::string& where, const std::string& origin,
                          const Font& reportFont) {
  const Reader named(object, where, origin,
                     {"name", "kind", "height", "visible", "keepTogether", "pageBreak", "controls"});
  SectionLayout s;
  s.name = named.Text("name");
  if (s.name.empty()) named.Fail("needs a \"name\"");
  if (!named.Has("kind")) named.Fail("needs a \"kind\"");
  s.kind = static_cast<SectionKind>(named.Choice(
      "kind", {"reportHeader", "pageHeader", "groupHeader", "detail", "groupFooter", "pageFooter", "reportFooter"}, 0));
  s.height = named.Twips("height");
  s.visible = named.Flag("visible", true);
  s.keepTogether = named.Flag("keepTogether", false);
  // The index 0 to 3 equals the PageBreak value, so it is stored as an int without translation.
  s.pageBreak = named.Choice("pageBreak", {"none", "before", "after", "beforeAndAfter"}, PageBreakNone);
  // Names are compared lowercased, so "Label1" and "label1" clash. Names must be unique within a
  // section only.
  std::set<std::string> names;
  int index = 0;
  for (const QJsonValue& v : named.Array("controls")) {
    if (!v.isObject()) named.Fail("needs objects in \"controls\"");
    ControlLayout c =
        ReadControl(v.toObject(), named.Where() + ", " + Named(v.toObject(), "control", ++index), origin, reportFont);
    if (!names.insert(vb::LCase(c.name)).second) named.Fail("holds two controls named \"" + c.name + "\"");
    s.controls.push_back(std::move(c));
  }
  return s;
}

}  // namespace

Layout ParseLayout(const std::string& json, const std::string& origin) {
  QJsonParseError parseError;
  const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(json), &parseError);
  // A null document means the text is not valid JSON at all; valid JSON that is an array or a
  // scalar gets "it holds another value".
  if (doc.isNull() || !doc.isObject()) {
    throw vb::VbError(vb::err::InvalidProcedureCall,
                      "The report layout " + origin + " is no JSON object: " +
                          (doc.isNull() ? parseError.errorString().toStdString() + " at character " +
                                              std::to_string(parseError.offset)
                                        : std::string("it holds another value")) +
                          ".");
  }
  const QJsonObject root = doc.object();
  const Reader r(root, "report", origin,
                 {"name", "caption", "title", "width", "margins", "orientation", "window", "font", "sections"});
  Layout layout;
  layout.name = r.Text("name");
  // The caption defaults to the name read on the line before, so that order matters.
  layout.caption = r.Text("caption", layout.name);
  layout.title = r.Text("title");
  layout.width = r.Twips("width");
  if (r.Has("margins")) {
    const Reader m(r.Object("margins"), "margins", origin, {"left", "right", "top", "bottom"});
    // Within a given margins object, each side left out is 1440; without the object, the Margins
    // defaults stay.
    layout.margins = {m.Twips("left", 1440), m.Twips("right", 1440), m.Twips("top", 1440), m.Twips("bottom", 1440)};
  }
  if (r.Has("orientation")) {
    const double orientation = root.value("orientation").toDouble(0);
    if (orientation != 1 && orientation != 2) r.Fail("needs 1 (portrait) or 2 (landscape) for \"orientation\"");
    layout.orientation = static_cast<int>(orientation);
  }
  if (r.Has("window")) {
    const Reader w(r.Object("window"), "window", origin, {"width", "height"});
    // Sizes left out keep Layout's defaults of 12000 by 9000.
    layout.windowWidth = w.Twips("width", layout.windowWidth);
    layout.windowHeight = w.Twips("height", layout.windowHeight);
  }
  // This must come before the sections, since every control without a font of its own copies
  // layout.font.
  if (r.Has("font")) layout.font = ReadFont(r.Object("font"), "report", origin, layout.font);

  std::set<std::string> names;
  // One count for each of the seven SectionKind values, indexed by the enum.
  int counts[7] = {};
  int index = 0;
  for (const QJsonValue& v : r.Array("sections")) {
    ++index;
    if (!v.isObject()) r.Fail("needs objects in \"sections\"");
    SectionLayout s = ReadSection(v.toObject(), Named(v.toObject(), "section", index), origin, layout.font);
    if (!names.insert(vb::LCase(s.name)).second) r.Fail("holds two sections named \"" + s.name + "\"");
    ++counts[static_cast<int>(s.kind)];
    layout.sections.push_back(std::move(s));
  }
  if (counts[static_cast<int>(SectionKind::Detail)] != 1) r.Fail("needs exactly one detail section");
  // Paginator pairs header level i with footer groups-1-i, so unequal counts would leave a group
  // header without its footer.
  if (counts[static_cast<int>(SectionKind::GroupHeader)] != counts[static_cast<int>(SectionKind::GroupFooter)])
    r.Fail("needs as many group footers as group headers");
  for (SectionKind once : {SectionKind::ReportHeader, SectionKind::PageHeader, SectionKind::PageFooter,
                           SectionKind::ReportFooter}) {
    // A second report header, page header, page footer or report footer fails; one or none of each
    // is allowed.
    if (counts[static_cast<int>(once)] > 1) r.Fail("has a header or footer twice");
  }
  return layout;
}

Layout LoadLayout(const std::string& path) {
  QFile file(QString::fromStdString(path));
  // A file that cannot be opened gives FileNotFound; the path also serves as the origin in parse
  // errors.
  if (!file.open(QIODevice::ReadOnly)) {
    throw vb::VbError(vb::err::FileNotFound, "The report layout " + path + " cannot be read.");
  }
  return ParseLayout(file.readAll().toStdString(), path);
}

}  // namespace report
