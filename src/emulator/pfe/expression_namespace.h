// The expression network as read from its file: the top-level nodes by name,
// the passes that turn the read tree into a working network, and the
// announcement of its operating items.
//
// The network file is input. When it cannot be opened or read, or when a
// pass finds a fault in it (an unknown kind, a missing or mistyped attribute
// or input, an unknown or cloned reference, a cycle of inputs), the file,
// the node's full name and the fault are traced on "PFE" at level 2, every
// node is deleted and the network stays empty; `getFault` then tells the
// life cycle to report a fatal error.
//
// Every pass visits the top-level nodes in their byte-wise name order.
// Threads: `read` and `link` run on the emulator's thread before any point
// is registered; `initialize` runs on the thread of the initialisation
// phase. Nothing here locks.
#pragma once

#include <cstdint>
#include <string>

#include "emulator/pfe/expression.h"
#include "serialization/seri/complex_type.h"
#include "system/symi/sub_system_mgr.h"

namespace PFE {

class CExpressionNamespace : public SERI::IComplexType {
 public:
  static constexpr const char* kClassName = "ExpressionNamespace";
  using TExpressions = CExpression::TExpressions;

  CExpressionNamespace() = default;
  ~CExpressionNamespace() override;
  CExpressionNamespace(const CExpressionNamespace&) = delete;
  CExpressionNamespace& operator=(const CExpressionNamespace&) = delete;

  using SERI::IComplexType::read;
  const char* getClassName() const override { return kClassName; }
  // "Expressions", with the expression factory.
  void describe(SERI::ISerContext& context) override;
  std::uint16_t getObjectId() const override { return objectId_; }
  void setObjectId(std::uint16_t id) override { objectId_ = id; }

  // Reads the network from the file in the folder ("V:" is the data root),
  // in the form its extension names; the file and folder are kept for
  // reports. A file that cannot be opened or read is a fault.
  virtual void read(const std::string& file, const std::string& folder);
  // Reads the network from an open streamer (the file's name for reports).
  void read(SERI::IInputStreamer& input, const std::string& fileName);

  // The six passes: names, connection (each kind resolves its attributes and
  // inputs), links to the dependents, a check for cycles, first values, and
  // the registration of points, cloned points last. Nothing after a fault.
  void link();
  // The operating items announce themselves: each output item, followed by
  // the input items of its id; each call takes a copy of the token.
  void initialize(SYMI::TConfirmationTokenPtr token);
  // The top-level node of that name: asserts (a network fault while the
  // network builds) when there is none or it is a cloned point.
  CExpression& find(const std::string& name);

  const TExpressions& getExpressions() const noexcept { return expressions_; }
  // The fault that emptied the network; empty when there was none.
  const std::string& getFault() const noexcept { return fault_; }
  // The file last read, for reports.
  const std::string& getFileName() const noexcept { return fileName_; }

 private:
  // Traces the fault, deletes every node and keeps the fault.
  void reject(const std::string& node, const std::string& text);
  void deleteExpressions();
  // Throws a fault for the first cycle of inputs found.
  void checkForCycles();
  // Throws a fault for the first output item whose id an earlier one (in
  // name order) has: the window shows one control per item id.
  void checkOutputItemIds() const;

  std::uint16_t objectId_ = 1;
  TExpressions expressions_;
  std::string fileName_;
  std::string fault_;
  bool reading_ = false;
  std::string readFault_;
};

}  // namespace PFE
