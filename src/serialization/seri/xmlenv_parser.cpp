/*
 * Builds a tree of elements from XML text by walking a grammar graph, and searches that tree,
 * marking elements as consumed on request. Each parse function resets the parser, fills chunk_
 * piece by piece and hands it to parseChunk, which takes runs of plain characters in one step and
 * the others through parseChar and applyAction. The grammar position, token, element stack and
 * place counters live in the parser, so a tag may be split between two chunks. finish then decides
 * by the stack whether there is a tree to return; the parser keeps owning it.
 */
#include "serialization/seri/xmlenv_parser.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "core/helpers/number_text.h"
#include "serialization/seri/trace.h"
#include "serialization/seri/utilities.h"
#include "system/tcsi/assertion.h"

namespace SERI {
namespace {

constexpr const char* kSource = "seri/defaultconfig/cxmlenvparser";
// Has to differ from the actions in kGrammar, which run from 0 to 13. applyAction has no case for
// it, so it ends there as an unexpected character.
constexpr std::int32_t kNoTransition = 14;
constexpr std::int32_t kTracebackLength = 200;

bool isLetter(char c) noexcept { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

char upper(char c) noexcept { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool equalsNoCase(const std::string& a, const std::string& b) noexcept {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (upper(a[i]) != upper(b[i])) return false;
  }
  return true;
}

// Names compare without regard to case: lookups go by the upper-cased name.
std::string upperCased(const std::string& name) {
  std::string key = name;
  toUpperCase(key);
  return key;
}

// The key must be upper-cased already: only the name is converted here, so a lower-case letter in
// the key matches nothing.
bool equalsUpperCased(const std::string& name, const std::string& key) noexcept {
  if (name.size() != key.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (upper(name[i]) != key[i]) return false;
  }
  return true;
}

// The grammar graph. Labels: T text, K element name, A attribute, C end of a
// start tag, E end tag, P processing instruction, M comment.
// clang-format off
enum ENode : std::int32_t {
  T0, T1, T2, T3, T4, T5,
  K0, K1, K2, K3, K4, K5,
  A0, A1, A2, A3, A4, A5, A6, A7, A8, A9, A10, A11, A12,
  C0, C1, C2,
  E0, E1, E2, E3, E4,
  P0, P1, P2,
  M0, M1, M2, M3, M4,
  kNodeCount
};
// clang-format on
constexpr std::int32_t kNone = -1;

// One row of the graph. The class '*' stands for any character, 'T' for a letter, '_' for white
// space, and another character for itself. next follows a match, alternative is tried when there
// is none, and action is a case of applyAction. A '>' row without next completes a tag, and
// parseChar starts again at T0. A quote at the start of text leads to T2, where '<' is plain text;
// once in T4, quotes have no such effect.
struct CNodeRow {
  ENode node;
  char charClass;
  std::int32_t action;
  std::int32_t next;
  std::int32_t alternative;
};

// clang-format off
constexpr std::array<CNodeRow, kNodeCount> kGrammar{{
    {T0,  '_',  5, kNone, T1},     // text
    {T1,  '"',  5, T2,    T4},
    {T2,  '*',  5, T3,    kNone},  // quoted text
    {T3,  '"',  5, T0,    kNone},
    {T4,  '*',  5, T5,    kNone},  // text run
    {T5,  '<',  6, K0,    kNone},
    {K0,  'T',  1, K1,    E0},     // element name start
    {K1,  '*',  3, K2,    kNone},  // element name
    {K2,  '_',  4, A0,    K3},
    {K3,  '/',  4, K4,    K5},
    {K4,  '>',  2, kNone, kNone},
    {K5,  '>',  4, kNone, kNone},
    {A0,  'T',  7, A1,    kNone},  // attribute name start
    {A1,  '*',  9, A2,    kNone},  // attribute name
    {A2,  '_',  0, kNone, A3},
    {A3,  '=', 10, A4,    kNone},
    {A4,  '_',  0, kNone, A5},
    {A5,  '"',  0, A6,    A9},
    {A6,  '*', 11, A7,    kNone},  // value
    {A7,  '"',  8, A8,    kNone},
    {A8,  '_',  0, A0,    C0},
    {A9,  '\'', 0, A10,   kNone},
    {A10, '*', 11, A11,   kNone},  // value
    {A11, '\'', 8, A12,   kNone},
    {A12, '_',  0, A0,    C0},
    {C0,  '/',  0, C1,    C2},
    {C1,  '>',  2, kNone, kNone},
    {C2,  '>',  0, kNone, kNone},
    {E0,  '/',  0, E1,    P0},     // end tag
    {E1,  'T', 12, E2,    kNone},
    {E2,  '*', 13, E3,    kNone},  // end tag name
    {E3,  '_',  0, kNone, E4},
    {E4,  '>',  2, kNone, kNone},
    {P0,  '?',  0, P1,    M0},     // processing instruction
    {P1,  '*',  0, P2,    kNone},
    {P2,  '>',  0, kNone, kNone},
    {M0,  '!',  0, M1,    kNone},  // comment
    {M1,  '*',  0, M2,    kNone},
    {M2,  '-',  0, M3,    kNone},
    {M3,  '-',  0, M4,    M1},
    {M4,  '>',  0, kNone, M1},
}};
// clang-format on

// One grammar step from the node for the character: the action, and the
// following node (none when there is no way). The white-space flag tells
// whether white space came just before; the step updates it.
std::int32_t transition(const CXMLENVGrammarNode* node, char c, const CXMLENVGrammarNode*& following,
                        bool& whiteSpace) {
  while (node != nullptr) {
    const CXMLENVGrammarNode* taken = nullptr;
    switch (node->charClass) {
      case '*':
        if (node->next != nullptr) {
          // The next node is asked first, so a '*' run ends at the first character that can follow
          // it. In K1 a '>' fails at K2 and K3 and matches K5, which ends the element name with
          // action 4; a letter finds no way there and stays in K1 with action 3.
          const std::int32_t action = transition(node->next, c, taken, whiteSpace);
          if (action != kNoTransition) {
            following = taken;
            return action;
          }
        }
        following = node;
        return node->action;
      case 'T':
        if (isLetter(c)) {
          following = node->next;
          return node->action;
        }
        break;
      case '_':
        if (helpers::isTextSpace(c)) {
          whiteSpace = true;
          following = node;
          return node->action;
        } else {
          const bool afterSpace = whiteSpace;
          whiteSpace = false;
          // The next node is open only after white space. In A8 a letter after a blank begins
          // another attribute, but a letter directly behind the closing quote goes on to C0 and C2
          // and finds no way.
          if (afterSpace && node->next != nullptr) {
            const std::int32_t action = transition(node->next, c, taken, whiteSpace);
            if (action != kNoTransition) {
              following = taken;
              return action;
            }
          }
        }
        break;
      default:
        if (c == node->charClass) {
          following = node->next;
          return node->action;
        }
        break;
    }
    node = node->alternative;
  }
  following = nullptr;
  return kNoTransition;
}

// The actions that do nothing but add the character to the token (5 only
// once the token holds something or the character is no white space).
bool onlyCollects(std::int32_t action) noexcept {
  return action == 0 || action == 3 || action == 5 || action == 9 || action == 11 || action == 13;
}

using TKeeps = std::array<bool, 256>;

// Built on first use (a thread-safe static) and never freed: every parser of
// the process walks the same graph. Each node's characters that keep the
// position there are found by taking the step for every character.
const CXMLENVGrammarNode* grammarStart() {
  static std::array<TKeeps, kNodeCount> keeps{};
  static const std::array<CXMLENVGrammarNode, kNodeCount> graph = [] {
    std::array<CXMLENVGrammarNode, kNodeCount> nodes{};
    for (std::int32_t i = 0; i < kNodeCount; ++i) {
      const CNodeRow& row = kGrammar[static_cast<std::size_t>(i)];
      // The links are node numbers used as indexes, so the rows must stand in the order of the
      // enum.
      TCSI::assertThat(row.node == i, kSource);
      CXMLENVGrammarNode& node = nodes[static_cast<std::size_t>(i)];
      node.action = row.action;
      node.charClass = row.charClass;
      node.next = row.next == kNone ? nullptr : &nodes[static_cast<std::size_t>(row.next)];
      node.alternative =
          row.alternative == kNone ? nullptr : &nodes[static_cast<std::size_t>(row.alternative)];
    }
    // A second pass, because transition follows the links, which must be set in all nodes first.
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      CXMLENVGrammarNode& node = nodes[i];
      if (!onlyCollects(node.action)) continue;
      bool any = false;
      for (std::size_t b = 0; b < keeps[i].size(); ++b) {
        bool whiteSpace = false;
        const CXMLENVGrammarNode* following = nullptr;
        const std::int32_t action = transition(&node, static_cast<char>(b), following, whiteSpace);
        // White space taken by a '_' node sets the flag and so does not count as kept; parseChar
        // has to see it. T4 keeps every character but '<', P1 every one but '>'.
        keeps[i][b] = following == &node && !whiteSpace && action == node.action;
        any = any || keeps[i][b];
      }
      if (any) node.keeps = keeps[i].data();
    }
    return nodes;
  }();
  return &graph[T0];
}

}  // namespace

// --- node ---

CXMLENVNode::~CXMLENVNode() {
  // The tree is taken apart with a list instead of recursion: each node gives up its children
  // before it is destroyed, so its own destructor finds none, however deep the nesting.
  std::vector<std::unique_ptr<CXMLENVNode>> pending = std::move(children_);
  while (!pending.empty()) {
    std::unique_ptr<CXMLENVNode> node = std::move(pending.back());
    pending.pop_back();
    for (auto& child : node->children_) pending.push_back(std::move(child));
    node->children_.clear();
  }
}

// Answers children_.size() when all are consumed. The cursor only moves forward, which is right
// only as long as consumed_ is never taken back.
std::size_t CXMLENVNode::firstLiveChild() {
  while (firstLive_ < children_.size() && children_[firstLive_]->consumed_) ++firstLive_;
  return firstLive_;
}

bool CXMLENVNode::hasLiveChildren() { return firstLiveChild() < children_.size(); }

// The first child worth descending into: not consumed, and with a child that is not consumed
// either. The cursor does not go back, so a child that gains children after being passed is not
// descended into by later searches from this node.
std::size_t CXMLENVNode::firstSearchableChild() {
  while (firstSearchable_ < children_.size()) {
    CXMLENVNode& child = *children_[firstSearchable_];
    if (!child.consumed_ && child.hasLiveChildren()) break;
    ++firstSearchable_;
  }
  return firstSearchable_;
}

// Files the child under its present name, which must be complete. The parser adds an element
// before its name is read; that works because only a lookup creates the index, and parsing does no
// lookups.
void CXMLENVNode::indexChild(CXMLENVNode* child) {
  (*index_)[upperCased(child->name_)].nodes.push_back(child);
}

// Finds the first child of this name, in document order, that is not consumed, or null. The key
// must be upper-cased. Short lists are scanned; above kIndexFrom children an index is built once
// and addChild keeps it up to date.
CXMLENVNode* CXMLENVNode::ownChildByKey(const std::string& key) {
  if (index_ == nullptr && children_.size() > kIndexFrom) {
    index_ = std::make_unique<TIndex>();
    for (const auto& child : children_) indexChild(child.get());
  }
  if (index_ == nullptr) {
    for (std::size_t i = firstLiveChild(); i < children_.size(); ++i) {
      CXMLENVNode* child = children_[i].get();
      if (!child->consumed_ && equalsUpperCased(child->name_, key)) return child;
    }
    return nullptr;
  }
  const auto found = index_->find(key);
  if (found == index_->end()) return nullptr;
  CNamed& named = found->second;
  while (named.next < named.nodes.size() && named.nodes[named.next]->consumed_) ++named.next;
  return named.next < named.nodes.size() ? named.nodes[named.next] : nullptr;
}

CXMLENVNode* CXMLENVNode::childBelowByKey(const std::string& key) {
  // Depth first through the children that are not consumed, each one
  // searched among its own direct children before its grandchildren; an
  // explicit stack, so that no input can exhaust the call stack.
  struct CFrame {
    CXMLENVNode* node;
    std::size_t next;
  };
  // If r holds a and c, a holds b, and both b and c hold an n, a search from r finds the n in b:
  // everything below a comes before c.
  std::vector<CFrame> frames{{this, firstSearchableChild()}};
  while (!frames.empty()) {
    CFrame& frame = frames.back();
    const auto& siblings = frame.node->children_;
    while (frame.next < siblings.size() &&
           (siblings[frame.next]->consumed_ || !siblings[frame.next]->hasLiveChildren())) {
      ++frame.next;
    }
    if (frame.next == siblings.size()) {
      frames.pop_back();
      continue;
    }
    // Advanced before the push_back below, which may move the frames and leave this reference
    // dangling; frame must not be used after it.
    CXMLENVNode* child = siblings[frame.next++].get();
    if (CXMLENVNode* found = child->ownChildByKey(key)) return found;
    frames.push_back({child, child->firstSearchableChild()});
  }
  return nullptr;
}

// Own children win over deeper ones, whatever their order in the text. A consumed element is
// passed over from then on, so asking again gives the next of that name. Its subtree is closed to
// searches from above but open to those started at the element itself.
CXMLENVNode* CXMLENVNode::findChild(const std::string& name, bool consume) {
  const std::string key = upperCased(name);
  CXMLENVNode* found = ownChildByKey(key);
  if (found == nullptr) found = childBelowByKey(key);
  if (found != nullptr && consume) found->consumed_ = true;
  return found;
}

CXMLENVNode* CXMLENVNode::findOwnChild(const std::string& name, bool consume) {
  CXMLENVNode* found = ownChildByKey(upperCased(name));
  if (found != nullptr && consume) found->consumed_ = true;
  return found;
}

const CXMLENVAttribute* CXMLENVNode::findAttribute(const std::string& name) const {
  for (const auto& attribute : attributes_) {
    if (equalsNoCase(attribute->getName(), name)) return attribute.get();
  }
  return nullptr;
}

void CXMLENVNode::countChildrenByName(TNameCounts& counts) const {
  for (const auto& child : children_) ++counts[child->name_];
}

// Turns each word of the text into a child named e: "1 2 3" gives three children and the answer 3,
// and the text stays. An element that has children is left alone with the answer 0, so calling
// again adds nothing.
std::int32_t CXMLENVNode::splitTextIntoElements() {
  if (text_.empty() || !children_.empty()) return 0;
  std::int32_t words = 0;
  std::size_t i = 0;
  while (i < text_.size()) {
    while (i < text_.size() && helpers::isTextSpace(text_[i])) ++i;
    const std::size_t begin = i;
    while (i < text_.size() && !helpers::isTextSpace(text_[i])) ++i;
    if (i > begin) {
      auto item = std::make_unique<CXMLENVNode>();
      item->name_ = "e";
      item->text_ = text_.substr(begin, i - begin);
      addChild(std::move(item));
      ++words;
    }
  }
  return words;
}

void CXMLENVNode::addChild(std::unique_ptr<CXMLENVNode> node) {
  // Has to come before the move, which leaves node null.
  if (index_ != nullptr) indexChild(node.get());
  children_.push_back(std::move(node));
}

void CXMLENVNode::addAttribute(std::unique_ptr<CXMLENVAttribute> attribute) {
  attributes_.push_back(std::move(attribute));
}

// --- token ---

void CXMLENVTokenBuffer::putChar(char c) {
  staging_[fill_++] = c;
  if (fill_ == kStagingSize) {
    text_.append(staging_, fill_);
    fill_ = 0;
  }
}

void CXMLENVTokenBuffer::putChars(const char* text, std::size_t length) {
  if (length == 0) return;
  // The staged characters came first, so they must go into text_ before the new ones.
  text_.append(staging_, fill_);
  fill_ = 0;
  text_.append(text, length);
}

// Appends and leaves the token empty. Text on both sides of a child element is therefore joined:
// x, a child, then y give the element the text xy.
void CXMLENVTokenBuffer::moveTo(std::string& target) {
  target += text_;
  target.append(staging_, fill_);
  clear();
}

void CXMLENVTokenBuffer::clear() noexcept {
  text_.clear();
  fill_ = 0;
}

// --- parser ---

CXMLENVParser::CXMLENVParser()
    : position_(grammarStart()), start_(grammarStart()) {}

CXMLENVParser::~CXMLENVParser() = default;

// Frees the tree, so nodes returned by an earlier parse are gone afterwards. stack_ and current_
// only point into it. sourceName_, stopElement_ and oneCharAtATime_ keep their values.
void CXMLENVParser::reset() {
  error_.clear();
  stack_.clear();
  current_ = nullptr;
  top_.reset();
  stray_.reset();
  attribute_.reset();
  token_.clear();
  whiteSpace_ = false;
  position_ = start_;
  line_ = 1;
  byte_ = 0;
  afterNewline_ = false;
}

// With an empty stack the answer is top_, which is null when the text held no element. error_ may
// be set even then, for example by a surplus end tag behind the top element.
CXMLENVNode* CXMLENVParser::finish() {
  if (!stack_.empty()) {
    // Saved because reset clears error_; place() is also called before reset sets the counters
    // back.
    std::string error = std::move(error_);
    if (error.empty()) {
      // The innermost element may have been cut off inside its own name.
      std::string open;
      for (auto it = stack_.rbegin(); it != stack_.rend() && open.empty(); ++it) {
        open = (*it)->getName();
      }
      error = (open.empty() ? "the text ends inside its first tag" : "the text ends inside the element " + open) +
              place();
    }
    traceLine(TCSI::eTraceError, "CXMLENVParser::parse(). Error" + source() + ": " + error);
    reset();
    error_ = std::move(error);
    return nullptr;
  }
  return top_.get();
}

CXMLENVNode* CXMLENVParser::parse(BTI::ITypedReader& reader) {
  reset();
  for (;;) {
    const std::int32_t count = reader.readRaw(chunk_.data(), kChunkSize);
    if (count <= 0) break;
    // The closing zero lets fail print the chunk as a C string, so chunk_ needs room for
    // kChunkSize + 1 characters.
    chunk_[count] = '\0';
    // False means an error or a completed stop element. Both end the reading, and finish goes by
    // what is left on the stack.
    if (!parseChunk(count)) break;
  }
  return finish();
}

CXMLENVNode* CXMLENVParser::parse(const MMU::CGenericRcPtr<FSAI::IReader>& file) {
  reset();
  if (file.isNull()) return nullptr;
  for (;;) {
    const std::int32_t count = file->read(chunk_.data(), kChunkSize);
    if (count <= 0) break;
    chunk_[count] = '\0';
    if (!parseChunk(count)) break;
  }
  return finish();
}

CXMLENVNode* CXMLENVParser::parse(const char* text, std::int32_t length) {
  reset();
  if (length < 1 || text == nullptr) return nullptr;
  for (std::int32_t done = 0; done < length;) {
    const std::int32_t count = std::min(kChunkSize, length - done);
    std::memcpy(chunk_.data(), text + done, static_cast<std::size_t>(count));
    chunk_[count] = '\0';
    done += count;
    if (!parseChunk(count)) break;
  }
  return finish();
}

std::int32_t CXMLENVParser::findGrammarTransition(const CXMLENVGrammarNode* node, char c,
                                                  const CXMLENVGrammarNode*& following) {
  return transition(node, c, following, whiteSpace_);
}

// Runs and single characters leave the same state behind, so oneCharAtATime_ changes the way
// through the chunk but not the result. Each turn advances by at least one character or stops.
bool CXMLENVParser::parseChunk(std::int32_t count) {
  for (std::int32_t i = 0; i < count;) {
    const std::int32_t run = oneCharAtATime_ ? 0 : runLength(i, count);
    if (run > 0) {
      takeRun(i, run);
      i += run;
    } else if (parseChar(i)) {
      ++i;
    } else {
      return false;
    }
  }
  return true;
}

std::int32_t CXMLENVParser::runLength(std::int32_t index, std::int32_t end) const {
  const bool* keeps = position_->keeps;
  // The table was worked out with the white-space flag clear, so it does not apply while
  // whiteSpace_ is set; parseChar goes on until the flag is cleared.
  if (keeps == nullptr || whiteSpace_) return 0;
  const char* text = chunk_.data();
  std::int32_t i = index;
  while (i < end && keeps[static_cast<unsigned char>(text[i])]) ++i;
  return i - index;
}

void CXMLENVParser::takeRun(std::int32_t index, std::int32_t length) {
  const char* run = chunk_.data() + index;
  // The place: a line begins after each newline but the run's last character.
  if (afterNewline_) ++line_;
  const char* last = run + length - 1;
  for (const char* at = run; at < last; ++at) {
    if (*at == '\n') ++line_;
  }
  afterNewline_ = run[length - 1] == '\n';
  byte_ += length;
  switch (position_->action) {
    case 0:
      return;
    case 5: {
      // Text: white space before its first character is dropped.
      if (current_ == nullptr) return;
      std::int32_t skip = 0;
      if (token_.isEmpty()) {
        while (skip < length && helpers::isTextSpace(run[skip])) ++skip;
      }
      token_.putChars(run + skip, static_cast<std::size_t>(length - skip));
      return;
    }
    default:
      token_.putChars(run, static_cast<std::size_t>(length));
      return;
  }
}

bool CXMLENVParser::parseChar(std::int32_t index) {
  const char c = chunk_[index];
  if (afterNewline_) ++line_;
  afterNewline_ = c == '\n';
  ++byte_;
  const CXMLENVGrammarNode* following = nullptr;
  const std::int32_t action = findGrammarTransition(position_, c, following);
  // No following node means that a tag is complete or that the character had no way; the graph
  // then starts again at text.
  position_ = following != nullptr ? following : start_;
  return applyAction(action, c, index);
}

bool CXMLENVParser::applyAction(std::int32_t action, char c, std::int32_t index) {
  switch (action) {
    case 0:
      return true;
    case 1: {
      auto node = std::make_unique<CXMLENVNode>();
      CXMLENVNode* element = node.get();
      bool second = false;
      if (top_ == nullptr) {
        top_ = std::move(node);
      } else if (stack_.empty()) {
        // stray_ owns the second top element because stack_ and current_ point to it. The parse
        // fails below, and as the stack is not empty, finish returns null.
        stray_ = std::move(node);
        second = true;
      } else {
        stack_.back()->addChild(std::move(node));
      }
      stack_.push_back(element);
      current_ = element;
      token_.clear();
      token_.putChar(c);
      return second ? fail(index, "CXMLENVParser:: More than one Top-Element") : true;
    }
    case 2:
      return endElement(index);
    case 3:
    case 9:
    case 11:
    case 13:
      token_.putChar(c);
      return true;
    // Each white-space character behind the name comes here; after the first the token is empty,
    // so nothing more is added.
    case 4:
      if (current_ != nullptr) token_.moveTo(current_->name());
      return true;
    case 5:
      // Text outside the top element is dropped, and so is leading white space, but trailing white
      // space stays in the text.
      if (current_ != nullptr && (!helpers::isTextSpace(c) || !token_.isEmpty())) token_.putChar(c);
      return true;
    case 6:
      if (current_ != nullptr) token_.moveTo(current_->text());
      return true;
    case 7:
      if (attribute_ == nullptr) {
        attribute_ = std::make_unique<CXMLENVAttribute>();
        token_.clear();
        token_.putChar(c);
      }
      return true;
    case 8:
      // The graph completes an attribute only inside a start tag, after it
      // began one.
      TCSI::assertThat(current_ != nullptr && attribute_ != nullptr, kSource);
      token_.moveTo(attribute_->value());
      // The move leaves attribute_ null, which case 7 needs to begin the next one.
      current_->addAttribute(std::move(attribute_));
      return true;
    case 10:
      if (attribute_ != nullptr) token_.moveTo(attribute_->name());
      return true;
    case 12:
      token_.clear();
      token_.putChar(c);
      return true;
    default:
      return fail(index, std::string());
  }
}

bool CXMLENVParser::endElement(std::int32_t index) {
  if (stack_.empty()) return fail(index, "CXMLENVParser: Unbalanced Elements");
  std::string mismatch;
  // Case 12 has collected the name of an end tag here. For a tag closed by "/>" the name or last
  // value was moved out earlier, so the token is empty and there is nothing to compare.
  if (!token_.isEmpty()) {
    std::string endName;
    token_.moveTo(endName);
    if (endName != current_->getName()) {
      mismatch = "CXMLENVParser: Begin-End-Tag mismatch. Begin: " + current_->getName() +
                 " End: " + endName;
    }
  }
  if (!stopElement_.empty() && stopElement_ == current_->getName()) {
    // The head the caller wanted is complete; what follows is not read.
    if (!mismatch.empty()) traceLine(TCSI::eTraceError, mismatch + place() + source());
    // With the stack emptied, finish returns top_ although outer elements are still open; they
    // hold the children read so far. A mismatch at this point is only traced and does not set
    // error_.
    stack_.clear();
    current_ = nullptr;
    return false;
  }
  stack_.pop_back();
  current_ = stack_.empty() ? nullptr : stack_.back();
  token_.clear();
  return mismatch.empty() ? true : fail(index, mismatch);
}

bool CXMLENVParser::fail(std::int32_t index, const std::string& message) {
  const std::string what =
      message.empty() ? std::string("CXMLENVParser: unexpected character '") + chunk_[index] + "'" : message;
  traceLine(TCSI::eTraceError, what + place() + source());
  if (error_.empty()) error_ = what + place();
  if (TCSI::isTraceEnabled(getTraceSource(), TCSI::eTraceError)) {
    const char c = chunk_[index];
    // Overwrites the character behind the faulty one, which may be unread; that is possible only
    // because the false answer ends the parse.
    chunk_[index + 1] = '\0';
    traceLine(TCSI::eTraceError, std::string("CXMLENVParser::parseChar(): Error at char: ") + c +
                                     " in following traceback:");
    // At index 250 the output starts at 50 and has 201 characters; at index 30 it starts with the
    // chunk.
    traceLine(TCSI::eTraceError, chunk_.data() + std::max(0, index - kTracebackLength));
  }
  return false;
}

// Both counts run on across chunks. byte_ is raised before a character is acted on, so the first
// character is byte 1.
std::string CXMLENVParser::place() const {
  return " at line " + std::to_string(line_) + ", byte " + std::to_string(byte_);
}

std::string CXMLENVParser::source() const { return sourceName_.empty() ? std::string() : " in " + sourceName_; }

}  // namespace SERI
