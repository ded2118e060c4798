#include "storage/Fields.h"

#include <algorithm>
#include <cctype>

namespace kartello::text {

namespace {

std::string Roman(long n) {
  static const char* const units[] = {"", "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX"};
  static const char* const tens[] = {"", "X", "XX", "XXX", "XL", "L", "LX", "LXX", "LXXX", "XC"};
  static const char* const hundreds[] = {"", "C", "CC", "CCC", "CD", "D", "DC", "DCC", "DCCC", "CM"};
  static const char* const thousands[] = {"", "M", "MM", "MMM", "MMMM"};
  std::string out;
  long t = (n / 1000) % 10;
  if (t <= 4) out += thousands[t];  // a larger digit, and any higher one, produce nothing
  out += hundreds[(n / 100) % 10];
  out += tens[(n / 10) % 10];
  out += units[n % 10];
  return out;
}

std::string Letters(long n) {
  std::string out;
  while (n > 0) {
    --n;
    out.insert(out.begin(), static_cast<char>('A' + n % 26));
    n /= 26;
  }
  return out;
}

std::string FieldText(int field, const FieldSource& source) {
  std::string t = source.ShowingMergedData() ? source.MergeValue(field) : "[" + source.FieldName(field) + "]";
  // A field never holds a paragraph end or a tab of its own.
  for (char& c : t)
    if (c == kParagraphEnd || c == kLineBreak) c = ' ';
  return t.empty() ? std::string(" ") : t;
}

std::string PageText(int style, const FieldSource& source) {
  long n = 0;
  return source.PageNumber(&n) ? FormatNumber(n, style) : std::string("-");
}

bool NumberChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-'; }

// The number under a page-number mark was deleted and the mark was left on
// other text: the number goes back in front of that text, with its
// attributes, and the mark moves onto the number's first character (else
// every refresh would insert the number again).
int RestoreNumber(Paragraph& p, std::size_t at, const std::string& number, std::int16_t style) {
  CharAttributes first = AttributesAt(p.runs, at);
  if (int code = InsertText(p, at, number)) return code;
  const std::size_t old = at + number.size();
  for (CharRun& r : p.runs)
    if (r.start == old && (r.attrs.mask & kRunPageNumber)) {
      r.attrs.mask = static_cast<std::uint16_t>(r.attrs.mask & ~kRunPageNumber);
      r.attrs.pageStyle = 0;
    }
  std::erase_if(p.runs, [](const CharRun& r) { return r.attrs.mask == 0; });
  first.mask = static_cast<std::uint16_t>(first.mask & ~kRunPageNumber);
  if (first.mask) ApplyToRuns(p.runs, at, old, first.mask, first);
  CharAttributes mark;
  mark.pageStyle = style;
  ApplyToRuns(p.runs, at, at + 1, kRunPageNumber, mark);
  return 0;
}

}  // namespace

std::string FormatNumber(long number, int style) {
  if (number == 0) return "0";
  bool negative = number < 0;
  unsigned long magnitude = negative ? 0ul - static_cast<unsigned long>(number) : static_cast<unsigned long>(number);
  long n = static_cast<long>(std::min<unsigned long>(magnitude, 2147483647ul));
  std::string out;
  switch (style) {
    case kNumberUpperRoman: case kNumberLowerRoman: out = Roman(n); break;
    case kNumberUpperLetters: case kNumberLowerLetters: out = Letters(n); break;
    default: out = std::to_string(n); break;
  }
  if (style == kNumberLowerRoman || style == kNumberLowerLetters)
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return negative ? "-" + out : out;
}

int InsertDatabaseField(Paragraph& p, std::size_t at, int field, const FieldSource& source) {
  std::string t = FieldText(field, source);
  // The insertion extends the run before it over the field, so the field
  // takes that text's attributes; then the field gets a run of its own.
  if (int code = InsertText(p, at, t)) return code;
  std::erase_if(p.runs, [&](const CharRun& r) { return r.KerningOnly() && r.start >= at && r.end <= at + t.size(); });
  CharAttributes v;
  v.fieldId = static_cast<std::int16_t>(field);
  v.fieldLength = static_cast<std::int16_t>(t.size());
  return ApplyAttributes(p, at, at + t.size(), kRunDatabaseField, v);
}

int InsertPageNumber(Paragraph& p, std::size_t at, int style, const FieldSource& source) {
  std::string t = PageText(style, source) + " ";
  if (int code = InsertText(p, at, t)) return code;
  CharAttributes v;
  v.pageStyle = static_cast<std::int16_t>(style);
  return ApplyAttributes(p, at, at + 1, kRunPageNumber, v);
}

int RefreshFields(Paragraph& p, std::size_t from, const FieldSource& source) {
  // Each refresh may move later runs, so find the next field anew each time;
  // one field per run, and the run count bounds the loop.
  std::size_t at = from;
  for (std::size_t guard = p.runs.size() + 1; guard > 0; --guard) {
    int k = -1;
    for (std::size_t i = 0; i < p.runs.size(); ++i)
      if (p.runs[i].start >= at && (p.runs[i].attrs.mask & (kRunPageNumber | kRunDatabaseField))) {
        k = static_cast<int>(i);
        break;
      }
    if (k < 0) return 0;
    CharRun run = p.runs[static_cast<std::size_t>(k)];
    std::size_t s = run.start;
    if (run.attrs.mask & kRunDatabaseField) {
      std::string t = FieldText(run.attrs.fieldId, source);
      std::size_t old = run.end - run.start;
      if (t.size() > old && !MayGrow(p.text.size(), t.size() - old)) return kTextParagraphTooLarge;
      // The field's run covers exactly its characters: swap the text, keep
      // the run, move what follows.
      p.text.replace(s, old, t);
      long delta = static_cast<long>(t.size()) - static_cast<long>(old);
      for (CharRun& r : p.runs)
        if (r.start >= run.end) {
          r.start = static_cast<std::uint16_t>(r.start + delta);
          r.end = static_cast<std::uint16_t>(r.end + delta);
        }
      CharRun& mine = p.runs[static_cast<std::size_t>(k)];
      mine.end = static_cast<std::uint16_t>(s + t.size());
      mine.attrs.fieldLength = static_cast<std::int16_t>(t.size());
      if (delta > 0) p.capacity = CapacityBeforeInsert(p.capacity, p.TextOffset(), p.text.size() - delta, delta);
      at = s + t.size();
    } else {
      std::string t = PageText(run.attrs.pageStyle, source);
      std::size_t len = 0;
      while (s + len < p.text.size() - 1 && NumberChar(p.text[s + len])) ++len;
      if (len == 0) {
        if (int code = RestoreNumber(p, s, t, run.attrs.pageStyle)) return code;
      } else if (p.text.compare(s, len, t) != 0) {
        if (int code = ReplaceKeepingFirst(p, s, len, t)) return code;
      }
      at = s + std::max<std::size_t>(t.size(), 1);
    }
  }
  return 0;
}

}  // namespace kartello::text
