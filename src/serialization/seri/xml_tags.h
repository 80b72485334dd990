// The tag tokenizer of the attribute XML reader: start tags with their XML
// attributes, end tags and comments, read from a typed text reader one
// character at a time.
//
// Names of tags compare equal when they are equal, or of equal length and
// equal after lower-casing; XML attribute names are upper-cased as they are
// read, so "id" and "ID" are one attribute. A function that looks at a
// character it does not take puts the reader back in front of it (through
// `setPosition`). Malformed tags are input errors: the functions answer
// false and leave the reader where the fault was, they never assert.
#pragma once

#include <map>
#include <string>

#include "serialization/bti/typed_reader.h"

namespace SERI {

// XML attributes of one tag: upper-cased name to value.
using TXmlAttributes = std::map<std::string, std::string>;

// False when the reader is not good; else reads one character and answers
// whether it is the expected one.
bool expectChar(char expected, BTI::ITypedReader& reader);

// Reads one character per character of the text and compares; false at the
// first difference or when the input ends first.
bool readLiteral(const char* text, BTI::ITypedReader& reader);

// Skips white space and one comment ("<!--", one character that is always
// skipped, anything, "-->"), answering true; answers false, and leaves the
// next character that is not white space unread, when no comment starts
// there. Two dashes followed by anything but '>' give two warning lines and
// false.
bool skipXmlComment(BTI::ITypedReader& reader);

// Appends the name that starts at the next character that is not white space
// and runs up to white space, '>' or '/' (left unread); answers whether the
// reader is still good.
bool readTagName(std::string& name, BTI::ITypedReader& reader);

// The next token after white space: one of the characters < - / = > ! ? and
// the double quote alone, or a run of other characters up to one of those or
// white space (left unread). Answers whether a token was read.
bool readXmlToken(std::string& token, BTI::ITypedReader& reader);

// Skips up to the first double or single quote and takes the characters up
// to the next quote of the same kind, without escapes; answers whether the
// closing quote was found.
bool readQuotedValue(std::string& value, BTI::ITypedReader& reader);

// Reads name="value" pairs up to ">" or "/>" (then selfClosing is set); false
// for a name without "=" and a value, a name given twice, or input that ends
// first.
bool parseXmlAttributes(TXmlAttributes& attributes, BTI::ITypedReader& reader, bool& selfClosing);

// Skips comments, then reads "<" and a tag name; answers whether the name
// matches the expected one and its attributes could be read. A tag of
// another name has been read all the same.
bool readXmlStartTag(const std::string& expected, TXmlAttributes& attributes,
                     BTI::ITypedReader& reader, bool& selfClosing);

// Reads "</", the name and ">"; a wrong character or name is reported as a
// bad format, input that ends or a missing ">" as a read/write error, both
// with the reader's position (`CStreamingError`), and answers false.
bool readXmlEndTag(const std::string& name, BTI::ITypedReader& reader);

// Whether a tag name read from the text stands for the expected name.
bool xmlNamesMatch(const std::string& read, const std::string& expected);

}  // namespace SERI
