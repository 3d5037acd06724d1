#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

namespace korvane::qt {

// The plugin files of one type (a folder under each of Qt's plugin paths)
// whose metadata names the key, as Qt's loader finds them. Reads only the
// files' metadata: no plugin is loaded.
QStringList QtPluginFiles(const QString& type, const QString& key);

// One line for each image format of kRuntimePlugins that no plugin on this
// system reads: which plugin is missing and what will not show without it.
// Empty when every format is there.
std::vector<std::string> MissingImageFormats();

}  // namespace korvane::qt
