/*
 * Checks the helper functions for Base64, splitting, names, quoted strings, XML text pieces and
 * file copying through literal inputs and expected results. The Base64 tests get their text from
 * one encoding helper, and the round trip then damages it with characters the decoder has to
 * ignore. The file copy tests run against files in memory that the fixture installs as the
 * file-access factory, so reads and writes can be made to fail on purpose.
 */
#include "serialization/seri/utilities.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "memory_files.h"
#include "serialization/seri/buffer_readers.h"
#include "serialization/seri/buffer_writers.h"
#include "support/assertion_catcher.h"

namespace utilities_test {
namespace {

// The result string starts as "stale", so every comparison also proves that base64Encode replaces
// old content instead of appending to it. An empty vector may hand out a null data pointer, which
// base64Encode refuses even for length 0, so a static byte stands in for it.
std::string encode(const std::vector<std::uint8_t>& bytes) {
  std::string text = "stale";
  static const std::uint8_t none = 0;
  SERI::base64Encode(bytes.empty() ? &none : bytes.data(), static_cast<std::int32_t>(bytes.size()),
                     text);
  return text;
}

std::vector<std::uint8_t> sequence(std::size_t n) {
  std::vector<std::uint8_t> bytes(n);
  for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 1);
  return bytes;
}

TEST(Base64, EncodesGroupsWithPadding) {
  struct Case {
    const char* plain;
    const char* encoded;
  };
  static constexpr std::array<Case, 5> cases{{
      {"", ""}, {"M", "TQ=="}, {"Ma", "TWE="}, {"Man", "TWFu"}, {"Many", "TWFueQ=="}}};
  for (const Case& c : cases) {
    std::vector<std::uint8_t> bytes(c.plain, c.plain + std::strlen(c.plain));
    EXPECT_EQ(encode(bytes), c.encoded) << c.plain;
  }
}

// 57 bytes give 19 groups of 4, exactly 76 characters, and no break follows a line that is also
// the last. 58 bytes give 80 characters plus one CR LF, 82 in all; 115 bytes give 156 characters
// plus two breaks, 160.
TEST(Base64, BreaksLinesAfter76CharactersButNotAtTheEnd) {
  struct Case {
    std::size_t bytes;
    std::size_t length;
    std::size_t breaks;
  };
  static constexpr std::array<Case, 4> cases{{{57, 76, 0}, {58, 82, 1}, {114, 154, 1}, {115, 160, 2}}};
  for (const Case& c : cases) {
    const std::string text = encode(sequence(c.bytes));
    EXPECT_EQ(text.size(), c.length) << c.bytes;
    std::size_t breaks = 0;
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 1)) {
      // A full line with its break takes 78 characters, so breaks sit at 76, 154 and so on, each
      // leaving 76 when divided by 78.
      EXPECT_EQ(at % 78, 76u) << c.bytes;
      ++breaks;
    }
    EXPECT_EQ(breaks, c.breaks) << c.bytes;
    EXPECT_NE(text.substr(text.size() - 2), "\r\n");
  }
  const std::string text = encode(sequence(58));
  EXPECT_EQ(text.substr(80), "==");
}

TEST(Base64, DecodesWhatItEncodesIgnoringBreaksBlanksAndQuotes) {
  // The lengths cover all remainders of a division by 3 and both sides of the first line break.
  // For 0 the decoder sees nothing but the inserted blanks and the quote, and must answer 0 rather
  // than -1.
  for (std::size_t n : {0u, 1u, 2u, 3u, 57u, 58u, 200u}) {
    const std::vector<std::uint8_t> bytes = sequence(n);
    std::string text = encode(bytes);
    text.insert(text.size() / 2, " \" \t");
    std::uint8_t* out = nullptr;
    const std::int32_t length = SERI::base64Decode(text, out);
    ASSERT_EQ(length, static_cast<std::int32_t>(n));
    EXPECT_TRUE(n == 0 || std::memcmp(out, bytes.data(), n) == 0) << n;
    // The decoder allocates the buffer and the caller has to free it with the array form of
    // delete.
    delete[] out;
  }
}

TEST(Base64, RefusesTextThatIsNotBase64) {
  // In order: an incomplete group, data after the padding, one character before three pads, a
  // leading pad, bytes outside ASCII, and a character between two pads.
  static constexpr std::array<const char*, 6> cases{
      {"TWF", "TQ==TWFu", "T===", "=QQQ", "TW\xC3\xA9u", "TQ=x="}};
  for (const char* text : cases) {
    // The pointer starts out non-null so that the check below proves the decoder sets it to null
    // when it refuses the text.
    std::uint8_t* out = reinterpret_cast<std::uint8_t*>(1);
    EXPECT_EQ(SERI::base64Decode(text, out), -1) << text;
    EXPECT_EQ(out, nullptr) << text;
  }
}

TEST(Base64, ValueOfEachCharacter) {
  EXPECT_EQ(SERI::base64Value('A'), 0);
  EXPECT_EQ(SERI::base64Value('z'), 51);
  EXPECT_EQ(SERI::base64Value('0'), 52);
  EXPECT_EQ(SERI::base64Value('+'), 62);
  EXPECT_EQ(SERI::base64Value('/'), 63);
  EXPECT_EQ(SERI::base64Value('='), -1);
  EXPECT_EQ(SERI::base64Value('\r'), -1);
}

TEST(Base64, NullDataIsACallersError) {
  std::string text;
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { SERI::base64Encode(nullptr, 0, text); }),
            "seri/defaultconfig/cutilities");
}

