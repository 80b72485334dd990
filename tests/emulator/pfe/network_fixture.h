// Test support for the expression network: a fixture that reads and links a
// network (network_file.h) on the emulator's own kind of thread, on virtual
// time, with a settings store and trace lines of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "core/msgi/channel_fixture.h"
#include "network_file.h"
#include "support/settings_file.h"

namespace vyxtest::pfe {

// --- fixture ---

// The runtime on virtual time with a working thread "PFE" on which networks
// are read and linked (the nodes' receivers are bound to it), and the trace
// lines of the test.
class NetworkRuntime : public ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    registerTestKinds();
    probeLog().clear();
    pfe_ = &thread("PFE", 15);
  }
  void TearDown() override {
    if (space_) pfe_->run([&] { space_.reset(); });
    ChannelRuntime::TearDown();
  }

  // Reads and links the network file text on "PFE"; answers the namespace.
  PFE::CExpressionNamespace& build(const std::string& text) {
    pfe_->run([&] {
      space_ = std::make_unique<PFE::CExpressionNamespace>();
      readText(*space_, text);
      space_->link();
    });
    return *space_;
  }
  // The node of the full name ("Sum.InputA").
  PFE::CExpression& at(const std::string& fullName) {
    PFE::CExpression* found = nullptr;
    std::function<void(PFE::CExpression&)> look = [&](PFE::CExpression& n) {
      if (n.getName() == fullName) found = &n;
      for (auto& [key, sub] : n.getSubExpressions()) look(*sub);
    };
    for (auto& [key, top] : space_->getExpressions()) look(*top);
    if (found == nullptr) {
      ADD_FAILURE() << "no node " << fullName;
      std::abort();
    }
    return *found;
  }
  CTestInput& input(const std::string& fullName) { return dynamic_cast<CTestInput&>(at(fullName)); }
  CTestProbe& probeAt(const std::string& fullName) { return dynamic_cast<CTestProbe&>(at(fullName)); }

  // Stored node values go to a store of the test's own.
  CSettingsFile settings_;
  CLineCapture lines_;
  CRunner* pfe_ = nullptr;
  std::unique_ptr<PFE::CExpressionNamespace> space_;
};

}  // namespace vyxtest::pfe
