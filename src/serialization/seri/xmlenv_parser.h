// The system's own parser of XMLENV text: it turns the text into a tree of
// elements that the XMLENV reader walks, and lets the storage layer read only
// the head of a large catalog file.
//
// The parser reads its input in chunks of 512 bytes and feeds it one character
// at a time through a small grammar graph (41 nodes, built once per process
// and shared by every parser). Between two characters its whole state is the
// position in the graph, a white-space flag, the token being collected, the
// stack of open elements and the attribute being built, so any construct may
// span chunk boundaries. Most characters of a document (those of a name, a
// text or a value) leave the position where it is and only join the token:
// the graph marks, for each node, the characters that do so, and the parser
// takes a run of them in one step, with the same result as one at a time. It knows start tags with attributes in double or
// single quotes, end tags, empty-element tags, text, double-quoted text
// sections (in which '<' and '>' are ordinary), comments ("<!" up to the first
// "-->") and processing instructions ("<?" up to the first '>'); it has no
// entities, character references, CDATA sections or namespaces.
//
// Text: the leading white space of every text run is dropped; inner and
// trailing white space stays; a run whose first character is a double quote
// is a quoted section that keeps both quotes. Text outside the top element is
// ignored.
//
// Errors are input errors, reported as error lines of the trace source "SERI"
// and never as assertions: a character the grammar has no way for, a second
// top element, an end tag without an open element, an end tag whose name
// differs from the open element's. A parse that ends with elements still open
// answers no tree; any other error ends the parse and answers the tree as far
// as it was built. Every error names its place, "at line L, byte B" (both
// counted from 1 in the whole input: the character that was met, or the last
// one for a text that ends too early), and its error lines name the source
// (the file) the caller gave.
//
// Ownership: the tree belongs to the parser and lives until the next parse or
// the parser's end. Callers may mark nodes consumed while they walk it; nodes
// are never un-marked. A parser is used by one thread at a time.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/mmu/generic_rc_ptr.h"
#include "serialization/bti/typed_reader.h"
#include "storage/fsai/file_access.h"

namespace SERI {

class CXMLENVAttribute {
 public:
  const std::string& getName() const noexcept { return name_; }
  const std::string& getValue() const noexcept { return value_; }
  std::string& name() noexcept { return name_; }
  std::string& value() noexcept { return value_; }

 private:
  std::string name_;
  std::string value_;
};

// One element of the tree; deleting it deletes its children and attributes.
//
// Lookups by name. Names compare without regard to case, and a lookup that
// consumes marks what it finds, so that elements of a repeated name are found
// one after the other in document order. Consumed elements stay consumed and
// children are only ever appended, so every cursor below only moves forward:
// - an element of many children keeps, from its first lookup on, an index of
//   them by name with a cursor per name past the consumed ones, so that a
//   lookup among its children does not walk the siblings of other names;
// - the search below the children skips, once and for all, the leading
//   children that can give nothing any more (consumed ones and those whose
//   own children are all consumed), so that reading a long list of items
//   entry after entry does not walk the finished entries again.
// Reading a document therefore costs about as much as its size, however many
// elements it has.
class CXMLENVNode {
 public:
  using TNameCounts = std::map<std::string, std::int32_t>;

  CXMLENVNode() = default;
  // Deletes the subtree without recursion, so trees of any depth can go.
  ~CXMLENVNode();
  CXMLENVNode(const CXMLENVNode&) = delete;
  CXMLENVNode& operator=(const CXMLENVNode&) = delete;

  const std::string& getName() const noexcept { return name_; }
  std::string& name() noexcept { return name_; }
  const std::string& getText() const noexcept { return text_; }
  std::string& text() noexcept { return text_; }
  bool isConsumed() const noexcept { return consumed_; }
  void setConsumed() noexcept { consumed_ = true; }

  // The first child named so that is not consumed: first among the direct
  // children in order; when none is, inside each direct child that is not
  // consumed, in order, by the same rule. Marked consumed when found and
  // consume is set; none when no match.
  CXMLENVNode* findChild(const std::string& name, bool consume);
  // The same among the direct children only.
  CXMLENVNode* findOwnChild(const std::string& name, bool consume);
  // The first attribute of that name, without regard to case.
  const CXMLENVAttribute* findAttribute(const std::string& name) const;
  std::int32_t getChildCount() const noexcept {
    return static_cast<std::int32_t>(children_.size());
  }
  // Adds 1 to the count of each child's name.
  void countChildrenByName(TNameCounts& counts) const;
  // Only for an element with text and no children: a child "e" for each word
  // of the text (split at white space), in order; answers the number of
  // words, else 0. The element keeps its text. Meant for the element being
  // read: a search from an ancestor that has already passed this element
  // while it had no children does not come back for the new ones.
  std::int32_t splitTextIntoElements();

  void addChild(std::unique_ptr<CXMLENVNode> node);
  void addAttribute(std::unique_ptr<CXMLENVAttribute> attribute);
  const std::vector<std::unique_ptr<CXMLENVNode>>& getChildren() const noexcept {
    return children_;
  }
  const std::vector<std::unique_ptr<CXMLENVAttribute>>& getAttributes() const noexcept {
    return attributes_;
  }

 private:
  // The children of one name, in document order, and the first of them that
  // may still be unconsumed.
  struct CNamed {
    std::vector<CXMLENVNode*> nodes;
    std::size_t next = 0;
  };
  using TIndex = std::unordered_map<std::string, CNamed>;
  // Elements with more children than this get the index by name.
  static constexpr std::size_t kIndexFrom = 8;