// The answer is true when some text follows a separator at the end of the split. A trailing
// separator adds no empty part ("a|" gives just "a"), while empty parts at the front or in the
// middle are kept. Text without a separator gives no parts at all, not itself as the one part.
TEST(SplitAtSeparator, PartsAndAnswer) {
  struct Case {
    const char* text;
    bool answer;
    std::array<const char*, 3> parts;
    std::size_t count;
  };
  static constexpr std::array<Case, 6> cases{{
      {"a|b", true, {"a", "b", ""}, 2},
      {"a|", false, {"a", "", ""}, 1},
      {"|b", true, {"", "b", ""}, 2},
      {"ab", false, {"", "", ""}, 0},
      {"a|b|c", true, {"a", "b", "c"}, 3},
      {"a||c", true, {"a", "", "c"}, 3},
  }};
  for (const Case& c : cases) {
    std::vector<std::string> parts;
    EXPECT_EQ(SERI::splitAtSeparator(c.text, '|', parts), c.answer) << c.text;
    ASSERT_EQ(parts.size(), c.count) << c.text;
    for (std::size_t i = 0; i < c.count; ++i) EXPECT_EQ(parts[i], c.parts[i]) << c.text;
  }
}

TEST(NameHelpers, EndsWithNoCaseAndCaseConversion) {
  EXPECT_TRUE(SERI::endsWithNoCase("xmlfile.XML", "xml"));
  EXPECT_TRUE(SERI::endsWithNoCase("a.Txt", ".tXT"));
  EXPECT_FALSE(SERI::endsWithNoCase("xml.zip", "xml"));
  EXPECT_FALSE(SERI::endsWithNoCase("ml", "xml"));
  // The last two bytes are a UTF-8 letter outside ASCII; both conversions must leave them as they
  // are.
  std::string text = "Ab-Z\xC3\xA9";
  SERI::toLowerCase(text);
  EXPECT_EQ(text, "ab-z\xC3\xA9");
  SERI::toUpperCase(text);
  EXPECT_EQ(text, "AB-Z\xC3\xA9");
}

TEST(QuotedString, WritesEscapesAndReadsThemBack) {
  std::string target;
  {
    SERI::CStringBufferWriter writer(target);
    EXPECT_TRUE(SERI::writeQuotedString("a\"\\", writer));
  }
  EXPECT_EQ(target, "\"a\\\"\\\\\"");
  SERI::CStringBufferReader reader(target.data(), static_cast<std::int32_t>(target.size()));
  std::string back;
  bool malformed = false;
  SERI::readQuotedString(back, reader, &malformed);
  EXPECT_EQ(back, "a\"\\");
  EXPECT_FALSE(malformed);
}

TEST(QuotedString, SkipWhitespaceAnswersTheFirstOtherCharacter) {
  const std::string text = " \r\n\tx y";
  SERI::CStringBufferReader reader(text.data(), static_cast<std::int32_t>(text.size()));
  EXPECT_EQ(SERI::skipWhitespace(reader), 'x');
  // Four white-space characters are skipped and x itself is consumed, so the position is 5, just
  // behind x.
  EXPECT_EQ(reader.getPosition(), 5);
}

TEST(XmlPieces, AttributesAndEndTagThroughTheTextWriter) {
  std::string target;
  {
    SERI::CStringBufferWriter writer(target);
    SERI::writeXmlAttribute("ID", 12, writer);
    SERI::writeXmlStringAttribute("NAME", "a\"b", writer);
    SERI::writeLineEnd(writer);
    SERI::writeXmlEndTag("OBJECT", writer);
  }
  EXPECT_EQ(target, " ID=\"12 \" NAME=\"a\\\"b\"\r\n</OBJECT>\r\n");
}

// --- file copy ---

// Files in memory behind the installed file-access factory: a source of two
// blocks and more, and a target that already holds something.
class FileCopy : public ::testing::Test {
 protected:
  // The test keeps a plain pointer so it can change the files after the factory is installed. It
  // must not be used once the destructor has removed the factory.
  FileCopy() : files_(new seritest::CMemoryFiles) {
    files_->files["src.bin"] = std::string(9000, 's');
    files_->files["dst.bin"] = "old";
    FSAI::setFileAccessFactory(files_);
  }
  ~FileCopy() override { FSAI::deleteFileAccessFactory(); }

  seritest::CMemoryFiles* files_;
};

TEST_F(FileCopy, CompleteCopyReplacesTheTarget) {
  EXPECT_TRUE(SERI::copyFile("src.bin", "dst.bin"));
  EXPECT_EQ(files_->files["dst.bin"], std::string(9000, 's'));
}

TEST_F(FileCopy, FailedCopyLeavesTheTargetAsItWas) {
  struct Case {
    const char* label;
    const char* source;
    std::int32_t shortBy;  // bytes each read of the source delivers too few
    const char* failingTarget;
  };
  static constexpr std::array<Case, 4> cases{{
      {"every read comes one byte short", "src.bin", 1, ""},
      {"no byte can be read", "src.bin", 9000, ""},
      {"the source is missing", "none.bin", 0, ""},
      {"the target cannot be written", "src.bin", 0, "dst.bin"},
  }};
  for (const Case& c : cases) {
    // The target is restored before each case, so damage done by one case cannot show up in the
    // next.
    files_->files["dst.bin"] = "old";
    files_->shortPath = c.source;
    files_->shortBy = c.shortBy;
    files_->failingPath = c.failingTarget;
    EXPECT_FALSE(SERI::copyFile(c.source, "dst.bin")) << c.label;
    EXPECT_EQ(files_->files["dst.bin"], "old") << c.label;
  }
}

}  // namespace
}  // namespace utilities_test
