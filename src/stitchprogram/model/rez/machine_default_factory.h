// The machine default factory: the machine-level control inputs (axis
// ranges, steps and resolutions, back-stepping and reverse sewing, temporary
// breaks, combination mode, presser-foot pressure, ...) and state outputs
// (the indexes of the current element, the elongation style) through which
// the stitch program processor is steered and reports where it stands,
// independent of any element of the tree.
//
// Each entry is a machine control link over a parameter of its own that
// carries the id, the factory value (DEFAULT) and the limits. The links are
// shared with whoever asks for them (the processor takes them over), never
// copied, and outlive the factory as long as they are held.
//
// One instance per process, made and filled with the built-in tables by
// `createInstance` (or on first use) and destroyed by `destroyInstance`;
// used during start-up and shut-down only, so nothing is locked.
#pragma once

#include <cstdint>
#include <map>

#include "parameters/pari/param_id_key_set.h"
#include "parameters/pari/parameter_set.h"
#include "stitchprogram/processor/rez/operand.h"

namespace REZ {

class IMachineDefaultFactory {
 public:
  virtual ~IMachineDefaultFactory() = default;
  // Empty the key set, then insert the id of every control input (state
  // output).
  virtual void getControlInputKeys(PARI::CParamIdKeySet& keys) const = 0;
  virtual void getStateOutputKeys(PARI::CParamIdKeySet& keys) const = 0;
  // One more reference to the link of the id; none for an id the table does
  // not hold.
  virtual TOperandPtr getControlInput(std::int32_t id) const = 0;
  virtual TOperandPtr getStateOutput(std::int32_t id) const = 0;
  // Empties both tables, then fills them with a link over a copy of every
  // parameter of the two sets, in ascending id order.
  virtual void setDefaults(const PARI::IParameterSet& controlInputs,
                           const PARI::IParameterSet& stateOutputs) = 0;
  // Empties both tables, then fills them with the built-in defaults.
  virtual void initDefaults() = 0;
};

class CMachineDefaultFactory final : public IMachineDefaultFactory {
 public:
  // The instance, made and filled with the built-in tables when there is
  // none.
  static CMachineDefaultFactory* createInstance();
  static CMachineDefaultFactory* getInstance() { return createInstance(); }
  // Empties the tables and deletes the instance, if any.
  static void destroyInstance();

  void getControlInputKeys(PARI::CParamIdKeySet& keys) const override;
  void getStateOutputKeys(PARI::CParamIdKeySet& keys) const override;
  TOperandPtr getControlInput(std::int32_t id) const override;
  TOperandPtr getStateOutput(std::int32_t id) const override;
  void setDefaults(const PARI::IParameterSet& controlInputs,
                   const PARI::IParameterSet& stateOutputs) override;
  void initDefaults() override;
  // Empties both tables (each lets go of its links).
  void clearDefaults();

 private:
  using TLinks = std::map<std::int32_t, TOperandPtr>;

  CMachineDefaultFactory() = default;

  TLinks controlInputs_;
  TLinks stateOutputs_;
};

}  // namespace REZ
