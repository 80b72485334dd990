// The screen as a PNG file for users (VYX_SCREENSHOT=FILE; the developer's
// desktop window: VYX_DEVELOPER_SCREENSHOT=FILE): rows 0 to the
// client height, replaced atomically after a shown batch, at most every
// 100 ms by the platform clock; a batch held back for that is written when
// its time has come (`service`) or when the writer goes (`flush`), so the
// last batch is always in the file. Once kept (`keep`, as the machine's end
// begins) the file holds the last batch shown until then: what the end
// draws never reaches it. A FILE named relative is taken from the folder
// the process started in, wherever the process works later.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace peg {

class PegScreenshot {
 public:
  static constexpr std::uint32_t kMinIntervalMs = 100;

  // `pixels` (with `pitch` pixels per row) stays readable while the writer
  // lives; width x height of it is written.
  PegScreenshot(std::string path, const std::uint32_t* pixels, int pitch, int width, int height);
  ~PegScreenshot();
  PegScreenshot(const PegScreenshot&) = delete;
  PegScreenshot& operator=(const PegScreenshot&) = delete;

  static constexpr const char* kScreenVariable = "VYX_SCREENSHOT";
  static constexpr const char* kDesktopVariable = "VYX_DEVELOPER_SCREENSHOT";
  // The whole window, when the machine screen is only a part of it (a front
  // panel around it).
  static constexpr const char* kWholeVariable = "VYX_PANEL_SCREENSHOT";

  // The writer that the environment variable asks for, or null.
  static std::unique_ptr<PegScreenshot> fromEnvironment(const std::uint32_t* pixels, int pitch,
                                                        int width, int height,
                                                        const char* variable = kScreenVariable);

  // A batch was shown.
  void shown();
  // Writes a held batch whose time has come; answers the milliseconds until
  // a held batch is due (-1: none held).
  std::int32_t service();
  // Writes a held batch now.
  void flush();
  // Writes a held batch now and takes no batch from then on.
  void keep();
  bool isKept() const noexcept { return kept_; }

  const std::string& path() const noexcept { return path_; }
  int writes() const noexcept { return writes_; }
  // The last write's failure, empty when it succeeded.
  const std::string& lastError() const noexcept { return error_; }

 private:
  void write();

  std::string path_;
  // Named in a failed write's line.
  std::string variable_ = kScreenVariable;
  const std::uint32_t* pixels_;
  int pitch_;
  int width_;
  int height_;
  bool held_ = false;
  bool kept_ = false;
  bool everWritten_ = false;
  std::uint64_t lastWriteUs_ = 0;
  int writes_ = 0;
  std::string error_;
};

}  // namespace peg
