/*
 * Sets up the main window in two stages. SetUpFirstView gives the application and window their
 * icon, builds the window, applies the skin, adds the tabs and sets the texts and caption.
 * CompleteMainWindow then builds the remaining pages, sets their texts and fills the language
 * list. SetUpMainWindow runs the two in that order.
 */
#include "frontend/qt/main_window_setup.hpp"

#include <QApplication>

#include "frontend/qt/qt_toolkit.hpp"
#include "ui/control_ids.hpp"
#include "ui/main_texts.hpp"

namespace korvane::qt {

TextLookup TextLookupOf(const AppContext& context) { return context.Language().Lookup(); }

void SetUpFirstView(QApplication& app, QtToolkit& toolkit, const AppContext& context) {
  app.setWindowIcon(toolkit.GetSkin().AppIcon());
  // The window has to exist before the next line, which styles toolkit.MainWindow(), and before
  // the tabs and texts are set on its controls.
  toolkit.BuildMainWindow(context.Caption());
  // The skin styles the program's own windows (the main window and the
  // windows it parents), not the desktop's dialogs.
  toolkit.MainWindow()->setStyleSheet(toolkit.GetSkin().StyleSheet());
  ui::AddMainTabs(toolkit, toolkit.Text());
  ui::ApplyMainWindowTexts(toolkit, toolkit.Text());
  toolkit.SetWindowTitle(ui::WindowId::kMain, context.Caption());
  toolkit.SetText(ui::ctl::kTitle, context.Caption());
}

void CompleteMainWindow(QtToolkit& toolkit, const AppContext& context) {
  toolkit.BuildRemainingPages();
  // Texts are applied a second time because the pages built on the line above did not exist at the
  // first pass in SetUpFirstView.
  ui::ApplyMainWindowTexts(toolkit, toolkit.Text());
  toolkit.SetText(ui::ctl::kSettingsTitle, context.Caption());

  // Cleared first, so a second call does not list each language twice.
  toolkit.ClearItems(ui::ctl::kLanguageList);
  for (const OfferedLanguage& language : context.Language().OfferedLanguages()) {
    ui::ListItem item;
    item.text = std::string(language.native_name);
    item.data = language.lcid;
    toolkit.AddItem(ui::ctl::kLanguageList, item);
  }
  // Chooses the item whose data equals the current LCID, matching the data given to each item in
  // the loop.
  toolkit.SelectData(ui::ctl::kLanguageList, context.Language().CurrentLcid());
}

void SetUpMainWindow(QApplication& app, QtToolkit& toolkit, const AppContext& context) {
  SetUpFirstView(app, toolkit, context);
  CompleteMainWindow(toolkit, context);
}

}  // namespace korvane::qt
