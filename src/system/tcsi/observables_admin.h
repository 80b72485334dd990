// Observables: values and statecharts that objects publish for the host
// monitor and the user interface, and the registry that reports them.
//
// Publishing is passive: the owner keeps its observable's public value up to
// date; a reader pulls a report of every registered observable through a
// typed writer. Reports follow each other with no count and no separator.
//
// Threads: any thread registers, unregisters or reads; the registry's mutex
// is held by every operation, so the lists cannot change during a report.
// Values are written by their owners without a lock, so a report may show a
// value in the middle of its owner's update sequence.
//
// Lifetime: one registry for the run, made by the program entry (or on first
// use) and removed at its end.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/oxf/om_reactive.h"
#include "serialization/bti/typed_writer.h"

namespace TCSI {

class CTraceSource;

class IObservable {
 public:
  virtual ~IObservable() = default;
  // Writes this observable's report at the writer's position.
  virtual void writeTo(BTI::ITypedWriter& writer) = 0;
};

// A named value: report = source hash, name, value tag, value.
template <class T>
class CObservableValue : public IObservable {
 public:
  CObservableValue(const char* name, const CTraceSource& source, T initial);
  ~CObservableValue() override;
  void writeTo(BTI::ITypedWriter& writer) override;

  T value;

 private:
  std::uint32_t hash_;
  std::string name_;
};

using CObservableFloat = CObservableValue<float>;
using CObservableLong = CObservableValue<std::int32_t>;
using CObservableBool = CObservableValue<bool>;

// A statechart that can be observed: report = OS id of its thread, its name,
// the run-time type name of its active state under the root (or "not
// started"); nothing while it has no root state.
//
// The report is read on the reader's thread while the statechart runs on its
// own: the state is asked through the runtime's thread-safe getter, and what
// the start notes is published by the started flag.
class CObservableReactive : public IObservable, public virtual oxf::OMReactive {
 public:
  explicit CObservableReactive(const char* name = nullptr);
  ~CObservableReactive() override;
  // Notes its thread and name, then starts as usual.
  bool startBehavior() override;
  void writeTo(BTI::ITypedWriter& writer) override;

 private:
  std::atomic<bool> started_{false};
  const char* const givenName_;
  std::string typeName_;
  std::uint32_t osThreadId_ = 0;
};

class CObservablesAdmin {
 public:
  // Makes the registry when none exists.
  static void create();
  // The registry, made on first use.
  static CObservablesAdmin& instance();
  static bool exists() noexcept;
  // Asserts that one exists; deletes it.
  static void destroyInstance();

  // Append to a list; a null observable is an assertion failure.
  void addValue(IObservable* observable);
  void addReactive(IObservable* observable);
  void addOther(IObservable* observable);
  // Remove the first equal entry (none: nothing).
  void removeValue(IObservable* observable);
  void removeReactive(IObservable* observable);
  void removeOther(IObservable* observable);
  // Every observable of that list reports into the writer, in list order.
  void writeValues(BTI::ITypedWriter& writer);
  void writeReactives(BTI::ITypedWriter& writer);
  void writeOthers(BTI::ITypedWriter& writer);

 private:
  CObservablesAdmin() = default;
  ~CObservablesAdmin() = default;
  void add(std::vector<IObservable*>& list, IObservable* observable);
  void remove(std::vector<IObservable*>& list, IObservable* observable);
  void write(std::vector<IObservable*>& list, BTI::ITypedWriter& writer);

  std::mutex m_;
  std::vector<IObservable*> values_;
  std::vector<IObservable*> reactives_;
  std::vector<IObservable*> others_;
};

// The last 32 recorded texts (not copied; they must stay valid), for finding
// out what ran before a failure.
class CMethodInvocationTrace {
 public:
  static constexpr std::uint16_t kSize = 32;
  // Made on first use; a second construction is an assertion failure.
  static CMethodInvocationTrace& instance();
  void record(const char* text);
  // The text recorded depth + 1 records ago (depth outside 1-32 counts as 1).
  const char* getCaller(std::uint16_t depth);
  CMethodInvocationTrace();

 private:
  std::mutex m_;
  const char* ring_[kSize];
  std::uint16_t writeIndex_ = 0;
};

void recordMethodInvocation(const char* text);

}  // namespace TCSI
