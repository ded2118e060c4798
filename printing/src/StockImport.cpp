/*
 * Reads label templates from XML and turns each into a LabelType or a reason why it was skipped.
 * AddFile only collects templates and indexes them by brand and part. Convert should follow once
 * the files are in, because a template may name another as its equivalent and take its geometry
 * from there. ConvertOne does the work for one template, and CheckLabelType has the last word on
 * the result.
 */
#include "printing/StockImport.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "engine/Cp1252.h"
#include "printing/MiniXml.h"

namespace kartello {

namespace {

constexpr std::string_view kRootName = "Glabels-templates";
// Pitch that falls short of the label by less than this is rounding in the
// source (mm values written with few digits), not overlap.
constexpr double kGapTolerance = 1e-6;

const std::string* Find(const std::vector<std::pair<std::string, std::string>>& attrs,
                        std::string_view key) {
  for (const auto& [k, v] : attrs)
    if (k == key) return &v;
  return nullptr;
}

// The whole text must be one number that fits an int, so "3x" and " 3" fail. A negative count
// passes here and is refused later by CheckLabelType.
bool ParseCount(const std::string* text, int& value) {
  if (!text) return false;
  const char* end = text->data() + text->size();
  auto [ptr, ec] = std::from_chars(text->data(), end, value);
  return ec == std::errc() && ptr == end;
}

// The catalogue unit that shows a stock in the unit of its source.
int UnitOf(std::string_view length) {
  // There is no millimeter unit, so such stocks are shown in centimeters.
  if (length.ends_with("in")) return kUnitInches;
  if (length.ends_with("mm") || length.ends_with("cm")) return kUnitCentimeters;
  if (length.ends_with("pc")) return kUnitPicas;
  return kUnitPoints;
}

bool ContainsNoCase(std::string_view text, std::string_view word) {
  auto it = std::search(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
    // The casts matter: tolower is undefined for negative values, which a plain char above 0x7F
    // may have.
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  });
  return it != text.end();
}

}  // namespace

// The table holds units per inch, so the number is divided: "25.4mm" gives 1 and a bare "36" gives
// 0.5. A space between number and unit makes the text fail. On failure inches keeps its value.
bool ParseStockLength(std::string_view text, double& inches) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  double perInch = 72.0;  // a bare number is points
  struct Unit {
    std::string_view suffix;
    double perInch;
  } units[] = {{"in", 1.0}, {"mm", 25.4}, {"cm", 2.54}, {"pt", 72.0}, {"pc", 6.0}};
  for (const auto& u : units)
    if (text.ends_with(u.suffix)) {
      text.remove_suffix(u.suffix.size());
      perInch = u.perInch;
      break;
    }
  // from_chars does not accept a leading plus sign.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars also reads "inf" and "nan", hence the test for a finite value.
  if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(value))
    return false;
  inches = value / perInch;
  return true;
}

