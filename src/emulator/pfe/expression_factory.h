// Creation of the network's nodes by their element name in the network file
// (a kind's class name without the leading C: "Rotor" makes a `CRotor`), and
// of their attributes ("Attribute").
//
// A name the factory does not know gives a node that stands for it: it reads
// like any node, so the rest of the file reads on, and it reports the unknown
// kind with its full name when the network is built.
#pragma once

#include <map>
#include <string>

#include "serialization/seri/global_factory.h"

namespace PFE {

class CExpressionFactory final : public SERI::IComplexTypeFactory {
 public:
  using TCreator = SERI::IComplexType* (*)();

  // Made on first use.
  static CExpressionFactory& instance();

  // A new node or attribute of the named class (compared exactly).
  SERI::IComplexType* create(const std::string& className) override;
  // Whether the name is that of a kind or of the attribute.
  bool knows(const std::string& className) const;
  // Adds a kind before a network is read; a name it knows already is an
  // assertion failure.
  void registerKind(const std::string& className, TCreator creator);

 private:
  CExpressionFactory();

  std::map<std::string, TCreator> creators_;
};

}  // namespace PFE
