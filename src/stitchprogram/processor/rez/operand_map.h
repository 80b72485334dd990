// `COperandMap`: operands by parameter id, as an element keeps its reference
// properties, and their stored form ("OperandMap").
//
// The map holds one reference on every operand in it. Copies (`assign`, the
// copy constructor) share the operands, they copy none. Reading a map
// replaces its entries by the operands read, made through the map's
// factory, which must be set; a stored map that cannot be read (a class the
// factory does not know, a control link, a damaged child) fails the read
// with an error line, and the map keeps the entries read before the fault.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "parameters/pari/param_id_key_set.h"
#include "serialization/seri/complex_type.h"
#include "serialization/seri/global_factory.h"
#include "stitchprogram/processor/rez/operand.h"

namespace REZ {

class COperandMap : public SERI::IComplexType {
 public:
  static constexpr const char* kAssertSource = "rez/defaultconfig/coperandmap";
  using TEntries = std::map<std::uint32_t, IOperand*>;

  COperandMap() = default;
  // Shares the other's operands (`assign`).
  COperandMap(const COperandMap& other);
  COperandMap& operator=(const COperandMap& other);
  // Releases every operand.
  ~COperandMap() override;

  // Replaces the entries by those read, each held once.
  SERI::IInputStreamer& read(SERI::IInputStreamer& streamer) override;
  // The map's name, "OperandMap" unless set otherwise.
  const char* getClassName() const override { return name_.c_str(); }
  // One map attribute under the map's name; an entry is the simple "Key" and
  // the complex "Value". A map without a factory is an assertion failure.
  void describe(SERI::ISerContext& context) override;
  std::uint16_t getObjectId() const override { return objectId_; }
  void setObjectId(std::uint16_t id) override { objectId_ = id; }

  // The operand under the id in place of the one there (released); false
  // for none.
  bool setOperand(std::uint32_t id, IOperand* operand);
  bool setOperand(std::uint32_t id, const TOperandPtr& operand) {
    return setOperand(id, operand.get());
  }
  // Releases and erases the id's entry; false when there is none.
  bool removeOperand(std::uint32_t id);
  TOperandPtr getOperand(std::uint32_t id) const { return findOperand(id); }
  IOperand* findOperand(std::uint32_t id) const;
  bool hasOperand(std::uint32_t id) const { return entries_.count(id) != 0; }
  std::uint32_t getSize() const noexcept { return static_cast<std::uint32_t>(entries_.size()); }
  // In ascending id order.
  const TEntries& getEntries() const noexcept { return entries_; }

  // Unless it is this map: empties this map, then takes the other's name,
  // object id, factory and entries, sharing each operand.
  void assign(const COperandMap& other);
  // Releases every operand and empties the map.
  void clear() { releaseAll(); }
  // Empties the key set, then inserts the id of the parameter that each
  // entry (a property operation; anything else is an assertion failure)
  // refers to, when it refers to one.
  void acquireParameterIds(PARI::CParamIdKeySet& keys) const;
  // The first tree pass, to every operand in id order.
  void setOwnerElement(const TElementPtr& element);

  SERI::IComplexTypeFactory* getFactory() const noexcept { return factory_; }
  void setFactory(SERI::IComplexTypeFactory* factory) noexcept { factory_ = factory; }
  void setName(const std::string& name) { name_ = name; }
  // Releases every operand and empties the map.
  void releaseAll();
  // One more reference on every operand (the map's own, after reading).
  void addRefAll();

 private:
  std::string name_ = "OperandMap";
  std::uint16_t objectId_ = 0;
  TEntries entries_;
  SERI::IComplexTypeFactory* factory_ = nullptr;
};

}  // namespace REZ
