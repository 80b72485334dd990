#include "emulator/pfe/expression.h"

#include <climits>
#include <cstdlib>
#include <deque>

#include "emulator/pfe/expression_factory.h"
#include "emulator/pfe/expression_namespace.h"
#include "emulator/pfe/pfe_trace.h"
#include "emulator/pfe/registry.h"
#include "platform/oxf/thread_word.h"
#include "serialization/seri/collections.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"
#include "system/tcsi/assertion.h"

namespace PFE {
namespace {

constexpr const char* kSource = "pfe/defaultconfig/cexpression";
constexpr const char* kStoreKey = "PFE\\Expressions\\";
constexpr const char* kStoreValue = "Value";

thread_local CNetworkBuild* tlsBuild = nullptr;
// Set while this thread runs a propagation (and so holds the network lock).
thread_local bool tlsPropagating = false;
// Both belong to the framework thread that builds or propagates.
const bool tlsBuildFollowsThreads = oxf::followsFrameworkThreads([]() -> auto& { return tlsBuild; });
const bool tlsPropagatingFollowsThreads =
    oxf::followsFrameworkThreads([]() -> auto& { return tlsPropagating; });

// What a map of the file held that its node could not take.
std::string droppedEntries(const char* map, std::int32_t stored, std::size_t taken) {
  return "'" + std::string(map) + "' holds " + std::to_string(stored) + " entries, of which " +
         std::to_string(taken) +
         " could be taken (an entry of another kind, an empty one or a name given twice)";
}

}  // namespace

BTI::CMutex& getNetworkLock() {
  static BTI::CMutex lock;
  return lock;
}

// --- faults of the file ---

CNetworkBuild::CNetworkBuild() : outer_(tlsBuild) { tlsBuild = this; }
CNetworkBuild::~CNetworkBuild() { tlsBuild = outer_; }
bool CNetworkBuild::isActive() noexcept { return tlsBuild != nullptr; }
CExpression* CNetworkBuild::getCurrentNode() noexcept {
  return tlsBuild != nullptr ? tlsBuild->current_ : nullptr;
}
void CNetworkBuild::setCurrentNode(CExpression* node) noexcept {
  if (tlsBuild != nullptr) tlsBuild->current_ = node;
}

void failNetwork(const std::string& text) {
  if (CNetworkBuild::isActive()) {
    const CExpression* node = CNetworkBuild::getCurrentNode();
    throw CNetworkFault{node != nullptr ? node->getName() : std::string(), text};
  }
  traceLine(TCSI::eTraceError, text);
  TCSI::assertionFailed(kSource, __LINE__);
}

// --- attribute ---

void CAttribute::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<std::string> type("Type", &Type);
  context.addSimple(type);
  SERI::CSimpleAttribute<std::string> value("Value", &Value);
  context.addSimple(value);
}

void CAttribute::requireType(const char* wanted, const char* other1, const char* other2) const {
  if (Type == wanted || (other1 != nullptr && Type == other1) ||
      (other2 != nullptr && Type == other2)) {
    return;
  }
  failNetwork("attribute '" + name_ + "' has the Type '" + Type + "', not '" + wanted + "'");
}

double CAttribute::asFloat() const {
  requireType("Float");
  return std::atof(Value.c_str());
}

std::uint32_t CAttribute::asUnsigned() const {
  requireType("UnsignedInteger");
  // atoi's reading, without its undefined results beyond the int range.
  long long number = std::strtoll(Value.c_str(), nullptr, 10);
  if (number > INT_MAX) number = INT_MAX;
  if (number < INT_MIN) number = INT_MIN;
  return static_cast<std::uint32_t>(static_cast<std::int32_t>(number));
}

const std::string& CAttribute::asString() const {
  requireType("String", "Text", "Reference");
  return Value;
}

// --- propagation ---

