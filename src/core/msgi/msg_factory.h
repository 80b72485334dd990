// The message factory: empty messages by class name, for the parts of the
// system that know a message only by that name (script commands, the host
// link), which then read the message's attributes from a stream and send it.
//
// Every message class registers its creator under its class name while the
// program starts, before any system thread runs; afterwards the registry is
// only read, from any thread, without a lock. The pooled factory takes
// messages from the class pools, the not-pooled one from the global
// allocation. A name that nobody registered is an impossible request: it is
// traced on "MSGI" and stops the system. `findCreator` asks without that.
//
// A program that starts the system more than once in its process (the
// tests do) takes the registry before a start and puts it back after the
// end, so that what the start registered ends with it and what was there
// before (classes registered once for many runs) stays.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/msgi/message.h"
#include "serialization/seri/global_factory.h"

namespace MSGI {

class IMessage;

class IMsgFactory : public SERI::IComplexTypeFactory {
 public:
  // A new, empty message of its class: from the class pool (pooled flag set)
  // when `pooled` is true, else from the global allocation.
  using TCreator = IMessage* (*)(bool pooled);
  // The registry: each class name with its creator.
  using TCreators = std::map<std::string, TCreator>;

  static IMsgFactory& instance();
  // Creates from the same registry, without the pools.
  class IMsgFactoryNotPooled final : public SERI::IComplexTypeFactory {
   public:
    IMessage* create(const std::string& className) override;
  };
  static IMsgFactoryNotPooled& notPooledInstance();

  // A later registration under the same name replaces the earlier one.
  void registerCreator(const std::string& className, TCreator creator);
  // The creator or null; neither traces nor asserts.
  TCreator findCreator(const std::string& className) const;
  // Every registered class name, in ascending order.
  std::vector<std::string> getClassNames() const;
  // The registry as it stands.
  TCreators getCreators() const;
  // The registry becomes `creators`: a class registered since they were
  // taken is forgotten, a creator replaced since is the earlier one again.
  // Like a registration, only while no other thread reads the registry.
  void setCreators(TCreators creators);
  // A new pooled message with no reference yet; never null.
  IMessage* create(const std::string& className) override;

 private:
  friend class IMsgFactoryNotPooled;
  IMessage* createFrom(const std::string& className, bool pooled) const;

  TCreators creators_;
};

}  // namespace MSGI
