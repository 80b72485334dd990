// The events of the storage device manager's thread: the requests that a
// device automaton takes for its provider, the registration's own five, the
// answer events that the package declares but that nobody sends (answers
// travel as direct calls of the client's callback instead), and the one that
// ends the registration.
//
// Each class takes its objects from a pool of its own, named after it.
// Ownership: the caller makes an event with `new`, the runtime deletes it
// after dispatch, or when it is thrown away undelivered; the counted
// pointers in it (folders, entries, properties, providers) let go then.
// Names are copied into the event; a null name becomes an empty one.
// Callbacks are plain pointers, owned by the clients.
#pragma once

#include <string>

#include "core/mmu/pooled.h"
#include "platform/oxf/om_event.h"
#include "platform/oxf/om_reactive.h"
#include "storage/sddi/logic_device.h"

namespace SDD {

inline constexpr oxf::OMEventId evSDDgetKnownDevices_id = 201;
inline constexpr oxf::OMEventId evSDDregisterNotificationCB_id = 202;
inline constexpr oxf::OMEventId evSDDunregisterNotificationCB_id = 203;
inline constexpr oxf::OMEventId evSDDActivate_id = 204;
inline constexpr oxf::OMEventId evSDDCreateFolder_id = 205;
inline constexpr oxf::OMEventId evSDDOpenCatalog_id = 206;
inline constexpr oxf::OMEventId evSDDOpenCatalogPF_id = 207;
inline constexpr oxf::OMEventId evSDDOpenReader_id = 208;
inline constexpr oxf::OMEventId evSDDOpenWriter_id = 209;
inline constexpr oxf::OMEventId evSDDPassivate_id = 210;
inline constexpr oxf::OMEventId evSDDregisterObserver_id = 211;
inline constexpr oxf::OMEventId evSDDgetDeviceByName_id = 212;
inline constexpr oxf::OMEventId evSDDRegisterDevice_id = 213;
inline constexpr oxf::OMEventId evSDDCreateEntry_id = 214;
inline constexpr oxf::OMEventId evSDDdeleteFolder_id = 215;
inline constexpr oxf::OMEventId evSDDdeleteEntry_id = 216;
inline constexpr oxf::OMEventId evSDDreceiveDevice_id = 217;
inline constexpr oxf::OMEventId evSDDReceiveFolder_id = 218;
inline constexpr oxf::OMEventId evSDDreceiveEntry_id = 219;
inline constexpr oxf::OMEventId evSDDError_id = 220;
inline constexpr oxf::OMEventId evSDDreceiveReader_id = 221;
inline constexpr oxf::OMEventId evSDDreceiveWriter_id = 222;
inline constexpr oxf::OMEventId evSDDSuccess_id = 223;
inline constexpr oxf::OMEventId evSDDDisconnect_id = 224;
inline constexpr oxf::OMEventId evSDDChangeCatalogEntry_id = 225;
inline constexpr oxf::OMEventId evSDDMakeUniqueName_id = 226;
inline constexpr oxf::OMEventId evSDDReceiveEntryName_id = 227;
inline constexpr oxf::OMEventId evSDDChangeCatalogFolder_id = 228;

using TProviderPtr = MMU::CRcPtr<SDDI::ILogicDeviceProvider>;

// Queues the event for the reactive and answers true; a queue that refuses
// it is an assertion failure of the source (the event is deleted first).
bool postEvent(oxf::OMReactive& reactive, oxf::OMEvent* event, const char* source);

// ---- requests of a device's clients ----

// What the eleven request events have in common: the client's callback and
// the provider operation of the same name.
class CDeviceRequestEvent : public oxf::OMEvent {
 public:
  SDDI::ILogicDeviceClientCB* getCallback() const noexcept { return callback_; }
  // Calls the provider's operation of the request with the event's
  // arguments.
  virtual void forwardTo(SDDI::ILogicDeviceProvider& provider) = 0;
  // The folder whose content the request changes (told to the device's
  // observers once the provider has answered); empty for a request that
  // changes nothing.
  virtual SDDI::TCatalogFolderPtr getChangedFolder() const { return {}; }

  // Whether an event of that id is one of the eleven.
  static bool isRequest(oxf::OMEventId id) noexcept;

 protected:
  CDeviceRequestEvent(oxf::OMEventId id, SDDI::ILogicDeviceClientCB* callback) noexcept
      : OMEvent(id), callback_(callback) {}

