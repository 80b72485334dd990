// The nodes of the emulator's expression network: the simulated hardware is a
// network of nodes, each with a name and a value (a double) that its kind
// computes from its inputs, from attributes of the network file, from time or
// from the outside world.
//
// Values and marks. A node caches its value. `getValue` recomputes it only
// while the node is dirty, at most once until it is marked again, and sets the
// changed mark when the result differs (exactly) from the cached value. A
// node is dirty from its construction until its first `getValue`, and
// afterwards only inside a propagation that reaches it.
//
// Propagation. `trigger` is the one way a value enters the network from
// outside (a written point, an operating item, a tick). Under the one network
// lock it marks the node and everything downstream dirty (each node once),
// updates the node, which recomputes it and, when it changed, updates its
// dependents in order before calling the node's `onValueChanged`, and then
// clears the marks. A path stops at the first node whose value did not
// change; a node reached along several paths is computed once. Propagations
// never nest: a trigger that a hook on the propagating thread causes (a
// callback that writes a point) waits and runs after the propagation in
// progress, in the order triggered, still under the lock. Other threads wait
// for the lock. `getCachedValue` reads the last value without the lock, for
// the machine software's reads of points.
//
// Building. The network is read from its file and built by the namespace's
// passes (expression_namespace.h). While it builds, what a kind asks of the
// file (an attribute, an input, a node by name) is checked: a fault ends the
// build with the node's full name and the fault, and the network stays
// empty. Asked later, when the network runs, the same faults are programming
// errors and fail an assertion.
//
// Ownership: a node owns its attributes and sub-expressions; the namespace
// owns the top-level nodes. Inputs and dependents are plain pointers.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "serialization/bti/mutex.h"
#include "serialization/seri/complex_type.h"
#include "system/symi/sub_system_mgr.h"

namespace PFE {

class CExpressionNamespace;

// The one lock of every propagation in the program.
BTI::CMutex& getNetworkLock();

// An attribute of a node: a Type ("Float", "UnsignedInteger", "String",
// "Text", "Reference") and a text Value.
class CAttribute final : public SERI::IComplexType {
 public:
  static constexpr const char* kClassName = "Attribute";

  CAttribute() = default;
  CAttribute(std::string type, std::string value) : Type(std::move(type)), Value(std::move(value)) {}

  const char* getClassName() const override { return kClassName; }
  // "Type", then "Value".
  void describe(SERI::ISerContext& context) override;
  std::uint16_t getObjectId() const override { return objectId_; }
  void setObjectId(std::uint16_t id) override { objectId_ = id; }

  // Each asserts the Type (a network fault while the network builds).
  // "Float": the Value as by atof.
  double asFloat() const;
  // "UnsignedInteger": the Value as by atoi (a number beyond 32 bits is cut
  // to the nearest one that fits).
  std::uint32_t asUnsigned() const;
  // "String", "Text" or "Reference": the Value.
  const std::string& asString() const;

  // The attribute's key in its node, for reports.
  void setName(std::string name) { name_ = std::move(name); }

  std::string Type;
  std::string Value;

 private:
  void requireType(const char* wanted, const char* other1 = nullptr,
                   const char* other2 = nullptr) const;

  std::uint16_t objectId_ = 1;
  std::string name_;
};

class CExpression : public SERI::IComplexType {
 public:
  using TExpressions = std::map<std::string, CExpression*>;
  using TAttributes = std::map<std::string, CAttribute*>;

  CExpression() = default;
  ~CExpression() override;
  CExpression(const CExpression&) = delete;
  CExpression& operator=(const CExpression&) = delete;

  // Notes what the file held that could not be taken (see `connect`).
  SERI::IInputStreamer& read(SERI::IInputStreamer& streamer) override;
  using SERI::IComplexType::write;
  // "Attributes", then "Expressions", each with the expression factory.
  void describe(SERI::ISerContext& context) override;
  std::uint16_t getObjectId() const override { return objectId_; }
  void setObjectId(std::uint16_t id) override { objectId_ = id; }

