// The operand factory: creates operands (and the element pointers that
// reference operations store) by their stored class names, so that operand
// trees and operand maps can be read back. One process-wide instance,
// made by the stitch program manager at start-up (or on first use) and
// destroyed at its shut-down; it hands its machine default factory to every
// machine control link it makes.
#pragma once

#include <string>

#include "serialization/seri/global_factory.h"
#include "stitchprogram/processor/rez/operand.h"

namespace REZ {

class COperandFactory final : public IOperandFactory {
 public:
  static constexpr const char* kAssertSource = "rez/defaultconfig/coperandfactory";

  // The instance, made when there is none.
  static COperandFactory* createInstance();
  static COperandFactory* getInstance() { return createInstance(); }
  // Deletes the instance, if any. Operands made by it keep a pointer to it
  // for reading their children: read none of them afterwards.
  static void destroyInstance();

  // A new operand of the class (its factory set to this one), a new element
  // pointer, or none, silently, for a name that is not one of these classes.
  // Linking operations are never made: they are not stored.
  SERI::IComplexType* create(const std::string& className) override;

 private:
  COperandFactory() = default;
};

// The factory through which a reader makes stored objects of the stitch
// programs (operands, elements, property sets): the owner's factory, with an
// error line naming a class that it does not know, or that the reader does
// not take there, so that a refused stitch program says why.
class CReadingFactory final : public SERI::IComplexTypeFactory {
 public:
  // The reader's name opens the error line ("COperandMap::read()"); the
  // kind names what it makes ("operand"). With a class given, every other
  // class is refused.
  CReadingFactory(SERI::IComplexTypeFactory* factory, const char* reader,
                  const char* kind = "operand", const char* onlyClass = nullptr) noexcept
      : factory_(factory), reader_(reader), kind_(kind), onlyClass_(onlyClass) {}

  SERI::IComplexType* create(const std::string& className) override;

 private:
  SERI::IComplexTypeFactory* factory_;
  const char* reader_;
  const char* kind_;
  const char* onlyClass_;
};

}  // namespace REZ
