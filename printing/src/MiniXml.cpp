/*
 * Reads an XML text in one forward pass into a tree of elements with their attributes and line
 * numbers; character data is passed over and not kept. Parse hands the text to a Parser, which
 * takes the prolog, the root element and whatever follows it in that order. The steps share one
 * position and line count, and the first failure ends the whole parse with a message naming the
 * line reached.
 */
#include "printing/MiniXml.h"

#include <cstdint>

namespace kartello::xml {

// The pointer leads into the attribute list, so it holds only until that list changes.
const std::string* Element::Attribute(std::string_view key) const {
  for (const auto& [k, v] : attributes)
    if (k == key) return &v;
  return nullptr;
}

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
// Bytes from 0x80 up count as name characters, which lets UTF-8 names through without decoding
// them.
bool IsNameChar(char c) {
  auto u = static_cast<unsigned char>(c);
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-' || c == '.' || c == ':' || u >= 0x80;
}

// Expects a code point up to 0x10FFFF, which Reference has checked. For example 0xE9 takes the
// second branch and becomes the bytes C3 A9.
void AppendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Good for one pass over one text, as position, line and message are never reset. It holds only a
// view, so the text must outlive it.
class Parser {
 public:
  explicit Parser(std::string_view text) : s_(text) {}

  bool Document(Element& root, std::string& problem) {
    // The chain stops at the first part that fails. For an unterminated comment the line is the
    // one where it opens, because SkipPast does not move when the end is not found.
    bool ok = Prolog() && ParseElement(root, 1) && Epilog();
    if (!ok) problem = "line " + std::to_string(line_) + ": " + problem_;
    return ok;
  }

