/*
 * Checks the conversion of database records to and from vCard, LDIF and delimited text. Most cases
 * write a record and read it back, comparing with SameFields, while others feed in hand-written
 * text to pin down what the readers tolerate. LdifFromRecord yields a single entry without a
 * header, so callers put the version line in front before reading. Category and user field names
 * travel beside the records in ExchangeNames and come back as optional values.
 */
#include <gtest/gtest.h>

#include <string>

#include "database/Exchange.h"

namespace kartello::db {
namespace {

// Flags are cleared last because setting a field marks the record as changed.
DbRecord Make(std::initializer_list<std::pair<int, std::string>> values, std::uint16_t categories = 0) {
  DbRecord r;
  for (const auto& [field, text] : values) r.SetField(field, text);
  r.SetCategories(categories);
  r.SetFlags(0);
  return r;
}

// Just the first category has a name; the other thirteen stay empty yet still take up a place in
// the written category list.
ExchangeNames NewDatabaseNames() {
  ExchangeNames n;
  n.categories[0] = "Selected";
  return n;
}

// Exact output is compared, including the CRLF line ends and the empty components: the name keeps
// its three trailing separators, and the organization ends with one even without a department.
TEST(Exchange, AnnLeeOfAcmeInBothFormats) {
  DbRecord ann = Make({{kFirstName, "Ann"}, {kLastName, "Lee"}, {kCompany, "Acme"}});
  EXPECT_EQ(VCardFromRecord(ann),
            "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lee;Ann;;;\r\nFN:Ann Lee\r\nORG:Acme;\r\nEND:VCARD\r\n");
  EXPECT_EQ(LdifFromRecord(ann, NewDatabaseNames()),
            "dn: cn=Ann Lee, o=Acme\r\ncn: Ann Lee\r\nsn: Lee\r\no: Acme\r\n"
            "xcategories;Selected;;;;;;;;;;;;;: 00000000000000\r\n\r\n");
  // The version line goes in front because an entry alone would be read with hadVersion false.
  auto back = RecordsFromLdif(std::string(kLdifVersionLine) + LdifFromRecord(ann, NewDatabaseNames()));
  ASSERT_EQ(back.records.size(), 1u);
  EXPECT_TRUE(back.hadVersion);
  EXPECT_EQ(back.records[0].FieldText(kFirstName), "Ann");
  EXPECT_TRUE(back.records[0].SameFields(ann));
  auto cards = RecordsFromVCards(VCardFromRecord(ann));
  ASSERT_EQ(cards.size(), 1u);
  EXPECT_TRUE(cards[0].SameFields(ann));
}

TEST(Exchange, VCardValuesAreEscapedAndReadBackWhole) {
  DbRecord r = Make({{kFirstName, "J\xe9r\xf4me"},  // accents, Windows-1252
                     {kLastName, "Smith; Jr, \\x"},
                     {kCompany, "A;B,C"},
                     {kAddress1, "1 Main St, Apt 2"},
                     {kCity, "Springfield"},
                     {kZipCode, "12345"},
                     {kPhone, "555"},
                     {kUserField1, "a@b.c"},
                     {kUserField2, "http://x.y/?a=1;b=2"}});
  std::string card = VCardFromRecord(r);
  // Separators inside a value get a backslash, and a backslash is doubled, so the bare semicolon
  // after the family name is the real boundary. Accents change from one Windows-1252 byte to two
  // UTF-8 bytes: E9 becomes C3 A9.
  EXPECT_NE(card.find("N:Smith\\; Jr\\, \\\\x;J\xc3\xa9r\xc3\xb4me;;;\r\n"), std::string::npos);
  // The empty state still holds its place between city and postal code; dropping it would shift
  // the code into the state on reading.
  EXPECT_NE(card.find("ADR;type=HOME;type=pref:;;1 Main St\\, Apt 2;Springfield;;12345;\r\n"), std::string::npos);
  auto back = RecordsFromVCards(card);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_TRUE(back[0].SameFields(r));
}

TEST(Exchange, VCardReadingMends) {
  // Each text must yield exactly one record whose given field has the expected value. A tag has to
  // match up to its colon or semicolon, so TEL with parameters is accepted while TELEX is not. In
  // the folded address the line break and one space disappear, joining "exa" and "mple.com".
  struct Case {
    const char* text;
    int field;
    const char* expected;
  } cases[] = {
      // LF line ends: the value stops at the end of its line.
      {"BEGIN:VCARD\nN:Lee;Ann\nTEL:1\nEND:VCARD\n", kFirstName, "Ann"},
      {"BEGIN:VCARD\nTITLE:Boss\nORG:Acme\nEND:VCARD\n", kTitle, "Boss"},
      // TELEX is not TEL.
      {"BEGIN:VCARD\nTELEX:999\nTEL;TYPE=CELL:123\nEND:VCARD\n", kPhone, "123"},
      {"BEGIN:VCARD\nTELEX:999\nEND:VCARD\n", kPhone, ""},
      // Folded lines, lower-case tags, groups.
      {"BEGIN:VCARD\r\nitem1.EMAIL;type=INTERNET:ann@exa\r\n mple.com\r\nEND:VCARD\r\n", kUserField1, "ann@example.com"},
      {"begin:vcard\nn:Lee;Ann;;;\nend:vcard\n", kLastName, "Lee"},
      // A card without N has empty names.
      {"BEGIN:VCARD\nORG:Acme\nEND:VCARD\n", kLastName, ""},
      // Component 5 of ADR is the state.
      {"BEGIN:VCARD\nADR:;;Street;Town;CA;90210;USA\nEND:VCARD\n", kState, "CA"},
      {"BEGIN:VCARD\nADR:;;Street;Town;CA;90210;USA\nEND:VCARD\n", kCountry, "USA"},
  };
  for (const auto& c : cases) {
    auto records = RecordsFromVCards(c.text);
    ASSERT_EQ(records.size(), 1u) << c.text;
    EXPECT_EQ(records[0].FieldText(c.field), c.expected) << c.text;
  }
  // Each BEGIN and END pair makes its own record, even when the cards follow each other without a
  // blank line.
  EXPECT_EQ(RecordsFromVCards("BEGIN:VCARD\nN:A\nEND:VCARD\nBEGIN:VCARD\nN:B\nEND:VCARD\n").size(), 2u);
}

TEST(Exchange, Base64Padding) {
  // The rows cover every remainder of the length divided by three: one byte left over needs two
  // padding signs, two need one, and none needs no padding. "foob" is thus "Zm9v" for "foo"
  // followed by "Yg==" for "b".
  struct Case {
    const char* plain;
    const char* encoded;
  } cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
               {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};
  for (const auto& c : cases) {
    EXPECT_EQ(Base64Encode(c.plain), c.encoded);
    EXPECT_EQ(Base64Decode(c.encoded), c.plain);
  }
  std::string all;
  // Covers all byte values, including zero, so neither direction may treat the text as ending at a
  // null byte.
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(Base64Decode(Base64Encode(all)), all);
}

TEST(Exchange, LdifValuesThatNeedBase64) {
  // A value needs encoding when a reader could misread it: spaces at either end may be lost, a
  // leading colon or "<" resembles the markers for encoded values and for URLs, and bytes above
  // ASCII are not allowed plain. A colon further inside is harmless, so "in:side" stays readable.
  struct Case {
    std::string value;
    bool base64;
  } cases[] = {{"plain", false}, {" lead", true}, {"trail ", true}, {":colon", true},
               {"<lt", true},    {"in:side", false}, {"caf\xe9", true}};
  for (const auto& c : cases) {
    DbRecord r = Make({{kTitle, c.value}});
    std::string entry = LdifFromRecord(r, {});
    // The double colon is what marks an encoded value, so its presence must agree exactly with the
    // row's flag.
    EXPECT_EQ(entry.find("title:: ") != std::string::npos, c.base64) << c.value;
    auto back = RecordsFromLdif(std::string(kLdifVersionLine) + entry);
    ASSERT_EQ(back.records.size(), 1u);
    EXPECT_EQ(back.records[0].FieldText(kTitle), c.value);
  }
}

TEST(Exchange, LdifNamesDnAndCategories) {
  ExchangeNames names;
  names.categories = {"Friends", "A;B", "x:y", "50%", "", "", "", "", "", "", "", "", "", "Last"};
  names.userFields[0] = "Birthday";
  // The category bits set are 1, 3 and 13, counted from the lowest. Written out, the lowest bit
  // comes first, giving 01010000000001, so the digits line up with the names: "A;B", "50%" and
  // "Last".
  DbRecord r = Make({{kCompany, "Smith, Jones + Co"}, {kUserField1, "May 1"}, {kDate, "20240131"},
                     {kPicture, "/pics/a.png"}},
                    0b10000000001010);
  std::string entry = LdifFromRecord(r, names);
  // No cn: the dn is the company alone, escaped.
  EXPECT_EQ(entry.substr(0, entry.find("\r\n")), "dn: o=Smith\\, Jones \\+ Co");
  EXPECT_NE(entry.find("xuserfield1;Birthday: May 1\r\n"), std::string::npos);
  EXPECT_NE(entry.find("date: 20240131\r\n"), std::string::npos);
  EXPECT_NE(entry.find("jpegphoto:< file:///pics/a.png\r\n"), std::string::npos);
  // Semicolons and colons would end a name early, so they are percent-encoded. The percent sign
  // must be encoded too, or a name containing "%3B" would come back changed.
  EXPECT_NE(entry.find("xcategories;Friends;A%3BB;x%3Ay;50%25;;;;;;;;;;Last: 01010000000001\r\n"),
            std::string::npos);
  auto back = RecordsFromLdif(std::string(kLdifVersionLine) + entry);
  ASSERT_EQ(back.records.size(), 1u);
  EXPECT_TRUE(back.records[0].SameFields(r));
  EXPECT_EQ(back.records[0].Categories(), r.Categories());
  ASSERT_TRUE(back.categories);
  // The names return with the data, empty ones included, so the position of each category is
  // preserved.
  EXPECT_EQ(*back.categories, names.categories);
  EXPECT_EQ(back.userFields[0], "Birthday");
  // A user field that never occurs in the text has no name at all, which differs from having an
  // empty one.
  EXPECT_FALSE(back.userFields[1]);
}

TEST(Exchange, LdifReadingMends) {
  // Folded lines join; the first name is cut at the last occurrence of the
  // last name; comments and a missing version are tolerated.
  std::string text =
      "version: 1\n\n# comment\ndn: cn=Leeann Lee\ncn: Leeann Lee\nsn: Lee\nstreetAddress: 1 Very Long\n"
      "  Road\ndescription: ignored\njpegphoto:< file:///etc/passwd\n\ndn: cn=X\ncn:: QW5u\n";
  auto result = RecordsFromLdif(text);
  ASSERT_EQ(result.records.size(), 2u);
  // Searching from the front would find "Lee" inside "Leeann" and leave nothing; the last
  // occurrence leaves "Leeann".
  EXPECT_EQ(result.records[0].FieldText(kFirstName), "Leeann");
  EXPECT_EQ(result.records[0].FieldText(kLastName), "Lee");
  // Of the two spaces that begin the continued line, one marks the fold and is removed; the other
  // belongs to the value.
  EXPECT_EQ(result.records[0].FieldText(kAddress1), "1 Very Long Road");
  EXPECT_EQ(result.records[0].FieldText(kPicture), "/etc/passwd");  // kept as text
  // Without a surname there is nothing to cut, so the whole decoded common name becomes the first
  // name.
  EXPECT_EQ(result.records[1].FieldText(kFirstName), "Ann");
  // The cut looks at the whole common name, not the first name's width.
  auto longName = RecordsFromLdif("version: 1\ndn: cn=x\ncn: Bartholomew Alexander Lee\nsn: Lee\n");
  ASSERT_EQ(longName.records.size(), 1u);
  // Removing the surname leaves 21 characters, which the width of the first name field then cuts
  // to 18.
  EXPECT_EQ(longName.records[0].FieldText(kFirstName), "Bartholomew Alexan");
  auto noVersion = RecordsFromLdif("dn: cn=A\ncn: A\n");
  EXPECT_FALSE(noVersion.hadVersion);
  EXPECT_EQ(noVersion.records.size(), 1u);
}

}  // namespace
}  // namespace kartello::db

