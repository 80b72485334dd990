// Creation of complex types by class name, for readers that find the class of
// a nested object in the stream (collection elements, pointer-form
// attributes).
//
// `CGlobalFactory` is the process-wide registry. Packages register their
// creators while the program starts (package initialisers, or a static
// `CRegistrar`), before the system's threads run; afterwards it is only read,
// so it takes no lock. A class name that nobody registered is an input error:
// the factory traces it and gives no object, and the reading streamer reports
// the bad format.
#pragma once

#include <map>
#include <string>

#include "serialization/seri/complex_type.h"

namespace SERI {

class IComplexTypeFactory {
 public:
  virtual ~IComplexTypeFactory() = default;
  // A new object of the class, owned by the caller; none for an unknown name.
  virtual IComplexType* create(const std::string& className) = 0;
};

class CGlobalFactory final : public IComplexTypeFactory {
 public:
  using TCreator = IComplexType* (*)();

  // Registers one class at static construction; a null creator is an
  // assertion failure.
  class CRegistrar {
   public:
    CRegistrar(const char* className, TCreator creator);
  };

  // Made on first use, destroyed at exit.
  static CGlobalFactory& getInstance();

  // A class name registered twice is an assertion failure.
  void registerCreator(const std::string& className, TCreator creator);
  // The creator of T, which names itself with `T::kClassName` and is made
  // with its default constructor.
  template <class T>
  void registerClass() {
    registerCreator(T::kClassName, []() -> IComplexType* { return new T(); });
  }
  // The new object, or none with the error trace "SERI::CGlobalFactory: no
  // class creator registered for class: " and the name.
  IComplexType* create(const std::string& className) override;

 private:
  CGlobalFactory() = default;
  std::map<std::string, TCreator> creators_;
};

}  // namespace SERI
