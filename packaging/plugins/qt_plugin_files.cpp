/*
 * Lists the `.so` files in the Qt plugin folder for one plugin type, sorted by file name, and
 * keeps only those whose plugin metadata has `key` among its `Keys`. The metadata is read through
 * `QPluginLoader` without loading the plugin.
 */
#include "packaging/plugins/qt_plugin_files.hpp"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>

namespace korvane::packaging {

QStringList QtPluginFiles(const QString& type, const QString& key) {
  // `QLibraryInfo::path(PluginsPath)` is the plugin folder of the Qt the program runs with, so the
  // result follows that installation rather than any folder given by the caller.
  const QDir folder(QLibraryInfo::path(QLibraryInfo::PluginsPath) + '/' + type);
  QStringList files;
  for (const QString& name : folder.entryList({"*.so"}, QDir::Files, QDir::Name)) {
    const QString file = folder.filePath(name);
    const QJsonArray keys = QPluginLoader(file).metaData().value("MetaData").toObject().value("Keys").toArray();
    if (keys.contains(key)) files.push_back(file);
  }
  return files;
}

}  // namespace korvane::packaging
