#pragma once

#include <QString>
#include <QStringList>

namespace korvane::packaging {

// The plugin files of one type (a folder under the plugin folder of the Qt
// this is linked with) whose metadata names the key, as Qt's loader finds
// them. Reading the metadata does not load the plugin.
QStringList QtPluginFiles(const QString& type, const QString& key);

}  // namespace korvane::packaging
