// Prints the plugin files of the desktop program's runtime plugins, one line
// each, for the package test to look up their packages:
//   required|recommended TYPE KEY FILE
// A plugin with no file on this system is printed with "-" as its file.
#include <cstdio>

#include "app/runtime_plugins.hpp"
#include "frontend/qt/runtime_plugins_check.hpp"

int main() {
  for (const korvane::RuntimePlugin& plugin : korvane::kRuntimePlugins) {
    const QStringList files = korvane::qt::QtPluginFiles(plugin.type, plugin.key);
    const char* need = plugin.required ? "required" : "recommended";
    if (files.isEmpty()) std::printf("%s %s %s -\n", need, plugin.type, plugin.key);
    for (const QString& file : files) std::printf("%s %s %s %s\n", need, plugin.type, plugin.key, qPrintable(file));
  }
  return 0;
}
