// Test support: module entries the embroidery stitch processor can run in
// place of the path calculation module, and one that records each pass's
// factors before it runs the real module.
//
// - `echoModule` hands every input record back as it read it, codes
//   included, and notes the codes it was given.
// - `gatedModule` reads the first record and then waits for the test to
//   open the gate (the processor's task thread is at rest meanwhile); then
//   it echoes the rest.
// - `recordingModule` notes (scale X, scale Y) and runs the real module.
// The notes are process-wide; `CScriptedModule` puts an entry in for its
// lifetime and clears them.
#pragma once

#include <mutex>
#include <utility>
#include <vector>

#include "designs/esp/embroidery_stitch_processor.h"
#include "designs/esp/path_module.h"
#include "platform/oxf/event_flag.h"

namespace vyxtest {

struct SModuleNotes {
  std::mutex mutex;
  std::vector<int> codes;
  std::vector<std::pair<float, float>> passes;
  // (length factor, maximum length) of each pass.
  std::vector<std::pair<float, float>> lengths;
  oxf::OMOSEventFlag gate;
};

inline SModuleNotes& moduleNotes() {
  static SModuleNotes notes;
  return notes;
}

inline void echoRecords(ESP::IEspDataProvider* provider) {
  int dx = 0;
  int dy = 0;
  int codes[5] = {};
  while (provider->getNextStitch(dx, dy, codes)) {
    {
      std::lock_guard lock(moduleNotes().mutex);
      moduleNotes().codes.push_back(codes[0]);
    }
    provider->addStitch(dx, dy, codes[0]);
  }
}

inline void notePass(float scaleX, float scaleY, float lengthFactor, float maximumLength) {
  std::lock_guard lock(moduleNotes().mutex);
  moduleNotes().passes.emplace_back(scaleX, scaleY);
  moduleNotes().lengths.emplace_back(lengthFactor, maximumLength);
}

inline void echoModule(float scaleX, float scaleY, float lengthFactor, float maximumLength,
                       ESP::IEspDataProvider* provider) {
  notePass(scaleX, scaleY, lengthFactor, maximumLength);
  echoRecords(provider);
}

inline void gatedModule(float scaleX, float scaleY, float lengthFactor, float maximumLength,
                        ESP::IEspDataProvider* provider) {
  notePass(scaleX, scaleY, lengthFactor, maximumLength);
  int dx = 0;
  int dy = 0;
  int codes[5] = {};
  if (provider->getNextStitch(dx, dy, codes)) provider->addStitch(dx, dy, codes[0]);
  moduleNotes().gate.wait();
  echoRecords(provider);
}

inline void recordingModule(float scaleX, float scaleY, float lengthFactor, float maximumLength,
                            ESP::IEspDataProvider* provider) {
  notePass(scaleX, scaleY, lengthFactor, maximumLength);
  ESP::calculateStitchPath(scaleX, scaleY, lengthFactor, maximumLength, provider);
}

class CScriptedModule {
 public:
  explicit CScriptedModule(ESP::TPathEntry entry) {
    clear();
    ESP::CEmbroideryStitchProcessor::setPathEntry(entry);
  }
  ~CScriptedModule() {
    ESP::CEmbroideryStitchProcessor::setPathEntry(nullptr);
    clear();
  }
  CScriptedModule(const CScriptedModule&) = delete;
  CScriptedModule& operator=(const CScriptedModule&) = delete;

  void openGate() { moduleNotes().gate.signal(); }
  std::vector<int> codes() {
    std::lock_guard lock(moduleNotes().mutex);
    return moduleNotes().codes;
  }
  std::vector<std::pair<float, float>> passes() {
    std::lock_guard lock(moduleNotes().mutex);
    return moduleNotes().passes;
  }
  std::vector<std::pair<float, float>> lengths() {
    std::lock_guard lock(moduleNotes().mutex);
    return moduleNotes().lengths;
  }

 private:
  static void clear() {
    std::lock_guard lock(moduleNotes().mutex);
    moduleNotes().codes.clear();
    moduleNotes().passes.clear();
    moduleNotes().lengths.clear();
    moduleNotes().gate.reset();
  }
};

}  // namespace vyxtest
