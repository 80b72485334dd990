// Owned parameter sets: how a subsystem keeps the parameters it owns, stores
// them through the persistence manager and answers the rest of the system
// through the parameter messages.
//
// There is no central store. Every parameter id belongs to one subsystem,
// which holds a `CPublicParamSetPacker` (by custom in `itsCPublicParamSetPacker`):
// - `CParamSetPacker` is the stored object. Its class name is the set's name,
//   the class under which the persistence manager keeps it; it owns the
//   `CRwParamSet` and knows whether the set changed since it was last read
//   or written.
// - `CPublicParamSetPacker` loads and saves that object and keeps the
//   owner's hooks (`CPublicParamSetPackerCB`).
// - `CPublicParamSetPacker::CParamSetMsgHandler` is the message side: it
//   answers change requests for the set's ids (a step request goes onto
//   the member's value in effect), clears layers, resets to
//   factory values, saves on request, and publishes every value it sets as
//   `CMsgPARParameterChanged`, which is a requester's only answer.
//
// Requests come from scripts and from the host, so nothing they carry may
// stop the program: a request without a value is ignored, a value of
// another type than the catalogue's is converted between bool, long and
// float and refused otherwise (both traced, nothing published; a null value
// is taken and empties the member), and a clear
// of the `DEFAULT` layer is ignored.
//
// EEPROM-kept parameters (catalogue flag `eParamEEProm`) also live in the
// EEPROM parameter archive, which wins over the stored file, the factory
// file and a missing file alike when the set is loaded. A save hands their values to the archive; a clear or reset that
// takes their `USER` value away drops the archive's copy too, or the old
// value would come back at the next start.
//
// Threads: the handler is a message receiver made on the thread that
// constructs the packer, so a packer is built, loaded and used on its
// owner's working thread, never on the framework's main thread; all its
// messages arrive there one at a time. Load and save wait for the
// persistence manager's thread ("PLA"), which must therefore never be the
// owner's.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/parameter_set.h"
#include "serialization/seri/collections.h"
#include "serialization/seri/reference.h"

namespace PARI {

// The values of one layer (`USER` or `TEMP`) of a set as the collection of
// that name: per element "Id" (signed 16-bit) and "Value" (a "VARIANT").
// Its size is the number of members that hold a value at the layer; members
// whose flags say neither stored nor EEPROM-kept are written as id -1 with no
// value, so the count written first stays true. Writing `USER` hands the
// EEPROM-kept values to the EEPROM parameter archive; reading `USER` lets the
// archive's values win.
//
// The second form serves sets that belong to no subsystem (the properties of
// a stitch program's elements): any layer, under the caller's name, without
// the EEPROM archive, and only the stored or EEPROM-kept members that hold a
// value at the layer are counted and written, so no filler is needed.
// Reading the `DEFAULT` layer adds a member for every id the set lacks, with
// the stored value as its default: that is how such a list is carried over
// into an empty set.
class CParameterSetValueStreamer final : public SERI::ICollectionAttribute {
 public:
  // A layer other than `USER` or `TEMP` is an assertion failure.
  CParameterSetValueStreamer(std::int32_t layer, CRwParamSet& set);
  // A layer outside `DEFAULT` … `TEMP` is an assertion failure.
  CParameterSetValueStreamer(const char* name, CRwParamSet& set, std::int32_t layer);

  SERI::IInputStreamer& read(SERI::IInputStreamer& streamer) override;
  SERI::IOutputStreamer& write(SERI::IOutputStreamer& streamer) override;

 private:
  void streamElement(SERI::IOutputStreamer& streamer, std::int16_t id, const CVariant* value);
  // The members the second form writes.
  static std::int32_t countPersisted(const CRwParamSet& set, std::int32_t layer);

