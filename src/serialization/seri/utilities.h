// Free helpers shared by the streamers, the text buffers and other packages:
// Base64 for byte arrays in the text forms, a file copy through the
// file-access service, case and suffix tests of names, splitting of container
// paths ("archive.zip|member.xml"), the quoted-string form of the text writer
// and reader, and the small writers of XML pieces.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "serialization/bti/typed_reader.h"
#include "serialization/bti/typed_writer.h"

namespace SERI {

// Base64 of the bytes (standard alphabet, "=" padding) in lines of 76
// characters separated by CR LF, no line break after the last line. The
// target is emptied first. Null data is an assertion failure.
void base64Encode(const std::uint8_t* data, std::int32_t length, std::string& target);

// Decodes the text into a new buffer (new[] of std::uint8_t, owned by the
// caller from then on; none for an empty result) and answers its length.
// Line breaks, blanks, quotes and any other character outside the alphabet
// are ignored wherever they stand. Text that is not Base64 answers -1 and
// gives no buffer: a byte of 128 or more, alphabet characters and "=" that do
// not form whole groups of four, or padding anywhere but at the end of the
// last group.
std::int32_t base64Decode(const std::string& text, std::uint8_t*& out);

// The value 0..63 of an alphabet character; -1 for any other character.
std::int32_t base64Value(char c) noexcept;

// Copies a file through the installed file-access factory: false without a
// factory, or when the source cannot be read whole or the target not
// written. The target takes the new content only when the whole copy
// succeeded; a failed copy leaves it as it was (or absent).
bool copyFile(const std::string& sourcePath, const std::string& targetPath);

// Whether the text ends with the suffix, both compared in lower case.
bool endsWithNoCase(const std::string& text, const std::string& suffix);

// In place; only ASCII letters change.
void toLowerCase(std::string& text);
void toUpperCase(std::string& text);

// When the separator does not occur: false, the list untouched. Else the
// parts between occurrences are appended in order (empty ones too, a leading
// one included), then the rest after the last occurrence when it is not
// empty; answers whether the list then holds two or more entries.
bool splitAtSeparator(const std::string& text, char separator, std::vector<std::string>& parts);

// The quoted form: a double quote, the text with a backslash before every
// double quote and backslash, a closing double quote; written character by
// character, stopping when the writer stops being good. Answers the writer's
// goodness.
bool writeQuotedString(const std::string& text, BTI::ITypedWriter& writer);

// Drops characters up to and including the first double quote, then takes
// characters up to the next double quote that has no backslash before it; a
// backslash takes the next character as text. The closing quote is consumed.
// An unterminated text ends with the input. A backslash as the very last
// character of the input ends the text and sets *malformed when given.
// Answers the reader's goodness.
bool readQuotedString(std::string& text, BTI::ITypedReader& reader, bool* malformed = nullptr);

// Reads characters until one that is not white space and answers it
// (consumed); at the end of the input, the last character read (0 when none
// could be read).
char skipWhitespace(BTI::ITypedReader& reader);

// The integer at the start of an XML text (an element's text or an XML
// attribute's value), as the XML forms read numbers: leading white space, an
// optional sign and decimal digits; with hexadecimal allowed and the text's
// second character 'x' or 'X', an optional "0x" and hexadecimal digits
// instead. What follows the digits is ignored. The value is taken modulo
// 2^32 (a minus sign negates it so), and the caller keeps as many low bits as
// its member has. False, and the value untouched, when no digit stands there
// or the digits exceed 32 bits.
bool scanXmlInteger(const std::string& text, bool hexadecimal, std::uint32_t& value);

// The text's bytes through the writer's writeBytes.
void writeRawText(const char* text, BTI::ITypedWriter& writer);
// ' ' name '=' '"' value (writeLong) '"'.
void writeXmlAttribute(const char* name, std::int32_t value, BTI::ITypedWriter& writer);
// ' ' name '=' then the value through writeString.
void writeXmlStringAttribute(const char* name, const std::string& value, BTI::ITypedWriter& writer);
// "</" name ">" CR LF.
void writeXmlEndTag(const char* name, BTI::ITypedWriter& writer);
// CR LF through writeChar.
void writeLineEnd(BTI::ITypedWriter& writer);

}  // namespace SERI
