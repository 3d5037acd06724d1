#include "frontend/qt/runtime_plugins_check.hpp"

#include <QImageReader>
#include <string_view>

#include "app/runtime_plugins.hpp"

namespace korvane::qt {

std::vector<std::string> MissingImageFormats() {
  const QList<QByteArray> readable = QImageReader::supportedImageFormats();
  std::vector<std::string> missing;
  for (const RuntimePlugin& plugin : kRuntimePlugins) {
    if (std::string_view(plugin.type) != "imageformats" || readable.contains(QByteArray(plugin.key))) continue;
    missing.push_back(std::string("Qt has no ") + plugin.type + " plugin for " + plugin.key +
                      " images, so these will not show: " + plugin.purpose);
  }
  return missing;
}

}  // namespace korvane::qt