  // The first unconsumed child whose upper-cased name is the key.
  CXMLENVNode* ownChildByKey(const std::string& key);
  // The search below the children, for an upper-cased name.
  CXMLENVNode* childBelowByKey(const std::string& key);
  // Whether some child is not consumed yet.
  bool hasLiveChildren();
  // The first child that may still be unconsumed.
  std::size_t firstLiveChild();
  // The first child below which something may still be found.
  std::size_t firstSearchableChild();
  void indexChild(CXMLENVNode* child);

  std::string name_;
  std::string text_;
  std::vector<std::unique_ptr<CXMLENVAttribute>> attributes_;
  std::vector<std::unique_ptr<CXMLENVNode>> children_;
  std::unique_ptr<TIndex> index_;
  std::size_t firstLive_ = 0;
  std::size_t firstSearchable_ = 0;
  bool consumed_ = false;
};

// The token being collected: characters are staged 512 at a time before they
// join the text, so long texts grow in few steps.
class CXMLENVTokenBuffer {
 public:
  void putChar(char c);
  void putChars(const char* text, std::size_t length);
  bool isEmpty() const noexcept { return fill_ == 0 && text_.empty(); }
  // Appends the token to the target and empties it.
  void moveTo(std::string& target);
  void clear() noexcept;

 private:
  static constexpr std::size_t kStagingSize = 512;
  std::string text_;
  std::size_t fill_ = 0;
  char staging_[kStagingSize + 1] = {};
};

// One node of the grammar graph. The class is a literal character or one of
// the markers 'T' (an ASCII letter), '*' (any character) and '_' (white
// space); next is taken when the character matches, the alternative is tried
// when it does not.
struct CXMLENVGrammarNode {
  std::int32_t action = 0;
  char charClass = 0;
  const CXMLENVGrammarNode* next = nullptr;
  const CXMLENVGrammarNode* alternative = nullptr;
  // Indexed by the character as an unsigned byte: true where the character,
  // met here with the white-space flag clear, keeps the position here, the
  // flag clear and takes this node's action, which only adds characters to
  // the token; none when no character does.
  const bool* keeps = nullptr;
};

class CXMLENVParser {
 public:
  static constexpr std::int32_t kChunkSize = 512;

  CXMLENVParser();
  ~CXMLENVParser();
  CXMLENVParser(const CXMLENVParser&) = delete;
  CXMLENVParser& operator=(const CXMLENVParser&) = delete;

  // Parsing ends, successfully, at the end tag of the first element of that
  // name (case counts) that closes.
  void setStopElement(const std::string& name) { stopElement_ = name; }
  // What the error lines call the input (a file's name); none: no name.
  // Kept for the following parses.
  void setSourceName(const std::string& name) { sourceName_ = name; }

  // Each answers the top element, or none (see the header comment).
  // From a typed reader, through its readRaw.
  CXMLENVNode* parse(BTI::ITypedReader& reader);
  // From a file of the storage layer; none for an empty pointer.
  CXMLENVNode* parse(const MMU::CGenericRcPtr<FSAI::IReader>& file);
  // From a text in memory; none for a length below 1.
  CXMLENVNode* parse(const char* text, std::int32_t length);

  // One grammar step for the character at that index of the chunk; false
  // ends the parse.
  bool parseChar(std::int32_t index);

  // Every character through the grammar graph one at a time, runs too: the
  // plain walk that taking runs in one step must equal.
  void setOneCharAtATime(bool on) noexcept { oneCharAtATime_ = on; }

  // What the last parse met first that is not well-formed, in words, with
  // its place; empty when it met nothing.
  const std::string& getError() const noexcept { return error_; }

 private:
  void reset();
  CXMLENVNode* finish();
  // The first count characters of the chunk; false ends the parse.
  bool parseChunk(std::int32_t count);
  // How many characters from that index on, before end, the position keeps.
  std::int32_t runLength(std::int32_t index, std::int32_t end) const;
  // Takes that many characters from that index on, all kept by the position.
  void takeRun(std::int32_t index, std::int32_t length);
  // The action and the following node for the character, starting at node;
  // action kNoTransition when there is no way.
  std::int32_t findGrammarTransition(const CXMLENVGrammarNode* node, char c,
                                     const CXMLENVGrammarNode*& following);
  bool applyAction(std::int32_t action, char c, std::int32_t index);
  bool endElement(std::int32_t index);
  // The error line(s) of the message, when given, and the traceback.
  bool fail(std::int32_t index, const std::string& message);
  // " at line L, byte B" of the character taken last.
  std::string place() const;
  // " in <source>" when the caller named one.
  std::string source() const;

  // The piece of the document being parsed, kept in the parser itself: each
  // step reads its character from here.
  std::array<char, kChunkSize + 1> chunk_{};
  std::string stopElement_;
  std::string sourceName_;
  std::string error_;
  // The place of the character taken last (byte 0: none yet).
  std::int32_t line_ = 1;
  std::int32_t byte_ = 0;
  bool afterNewline_ = false;
  bool whiteSpace_ = false;
  bool oneCharAtATime_ = false;
  CXMLENVTokenBuffer token_;
  const CXMLENVGrammarNode* position_ = nullptr;
  const CXMLENVGrammarNode* start_ = nullptr;
  std::unique_ptr<CXMLENVAttribute> attribute_;
  CXMLENVNode* current_ = nullptr;
  std::unique_ptr<CXMLENVNode> top_;
  // A second top element is opened (and refused) outside the tree; it is
  // kept here so that it is freed with the rest.
  std::unique_ptr<CXMLENVNode> stray_;
  std::vector<CXMLENVNode*> stack_;
};

}  // namespace SERI