  std::int32_t layer_;
  CRwParamSet& set_;
  // The first form: the EEPROM archive takes part, the count covers every
  // member with a value.
  bool owned_;
};

class CParamSetPacker final : public SERI::IComplexType, public CParameter::CParameterCB {
 public:
  // The reference "ParameterRef" (alias "ParameterSet") by which the stored
  // form names the packer's set; it resolves to that set and nothing else.
  class CParameterRef final : public SERI::IReference {
   public:
    // A null packer is an assertion failure.
    explicit CParameterRef(CParamSetPacker* packer);
    // Streamed in place: the set is written and read by the packer itself,
    // so the reference is not handed to a streamer's reference step.
    SERI::IInputStreamer& read(SERI::IInputStreamer& streamer) override;
    SERI::IOutputStreamer& write(SERI::IOutputStreamer& streamer) override;
    // The packer's set (not a new object: the set is filled in place).
    SERI::IComplexType* createObject() override;
    SERI::IComplexType* getTarget() const;
    // Only the packer's set (or none) may be attached: anything else is an
    // assertion failure.
    void setObject(SERI::IComplexType* object) override;

   private:
    CParamSetPacker* packer_;
  };

  // An empty set of that name.
  explicit CParamSetPacker(const std::string& name);
  // A set holding clones of the given one's members, named after nothing.
  explicit CParamSetPacker(const IParameterSet& set);
  ~CParamSetPacker() override;
  CParamSetPacker(const CParamSetPacker&) = delete;
  CParamSetPacker& operator=(const CParamSetPacker&) = delete;

  // Compact XML (formats 1 and 2): the set in place, with all its layers and
  // limits. Every other form: "ParameterSetRef", the set ("ParameterSet":
  // ids, limits and defaults), "Temp" and "User". Both clear `modified`.
  SERI::IInputStreamer& read(SERI::IInputStreamer& streamer) override;
  SERI::IOutputStreamer& write(SERI::IOutputStreamer& streamer) override;
  const char* getClassName() const override { return name_.c_str(); }
  void describe(SERI::ISerContext& context) override;
  std::uint16_t getObjectId() const override { return objectId_; }
  void setObjectId(std::uint16_t id) override { objectId_ = id; }

  // A member changed.
  void onParameterChanged(CParameter& parameter) override;
  void markModified() noexcept { modified_ = true; }
  bool isModified() const noexcept { return modified_; }

  CRwParamSet& getParameterSet() const;
  TParameterPtr getParameterById(std::int32_t id) const;
  TParameterConstPtr getParameterPtr(std::int32_t id) const;
  // The packer itself (whole) or its set.
  SERI::IComplexType* getObject(bool whole);

  // The request's value as `TEMP` of its member, within the limits; none
  // when the set lacks the id or the request cannot be applied.
  TParameterConstPtr applyParameter(const TParameterConstPtr& request);
  // Every member's value at the layer; those that lost one go to `cleared`.
  void clearLayer(std::int32_t layer, CReadParamSet& cleared);
  // `CParameter::clearLayer` of the member of that id, which is answered
  // whether or not a value went (none when absent).
  TParameterConstPtr clearParameterLayer(std::int32_t id, std::int32_t layer);
  // Members whose flags share a bit with the scope lose `TEMP`, then `USER`
  // where the catalogue lets them; each that lost a value goes to `reset`
  // once.
  void resetToFactory(CReadParamSet& reset, std::uint32_t scope);
  void commitTempToUser(CReadParamSet& committed);

 private:
  bool modified_ = false;
  std::string name_;
  std::uint16_t objectId_ = 1;
  std::unique_ptr<CRwParamSet> set_;
  std::unique_ptr<CParameterRef> reference_;
};

class CPublicParamSetPacker : public CParameter::CParameterCB {
 public:
  // The owner's hooks; every one has a default.
  class CPublicParamSetPackerCB {
   public:
    virtual ~CPublicParamSetPackerCB() = default;
    // The request to go on with: the request itself (default), another
    // parameter of its id (a value limited by the machine's state), or none
    // to drop it.
    virtual TParameterConstPtr onChangeRequest(const TParameterConstPtr& request);
    virtual bool isClearAllowed(const CParameter& parameter, std::int32_t layer);
    // After every value the packer published.
    virtual void onParameterChanged(const TParameterConstPtr& parameter);
    virtual bool isStoreAllowed();
  };

