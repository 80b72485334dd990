// The module-parameter list: which of the embroidery module's EEPROM
// parameters the machine knows, under the keys of the machine's parameter
// catalogue ("EbyModuleEepromParams", object 1). It sends the module the read
// and write requests for them and publishes the values read back as
// parameter changes.
//
// The list itself is stored data. The module variant derives its own list:
// it loads it, supplies the bytes of the requests and decodes the replies
// (only while a script command waits for one: the pending mark). One list
// is registered per process.
//
// Threads: the list's requests and replies run on the embroidery manager's
// thread, one at a time; the registration is read from any thread.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "embroidery/ebyi/eby_messages.h"
#include "parameters/pari/param_messages.h"
#include "serialization/seri/complex_type.h"
#include "serialization/seri/global_factory.h"

namespace EMMCmd {

// One entry of the list ("EMMCmdEepromParameter").
class CEepromParameter final : public SERI::IComplexType,
                               public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender {
 public:
  static constexpr const char* kClassName = "EMMCmdEepromParameter";

  CEepromParameter() = default;
  CEepromParameter(std::int32_t id, std::string type, std::uint32_t dataLength)
      : Id(id), Type(std::move(type)), DataLength(dataLength) {}

  const char* getClassName() const override { return kClassName; }
  // "Id", "Type", "DataLength".
  void describe(SERI::ISerContext& context) override;
  std::uint16_t getObjectId() const override { return objectId_; }
  void setObjectId(std::uint16_t id) override { objectId_ = id; }

  // The module's own number; only its low byte travels in requests.
  std::int32_t getId() const noexcept { return Id; }
  // As configured; the list carries it without looking at it.
  const std::string& getType() const noexcept { return Type; }
  // How many value bytes the module sends back for a read.
  std::uint32_t getDataLength() const noexcept { return DataLength; }

 private:
  std::int32_t Id = 0;
  std::string Type;
  std::uint32_t DataLength = 0;
  std::uint16_t objectId_ = 1;
};

class IModuleEepromParameters : public SERI::IComplexType,
                                public SERI::IComplexTypeFactory,
                                public EBYI::CMsgEBYReceiveData::CMsgEBYReceiveDataReceiver,
                                public EBYI::CMsgEBYSendData::CMsgEBYSendDataSender,
                                public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender {
 public:
  static constexpr const char* kClassName = "EbyModuleEepromParams";
  // The list's entries by catalogue key.
  using TParameterMap = std::map<std::string, CEepromParameter*>;

  IModuleEepromParameters() = default;
  ~IModuleEepromParameters() override;
  IModuleEepromParameters(const IModuleEepromParameters&) = delete;
  IModuleEepromParameters& operator=(const IModuleEepromParameters&) = delete;

  // Registers the list; a null one or a second one is an assertion.
  static void setInstance(IModuleEepromParameters* list);
  // The registered list, or null.
  static IModuleEepromParameters* getInstance() noexcept;
  // Deletes the registered list, if any, and clears the registration.
  static void destroyInstance();

  // Hands a module reply to `onReceiveData`.
  void onMessage(EBYI::CMsgEBYReceiveData& message) final { onReceiveData(message); }
  // A module reply; the variant decodes it.
  virtual void onReceiveData(EBYI::CMsgEBYReceiveData& /*message*/) {}
  // Loads the list from the object store; false when that fails.
  virtual bool loadParameterList() { return false; }
  // The read request of the parameter with those id bytes, expecting that
  // many value bytes.
  virtual void sendReadRequest(const std::string& /*idBytes*/, std::uint32_t /*dataLength*/) {}
  virtual void sendWriteRequest(const std::string& /*idBytes*/, std::int32_t /*value*/) {}
  virtual void sendWriteStringRequest(const std::string& /*idBytes*/, const std::string& /*value*/) {}

  const char* getClassName() const override { return kClassName; }
  // "EepromParameters": the map of entries.
  void describe(SERI::ISerContext& context) override;
  std::uint16_t getObjectId() const override { return objectId_; }
  void setObjectId(std::uint16_t id) override { objectId_ = id; }
  // A new entry for "EMMCmdEepromParameter"; none (error traced) for any
  // other class, which fails the read of the stored list.
  SERI::IComplexType* create(const std::string& className) override;

  // Sends the read request of the entry under the catalogue key and
  // remembers the key's catalogue id; false (nothing sent) when the list has
  // no such entry.
  bool readParameter(const std::string& name);
  // The same with a write request of the value.
  bool writeParameter(const std::string& name, std::int32_t value);

  // Whether a script command waits for the answer to a request.
  void setRequestPending(bool pending) noexcept { requestPending_ = pending; }
  bool isRequestPending() const noexcept { return requestPending_; }
  // The catalogue id of the parameter last requested; -1 before any.
  std::int32_t getCurrentParameterId() const noexcept { return currentParameterId_; }

  // Whether a persistence manager is registered.
  bool isPersistenceAvailable() const;
  // The first four bytes, most significant first, as a signed 32-bit
  // number; fewer than four bytes are traced (level 2) and answer 0.
  std::int32_t decodeLong32(const std::string& bytes) const;
  // Publishes `EBY_MODULE_TIME_STANDBY`: the last published power-on time
  // (0 without one) less the last published working time, if any.
  void computeStandbyTime();
  // One character: the low byte of the id.
  static std::string encodeIdByte(std::int32_t id);

  const TParameterMap& getParameters() const noexcept { return parameters_; }
  // Takes the entry; one held under the name already is deleted.
  void addParameter(const std::string& name, CEepromParameter* parameter);

 protected:
  void setCurrentParameterId(std::int32_t id) noexcept { currentParameterId_ = id; }

 private:
  // The entry under the name, with the current id set to the name's
  // catalogue id; none when the list lacks it.
  const CEepromParameter* request(const std::string& name);

  TParameterMap parameters_;
  std::int32_t currentParameterId_ = -1;
  bool requestPending_ = false;
  std::uint16_t objectId_ = 1;
};

}  // namespace EMMCmd
