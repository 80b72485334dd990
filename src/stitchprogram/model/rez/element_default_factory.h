// The element default factory: which properties the elements of each level
// of a stitch program's tree (combination, pattern, segment, action) carry,
// each with its value type, default value and limits, and the descriptions
// of the features those properties switch on.
//
// A level's definitions are one read-only parameter set; a definition is a
// parameter with a DEFAULT value, a minimum and a maximum of one type (bool,
// long, float or string) and no USER or TEMP value. One key may be defined
// at several levels, alike or differently. Lookups hand out private copies,
// so a caller may change what it gets without touching the definition;
// `setDefaults` makes the factory share the given sets' parameters instead.
// The factory owns the property description table of the process.
//
// One instance per process, made and filled with the built-in definitions
// and descriptions by `createInstance` (or on first use) and destroyed by
// `destroyInstance`; used during start-up and shut-down, so nothing is
// locked.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "parameters/pari/param_id_key_set.h"
#include "parameters/pari/parameter_set.h"
#include "stitchprogram/model/rez/property_description_table.h"

namespace REZ {

class IElementDefaultFactory : public IPropertyDescriptionTable {
 public:
  // A new copy of the level's definition of the id; none when the level
  // does not define it.
  virtual PARI::TParameterPtr getActionDefault(std::int32_t id) const = 0;
  virtual PARI::TParameterPtr getCombinationDefault(std::int32_t id) const = 0;
  virtual PARI::TParameterPtr getPatternDefault(std::int32_t id) const = 0;
  virtual PARI::TParameterPtr getSegmentDefault(std::int32_t id) const = 0;
  // Every id the level defines.
  virtual PARI::CParamIdKeySet getActionKeys() const = 0;
  virtual PARI::CParamIdKeySet getCombinationKeys() const = 0;
  virtual PARI::CParamIdKeySet getPatternKeys() const = 0;
  virtual PARI::CParamIdKeySet getSegmentKeys() const = 0;
  // Empties the four levels, then each shares the parameters of its set.
  // Note the order: combination, segment, pattern, action.
  virtual void setDefaults(const PARI::IParameterSet& combination,
                           const PARI::IParameterSet& segment, const PARI::IParameterSet& pattern,
                           const PARI::IParameterSet& action) = 0;
  // Empties the four levels, then builds the built-in definitions.
  virtual void initDefaults() = 0;
};

class CElementDefaultFactory final : public IElementDefaultFactory {
 public:
  static constexpr const char* kAssertSource = "rez/defaultconfig/celementdefaultfactory";

  // Makes the instance once and fills it: the built-in definitions, then the
  // feature descriptions.
  static void createInstance();
  // The instance, made on first use.
  static CElementDefaultFactory* getInstance();
  // Deletes the instance, if any: the levels let their parameters go and
  // the description table goes with it.
  static void destroyInstance();

  CElementDefaultFactory(const CElementDefaultFactory&) = delete;
  CElementDefaultFactory& operator=(const CElementDefaultFactory&) = delete;

  // The feature description of the property, from the owned table.
  const std::string& getPropertyDescription(std::int32_t id) const override;
  PARI::TParameterPtr getActionDefault(std::int32_t id) const override;
  PARI::TParameterPtr getCombinationDefault(std::int32_t id) const override;
  PARI::TParameterPtr getPatternDefault(std::int32_t id) const override;
  PARI::TParameterPtr getSegmentDefault(std::int32_t id) const override;
  PARI::CParamIdKeySet getActionKeys() const override;
  PARI::CParamIdKeySet getCombinationKeys() const override;
  PARI::CParamIdKeySet getPatternKeys() const override;
  PARI::CParamIdKeySet getSegmentKeys() const override;
  void setDefaults(const PARI::IParameterSet& combination, const PARI::IParameterSet& segment,
                   const PARI::IParameterSet& pattern, const PARI::IParameterSet& action) override;
  void initDefaults() override;

  // Empties the four levels; each lets go of its parameters.
  void clearDefaults();
  // Registers the feature descriptions of the built-in features.
  void initPropertyDescriptions();
  // Stores the text for the id in the owned table; the last one wins.
  void setPropertyDescription(std::int32_t id, const char* text);
  CDefaultPropertyDescriptionTable& getPropertyDescriptionTable() const;

 private:
  CElementDefaultFactory();
  ~CElementDefaultFactory() override;

  PARI::CReadParamSet actionDefaults_;
  PARI::CReadParamSet combinationDefaults_;
  PARI::CReadParamSet patternDefaults_;
  PARI::CReadParamSet segmentDefaults_;
  std::unique_ptr<CDefaultPropertyDescriptionTable> descriptions_;
};

}  // namespace REZ
