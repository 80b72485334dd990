// The operating items of the simulated machine: the keys, switches, knobs,
// sensors and measured values that a person watches and sets. An output item
// shows a value the network computes; an input item puts a value into the
// network. An output item and the input items of the same ItemId make one
// operating item.
//
// Announcement. In the initialisation phase each output item announces itself
// (its description, range, unit, display factor and present value), followed
// by the input items of its id, which announce value 0 and factor 0 and only
// then take changes sent to their id. An input item without an output item of
// its id is never announced and takes no change. An output item reports its
// changes only once it has announced itself.
//
// The model keeps every value as a double and neither rounds, scales nor
// limits it: the type code (binary, floating, round) and the announced
// fields tell the window how to show and limit the value.
//
// Threads. An announcement runs under the network lock, so it neither meets
// a propagation half done nor misses the first change after it. Changes
// arrive on the emulator's thread; the value reports go out from whichever
// thread changed the network, inside the lock.
#pragma once

#include <cstdint>
#include <string>

#include "emulator/pfe/io_points.h"
#include "emulator/pfei/item_messages.h"

namespace PFE {

// An operating item's id and its announcement.
class CItem : public PFEI::CMsgPFEItemInitialized::CMsgPFEItemInitializedSender {
 public:
  virtual ~CItem() = default;
  // ItemId := the node's attribute "ItemId".
  virtual void readItemId(CExpression& node);

 protected:
  std::string ItemId;
};

class CInputItem : public CItem,
                   public PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueReceiver,
                   public CInputExpression {
 public:
  // Leaves its id.
  ~CInputItem() override;
  virtual PFEI::EItemType getItemType() const = 0;

  // InitialValue, the stored value, then ItemId.
  void resolve() override;
  std::string getItemId() const override { return ItemId; }
  // Takes changes to its id from now on, then announces itself.
  void publishItem(SYMI::TConfirmationTokenPtr token) override;
  // Takes the value of a change to its own id into the network.
  void onChangeItemValue(std::string itemId, double value) override;

 private:
  bool subscribed_ = false;
};

class COutputItem : public PFEI::CMsgPFEItemValueChanged::CMsgPFEItemValueChangedSender,
                    public CItem,
                    public COutputExpression {
 public:
  virtual PFEI::EItemType getItemType() const = 0;

  // The input "Value", ItemId, then Description, Factor, RangeMin, RangeMax
  // and Unit.
  void resolve() override;
  std::string getItemId() const override { return ItemId; }
  // Announces the item with its present value; reports changes from then on.
  void publishItem(SYMI::TConfirmationTokenPtr token) override;
  void onValueChanged(double value) override;

 private:
  std::string Description;
  double Factor = 1.0;
  // Guarded by the network lock.
  bool published_ = false;
  // Whether the id has receivers of its reports, as last asked (guarded by
  // the network lock, under which every change is reported).
  MSGI::CKeyedReceiversMemo reportMemo_;
  double RangeMax = 0.0;
  double RangeMin = 0.0;
  std::string Unit;
};

// The concrete items: each answers its type code.
#define VYX_PFE_ITEM_KIND(Class, Base, Name, Type)                           \
  class Class final : public Base {                                          \
   public:                                                                   \
    static constexpr const char* kClassName = Name;                          \
    const char* getClassName() const override { return kClassName; }         \
    PFEI::EItemType getItemType() const override { return PFEI::Type; }      \
  };

VYX_PFE_ITEM_KIND(CBinaryInputItem, CInputItem, "BinaryInputItem", eItemBinary)
VYX_PFE_ITEM_KIND(CFloatingInputItem, CInputItem, "FloatingInputItem", eItemFloating)
VYX_PFE_ITEM_KIND(CRoundInputItem, CInputItem, "RoundInputItem", eItemRound)
VYX_PFE_ITEM_KIND(CBinaryOutputItem, COutputItem, "BinaryOutputItem", eItemBinary)
VYX_PFE_ITEM_KIND(CFloatingOutputItem, COutputItem, "FloatingOutputItem", eItemFloating)
VYX_PFE_ITEM_KIND(CRoundOutputItem, COutputItem, "RoundOutputItem", eItemRound)

#undef VYX_PFE_ITEM_KIND

}  // namespace PFE
