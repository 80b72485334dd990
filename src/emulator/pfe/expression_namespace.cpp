#include "emulator/pfe/expression_namespace.h"

#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "emulator/pfe/expression_factory.h"
#include "emulator/pfe/pfe_trace.h"
#include "serialization/seri/buffered_file.h"
#include "serialization/seri/collections.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/text_file.h"

namespace PFE {

CExpressionNamespace::~CExpressionNamespace() { deleteExpressions(); }

void CExpressionNamespace::describe(SERI::ISerContext& context) {
  SERI::CComplexMap<std::string, CExpression> expressions("Expressions", &expressions_,
                                                          &CExpressionFactory::instance());
  context.addCollection(expressions);
  if (reading_ && static_cast<std::size_t>(expressions.getSize()) != expressions_.size()) {
    readFault_ = "'Expressions' holds " + std::to_string(expressions.getSize()) +
                 " entries, of which " + std::to_string(expressions_.size()) +
                 " could be taken (an entry of another kind, an empty one or a name given twice)";
  }
}

void CExpressionNamespace::read(const std::string& file, const std::string& folder) {
  const bool separated = folder.empty() || folder.back() == '\\' || folder.back() == '/';
  const std::string name = separated ? folder + file : folder + "\\" + file;
  // Read where it lies: a copy at the data root's top would only be a stale
  // stand-in once the network file is replaced.
  SERI::CTextFileInput input(file, folder, SERI::eFormatByName, false);
  if (!input.isOpen()) {
    deleteExpressions();
    fileName_ = name;
    reject("", "cannot be opened");
    return;
  }
  read(input, name);
}

void CExpressionNamespace::read(SERI::IInputStreamer& input, const std::string& fileName) {
  deleteExpressions();
  fileName_ = fileName;
  fault_.clear();
  readFault_.clear();
  reading_ = true;
  if (input.isGood()) input.doReadObject(*this);
  reading_ = false;
  if (input.getState() != SERI::eStateOk) {
    const std::string why = input.getFailureText();
    reject("", why.empty() ? "cannot be read" : "cannot be read: " + why);
  } else if (!readFault_.empty()) {
    reject("", readFault_);
  }
}

void CExpressionNamespace::link() {
  if (!fault_.empty()) return;
  CNetworkBuild build;
  try {
    for (auto& [name, node] : expressions_) node->setName(name);
    for (auto& [name, node] : expressions_) node->connect(*this);
    for (auto& [name, node] : expressions_) node->link();
    checkOutputItemIds();
    checkForCycles();
    for (auto& [name, node] : expressions_) node->initialize();
    // A point id the file gives that cannot be registered is the node's fault.
    const auto registerPoints = [](CExpression& node) {
      CNetworkBuild::setCurrentNode(&node);
      node.registerPoints();
      CNetworkBuild::setCurrentNode(nullptr);
    };
    for (auto& [name, node] : expressions_) {
      if (node->getPointId().empty()) registerPoints(*node);
    }
    for (auto& [name, node] : expressions_) {
      if (!node->getPointId().empty()) registerPoints(*node);
    }
  } catch (const CNetworkFault& fault) {
    reject(fault.node, fault.text);
  }
}

void CExpressionNamespace::checkForCycles() {
  // Depth first along the inputs, from every node of the tree; a node still
  // open when it is met again lies on a cycle.
  enum EState : unsigned char { eOpen, eDone };
  std::unordered_map<const CExpression*, EState> states;
  // Every node of the tree, in name order, each before its sub-expressions.
  std::vector<CExpression*> roots;
  std::vector<CExpression*> tree;
  for (auto it = expressions_.rbegin(); it != expressions_.rend(); ++it) tree.push_back(it->second);
  while (!tree.empty()) {
    CExpression* node = tree.back();
    tree.pop_back();
    roots.push_back(node);
    const TExpressions& subs = node->getSubExpressions();
    for (auto it = subs.rbegin(); it != subs.rend(); ++it) tree.push_back(it->second);
  }
  std::vector<std::pair<CExpression*, std::size_t>> path;
  for (CExpression* root : roots) {
    if (states.contains(root)) continue;
    states[root] = eOpen;
    path.emplace_back(root, 0);
    while (!path.empty()) {
      auto& [node, next] = path.back();
      if (next == node->getInputs().size()) {
        states[node] = eDone;
        path.pop_back();
        continue;
      }
      CExpression* input = node->getInputs()[next++];
      const auto found = states.find(input);
      if (found == states.end()) {
        states[input] = eOpen;
        path.emplace_back(input, 0);
      } else if (found->second == eOpen) {
        throw CNetworkFault{input->getName(), "is its own input through a cycle of inputs"};
      }
    }
  }
}

void CExpressionNamespace::checkOutputItemIds() const {
  std::map<std::string, std::string> owners;
  for (const auto& [name, node] : expressions_) {
    const std::string itemId = node->getItemId();
    if (itemId.empty() || node->isInput()) continue;
    const auto [owner, first] = owners.emplace(itemId, name);
    if (!first) {
      throw CNetworkFault{name, "the output item id '" + itemId + "' is given to '" +
                                    owner->second + "' already"};
    }
  }
}

void CExpressionNamespace::initialize(SYMI::TConfirmationTokenPtr token) {
  // The input items of each id, in the namespace's order, gathered once: a
  // network may have thousands of items.
  std::unordered_map<std::string, std::vector<CExpression*>> inputsOf;
  for (auto& [name, input] : expressions_) {
    if (!input->isInput()) continue;
    std::string itemId = input->getItemId();
    if (!itemId.empty()) inputsOf[std::move(itemId)].push_back(input);
  }
  for (auto& [name, output] : expressions_) {
    const std::string itemId = output->getItemId();
    if (itemId.empty() || output->isInput()) continue;
    output->publishItem(token);
    const auto inputs = inputsOf.find(itemId);
    if (inputs == inputsOf.end()) continue;
    for (CExpression* input : inputs->second) input->publishItem(token);
  }
}

CExpression& CExpressionNamespace::find(const std::string& name) {
  const auto found = expressions_.find(name);
  if (found == expressions_.end()) failNetwork("unknown expression '" + name + "' requested!");
  if (!found->second->getPointId().empty()) {
    failNetwork("you must not use cloned expression '" + name + "' !");
  }
  return *found->second;
}

void CExpressionNamespace::reject(const std::string& node, const std::string& text) {
  fault_ = node.empty() ? text : "'" + node + "': " + text;
  traceLine(TCSI::eTraceError,
            "network file '" + fileName_ + "': " + fault_ + "; the network stays empty");
  deleteExpressions();
}

void CExpressionNamespace::deleteExpressions() {
  for (auto& [name, node] : expressions_) delete node;
  expressions_.clear();
}

}  // namespace PFE