  // The message side; it lives on the thread that made the packer.
  class CParamSetMsgHandler final
      : public CMsgPARChangeParameter::CMsgPARChangeParameterReceiver,
        public CMsgPARResetParameterToFactory::CMsgPARResetParameterToFactoryReceiver,
        public CMsgPARClearParameterLayer::CMsgPARClearParameterLayerReceiver,
        public CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsReceiver,
        public CMsgPARParameterChanged::CMsgPARParameterChangedSender {
   public:
    // A null packer is an assertion failure.
    CParamSetMsgHandler(CParamSetPacker* packer, CPublicParamSetPacker* owner);

    // From now on the change requests of the set's ids reach this handler.
    void subscribeChangeRequests();
    // One notification per member, ascending ids.
    void publishAll();

    void onMessage(CMsgPARChangeParameter& message) override;
    void onMessage(CMsgPARResetParameterToFactory& message) override;
    void onMessage(CMsgPARClearParameterLayer& message) override;
    void onMessage(CMsgPARSaveParameterSettings& message) override;

    void applyChangeRequest(const TParameterConstPtr& request);
    void clearLayer(std::int32_t layer);
    void resetToFactory(std::uint32_t scope);

   private:
    // Publishes the members, tells the hooks, saves when auto-save is on.
    void publishChanged(const CReadParamSet& changed);
    // The EEPROM archive's copies of the EEPROM-kept members that no longer
    // hold a `USER` value go too.
    void forgetEEPromCopies(const CReadParamSet& changed);

    CParamSetPacker* packer_;
    CPublicParamSetPacker* owner_;
  };

  // A stored set of that name; nothing is subscribed or published until it
  // is loaded.
  explicit CPublicParamSetPacker(const std::string& name);
  // Clones of the set's members, subscribed and published at once; never
  // loaded or stored.
  explicit CPublicParamSetPacker(const IParameterSet& set);
  ~CPublicParamSetPacker() override;
  CPublicParamSetPacker(const CPublicParamSetPacker&) = delete;
  CPublicParamSetPacker& operator=(const CPublicParamSetPacker&) = delete;

  // Waits for the persistence manager to load the set, then subscribes the
  // change requests of its ids and publishes every member (also when the
  // load failed, with what the set then holds); answers the load's result.
  // Loading a packer made from a set is an assertion failure.
  bool load();
  // When the set changed: `TEMP` becomes `USER`, `TEMP` goes, and the set
  // is stored when the hooks allow it (waiting for the store). True.
  bool saveIfModified();
  // The answer to a change request, at once on the caller's thread.
  void applyChangeRequest(const TParameterConstPtr& request);
  // The member itself (not a copy); none when absent.
  TParameterConstPtr getParameter(std::int32_t id) const;
  CParamSetPacker* getPacker() const noexcept { return packer_.get(); }
  CRwParamSet& getParameterSet() const;
  bool isPersistent() const noexcept { return persistent_; }
  // None ignored; each hook once, in registration order.
  void addCallback(CPublicParamSetPackerCB* callback);
  void removeCallback(CPublicParamSetPackerCB* callback);
  // When on, every change the packer answers is followed by a save.
  void setAutoSave(bool autoSave) noexcept { autoSave_ = autoSave; }
  bool isAutoSave() const noexcept { return autoSave_; }
  // Whether every hook allows storing, and the set is a stored one.
  bool isStoreAllowed() const;
  // Stores the set, waiting until it is stored.
  void store();
  // After a file that keeps sets was replaced (a backup brought back):
  // every stored set loaded so far, not gone, and kept in that file (as
  // `isInFile` answers for the set's name) is read from the persistence
  // manager as its load reads it, and each value the stored set
  // holds at `USER` or `TEMP` goes to its owner as a change request, so the
  // set in memory shows it and its next store writes it. The EEPROM-kept
  // values are left out (the EEPROM archive keeps them), and so are members
  // that hold only their default: those stay as they are; a set that cannot
  // be read asks for nothing. Waits for the persistence manager's thread,
  // so never called on that thread. The number of values asked for.
  static std::int32_t requestStoredValues(const std::function<bool(const std::string&)>& isInFile);
  const std::vector<CPublicParamSetPackerCB*>& getCallbacks() const noexcept { return callbacks_; }

 private:
  bool autoSave_ = false;
  bool persistent_;
  // Whether the set's name is among the loaded ones.
  bool registered_ = false;
  std::unique_ptr<CParamSetMsgHandler> handler_;
  std::unique_ptr<CParamSetPacker> packer_;
  std::vector<CPublicParamSetPackerCB*> callbacks_;
};

}  // namespace PARI