// The first match decides, so the order of the tests matters. With no known id the result is 8;
// category 7 is set only in ConvertOne.
int MapStockCategory(const std::vector<std::string>& ids) {
  auto has = [&](std::string_view id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
  // Most specific first: a business card is also a card, a badge also a label.
  if (has("business-card")) return 6;
  if (has("name-badge")) return 4;
  if (has("media")) return 3;
  if (has("filing")) return 2;
  if (has("card") || has("foldable") || has("photo")) return 5;
  for (const char* id : {"mail", "label", "rectangle-label", "square-label", "round-label",
                         "elliptical-label"})
    if (has(id)) return 1;
  return 8;
}

// May be called for several files, whose templates add up. A file that fails adds nothing, since
// both checks come before the loop.
bool StockImporter::AddFile(std::string_view xmlText, std::string& problem) {
  xml::Element root;
  if (!xml::Parse(xmlText, root, problem)) return false;
  if (root.name != kRootName) {
    problem = "the root element is <" + root.name + ">, not <" + std::string(kRootName) + ">";
    return false;
  }
  for (const auto& e : root.children) {
    if (e.name != "Template") continue;
    Template t;
    auto text = [&](const char* key) {
      const std::string* v = e.Attribute(key);
      return v ? *v : std::string();
    };
    t.brand = text("brand");
    t.part = text("part");
    t.description = e.Attribute("_description") ? text("_description") : text("description");
    t.equiv = text("equiv");
    for (const auto& c : e.children) {
      if (c.name == "Meta") {
        if (const std::string* id = c.Attribute("category")) t.categories.push_back(*id);
      } else if (c.name.starts_with("Label-")) {
        // Shape and attributes are overwritten by each further label or layout. They are
        // meaningful only when the counts are 1, which ConvertOne insists on.
        ++t.labels;
        t.shape = c.name;
        t.label = c.attributes;
        for (const auto& l : c.children)
          if (l.name == "Layout") {
            ++t.layouts;
            t.layout = l.attributes;
          }
      }
    }
    // Must come before push_back, while size() is still the index of this template and t has not
    // been moved from. An index survives the growth of templates_, where a pointer would not. For
    // a repeated brand and part, emplace keeps the first entry.
    byPart_.emplace(std::make_pair(t.brand, t.part), templates_.size());
    templates_.push_back(std::move(t));
  }
  return true;
}

// t gives brand and part, while base gives shape, layout and categories; they are the same object
// for a template without an equivalent. On success out is set, on failure why is set and out stays
// unchanged.
bool StockImporter::ConvertOne(const Template& t, const Template& base, LabelType& out,
                               std::string& why) {
  if (base.labels != 1) {
    why = base.labels == 0 ? "no label shape" : "more than one label shape";
    return false;
  }
  if (base.shape != "Label-rectangle" && base.shape != "Label-round") {
    // Drops "Label-", which AddFile has made sure the shape starts with.
    why = base.shape.substr(6) + " labels cannot be represented";
    return false;
  }
  if (base.layouts != 1) {
    why = base.layouts == 0 ? "no layout" : "more than one layout";
    return false;
  }
  LabelType type;
  // A missing optional length counts as 0, but one that is present and unreadable fails even when
  // optional.
  auto length = [&](const auto& attrs, const char* key, double& value, bool required) {
    const std::string* v = Find(attrs, key);
    if (!v) {
      value = 0;
      if (required) why = std::string("no ") + key;
      return !required;
    }
    if (!ParseStockLength(*v, value)) {
      why = std::string("bad ") + key + " \"" + *v + "\"";
      return false;
    }
    return true;
  };
  std::string unitSource;
  if (base.shape == "Label-round") {
    double radius = 0;
    if (!length(base.label, "radius", radius, true)) return false;
    // A round label is stored as a square whose corner radius is half its side.
    type.width = type.height = 2 * radius;
    type.corner = radius;
    unitSource = *Find(base.label, "radius");
  } else {
    if (!length(base.label, "width", type.width, true) ||
        !length(base.label, "height", type.height, true) ||
        !length(base.label, "round", type.corner, false))
      return false;
    // Find cannot return null here, because the required length was read just above.
    unitSource = *Find(base.label, "width");
  }
  if (!(type.width > 0 && type.height > 0)) {
    why = "an empty label";
    return false;
  }
  if (!ParseCount(Find(base.layout, "nx"), type.across) ||
      !ParseCount(Find(base.layout, "ny"), type.down)) {
    why = "bad nx or ny";
    return false;
  }
  double dx = 0, dy = 0;
  // The pitch is required only where there is more than one label in that direction.
  if (!length(base.layout, "x0", type.left, false) || !length(base.layout, "y0", type.top, false) ||
      !length(base.layout, "dx", dx, type.across > 1) || !length(base.layout, "dy", dy, type.down > 1))
    return false;
  // dx runs from one left edge to the next, so the gap is what remains: a pitch of 2.75 with a
  // width of 2.625 leaves 0.125.
  type.horizontal = type.across > 1 ? dx - type.width : 0;
  type.vertical = type.down > 1 ? dy - type.height : 0;
  if (type.horizontal < -kGapTolerance || type.vertical < -kGapTolerance) {
    why = "labels overlap";
    return false;
  }
  // Raises a tiny negative gap within the tolerance to zero; CheckLabelType would refuse it
  // otherwise.
  type.horizontal = std::max(type.horizontal, 0.0);
  type.vertical = std::max(type.vertical, 0.0);
  // Half the shorter side is the largest radius that fits the label.
  type.corner = std::min(type.corner, std::min(type.width, type.height) / 2);
  type.units = UnitOf(unitSource);
  type.category = MapStockCategory(base.categories);
  // The categories have no id for dividers and tabs; the description says it.
  if (type.category == 1 && ContainsNoCase(base.description, "divider")) type.category = 7;

  std::string name = t.brand + " " + t.part;
  const std::string& description = t.equiv.empty() ? t.description : base.description;
  if (!description.empty()) name += " " + description;
  // Converting first means that any cut in SetName falls between characters, as this code page
  // uses one byte for each.
  type.SetName(cp1252::FromUtf8(name));

  if (LabelTypeProblem problem = CheckLabelType(type); problem != LabelTypeProblem::kLabelTypeOk) {
    switch (problem) {
      case LabelTypeProblem::kGridOutOfRange: why = "more than 100 labels across or down"; break;
      case LabelTypeProblem::kTooLargeForDocument: why = "too large for a label document"; break;
      // Reached, for example, by a negative x0 or y0, which nothing above refuses.
      default: why = "a negative length"; break;
    }
    return false;
  }
  out = type;
  return true;
}

// Each template ends up either in stocks or, with its reason, in reasons, so skipped matches the
// number of reasons.
StockImporter::Result StockImporter::Convert() const {
  Result result;
  for (const auto& t : templates_) {
    const Template* base = &t;
    std::string why;
    if (!t.equiv.empty()) {
      auto it = byPart_.find({t.brand, t.equiv});
      base = it == byPart_.end() ? nullptr : &templates_[it->second];
      // Equivalents are followed one step only, within the same brand. This also refuses a
      // template that names itself, so no cycle can arise.
      if (!base || !base->equiv.empty()) {
        why = base ? "an equivalent of an equivalent" : "unknown equivalent " + t.equiv;
        base = nullptr;
      }
    }
    LabelType type;
    if (base && ConvertOne(t, *base, type, why)) {
      result.stocks.push_back(type);
    } else {
      ++result.skipped;
      result.reasons.push_back(t.brand + " " + t.part + ": " + why);
    }
  }
  return result;
}

}  // namespace kartello
