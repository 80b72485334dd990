// The emulator's item messages: how its operating items reach whatever shows
// them to a person, and how that person's entries come back.
//
// Four channel messages:
// - `CMsgPFEItemInitialized`: an item announces itself (id, type, whether it
//   is the output item, description, value, display factor, range, unit).
//   It is posted to every receiver whose item-id filter is empty or equals
//   the item id, always on the receiver's own thread, never synchronously
//   and also to a receiver whose own sender sent it.
// - `CMsgPFEItemValueChanged`: an output item reports a new value.
// - `CMsgPFEChangeItemValue`: a presenter asks the input item of an id to
//   take a value.
//   These two go only to the receivers entered under the message's item id
//   (`setItemIdFilter` (id, true)), through the ordinary receive (own-sender
//   check, synchronous receivers at once); the channel's general list plays
//   no part. A receiver leaves every id it entered before it goes.
// - `CMsgPFESaveItemValues`: every input of the emulated machine stores its
//   current value.
// The message factory makes the change request and the save request by
// name (a host injects them); the other two come only from their senders.
//
// The class keeps the last announcement delivered for every item id
// (`getLastAnnouncement`, any thread), recorded under the channel's lock
// before the receivers get it: a presenter made after the emulator announced
// its items takes the item's announcement from there.
//
// An item id names one operating item, shared by its output item and its
// input items, and is compared exactly (case-sensitive). The item type is
// 0 binary, 1 floating, 2 round (a fraction of a revolution in [0, 1)).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/msgi/keyed_receivers.h"
#include "core/msgi/msg_class.h"

namespace PFEI {

enum EItemType : std::uint32_t {
  eItemBinary = 0,
  eItemFloating = 1,
  eItemRound = 2,
};

// The fields of an announcement: the message's attributes, and what is kept
// of the last one for its item id.
struct SItemAnnouncement {
  std::string ItemId;
  std::uint32_t ItemType = eItemBinary;
  bool Output = false;
  std::string Description;
  double Value = 0.0;
  double Factor = 0.0;
  double RangeMin = 0.0;
  double RangeMax = 0.0;
  std::string Unit;
};

class CMsgPFEItemInitialized final
    : public MSGI::TMessage<CMsgPFEItemInitialized, "CMsgPFEItemInitialized">,
      public SItemAnnouncement {
 public:
  CMsgPFEItemInitialized() = default;
  CMsgPFEItemInitialized(const std::string& itemId, std::uint32_t itemType, bool output,
                         const std::string& description, double value, double factor,
                         double rangeMin, double rangeMax, const std::string& unit)
      : SItemAnnouncement{itemId, itemType, output, description, value, factor, rangeMin, rangeMax, unit} {}

  // "itemId", "itemType", "output", "description", "value", "factor",
  // "rangeMin", "rangeMax", "unit".
  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;
  // Posts the message to each receiver of the channel whose filter matches
  // (only to `receiver`, when given); true when one matched.
  bool deliverTo(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* receiver) override;

  using SAnnouncement = SItemAnnouncement;
  // The last announcement delivered for the item id; none when there was none.
  static std::optional<SAnnouncement> getLastAnnouncement(const std::string& itemId);
  // This message's fields, as kept.
  const SAnnouncement& toAnnouncement() const noexcept { return *this; }

  class CMsgPFEItemInitializedSender : public MSGI::IMsgSender {
   public:
    CMsgPFEItemInitializedSender() : IMsgSender(&channel()) {}
    std::uint32_t send(const std::string& itemId, std::uint32_t itemType, bool output,
                       const std::string& description, double value, double factor,
                       double rangeMin, double rangeMax, const std::string& unit) {
      return IMsgSender::send(new CMsgPFEItemInitialized(itemId, itemType, output, description,
                                                         value, factor, rangeMin, rangeMax, unit));
    }
    using IMsgSender::send;
  };

  class CMsgPFEItemInitializedReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgPFEItemInitializedReceiver() : IMsgReceiver(&channel()) {}

    // Empty: every announcement (the filter when constructed).
    void setItemIdFilter(const std::string& itemId);
    // Whether an announcement of the id passes the filter; asked under the
    // channel's lock as each announcement is delivered.
    virtual bool acceptsItem(const std::string& itemId);

    // By default passes the first six fields on to `onItemInitialized`.
    virtual void onMessage(CMsgPFEItemInitialized& message);
    virtual void onItemInitialized(const std::string& itemId, std::uint32_t itemType, bool output,
                                   const std::string& description, double value, double factor);

   private:
    // Guarded by the channel's lock: deliveries read it there.
    std::string itemIdFilter_;
  };
};

