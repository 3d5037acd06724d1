#pragma once

#include "performance/dpi_model.hpp"

namespace korvane {

class DeviceWorker;

// Adds the lighting, DPI, report-rate, sensor and power parts of the mouse
// image to the worker (each builds its command from a profile in the
// database), and registers the lighting restore (17), the DPI reset (18)
// and the handling of the mouse's DPI button report.
void RegisterPerformanceHandlers(DeviceWorker& worker, DpiCache& dpi_cache);

}  // namespace korvane
