#pragma once

#include <QPointer>
#include <QWidget>
#include <string>

class QStackedWidget;
class QTabBar;

namespace korvane::qt {

class QtToolkit;

// The main window: a frameless window with its own title bar, the status row,
// the tab strip and the pages; the settings page takes the place of all that
// lies below the title bar while it is shown, so nothing under it takes the
// focus, and the focus goes back where it was when the page closes. It opens at 1300 x 788 (at most the work area) and
// can be resized from its edges down to a size that fits a 1366 x 768 screen with a panel; a page that does not fit
// scrolls. The tab strip shows the page of its current tab. Closing the window is a close request to the main window's
// handler.
class MainWindow final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kWidth = 1300;
  static constexpr int kHeight = 788;
  static constexpr int kMinimumWidth = 1024;
  static constexpr int kMinimumHeight = 640;

  // Builds the frame, the status row, the tab strip and the home page.
  MainWindow(QtToolkit& toolkit, const std::string& caption);

  // Builds the device pages and the settings page; once, and before anything
  // addresses their controls. Kept apart so that the window can appear with
  // what it shows first while the hidden pages are built.
  void BuildRemainingPages();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QtToolkit& toolkit_;
  QWidget* below_title_ = nullptr;
  QStackedWidget* pages_ = nullptr;
  QWidget* settings_page_ = nullptr;
  // The control the user had the focus on outside the settings page (not
  // one the focus only passed through as the controls it was on were hidden).
  QPointer<QWidget> user_focus_;
  QPointer<QWidget> focus_before_settings_;

  void ShowPageOfTab(QTabBar* tabs, int index);
  void FollowFocus(QWidget* old, QWidget* now);
  void SettingsShown();
  void SettingsHidden();
};

}  // namespace korvane::qt
