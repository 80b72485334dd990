/*
 * Cuts attribute XML into tags, names and quoted values, one character at a time. The only state
 * is the position of the caller's reader: a function that meets a character it must not take sets
 * the reader back to the position noted before reading it. readXmlStartTag drops comments, takes
 * the '<' and the name, and leaves the rest to parseXmlAttributes, which is built on readXmlToken
 * and readQuotedValue. readXmlEndTag works on tokens and is the only function here that reports a
 * streaming error; the others just answer false.
 */
#include "serialization/seri/xml_tags.h"

#include <cstring>

#include "core/helpers/number_text.h"
#include "serialization/seri/streaming_error.h"
#include "serialization/seri/trace.h"
#include "serialization/seri/utilities.h"

namespace SERI {
namespace {

// The characters that are tokens by themselves.
bool isTokenChar(char c) noexcept { return c != '\0' && std::strchr("<-/=>!?\"", c) != nullptr; }

// The next character that is not white space and the position it stood at;
// false when the input ends first.
bool nextNonSpace(BTI::ITypedReader& reader, char& c, std::int32_t& at) {
  while (reader.isGood()) {
    // Noted before the read, so that it ends up at the character returned and a caller can go back
    // to it.
    at = reader.getPosition();
    reader.readChar(c);
    if (!helpers::isTextSpace(c)) return true;
  }
  return false;
}

char lower(char c) noexcept { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool xmlNamesMatch(const std::string& read, const std::string& expected) {
  if (read.size() != expected.size()) return false;
  for (std::size_t i = 0; i < read.size(); ++i) {
    if (lower(read[i]) != lower(expected[i])) return false;
  }
  return true;
}

bool expectChar(char expected, BTI::ITypedReader& reader) {
  if (!reader.isGood()) return false;
  char c = 0;
  reader.readChar(c);
  return c == expected;
}

bool readLiteral(const char* text, BTI::ITypedReader& reader) {
  for (; *text != '\0'; ++text) {
    if (!expectChar(*text, reader)) return false;
  }
  return true;
}

bool skipXmlComment(BTI::ITypedReader& reader) {
  char c = 0;
  std::int32_t at = 0;
  if (!nextNonSpace(reader, c, at)) return false;
  if (c != '<' || !reader.isGood()) {
    reader.setPosition(at);
    return false;
  }
  reader.readChar(c);
  if (c != '!') {
    reader.setPosition(at);
    return false;
  }
  // From here on nothing is put back: after "<!" a false answer leaves the reader behind the
  // character that did not fit.
  if (!readLiteral("--", reader) || !reader.isGood()) return false;
  reader.readChar(c);  // the first character after the dashes never ends the comment
  char previous = 0;
  while (reader.isGood()) {
    reader.readChar(c);
    if (previous == '-' && c == '-') {
      if (!reader.isGood()) return false;
      reader.readChar(c);
      if (c == '>') return true;
      traceLine(TCSI::eTraceWarning, "-- not followed by >");
      traceLine(TCSI::eTraceWarning, "not a valid xml comment!!");
      return false;
    }
    previous = c;
  }
  return false;
}

bool readTagName(std::string& name, BTI::ITypedReader& reader) {
  char c = 0;
  std::int32_t at = 0;
  if (!nextNonSpace(reader, c, at)) return false;
  for (;;) {
    // The end character stays unread because parseXmlAttributes needs it: for a tag "Name/>" the
    // name is Name, and the '/' and '>' left over make the tag self-closing. At an end tag the '/'
    // comes first, so nothing is added to the name.
    if (helpers::isTextSpace(c) || c == '>' || c == '/') {
      reader.setPosition(at);
      break;
    }
    name += c;
    if (!reader.isGood()) return false;
    at = reader.getPosition();
    reader.readChar(c);
  }
  return reader.isGood();
}

bool readXmlToken(std::string& token, BTI::ITypedReader& reader) {
  token.clear();
  char c = 0;
  std::int32_t at = 0;
  if (!nextNonSpace(reader, c, at)) return false;
  token += c;
  if (isTokenChar(c)) return true;
  while (reader.isGood()) {
    at = reader.getPosition();
    reader.readChar(c);
    if (isTokenChar(c) || helpers::isTextSpace(c)) {
      reader.setPosition(at);
      break;
    }
    token += c;
  }
  return true;
}

bool readQuotedValue(std::string& value, BTI::ITypedReader& reader) {
  value.clear();
  char c = 0;
  // Whatever stands before the opening quote is skipped. The value is taken as it is, so SIZE="3 "
  // gives a 3 with its blank.
  do {
    if (!reader.isGood()) return false;
    reader.readChar(c);
  } while (c != '"' && c != '\'');
  const char quote = c;
  for (;;) {
    if (!reader.isGood()) return false;
    reader.readChar(c);
    if (c == quote) return true;
    value += c;
  }
}

bool parseXmlAttributes(TXmlAttributes& attributes, BTI::ITypedReader& reader, bool& selfClosing) {
  selfClosing = false;
  std::string token;
  bool pending = false;  // a token read after "/" still to be looked at
  for (;;) {
    if (!pending && !readXmlToken(token, reader)) return false;
    pending = false;
    if (token == "/") {
      if (!readXmlToken(token, reader)) return false;
      if (token == ">") {
        selfClosing = true;
        return true;
      }
      pending = true;  // a "/" inside the tag means nothing
      continue;
    }
    if (token == ">") return true;
    std::string name = token;
    toUpperCase(name);
    std::string value;
    if (!readXmlToken(token, reader) || token != "=") return false;
    if (!readQuotedValue(value, reader)) return false;
    // The name is upper-cased by now, so id and ID in one tag collide here and the tag is refused.
    if (!attributes.emplace(name, value).second) return false;
    if (!reader.isGood()) return true;
  }
}

bool readXmlStartTag(const std::string& expected, TXmlAttributes& attributes,
                     BTI::ITypedReader& reader, bool& selfClosing) {
  selfClosing = false;
  // expectChar does not skip white space itself. It relies on the last, failing call here, which
  // has already moved the reader to the next character that is not white space.
  while (skipXmlComment(reader)) {
  }
  if (!expectChar('<', reader)) return false;
  std::string name;
  if (!readTagName(name, reader)) return false;
  // Checked before the attributes are parsed, so after a tag of another name the reader stands
  // right behind that name.
  if (!xmlNamesMatch(name, expected)) return false;
  return parseXmlAttributes(attributes, reader, selfClosing);
}

bool readXmlEndTag(const std::string& name, BTI::ITypedReader& reader) {
  std::string token;
  auto readWrite = [&reader] {
    CStreamingError::reportReadWrite(reader.getPosition(), nullptr);
    return false;
  };
  auto badFormat = [&reader] {
    CStreamingError::reportBadFormat(reader.getPosition(), nullptr);
    return false;
  };
  if (!readXmlToken(token, reader)) return readWrite();
  if (token != "<") return badFormat();
  if (!reader.isGood()) return readWrite();
  char c = 0;
  reader.readChar(c);
  // Read as a plain character, not as a token, so a blank between '<' and '/' is a bad format,
  // while blanks before the '<' and around the name are skipped by readXmlToken.
  if (c != '/') return badFormat();
  if (!readXmlToken(token, reader)) return readWrite();
  if (!xmlNamesMatch(token, name)) return badFormat();
  if (!readXmlToken(token, reader) || token != ">") return readWrite();
  return true;
}

}  // namespace SERI