 private:
  SDDI::ILogicDeviceClientCB* callback_;
};

// A request whose provider call names a folder as the parent it changes.
class CFolderRequestEvent : public CDeviceRequestEvent {
 public:
  const std::string& getName() const noexcept { return name_; }
  const SDDI::TCatalogFolderPtr& getParent() const noexcept { return parent_; }
  SDDI::TCatalogFolderPtr getChangedFolder() const override { return parent_; }

 protected:
  CFolderRequestEvent(oxf::OMEventId id, const char* name, const SDDI::TCatalogFolderPtr& parent,
                      SDDI::ILogicDeviceClientCB* callback)
      : CDeviceRequestEvent(id, callback), name_(name != nullptr ? name : ""), parent_(parent) {}

 private:
  std::string name_;
  SDDI::TCatalogFolderPtr parent_;
};

class evSDDCreateFolder final : public CFolderRequestEvent,
                                public MMU::CPooled<evSDDCreateFolder, "evSDDCreateFolder"> {
 public:
  evSDDCreateFolder(const char* name, const SDDI::TCatalogFolderPtr& parent,
                    SDDI::ILogicDeviceClientCB* callback)
      : CFolderRequestEvent(evSDDCreateFolder_id, name, parent, callback) {}
  void forwardTo(SDDI::ILogicDeviceProvider& provider) override {
    provider.createCatalogFolder(getName().c_str(), getParent(), getCallback());
  }
};

class evSDDCreateEntry final : public CFolderRequestEvent,
                               public MMU::CPooled<evSDDCreateEntry, "evSDDCreateEntry"> {
 public:
  evSDDCreateEntry(const char* name, const SDDI::TPropertiesPtr& properties,
                   const SDDI::TCatalogFolderPtr& parent, SDDI::ILogicDeviceClientCB* callback)
      : CFolderRequestEvent(evSDDCreateEntry_id, name, parent, callback), properties_(properties) {}
  const SDDI::TPropertiesPtr& getProperties() const noexcept { return properties_; }
  void forwardTo(SDDI::ILogicDeviceProvider& provider) override {
    provider.createCatalogEntry(getName().c_str(), properties_, getParent(), getCallback());
  }

 private:
  SDDI::TPropertiesPtr properties_;
};

class evSDDdeleteFolder final : public CFolderRequestEvent,
                                public MMU::CPooled<evSDDdeleteFolder, "evSDDdeleteFolder"> {
 public:
  evSDDdeleteFolder(const char* name, const SDDI::TCatalogFolderPtr& parent,
                    SDDI::ILogicDeviceClientCB* callback)
      : CFolderRequestEvent(evSDDdeleteFolder_id, name, parent, callback) {}
  void forwardTo(SDDI::ILogicDeviceProvider& provider) override {
    provider.deleteCatalogFolder(getName().c_str(), getParent(), getCallback());
  }
};

class evSDDdeleteEntry final : public CFolderRequestEvent,
                               public MMU::CPooled<evSDDdeleteEntry, "evSDDdeleteEntry"> {
 public:
  evSDDdeleteEntry(const char* name, const SDDI::TCatalogFolderPtr& parent,
                   SDDI::ILogicDeviceClientCB* callback)
      : CFolderRequestEvent(evSDDdeleteEntry_id, name, parent, callback) {}
  void forwardTo(SDDI::ILogicDeviceProvider& provider) override {
    provider.deleteCatalogEntry(getName().c_str(), getParent(), getCallback());
  }
};

class evSDDOpenCatalog final : public CDeviceRequestEvent,
                               public MMU::CPooled<evSDDOpenCatalog, "evSDDOpenCatalog"> {
 public:
  explicit evSDDOpenCatalog(SDDI::ILogicDeviceClientCB* callback)
      : CDeviceRequestEvent(evSDDOpenCatalog_id, callback) {}
  void forwardTo(SDDI::ILogicDeviceProvider& provider) override {
    provider.openCatalog(getCallback());
  }
};

// The filter is not copied: it must outlive the request's answer.
class evSDDOpenCatalogPF final : public CDeviceRequestEvent,
                                 public MMU::CPooled<evSDDOpenCatalogPF, "evSDDOpenCatalogPF"> {
 public:
  evSDDOpenCatalogPF(const PARI::IParameterSet* filter, SDDI::ILogicDeviceClientCB* callback)
      : CDeviceRequestEvent(evSDDOpenCatalogPF_id, callback), filter_(filter) {}
  const PARI::IParameterSet* getFilter() const noexcept { return filter_; }
  void forwardTo(SDDI::ILogicDeviceProvider& provider) override {
    provider.openCatalogPF(filter_, getCallback());
  }

 private:
  const PARI::IParameterSet* filter_;
};

class evSDDOpenReader final : public CDeviceRequestEvent,
                              public MMU::CPooled<evSDDOpenReader, "evSDDOpenReader"> {
 public:
  evSDDOpenReader(const SDDI::TCatalogEntryPtr& entry, SDDI::ILogicDeviceClientCB* callback)
      : CDeviceRequestEvent(evSDDOpenReader_id, callback), entry_(entry) {}
  const SDDI::TCatalogEntryPtr& getEntry() const noexcept { return entry_; }
  void forwardTo(SDDI::ILogicDeviceProvider& provider) override {
    provider.openCatalogEntryReader(entry_, getCallback());
  }

 private:
  SDDI::TCatalogEntryPtr entry_;
};

class evSDDOpenWriter final : public CDeviceRequestEvent,
                              public MMU::CPooled<evSDDOpenWriter, "evSDDOpenWriter"> {
 public:
  evSDDOpenWriter(const SDDI::TCatalogEntryPtr& entry, SDDI::ILogicDeviceClientCB* callback)
      : CDeviceRequestEvent(evSDDOpenWriter_id, callback), entry_(entry) {}
  const SDDI::TCatalogEntryPtr& getEntry() const noexcept { return entry_; }
  void forwardTo(SDDI::ILogicDeviceProvider& provider) override {
    provider.openCatalogEntryWriter(entry_, getCallback());
  }

 private:
  SDDI::TCatalogEntryPtr entry_;
};

class evSDDMakeUniqueName final : public CDeviceRequestEvent,
                                  public MMU::CPooled<evSDDMakeUniqueName, "evSDDMakeUniqueName"> {
 public:
  evSDDMakeUniqueName(const SDDI::TCatalogFolderPtr& folder, SDDI::ILogicDeviceClientCB* callback)
      : CDeviceRequestEvent(evSDDMakeUniqueName_id, callback), folder_(folder) {}
  const SDDI::TCatalogFolderPtr& getFolder() const noexcept { return folder_; }
  void forwardTo(SDDI::ILogicDeviceProvider& provider) override {
    provider.makeUniqueName(folder_, getCallback());
  }

 private:
  SDDI::TCatalogFolderPtr folder_;
};

// The two change requests: the automaton calls the provider holding the
// lock of the changed node's parent folder, and tells the observers that
// folder.
class evSDDChangeCatalogEntry final
    : public CDeviceRequestEvent,
      public MMU::CPooled<evSDDChangeCatalogEntry, "evSDDChangeCatalogEntry"> {
 public:
  evSDDChangeCatalogEntry(const SDDI::TCatalogEntryPtr& entry,
                          const SDDI::TPropertiesPtr& properties, bool removeContent,
                          SDDI::ILogicDeviceClientCB* callback)
      : CDeviceRequestEvent(evSDDChangeCatalogEntry_id, callback),
        entry_(entry),
        properties_(properties),
        removeContent_(removeContent) {}
  const SDDI::TCatalogEntryPtr& getEntry() const noexcept { return entry_; }
  void forwardTo(SDDI::ILogicDeviceProvider& provider) override {
    provider.changeCatalogEntry(entry_, properties_, removeContent_, getCallback());
  }

 private:
  SDDI::TCatalogEntryPtr entry_;
  SDDI::TPropertiesPtr properties_;
  bool removeContent_;
};

class evSDDChangeCatalogFolder final
    : public CDeviceRequestEvent,
      public MMU::CPooled<evSDDChangeCatalogFolder, "evSDDChangeCatalogFolder"> {
 public:
  evSDDChangeCatalogFolder(const SDDI::TCatalogFolderPtr& folder,
                           const SDDI::TPropertiesPtr& properties,
                           SDDI::ILogicDeviceClientCB* callback)
      : CDeviceRequestEvent(evSDDChangeCatalogFolder_id, callback),
        folder_(folder),
        properties_(properties) {}
  const SDDI::TCatalogFolderPtr& getFolder() const noexcept { return folder_; }
  void forwardTo(SDDI::ILogicDeviceProvider& provider) override {
    provider.changeCatalogFolder(folder_, properties_, getCallback());
  }

 private:
  SDDI::TCatalogFolderPtr folder_;
  SDDI::TPropertiesPtr properties_;
};

// ---- the automaton's own ----

// Observer registration (true) or removal (false).
class evSDDregisterObserver final
    : public oxf::OMEvent,
      public MMU::CPooled<evSDDregisterObserver, "evSDDregisterObserver"> {
 public:
  evSDDregisterObserver(SDDI::ILogicDeviceClientCB* observer, bool registering)
      : OMEvent(evSDDregisterObserver_id), observer_(observer), registering_(registering) {}
  SDDI::ILogicDeviceClientCB* getObserver() const noexcept { return observer_; }
  bool isRegistering() const noexcept { return registering_; }

 private:
  SDDI::ILogicDeviceClientCB* observer_;
  bool registering_;
};

// The provider travels counted, so that one its maker lets go at once still
// lives when the event is taken.
class evSDDActivate final : public oxf::OMEvent,
                            public MMU::CPooled<evSDDActivate, "evSDDActivate"> {
 public:
  explicit evSDDActivate(SDDI::ILogicDeviceProvider* provider)
      : OMEvent(evSDDActivate_id), provider_(provider) {}
  SDDI::ILogicDeviceProvider* getProvider() const noexcept { return provider_.get(); }

 private:
  TProviderPtr provider_;
};

class evSDDPassivate final : public oxf::OMEvent,
                             public MMU::CPooled<evSDDPassivate, "evSDDPassivate"> {
 public:
  explicit evSDDPassivate(SDDI::ILogicDeviceProvider* provider)
      : OMEvent(evSDDPassivate_id), provider_(provider) {}
  SDDI::ILogicDeviceProvider* getProvider() const noexcept { return provider_.get(); }

 private:
  TProviderPtr provider_;
};

// ---- the registration's ----

// The events that carry nothing but a notification callback.
class CNotificationEvent : public oxf::OMEvent {
 public:
  SDDI::IDeviceNotificationCB* getCallback() const noexcept { return callback_; }