 private:
  bool Fail(const std::string& what) {
    if (problem_.empty()) problem_ = what;
    return false;
  }
  bool AtEnd() const { return p_ >= s_.size(); }
  // At the end of the text substr gives an empty view. It would throw beyond that, but Advance and
  // Name never go further than the end.
  bool Starts(std::string_view what) const { return s_.substr(p_, what.size()) == what; }
  // Movement that may cross a line break has to go through here, or the line numbers in messages
  // drift.
  void Advance(std::size_t n) {
    for (std::size_t k = 0; k < n && p_ < s_.size(); ++k)
      if (s_[p_++] == '\n') ++line_;
  }
  void SkipSpace() {
    while (!AtEnd() && IsSpace(s_[p_])) Advance(1);
  }
  // Skips past the next occurrence of end.
  bool SkipPast(std::string_view end, const char* what) {
    std::size_t at = s_.find(end, p_);
    if (at == std::string_view::npos) return Fail(std::string("unterminated ") + what);
    Advance(at + end.size() - p_);
    return true;
  }
  // Comments, processing instructions and white space between markup.
  bool Misc() {
    for (;;) {
      SkipSpace();
      if (Starts("<!--")) {
        if (!SkipPast("-->", "comment")) return false;
      } else if (Starts("<?")) {
        if (!SkipPast("?>", "processing instruction")) return false;
      } else {
        return true;
      }
    }
  }
  bool Prolog() {
    // The byte order mark must go first, since SkipSpace would not pass it. An XML declaration is
    // then skipped as a processing instruction, so the encoding it names has no effect.
    if (Starts("\xEF\xBB\xBF")) Advance(3);
    if (!Misc()) return false;
    if (Starts("<!DOCTYPE")) {
      std::size_t close = s_.find('>', p_);
      if (close == std::string_view::npos) return Fail("unterminated DOCTYPE");
      // Declarations in brackets contain '>' themselves, so the skip to the first '>' would end in
      // the middle of them.
      if (s_.substr(p_, close - p_).find('[') != std::string_view::npos)
        return Fail("a DOCTYPE with declarations is not supported");
      Advance(close + 1 - p_);
      if (!Misc()) return false;
    }
    if (AtEnd() || s_[p_] != '<') return Fail("no root element");
    return true;
  }
  bool Epilog() {
    if (!Misc()) return false;
    return AtEnd() ? true : Fail("content after the root element");
  }
  bool Name(std::string& out) {
    std::size_t start = p_;
    while (!AtEnd() && IsNameChar(s_[p_])) ++p_;
    // Moving p_ directly is fine above because no name character is a line break.
    if (p_ == start) return Fail("a name was expected");
    out.assign(s_.substr(start, p_ - start));
    return true;
  }
  // Decodes &...; at p_ into out.
  bool Reference(std::string& out) {
    std::size_t semi = s_.find(';', p_);
    // The distance limit lets a stray '&' be reported as such instead of pairing it with a far-off
    // ';'. The longest ordinary form, "&#x10FFFF;", has a distance of 9.
    if (semi == std::string_view::npos || semi - p_ > 12) return Fail("a bare '&'");
    std::string_view ref = s_.substr(p_ + 1, semi - p_ - 1);
    Advance(semi + 1 - p_);
    if (ref == "amp") out += '&';
    else if (ref == "lt") out += '<';
    else if (ref == "gt") out += '>';
    else if (ref == "quot") out += '"';
    else if (ref == "apos") out += '\'';
    else if (ref.size() > 1 && ref[0] == '#') {
      bool hex = ref[1] == 'x';
      std::string_view digits = ref.substr(hex ? 2 : 1);
      if (digits.empty()) return Fail("an empty character reference");
      std::uint32_t cp = 0;
      for (char c : digits) {
        int d = c >= '0' && c <= '9' ? c - '0'
                : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                              : -1;
        if (d < 0) return Fail("a bad character reference");
        cp = cp * (hex ? 16 : 10) + static_cast<std::uint32_t>(d);
        // Testing after each digit keeps cp from overflowing: at most 0x10FFFF is multiplied by
        // 16, which still fits in 32 bits.
        if (cp > 0x10FFFF) return Fail("a character reference out of range");
      }
      // Zero would put a NUL into the text, and surrogates have no valid UTF-8 form.
      if (cp == 0 || (cp >= 0xD800 && cp <= 0xDFFF)) return Fail("a character reference out of range");
      AppendUtf8(out, cp);
    } else {
      return Fail("an unknown entity '&" + std::string(ref) + ";'");
    }
    return true;
  }
  bool AttributeValue(std::string& out) {
    if (AtEnd() || (s_[p_] != '"' && s_[p_] != '\'')) return Fail("an attribute value must be quoted");
    char quote = s_[p_];
    Advance(1);
    for (;;) {
      if (AtEnd()) return Fail("unterminated attribute value");
      char c = s_[p_];
      if (c == quote) {
        Advance(1);
        return true;
      }
      if (c == '<') return Fail("'<' in an attribute value");
      if (c == '&') {
        // Reference has already moved past the ';'. What it decodes skips the checks below, so
        // "&lt;" may yield '<' and "&#10;" stays a line break.
        if (!Reference(out)) return false;
        continue;
      }
      out += IsSpace(c) ? ' ' : c;  // attribute values normalise white space
      Advance(1);
    }
  }
  // Expects p_ on the '<' and on success leaves it just after the element. The root has depth 1,
  // and the limit bounds the recursion so that deep nesting cannot exhaust the stack.
  bool ParseElement(Element& e, int depth) {
    if (depth > kMaxDepth) return Fail("elements nested too deeply");
    e.line = line_;
    Advance(1);  // '<'
    if (!Name(e.name)) return false;
    for (;;) {
      std::size_t before = p_;
      SkipSpace();
      if (AtEnd()) return Fail("unterminated tag <" + e.name + ">");
      if (Starts("/>")) {
        Advance(2);
        return true;
      }
      if (s_[p_] == '>') {
        Advance(1);
        break;
      }
      // No space was skipped and the tag does not end here, so two parts touch, as in a="1"b="2".
      if (p_ == before) return Fail("a space was expected in <" + e.name + ">");
      std::string key, value;
      if (!Name(key)) return false;
      SkipSpace();
      if (AtEnd() || s_[p_] != '=') return Fail("'=' was expected after " + key);
      Advance(1);
      SkipSpace();
      if (!AttributeValue(value)) return false;
      if (e.Attribute(key)) return Fail("attribute " + key + " given twice");
      e.attributes.emplace_back(std::move(key), std::move(value));
    }
    // Content: child elements, comments, PIs, CDATA and character data.
    for (;;) {
      if (AtEnd()) return Fail("<" + e.name + "> is not closed");
      char c = s_[p_];
      if (c == '&') {
        // The reference is decoded only to check that it is well formed.
        std::string ignored;
        if (!Reference(ignored)) return false;
      } else if (c != '<') {
        Advance(1);
      } else if (Starts("<!--")) {
        if (!SkipPast("-->", "comment")) return false;
      } else if (Starts("<![CDATA[")) {
        // Skipped as a whole, so that '<' and '&' inside it are not taken for markup.
        if (!SkipPast("]]>", "CDATA section")) return false;
      } else if (Starts("<?")) {
        if (!SkipPast("?>", "processing instruction")) return false;
      } else if (Starts("</")) {
        Advance(2);
        std::string closing;
        if (!Name(closing)) return false;
        SkipSpace();
        if (AtEnd() || s_[p_] != '>') return Fail("unterminated end tag </" + closing + ">");
        Advance(1);
        if (closing != e.name) return Fail("</" + closing + "> closes <" + e.name + ">");
        return true;
      } else {
        // The child is filled in place; the reference stays valid because the recursion adds only
        // to the child's own list. Other markup such as "<!ELEMENT" also lands here and fails in
        // Name.
        e.children.emplace_back();
        if (!ParseElement(e.children.back(), depth + 1)) return false;
      }
    }
  }

  std::string_view s_;
  std::size_t p_ = 0;
  int line_ = 1;
  std::string problem_;
};

}  // namespace

// After a failure root may hold a partial tree, so use it only when the result is true.
bool Parse(std::string_view text, Element& root, std::string& problem) {
  root = Element{};
  problem.clear();
  return Parser(text).Document(root, problem);
}

}  // namespace kartello::xml
