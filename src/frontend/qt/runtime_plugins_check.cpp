/*
 * Finds Qt plugins by scanning one type folder under each library path and reading each file's
 * metadata keys. MissingImageFormats turns each imageformats entry of kRuntimePlugins with no
 * matching file into a warning line.
 */
#include "frontend/qt/runtime_plugins_check.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>
#include <string_view>

#include "app/runtime_plugins.hpp"

namespace korvane::qt {

QStringList QtPluginFiles(const QString& type, const QString& key) {
  QStringList files;
  for (const QString& path : QCoreApplication::libraryPaths()) {
    const QDir folder(path + '/' + type);
    // Only regular files ending in .so are considered, in name order.
    for (const QString& name : folder.entryList({QStringLiteral("*.so")}, QDir::Files, QDir::Name)) {
      const QString file = folder.filePath(name);
      // A file with no metadata or no Keys array gives an empty array and is skipped.
      const QJsonArray keys = QPluginLoader(file).metaData().value("MetaData").toObject().value("Keys").toArray();
      if (keys.contains(key)) files.push_back(file);
    }
  }
  return files;
}

std::vector<std::string> MissingImageFormats() {
  std::vector<std::string> missing;
  for (const RuntimePlugin& plugin : kRuntimePlugins) {
    // Entries of other plugin types are skipped, as are formats with at least one file found.
    if (std::string_view(plugin.type) != "imageformats" || !QtPluginFiles(plugin.type, plugin.key).isEmpty()) continue;
    missing.push_back(std::string("Qt has no ") + plugin.type + " plugin for " + plugin.key +
                      " images, so these will not show: " + plugin.purpose);
  }
  return missing;
}

}  // namespace korvane::qt