  // An operating item announces itself; the base only lets its copy of the
  // token go.
  virtual void publishItem(SYMI::TConfirmationTokenPtr token);
  // A point registers itself with the I/O point manager; the base passes the
  // call on to each sub-expression.
  virtual void registerPoints();
  // A cloned point's id of the point it clones; empty in the base.
  virtual std::string getPointId() const;
  // An operating item's id; empty in the base.
  virtual std::string getItemId() const;
  // Computes the first value, the inputs' first: the value is set directly,
  // with no `onValueChanged` and no change of the marks. Once per node.
  virtual void initialize();
  // Called once, at the end of `initialize`, with the first value; a kind
  // that keeps state derived from its value takes it here.
  virtual void onFirstValue(double value);
  // Whether the value is set from outside the network.
  virtual bool isInput() const;
  // The kind reads its attributes and finds its inputs.
  virtual void resolve() = 0;
  // Keeps the namespace, resolves this node, then its sub-expressions in
  // name order.
  virtual void connect(CExpressionNamespace& space);
  // Enters this node as a dependent of each input, then links the
  // sub-expressions.
  virtual void link();
  // A hook passed on to the sub-expressions; nothing calls it.
  virtual void passOn();
  // The name as the text attribute "Name".
  virtual void describeName(SERI::ISerContext& context);
  // The kind's formula.
  virtual double evaluate() = 0;
  // Called after the value changed, after the dependents were updated, under
  // the network lock.
  virtual void onValueChanged(double value);
  // Recomputes the node; when it changed, updates the dependents and calls
  // `onValueChanged`.
  virtual void update();
  // Asserts that the node is given.
  virtual void addDependent(CExpression* node);
  virtual double computeValue();

  // The current value: recomputed when the node is dirty.
  double getValue();
  // The value as last computed; any thread, without the lock.
  double getCachedValue() const noexcept { return value_.load(std::memory_order_relaxed); }
  // Recomputes this node and everything downstream under the network lock.
  void trigger();
  // Names this node and its sub-expressions ("Parent.Key").
  void setName(const std::string& name);
  const std::string& getName() const noexcept { return name_; }
  CAttribute& getAttribute(const std::string& name);
  CExpression& getInputExpression(const std::string& name);
  // A top-level node of the namespace, not a cloned point.
  CExpression& findExpression(const std::string& name);
  // Replaces `value` by the value stored for this node, when there is one.
  void loadPersistentValue(double& value);
  // Stores the current value for the next run.
  void savePersistentValue();

  const std::vector<CExpression*>& getInputs() const noexcept { return inputs_; }
  const std::vector<CExpression*>& getDependents() const noexcept { return dependents_; }
  const TExpressions& getSubExpressions() const noexcept { return subExpressions_; }
  const TAttributes& getAttributes() const noexcept { return attributes_; }
  CExpressionNamespace* getNamespace() const noexcept { return namespace_; }

 protected:
  // The sub-expression of that name, entered in the inputs.
  CExpression& takeInput(const char* name);
  // Enters a node in the inputs.
  void addInput(CExpression& node) { inputs_.push_back(&node); }
  // What the file held that this node could not take (empty: nothing).
  const std::string& getReadFault() const noexcept { return readFault_; }

 private:
  friend class CPropagation;

  std::string name_;
  bool dirty_ = true;
  CExpressionNamespace* namespace_ = nullptr;
  std::uint16_t objectId_ = 1;
  std::atomic<double> value_{0.0};
  bool changed_ = false;
  TAttributes attributes_;
  std::vector<CExpression*> dependents_;
  std::vector<CExpression*> inputs_;
  TExpressions subExpressions_;

  bool initialized_ = false;
  bool reading_ = false;
  std::string readFault_;
  // The walk that last visited the node, and the nodes downstream of it as
  // kept for the graph generation beside it (see CPropagation).
  std::uint64_t visit_ = 0;
  std::uint64_t downstreamGeneration_ = 0;
  std::vector<CExpression*> downstream_;
};

// Faults of the network file while the network builds: the scope of a build
// on the building thread. Outside such a scope a fault is an assertion.
class CNetworkBuild {
 public:
  CNetworkBuild();
  ~CNetworkBuild();
  CNetworkBuild(const CNetworkBuild&) = delete;
  CNetworkBuild& operator=(const CNetworkBuild&) = delete;

  static bool isActive() noexcept;
  // The node whose part of the build runs (null: none).
  static CExpression* getCurrentNode() noexcept;
  static void setCurrentNode(CExpression* node) noexcept;

 private:
  CNetworkBuild* outer_;
  CExpression* current_ = nullptr;
};

// A fault of the network file found while it builds; `node` is the full name
// of the node it concerns (empty: the file as a whole).
struct CNetworkFault {
  std::string node;
  std::string text;
};

// Throws the fault while a build is active (the node is the current node);
// otherwise traces the text at level 2 and fails an assertion.
[[noreturn]] void failNetwork(const std::string& text);

}  // namespace PFE