 protected:
  CNotificationEvent(oxf::OMEventId id, SDDI::IDeviceNotificationCB* callback) noexcept
      : OMEvent(id), callback_(callback) {}

 private:
  SDDI::IDeviceNotificationCB* callback_;
};

class evSDDgetKnownDevices final
    : public CNotificationEvent,
      public MMU::CPooled<evSDDgetKnownDevices, "evSDDgetKnownDevices"> {
 public:
  explicit evSDDgetKnownDevices(SDDI::IDeviceNotificationCB* callback)
      : CNotificationEvent(evSDDgetKnownDevices_id, callback) {}
};

class evSDDregisterNotificationCB final
    : public CNotificationEvent,
      public MMU::CPooled<evSDDregisterNotificationCB, "evSDDregisterNotificationCB"> {
 public:
  explicit evSDDregisterNotificationCB(SDDI::IDeviceNotificationCB* callback)
      : CNotificationEvent(evSDDregisterNotificationCB_id, callback) {}
};

class evSDDunregisterNotificationCB final
    : public CNotificationEvent,
      public MMU::CPooled<evSDDunregisterNotificationCB, "evSDDunregisterNotificationCB"> {
 public:
  explicit evSDDunregisterNotificationCB(SDDI::IDeviceNotificationCB* callback)
      : CNotificationEvent(evSDDunregisterNotificationCB_id, callback) {}
};

class evSDDgetDeviceByName final
    : public CNotificationEvent,
      public MMU::CPooled<evSDDgetDeviceByName, "evSDDgetDeviceByName"> {
 public:
  evSDDgetDeviceByName(const char* name, SDDI::IDeviceNotificationCB* callback)
      : CNotificationEvent(evSDDgetDeviceByName_id, callback), name_(name != nullptr ? name : "") {}
  const std::string& getName() const noexcept { return name_; }

 private:
  std::string name_;
};

// Registration (true) or unregistration (false) of a provider, held counted
// as in evSDDActivate.
class evSDDRegisterDevice final : public oxf::OMEvent,
                                  public MMU::CPooled<evSDDRegisterDevice, "evSDDRegisterDevice"> {
 public:
  evSDDRegisterDevice(SDDI::ILogicDeviceProvider* provider, bool registering)
      : OMEvent(evSDDRegisterDevice_id), provider_(provider), registering_(registering) {}
  SDDI::ILogicDeviceProvider* getProvider() const noexcept { return provider_.get(); }
  bool isRegistering() const noexcept { return registering_; }

 private:
  TProviderPtr provider_;
  bool registering_;
};

// ---- answers that travel as direct calls instead, and the end ----

class evSDDreceiveDevice final : public oxf::OMEvent,
                                 public MMU::CPooled<evSDDreceiveDevice, "evSDDreceiveDevice"> {
 public:
  explicit evSDDreceiveDevice(SDDI::ILogicDevice* device)
      : OMEvent(evSDDreceiveDevice_id), device_(device) {}
  SDDI::ILogicDevice* getDevice() const noexcept { return device_; }

 private:
  SDDI::ILogicDevice* device_;
};

class evSDDReceiveFolder final : public oxf::OMEvent,
                                 public MMU::CPooled<evSDDReceiveFolder, "evSDDReceiveFolder"> {
 public:
  explicit evSDDReceiveFolder(const SDDI::TCatalogFolderPtr& folder)
      : OMEvent(evSDDReceiveFolder_id), folder_(folder) {}
  const SDDI::TCatalogFolderPtr& getFolder() const noexcept { return folder_; }

 private:
  SDDI::TCatalogFolderPtr folder_;
};

class evSDDreceiveEntry final : public oxf::OMEvent,
                                public MMU::CPooled<evSDDreceiveEntry, "evSDDreceiveEntry"> {
 public:
  explicit evSDDreceiveEntry(const SDDI::TCatalogEntryPtr& entry)
      : OMEvent(evSDDreceiveEntry_id), entry_(entry) {}
  const SDDI::TCatalogEntryPtr& getEntry() const noexcept { return entry_; }

 private:
  SDDI::TCatalogEntryPtr entry_;
};

class evSDDError final : public oxf::OMEvent, public MMU::CPooled<evSDDError, "evSDDError"> {
 public:
  evSDDError() : OMEvent(evSDDError_id) {}
};

class evSDDreceiveReader final : public oxf::OMEvent,
                                 public MMU::CPooled<evSDDreceiveReader, "evSDDreceiveReader"> {
 public:
  explicit evSDDreceiveReader(const SDDI::TCatalogReaderPtr& reader)
      : OMEvent(evSDDreceiveReader_id), reader_(reader) {}
  const SDDI::TCatalogReaderPtr& getReader() const noexcept { return reader_; }

 private:
  SDDI::TCatalogReaderPtr reader_;
};

class evSDDreceiveWriter final : public oxf::OMEvent,
                                 public MMU::CPooled<evSDDreceiveWriter, "evSDDreceiveWriter"> {
 public:
  explicit evSDDreceiveWriter(const SDDI::TCatalogWriterPtr& writer)
      : OMEvent(evSDDreceiveWriter_id), writer_(writer) {}
  const SDDI::TCatalogWriterPtr& getWriter() const noexcept { return writer_; }

 private:
  SDDI::TCatalogWriterPtr writer_;
};

class evSDDSuccess final : public oxf::OMEvent, public MMU::CPooled<evSDDSuccess, "evSDDSuccess"> {
 public:
  evSDDSuccess() : OMEvent(evSDDSuccess_id) {}
};

// The manager's own at its end: sent to the helper that lets the
// registration go on its thread.
class evSDDDisconnect final : public oxf::OMEvent,
                              public MMU::CPooled<evSDDDisconnect, "evSDDDisconnect"> {
 public:
  evSDDDisconnect() : OMEvent(evSDDDisconnect_id) {}
};

class evSDDReceiveEntryName final
    : public oxf::OMEvent,
      public MMU::CPooled<evSDDReceiveEntryName, "evSDDReceiveEntryName"> {
 public:
  explicit evSDDReceiveEntryName(const std::string& name)
      : OMEvent(evSDDReceiveEntryName_id), name_(name) {}
  const std::string& getName() const noexcept { return name_; }

 private:
  std::string name_;
};

}  // namespace SDD