// Marks, updates and unmarks under the network lock. A trigger marks dirty
// every node downstream of it, each once: a node keeps the list of the nodes
// downstream of it (itself first), made by a walk the first time it triggers
// and made again after any node of any network took a new dependent (the
// networks are linked once, before they run). A node carries the number of
// the walk that last reached it, so a dense diamond costs the walk its edges,
// not its paths; a node that is still dirty from its construction is marked
// and unmarked like any other. The unmarking runs over the same list.
class CPropagation {
 public:
  static void run(CExpression& node) {
    if (tlsPropagating) {
      // A hook of the running propagation triggered: after it, in order.
      pending().push_back(&node);
      return;
    }
    BTI::CMutexGuard guard(getNetworkLock());
    tlsPropagating = true;
    propagate(node);
    while (!pending().empty()) {
      CExpression* next = pending().front();
      pending().pop_front();
      propagate(*next);
    }
    tlsPropagating = false;
  }

  // A node took a new dependent: every kept list may be short of nodes now.
  static void noteGraphChanged() noexcept { graphGeneration().fetch_add(1, std::memory_order_acq_rel); }

 private:
  static void propagate(CExpression& node) {
    const std::vector<CExpression*>& downstream = downstreamOf(node);
    for (CExpression* marked : downstream) marked->dirty_ = true;
    node.update();
    // Propagations never nest and lists are made only here, so the list is
    // still the one marked.
    for (CExpression* marked : downstream) marked->dirty_ = false;
  }

  // The node and everything downstream, each once, in the order the walk
  // reached them. The list is its own work queue: a node's dependents are
  // looked at when the walk reaches the node in the list.
  static const std::vector<CExpression*>& downstreamOf(CExpression& node) {
    const std::uint64_t generation = graphGeneration().load(std::memory_order_acquire);
    std::vector<CExpression*>& list = node.downstream_;
    if (node.downstreamGeneration_ == generation) return list;
    const std::uint64_t walk = ++walkNumber();
    list.clear();
    node.visit_ = walk;
    list.push_back(&node);
    for (std::size_t next = 0; next < list.size(); ++next) {
      for (CExpression* dependent : list[next]->dependents_) {
        if (dependent->visit_ == walk) continue;
        dependent->visit_ = walk;
        list.push_back(dependent);
      }
    }
    node.downstreamGeneration_ = generation;
    return list;
  }

  // Guarded by the network lock.
  static std::deque<CExpression*>& pending() {
    static std::deque<CExpression*> triggers;
    return triggers;
  }
  static std::uint64_t& walkNumber() {
    static std::uint64_t number = 0;
    return number;
  }
  // Starts at 1: a node's list, made at generation 0, is never taken as
  // made.
  static std::atomic<std::uint64_t>& graphGeneration() {
    static std::atomic<std::uint64_t> generation{1};
    return generation;
  }
};

// --- expression ---

CExpression::~CExpression() {
  for (auto& [name, attribute] : attributes_) delete attribute;
  for (auto& [name, node] : subExpressions_) delete node;
}

SERI::IInputStreamer& CExpression::read(SERI::IInputStreamer& streamer) {
  reading_ = true;
  readFault_.clear();
  SERI::IInputStreamer& result = SERI::IComplexType::read(streamer);
  reading_ = false;
  return result;
}

void CExpression::describe(SERI::ISerContext& context) {
  SERI::CComplexMap<std::string, CAttribute> attributes("Attributes", &attributes_,
                                                        &CExpressionFactory::instance());
  context.addCollection(attributes);
  if (reading_ && readFault_.empty() &&
      static_cast<std::size_t>(attributes.getSize()) != attributes_.size()) {
    readFault_ = droppedEntries("Attributes", attributes.getSize(), attributes_.size());
  }
  SERI::CComplexMap<std::string, CExpression> expressions("Expressions", &subExpressions_,
                                                          &CExpressionFactory::instance());
  context.addCollection(expressions);
  if (reading_ && readFault_.empty() &&
      static_cast<std::size_t>(expressions.getSize()) != subExpressions_.size()) {
    readFault_ = droppedEntries("Expressions", expressions.getSize(), subExpressions_.size());
  }
}

