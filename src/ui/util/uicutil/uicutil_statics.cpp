/*
 * Keeps two objects as function-local statics, built at first call; `buildStatics` calls the
 * accessors in a fixed order, and the exit destroys these two in reverse order of construction.
 */
#include "ui/util/uicutil/uicutil_statics.h"

#include "ui/util/uicutil/uicutil_events.h"
#include "ui/util/uicutil/uicutil_trace.h"
#include "ui/util/uicutil/visual_style_factory.h"

namespace UICUtil {

const std::string& wallpaperArchiveName() {
  static const std::string name(CUIVisualStyleFactory::kWallpaperArchive);
  return name;
}

TThumbnailCache& thumbnailCache() {
  static TThumbnailCache cache;
  return cache;
}

void buildStatics() {
  (void)wallpaperArchiveName();
  (void)thumbnailCache();
  (void)traceSource();
  (void)evUICUtilMIEValueChanged::getPool();
}

}  // namespace UICUtil
