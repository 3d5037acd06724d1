/*
 * Hands the session's device worker to the performance handlers, with the shared DPI cache, and to
 * AddButtonImage.
 */
#include "app/feature_handlers.hpp"

#include "app/device_session.hpp"
#include "buttons/button_image.hpp"
#include "performance/performance_tasks.hpp"

namespace korvane {

void RegisterFeatureHandlers(DeviceSession& session) {
  RegisterPerformanceHandlers(session.worker, session.dpi_cache);
  AddButtonImage(session.worker);
}

}  // namespace korvane