void CExpression::publishItem(SYMI::TConfirmationTokenPtr) {}

void CExpression::registerPoints() {
  for (auto& [key, node] : subExpressions_) node->registerPoints();
}

std::string CExpression::getPointId() const { return {}; }
std::string CExpression::getItemId() const { return {}; }

void CExpression::initialize() {
  // Once: a node that several others take as input (a referenced top-level
  // node) computes its first value only once, and a stateful kind sees only
  // one first evaluation.
  if (initialized_) return;
  initialized_ = true;
  for (CExpression* input : inputs_) input->initialize();
  value_.store(computeValue(), std::memory_order_relaxed);
  onFirstValue(value_.load(std::memory_order_relaxed));
}

void CExpression::onFirstValue(double) {}

bool CExpression::isInput() const { return false; }

void CExpression::connect(CExpressionNamespace& space) {
  namespace_ = &space;
  CNetworkBuild::setCurrentNode(this);
  if (!readFault_.empty()) failNetwork(readFault_);
  resolve();
  CNetworkBuild::setCurrentNode(nullptr);
  for (auto& [key, node] : subExpressions_) node->connect(space);
}

void CExpression::link() {
  for (CExpression* input : inputs_) input->addDependent(this);
  for (auto& [key, node] : subExpressions_) node->link();
}

void CExpression::passOn() {
  for (auto& [key, node] : subExpressions_) node->passOn();
}

void CExpression::describeName(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<std::string> name("Name", &name_);
  context.addSimple(name);
}

void CExpression::onValueChanged(double) {}

void CExpression::update() {
  getValue();
  if (!changed_) return;
  changed_ = false;
  for (CExpression* dependent : dependents_) dependent->update();
  onValueChanged(getValue());
}

void CExpression::addDependent(CExpression* node) {
  TCSI::assertThat(node != nullptr, kSource);
  dependents_.push_back(node);
  CPropagation::noteGraphChanged();
}

double CExpression::computeValue() { return evaluate(); }

double CExpression::getValue() {
  if (!dirty_) return value_.load(std::memory_order_relaxed);
  dirty_ = false;
  const double computed = evaluate();
  if (computed != value_.load(std::memory_order_relaxed)) {
    value_.store(computed, std::memory_order_relaxed);
    changed_ = true;
  }
  return value_.load(std::memory_order_relaxed);
}

void CExpression::trigger() { CPropagation::run(*this); }

void CExpression::setName(const std::string& name) {
  name_ = name;
  for (auto& [key, attribute] : attributes_) attribute->setName(key);
  for (auto& [key, node] : subExpressions_) node->setName(name + "." + key);
}

CAttribute& CExpression::getAttribute(const std::string& name) {
  const auto found = attributes_.find(name);
  if (found == attributes_.end()) failNetwork("unknown attribute '" + name + "' requested!");
  return *found->second;
}

CExpression& CExpression::getInputExpression(const std::string& name) {
  const auto found = subExpressions_.find(name);
  if (found == subExpressions_.end()) failNetwork("unknown expression '" + name + "' requested!");
  return *found->second;
}

CExpression& CExpression::findExpression(const std::string& name) {
  TCSI::assertThat(namespace_ != nullptr, kSource);
  return namespace_->find(name);
}

CExpression& CExpression::takeInput(const char* name) {
  CExpression& input = getInputExpression(name);
  addInput(input);
  return input;
}

void CExpression::loadPersistentValue(double& value) {
  (void)CRegistry::readDouble(kStoreKey + name_, kStoreValue, value);
}

void CExpression::savePersistentValue() {
  double value = 0.0;
  {
    // The value of a node that a propagation on another thread may be
    // computing right now.
    BTI::CMutexGuard guard(getNetworkLock());
    value = getValue();
  }
  (void)CRegistry::writeDouble(kStoreKey + name_, kStoreValue, value);
}

}  // namespace PFE