namespace kartello::db {
namespace {

TEST(Exchange, DelimiterGuesses) {
  // The expected numbers are 0 for a space, 1 for a comma, 2 for a tab, 3 for a colon and 4 for a
  // semicolon. Text with no separator, even empty text, falls back to the comma, while one space
  // and one comma together give the space.
  struct Case {
    const char* start;
    int delimiter;
  } cases[] = {{"a,b,c\n", 1}, {"a b c,d\n", 0}, {"a\tb\tc d\n", 2}, {"a:b:c\n", 3},
               {"a;b;c,d\n", 4}, {"abc\n", 1}, {"a b,c\n", 0}, {"", 1}};
  for (const auto& c : cases) EXPECT_EQ(GuessDelimiter(c.start), c.delimiter) << c.start;
}

TEST(Exchange, DelimitedLines) {
  EXPECT_EQ(JoinDelimited({"a", "b", "c"}, kQuotedComma), "\"a\",\"b\",\"c\"");
  std::vector<std::string> hostile = {"Smith, Jr", "say \"hi\"", "", "x"};
  std::string line = JoinDelimited(hostile, kQuotedComma);
  // Quotes inside a value are doubled, and an empty value is still written as a pair of quotes, so
  // splitting restores the same four values.
  EXPECT_EQ(line, "\"Smith, Jr\",\"say \"\"hi\"\"\",\"\",\"x\"");
  EXPECT_EQ(SplitDelimited(line, kQuotedComma), hostile);
  // Two neighbouring separators enclose an empty value, and one at the end adds another. Spaces
  // after "b" are dropped.
  EXPECT_EQ(SplitDelimited("a;;b  ;", 4), (std::vector<std::string>{"a", "", "b", ""}));
  // A single value is cut to 255 characters, the width of the widest user field, although the line
  // itself may be longer.
  EXPECT_EQ(SplitDelimited(std::string(300, 'x'), 1)[0].size(), 255u);
  // Line ends of every kind; a long line stays one line.
  std::string text = "a\r\nb\nc\n\rd\re\n\n" + std::string(20000, 'z');
  auto lines = TextLines(text);
  // LF followed by CR ends one line, not two; otherwise an empty line would stand before "d". The
  // doubled LF after "e" does make an empty line, giving seven in total.
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[3], "d");
  EXPECT_EQ(lines[5], "");
  EXPECT_EQ(lines[6].size(), 20000u);
}

}  // namespace
}  // namespace kartello::db
