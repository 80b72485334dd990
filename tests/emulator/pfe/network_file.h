// Networks for tests and benchmarks: network files written as text, test
// kinds (an input set from outside, a probe that counts and records, a sum
// of named nodes that records likewise, an operating item, a cloned point),
// and reading such a text as a network.
#pragma once

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "emulator/pfe/expression.h"
#include "emulator/pfe/expression_factory.h"
#include "emulator/pfe/expression_namespace.h"
#include "serialization/seri/buffer_readers.h"
#include "serialization/seri/buffered_file.h"
#include "serialization/seri/text_file.h"

namespace vyxtest::pfe {

// --- network files ---

inline std::string entry(const std::string& key, const std::string& value) {
  return "<e><Key>" + key + "</Key>" + value + "</e>\n";
}
// A node of the kind, with its attribute and input entries.
inline std::string node(const std::string& kind, const std::string& attributes = "",
                        const std::string& inputs = "") {
  return "<Value v=\"" + kind + "\"><Attributes>" + attributes + "</Attributes><Expressions>" +
         inputs + "</Expressions></Value>";
}
inline std::string attribute(const std::string& name, const std::string& type,
                             const std::string& value) {
  return entry(name, "<Value v=\"Attribute\"><Type>" + type + "</Type><Value>" + value +
                         "</Value></Value>");
}
inline std::string constant(const std::string& value) {
  return node("ConstantExpression", attribute("Value", "Float", value));
}
inline std::string reference(const std::string& name) {
  return node("ExpressionReference", attribute("ReferencedExpression", "Reference", name));
}
inline std::string testInput() { return node("TestInput"); }
// A probe whose Input is the node given.
inline std::string probe(const std::string& input) { return node("TestProbe", "", entry("Input", input)); }
// The network file of the top-level entries.
inline std::string network(const std::string& entries) {
  return "<root>\n<ExpressionNamespace>\n<Expressions>\n" + entries +
         "</Expressions>\n</ExpressionNamespace>\n</root>\n";
}

// --- test kinds ---

// What the probes saw, in order: "evaluate <name>" and "changed <name> <value>".
inline std::vector<std::string>& probeLog() {
  static std::vector<std::string> log;
  return log;
}

// Its value is set by the test; `set` triggers it.
class CTestInput final : public PFE::CExpression {
 public:
  static constexpr const char* kClassName = "TestInput";
  const char* getClassName() const override { return kClassName; }
  void resolve() override {}
  double evaluate() override { return input_; }
  bool isInput() const override { return true; }
  void set(double value) {
    input_ = value;
    trigger();
  }

 private:
  double input_ = 0.0;
};

// A test node that logs each change of its value and runs the hook on it
// (under the network lock).
class CLoggingNode : public PFE::CExpression {
 public:
  void onValueChanged(double value) override {
    std::ostringstream text;
    text << "changed " << getName() << " " << value;
    probeLog().push_back(text.str());
    if (onChange) onChange(value);
  }
  std::function<void(double)> onChange;
};

// Follows its Input; logs each evaluation and change and runs the hook on a
// change (under the network lock).
class CTestProbe final : public CLoggingNode {
 public:
  static constexpr const char* kClassName = "TestProbe";
  const char* getClassName() const override { return kClassName; }
  void resolve() override {
    probeLog().push_back("resolve " + getName());
    input_ = &takeInput("Input");
  }
  double evaluate() override {
    probeLog().push_back("evaluate " + getName());
    return input_->getValue();
  }
  void registerPoints() override {
    probeLog().push_back("register " + getName());
    PFE::CExpression::registerPoints();
  }

 private:
  PFE::CExpression* input_ = nullptr;
};

// The sum of the top-level nodes its attribute Of names (separated by
// spaces), capped at its attribute Cap; logs each evaluation and change like
// a probe and runs the hook on a change (under the network lock).
class CTestSum final : public CLoggingNode {
 public:
  static constexpr const char* kClassName = "TestSum";
  const char* getClassName() const override { return kClassName; }
  void resolve() override {
    std::istringstream names(getAttribute("Of").asString());
    for (std::string name; names >> name;) {
      PFE::CExpression& summand = findExpression(name);
      summands_.push_back(&summand);
      addInput(summand);
    }
    cap_ = getAttribute("Cap").asFloat();
  }
  double evaluate() override {
    probeLog().push_back("evaluate " + getName());
    double sum = 0.0;
    for (PFE::CExpression* summand : summands_) sum += summand->getValue();
    return sum < cap_ ? sum : cap_;
  }

 private:
  std::vector<PFE::CExpression*> summands_;
  double cap_ = 0.0;
};

inline std::string sum(const std::string& of, const std::string& cap = "1e9") {
  return node("TestSum", attribute("Of", "String", of) + attribute("Cap", "Float", cap));
}

// An operating item: its attribute ItemId names it, Input (UnsignedInteger)
// says whether it is an input item; announcing logs "publish <name>".
class CTestItem final : public PFE::CExpression {
 public:
  static constexpr const char* kClassName = "TestItem";
  const char* getClassName() const override { return kClassName; }
  void resolve() override {
    itemId_ = getAttribute("ItemId").asString();
    input_ = getAttribute("Input").asUnsigned() != 0;
  }
  double evaluate() override { return 0.0; }
  bool isInput() const override { return input_; }
  std::string getItemId() const override { return itemId_; }
  void publishItem(SYMI::TConfirmationTokenPtr) override { probeLog().push_back("publish " + getName()); }

 private:
  std::string itemId_;
  bool input_ = false;
};

// A cloned point: answers a point id.
class CTestClone final : public PFE::CExpression {
 public:
  static constexpr const char* kClassName = "TestClone";
  const char* getClassName() const override { return kClassName; }
  void resolve() override {}
  double evaluate() override { return 0.0; }
  std::string getPointId() const override { return "Cloned"; }
  void registerPoints() override { probeLog().push_back("register " + getName()); }
};

inline std::string item(const std::string& itemId, bool isInput) {
  return node("TestItem", attribute("ItemId", "String", itemId) +
                              attribute("Input", "UnsignedInteger", isInput ? "1" : "0"));
}

inline void registerTestKinds() {
  static const bool registered = [] {
    PFE::CExpressionFactory& factory = PFE::CExpressionFactory::instance();
    factory.registerKind(CTestInput::kClassName, []() -> SERI::IComplexType* { return new CTestInput; });
    factory.registerKind(CTestProbe::kClassName, []() -> SERI::IComplexType* { return new CTestProbe; });
    factory.registerKind(CTestItem::kClassName, []() -> SERI::IComplexType* { return new CTestItem; });
    factory.registerKind(CTestClone::kClassName, []() -> SERI::IComplexType* { return new CTestClone; });
    factory.registerKind(CTestSum::kClassName, []() -> SERI::IComplexType* { return new CTestSum; });
    return true;
  }();
  (void)registered;
}

// Reads the text as the network file "test.xml".
inline void readText(PFE::CExpressionNamespace& space, const std::string& text) {
  SERI::CTextFileInput::TReaderPtr reader(
      new SERI::CStringBufferReader(text.data(), static_cast<std::int32_t>(text.size())));
  SERI::CTextFileInput input(reader, SERI::eFormatXmlenv);
  space.read(input, "test.xml");
}

}  // namespace vyxtest::pfe
