// Every image the skin ships reaches the window: it loads through the
// window's own skin with Qt's plugin loader reporting (the messages
// QT_DEBUG_PLUGINS shows) and no plugin failing, and every plugin those
// images need is in the program's list of runtime plugins, which the package
// declares and checks.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QLoggingCategory>
#include <QPixmap>
#include <QRegularExpression>
#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/runtime_plugins.hpp"
#include "frontend/qt/runtime_plugins_check.hpp"
#include "frontend/qt/skin.hpp"

namespace korvane {
namespace {

const QString kSkinFolder = QStringLiteral(KORVANE_SOURCE_DATA "/skins/default");

// Collects what Qt logs while it lives, with the plugin loader's debug
// messages turned on.
class QtMessages {
 public:
  QtMessages() {
    Lines().clear();
    QLoggingCategory::setFilterRules(QStringLiteral("qt.core.plugin.*.debug=true"));
    previous_ = qInstallMessageHandler(&Keep);
  }
  ~QtMessages() {
    qInstallMessageHandler(previous_);
    QLoggingCategory::setFilterRules(QString());
  }
  QtMessages(const QtMessages&) = delete;
  QtMessages& operator=(const QtMessages&) = delete;

  // Warnings, and the loader's word that a plugin could not be used.
  QStringList Problems() const {
    static const QRegularExpression failure(
        QStringLiteral("cannot load|failed|incompatible|not a (valid )?(qt )?plugin|metadata not found"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList problems;
    for (const auto& [type, text] : Lines()) {
      if (type != QtDebugMsg && type != QtInfoMsg)
        problems << text;
      else if (text.contains(failure))
        problems << text;
    }
    return problems;
  }

 private:
  static QList<std::pair<QtMsgType, QString>>& Lines() {
    static QList<std::pair<QtMsgType, QString>> lines;
    return lines;
  }
  static void Keep(QtMsgType type, const QMessageLogContext&, const QString& text) { Lines().push_back({type, text}); }
  QtMessageHandler previous_ = nullptr;
};

// The skin's images, relative to its folder ("icon/tab_home.svg").
QStringList SkinImages() {
  QStringList images;
  const QDir folder(kSkinFolder);
  QDirIterator files(kSkinFolder, QDir::Files, QDirIterator::Subdirectories);
  while (files.hasNext()) {
    const QString file = folder.relativeFilePath(files.next());
    if (!file.endsWith(QStringLiteral(".qss"))) images << file;
  }
  images.sort();
  return images;
}

bool Listed(std::string_view type, const QByteArray& key) {
  return std::any_of(kRuntimePlugins.begin(), kRuntimePlugins.end(),
                     [&](const RuntimePlugin& plugin) { return plugin.type == type && key == plugin.key; });
}

TEST(SkinImagesGuiTest, EveryShippedImageLoadsWithNoPluginProblem) {
  const QStringList images = SkinImages();
  ASSERT_GE(images.size(), 30) << "the skin folder " << kSkinFolder.toStdString() << " looks incomplete";
  const QtMessages messages;
  const qt::Skin skin{std::filesystem::path(kSkinFolder.toStdString())};
  for (const QString& image : images) {
    SCOPED_TRACE(image.toStdString());
    const QPixmap pixmap = skin.Pixmap(image);
    EXPECT_FALSE(pixmap.isNull()) << "no pixmap";
    EXPECT_FALSE(skin.Icon(image).pixmap(QSize(32, 32)).isNull()) << "no icon";
  }
  EXPECT_FALSE(skin.AppIcon().pixmap(QSize(32, 32)).isNull());
  // The check boxes, radio buttons and arrows the style sheet draws.
  const QRegularExpression url(QStringLiteral(R"(url\(([^)]+)\))"));
  int drawn_by_style = 0;
  for (const QRegularExpressionMatch& match : url.globalMatch(skin.StyleSheet())) {
    EXPECT_FALSE(QImage(match.captured(1)).isNull()) << match.captured(1).toStdString();
    ++drawn_by_style;
  }
  EXPECT_GT(drawn_by_style, 0);
  EXPECT_TRUE(messages.Problems().isEmpty()) << messages.Problems().join('\n').toStdString();
}

TEST(SkinImagesGuiTest, EveryPluginTheImagesNeedIsAListedRuntimePlugin) {
  for (const QString& image : SkinImages()) {
    SCOPED_TRACE(image.toStdString());
    const QString path = kSkinFolder + '/' + image;
    const QByteArray format = QImageReader::imageFormat(path);
    ASSERT_FALSE(format.isEmpty()) << "no reader knows the format";
    if (!qt::QtPluginFiles(QStringLiteral("imageformats"), QString::fromLatin1(format)).isEmpty()) {
      EXPECT_TRUE(Listed("imageformats", format)) << "imageformats/" << format.toStdString() << " is not listed";
    }
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    if (!qt::QtPluginFiles(QStringLiteral("iconengines"), QString::fromLatin1(suffix)).isEmpty()) {
      EXPECT_TRUE(Listed("iconengines", suffix)) << "iconengines/" << suffix.toStdString() << " is not listed";
    }
  }
  // So the program's start-up check finds every listed format.
  const std::vector<std::string> missing = qt::MissingImageFormats();
  EXPECT_TRUE(missing.empty()) << missing.front();
}

}  // namespace
}  // namespace korvane