class CMsgPFEItemValueChanged final
    : public MSGI::TMessage<CMsgPFEItemValueChanged, "CMsgPFEItemValueChanged"> {
 public:
  // Both take the time stamp of their construction.
  CMsgPFEItemValueChanged();
  CMsgPFEItemValueChanged(const std::string& itemId, double value);

  // "itemId", "value"; the time stamp does not travel.
  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;
  // To the receivers entered under the item id.
  bool deliverTo(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* receiver) override;

  // The tick count in ms when the message was made.
  std::uint32_t getTimeStamp() const noexcept { return timeStamp_; }

  class CMsgPFEItemValueChangedSender : public MSGI::IMsgSender {
   public:
    CMsgPFEItemValueChangedSender() : IMsgSender(&channel()) {}
    // Sends a report and answers its sequence number; or answers 0 and makes
    // none where nobody could see it: delivery has started, no receiver is
    // entered under the id, and the channel writes no message lines (which
    // would show the report sent and taken by no receiver). The simulated
    // machine reports every change of every output item, most of them to
    // nobody while no operating window is open.
    std::uint32_t send(const std::string& itemId, double value);
    // The same for a sender that reports one id again and again: `memo`
    // keeps whether the id had receivers, so that the table is looked at
    // again only after a receiver of this class came or went.
    std::uint32_t send(const std::string& itemId, double value, MSGI::CKeyedReceiversMemo& memo);
    using IMsgSender::send;
  };

  class CMsgPFEItemValueChangedReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgPFEItemValueChangedReceiver() : IMsgReceiver(&channel()) {}
    // Enters the receiver under the id (on) or takes it out (off).
    void setItemIdFilter(const std::string& itemId, bool on);
    virtual void onMessage(CMsgPFEItemValueChanged& message) = 0;
  };

  std::string ItemId;
  double Value = 0.0;

 private:
  std::uint32_t timeStamp_;
};

class CMsgPFEChangeItemValue final
    : public MSGI::TMessage<CMsgPFEChangeItemValue, "CMsgPFEChangeItemValue"> {
 public:
  CMsgPFEChangeItemValue() = default;
  CMsgPFEChangeItemValue(const std::string& itemId, double value) : ItemId(itemId), Value(value) {}

  // "itemId", "value".
  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;
  // To the receivers entered under the item id.
  bool deliverTo(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* receiver) override;

  class CMsgPFEChangeItemValueSender : public MSGI::IMsgSender {
   public:
    CMsgPFEChangeItemValueSender() : IMsgSender(&channel()) {}
    std::uint32_t send(const std::string& itemId, double value) {
      return IMsgSender::send(new CMsgPFEChangeItemValue(itemId, value));
    }
    using IMsgSender::send;
  };

  class CMsgPFEChangeItemValueReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgPFEChangeItemValueReceiver() : IMsgReceiver(&channel()) {}
    // Enters the receiver under the id (on) or takes it out (off).
    void setItemIdFilter(const std::string& itemId, bool on);
    virtual void onChangeItemValue(std::string itemId, double value) = 0;
  };

  std::string ItemId;
  double Value = 0.0;
};

class CMsgPFESaveItemValues final
    : public MSGI::TMessage<CMsgPFESaveItemValues, "CMsgPFESaveItemValues"> {
 public:
  // No attributes.
  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;

  class CMsgPFESaveItemValuesSender : public MSGI::IMsgSender {
   public:
    CMsgPFESaveItemValuesSender() : IMsgSender(&channel()) {}
    std::uint32_t send() { return IMsgSender::send(new CMsgPFESaveItemValues()); }
    using IMsgSender::send;
  };

  class CMsgPFESaveItemValuesReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgPFESaveItemValuesReceiver() : IMsgReceiver(&channel()) {}
    virtual void onMessage(CMsgPFESaveItemValues& message) = 0;
  };
};

// Builds the per-id tables of the value report and the change request and
// the table of last announcements.
void buildItemTables();

namespace detail {
// Forgets every kept announcement (for tests).
void forgetLastAnnouncements();
}  // namespace detail

}  // namespace PFEI
