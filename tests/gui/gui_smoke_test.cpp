// The real main window on the offscreen platform: every tab, the settings
// page, a language switch through the language list, the update offers of
// the device page and the dialogs, each saved as a screenshot and checked for
// clipped texts.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <memory>

#include "app/app_context.hpp"
#include "catalog/catalog_file.hpp"
#include "common/text_ids.hpp"
#include "frontend/qt/main_window_setup.hpp"
#include "frontend/qt/qt_toolkit.hpp"
#include "gui_fixture.hpp"
#include "support/temp_dir.hpp"
#include "ui/about_dlg.hpp"
#include "ui/control_ids.hpp"
#include "ui/dpi_tip.hpp"
#include "ui/event_codes.hpp"
#include "ui/main_texts.hpp"
#include "ui/message_box.hpp"
#include "ui/palette_dlg.hpp"
#include "ui/profile_dlg.hpp"
#include "ui/save_tip.hpp"
#include "ui/update_windows.hpp"

namespace korvane {
namespace {

namespace ctl = ui::ctl;
using test::ScreenshotPath;
using test::Settle;

// Texts of visible labels and buttons under root that do not fit their widget.
QStringList ClippedTexts(const QWidget* root) {
  // Each entry describes one text that does not fit. An empty list means every checked text fits,
  // and Capture then compares the joined list with an empty string.
  QStringList clipped;
  // Empty texts and hidden widgets are skipped. One pixel of slack is allowed in each direction: a
  // label 100 wide that needs 101 passes, while one that needs 102 is reported as "needs 102x...,
  // has 100x...".
  const auto check = [&](const QWidget* widget, const QString& text, QSize needed) {
    if (text.isEmpty() || !widget->isVisible()) return;
    if (needed.width() > widget->width() + 1 || needed.height() > widget->height() + 1) {
      clipped << QString("\"%1\" needs %2x%3, has %4x%5")
                     .arg(text)
                     .arg(needed.width())
                     .arg(needed.height())
                     .arg(widget->width())
                     .arg(widget->height());
    }
  };
  for (const QLabel* label : root->findChildren<QLabel*>()) {
    // Only plain one-line text labels are measured by their minimum size hint. Labels showing a
    // pixmap are skipped here, and wrapped labels are measured by the next check instead.
    if (label->pixmap().isNull() && !label->wordWrap()) check(label, label->text(), label->minimumSizeHint());
    if (label->wordWrap()) {
      // A wrapped label is checked only for height, because its needed width is given as 0. For
      // example, a label 200 wide whose text wraps to a height of 48 is reported if it is only 30
      // high.
      check(label, label->text(), {0, label->heightForWidth(label->width())});
    }
  }
  for (const QAbstractButton* button : root->findChildren<QAbstractButton*>()) {
    // Every kind of button is measured by its minimum size hint, so a check box or radio counts
    // its indicator as well as its text.
    check(button, button->text(), button->minimumSizeHint());
  }
  for (const QListWidget* list : root->findChildren<QListWidget*>()) {
    // Visibility is part of the loop condition, so a hidden list reports nothing. A row fails if
    // its text is wider than its item rectangle, or if its bottom lies below the viewport, that
    // is, the list would have to scroll to show it.
    for (int row = 0; list->isVisible() && row < list->count(); ++row) {
      const QRect item = list->visualItemRect(list->item(row));
      const QString text = list->item(row)->text();
      if (list->fontMetrics().horizontalAdvance(text) > item.width() || item.bottom() > list->viewport()->height()) {
        clipped << QString("\"%1\" does not fit its list").arg(text);
      }
    }
  }
  for (const QLineEdit* edit : root->findChildren<QLineEdit*>()) {
    // The text area is what the frame and the style sheet's padding leave.
    QStyleOptionFrame option;
    option.initFrom(edit);
    // The contents rectangle is asked of the edit's own style, so the space measured is what
    // remains after the frame and any style-sheet padding.
    const QRect area = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    // The text's advance plus 4 pixels must fit the area. A text 96 pixels wide needs 100, so it
    // is reported in an area 99 wide.
    const int needed = edit->fontMetrics().horizontalAdvance(edit->text()) + 4;
    if (edit->isVisible() && needed > area.width()) {
      clipped << QString("\"%1\" needs %2, has %3").arg(edit->text()).arg(needed).arg(area.width());
    }
  }
  return clipped;
}

// Switches the language when the user picks one in the language list, as
// the controller does.
class LanguageSwitcher final : public ui::WindowHandler {
 public:
  // Only references are kept, so the toolkit and context must outlive the switcher. The test
  // removes it from the toolkit before it goes out of scope.
  LanguageSwitcher(qt::QtToolkit& toolkit, AppContext& context) : toolkit_(toolkit), context_(context) {}

  // Only a click on the language list is handled; any other control or event returns false and
  // stays unhandled. The parameter is the picked row, and that row's data is the language id
  // passed to SwitchLanguage.
  bool OnControlEvent(int control, int event, std::int64_t param) override {
    if (control != ctl::kLanguageList || event != ui::event::kClick) return false;
    context_.Language().SwitchLanguage(toolkit_.Items(ctl::kLanguageList).at(param).data);
    // After the switch, the main window's texts are applied again through the toolkit's text
    // lookup. This is how the autostart box and the first tab come to show the new language's
    // texts, as the language test checks.
    ui::ApplyMainWindowTexts(toolkit_, toolkit_.Text());
    return true;
  }
  // Window messages are ignored, and every one answers 0.
  std::int64_t OnWindowMessage(int, std::int64_t, std::int64_t) override { return 0; }

 private:
  qt::QtToolkit& toolkit_;
  AppContext& context_;
};

class GuiSmokeTest : public test::GuiTest {
 protected:
  // Fills the device list from the real catalog file and makes the first model online with a
  // version and a battery level. It also fills the home and status texts, then shows the main
  // window and settles, so every test starts from a laid-out window.
  void SetUp() override {
    GuiTest::SetUp();
    // What the controller shows once the catalog is read: the models, one online.
    LoadReport report;
    // The load report is not examined. Only a non-empty catalog is required, since every call
    // below indexes models[0].
    const DeviceCatalog catalog = ReadCatalogFile(CatalogFilePath(context->Resources()), context->SkinFolder(), report);
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs against an empty
    // device list.
    ASSERT_FALSE(catalog.models.empty());
    for (const CatalogEntry& model : catalog.models) {
      ui::ListItem item;
      item.text = model.name;
      // The device type becomes the item's data. The calls below use it to address the card, not
      // its row.
      item.data = model.device_type;
      item.image = model.image;
      toolkit->AddItem(ctl::kDeviceList, item);
    }
    toolkit->SetDeviceOnline(ctl::kDeviceList, catalog.models[0].device_type, 1, true);
    toolkit->SetDeviceVersion(ctl::kDeviceList, catalog.models[0].device_type, "v1.05");
    toolkit->SetDeviceBattery(ctl::kDeviceList, catalog.models[0].device_type, 80, 100);
    // Row 0 is the first model, the one made online above.
    toolkit->SetSelection(ctl::kDeviceList, 0);
    toolkit->SetText(ctl::kConnectionState, context->Language().GetText(52));
    toolkit->SetText(ctl::kHomeText, context->Language().GetText(50));
    toolkit->SetVisible(ctl::kHomePicture, false);
    toolkit->SetBattery(ctl::kBattery, 80, 100);
    toolkit->SetText(ctl::kFirmwareVersion, "v1.05");
    toolkit->SetText(ctl::kSoftwareVersion, "v1.0.1");
    toolkit->SetText(ctl::kSubtitle, "Profile 1");
    toolkit->ShowWindow(ui::WindowId::kMain, ui::WindowState::kNormal);
    Settle();
  }

  // Settles first, so the screenshot shows the final layout, then saves it and checks for clipped
  // texts. The name is attached to both failures, so a report points at its screenshot. A failed
  // ASSERT here returns only from Capture; the calling test goes on.
  void Capture(QWidget* window, const QString& name) {
    Settle();
    ASSERT_TRUE(window->grab().save(ScreenshotPath(name))) << name.toStdString();
    // Comparing the joined list with an empty string prints every clipped text in the failure
    // message.
    EXPECT_EQ(ClippedTexts(window).join("; ").toStdString(), "") << name.toStdString();
  }
};

TEST_F(GuiSmokeTest, MainWindowShowsEveryTabAndPageAtItsOpeningAndItsSmallestSize) {
  QWidget* window = toolkit->MainWindow();
  // boundedTo takes the smaller width and the smaller height separately. A 1280x720 work area
  // gives 1280x720, a 1920x1040 area gives 1300x788, and a 1440x700 area gives 1300x700.
  EXPECT_EQ(window->size(), QSize(1300, 788).boundedTo(window->screen()->availableGeometry().size()));
  EXPECT_TRUE(window->isVisible());
  EXPECT_FALSE(window->windowIcon().isNull()) << "Korvane.ico is the window icon";
  EXPECT_EQ(toolkit->GetText(ctl::kTitle), "Korvane Center");
  // The smallest size fits a 1366 x 768 screen with a panel; the window can grow.
  EXPECT_LE(window->minimumWidth(), 1366);
  // 768 - 32 = 736 pixels is the most the smallest height may take.
  EXPECT_LE(window->minimumHeight(), 768 - 32);
  EXPECT_GT(window->maximumHeight(), 1080);

  // The order must match the tab strip, because selecting tab i is expected to show pages[i].
  const std::vector<int> pages{ctl::kHomePage,  ctl::kButtonsPage,  ctl::kPerformancePage,
                               ctl::kMacroPage, ctl::kLightingPage, ctl::kDeviceInfoPage};
  const auto tabs = toolkit->Items(ctl::kTabStrip);
  // This assertion keeps pages[index] in range in the loop below.
  ASSERT_EQ(tabs.size(), pages.size());
  // Opening size, a 1366 x 768 laptop with a 40-pixel panel, the smallest size.
  for (const QSize size : {window->size(), QSize(1366, 728), window->minimumSize()}) {
    window->resize(size);
    // At each of the three sizes every tab is selected in turn, checked and captured, giving 18
    // screenshots.
    for (int index = 0; index < static_cast<int>(tabs.size()); ++index) {
      toolkit->SetSelection(ctl::kTabStrip, index);
      Settle();
      EXPECT_TRUE(toolkit->Widget(pages[index])->isVisible()) << "tab " << index;
      // A name holds the tab's position, its data and the size. For example, the second tab at the
      // laptop size is saved as "tab_2_<data>_1366x728".
      Capture(window,
              QString("tab_%1_%2_%3x%4").arg(index + 1).arg(tabs[index].data).arg(size.width()).arg(size.height()));
    }
  }
}

TEST_F(GuiSmokeTest, MaximisingFillsTheWorkAreaAndRestoringGivesTheSizeBack) {
  QWidget* window = toolkit->MainWindow();
  const QSize normal = window->size();
  toolkit->ShowWindow(ui::WindowId::kMain, ui::WindowState::kMaximised);
  // Maximising completes asynchronously, so the test polls until the size equals the screen's
  // available area. qWaitFor gives up after its default 5 seconds. The ASSERT stops the test
  // there, since restoring would then prove nothing.
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->size() == window->screen()->availableGeometry().size(); }));
  EXPECT_EQ(toolkit->GetWindowState(ui::WindowId::kMain), ui::WindowState::kMaximised);
  toolkit->ShowWindow(ui::WindowId::kMain, ui::WindowState::kNormal);
  // Restoring must give back exactly the size noted before maximising.
  EXPECT_TRUE(QTest::qWaitFor([&] { return window->size() == normal; }));
}

TEST_F(GuiSmokeTest, HomeOffersItsArrowsOnlyWhenTheCardsDoNotFit) {
  toolkit->SetSelection(ctl::kTabStrip, 0);
  Settle();
  // The arrows count as offered only when both previous and next are enabled.
  const auto offered = [&] {
    return toolkit->IsEnabled(ctl::kDeviceListPrevious) && toolkit->IsEnabled(ctl::kDeviceListNext);
  };
  EXPECT_FALSE(offered()) << "the three models fit";
  auto items = toolkit->Items(ctl::kDeviceList);
  // Three copies of the first card are added. They are named with the suffixes 1 to 3 and given
  // data 901 to 903, so six cards are listed, as the message below counts.
  for (int extra = 1; extra <= 3; ++extra) {
    ui::ListItem item = items.front();
    item.text += " " + std::to_string(extra);
    item.data = 900 + extra;
    toolkit->AddItem(ctl::kDeviceList, item);
  }
  // Settling lets the list lay out the new cards before the arrows' state is read.
  Settle();
  EXPECT_TRUE(offered()) << "six cards overflow the list";
  Capture(toolkit->MainWindow(), "home_six_models");
}

TEST_F(GuiSmokeTest, WithoutTrayHidingTheWindowMinimisesIt) {
  // A tray icon that can be added means hiding would go to the tray, so this case only applies
  // where the call fails.
  if (toolkit->AddTrayIcon("Korvane Center")) GTEST_SKIP() << "this desktop has a tray";
  toolkit->ShowWindow(ui::WindowId::kMain, ui::WindowState::kHidden);
  // A window manager minimises the window when it gets round to it.
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return toolkit->GetWindowState(ui::WindowId::kMain) == ui::WindowState::kMinimised; }));
  // A minimised widget still counts as visible in Qt, so the hide request must leave the window
  // mapped, only minimised.
  EXPECT_TRUE(toolkit->MainWindow()->isVisible());
}

TEST_F(GuiSmokeTest, MissingSkinImagesLeaveStyledWidgets) {
  // The temporary skin folder holds the style sheet and nothing else, so every image the skin
  // looks for is missing.
  test::TempDir skin;
  std::filesystem::copy_file(context->SkinFolder() / "skin.qss", skin / "skin.qss");
  // A second toolkit is built on that folder with the program's text lookup. SetUpMainWindow then
  // builds a whole main window on it, apart from the fixture's.
  qt::QtToolkit bare(qt::Skin(skin.path()), qt::TextLookupOf(*context));
  qt::SetUpMainWindow(*qApp, bare, *context);
  bare.ShowWindow(ui::WindowId::kMain, ui::WindowState::kNormal);
  EXPECT_EQ(bare.GetText(ctl::kClose), "✕") << "a glyph stands in for the close image";
  Capture(bare.MainWindow(), "tab_1_without_images");
}

TEST_F(GuiSmokeTest, SettingsPageAndLanguageSwitchThroughTheList) {
  QWidget* window = toolkit->MainWindow();
  // The settings page is shown by making it visible, not through a tab.
  toolkit->SetVisible(ctl::kSettingsPage, true);
  toolkit->SetChecked(ctl::kAutostart, true);
  toolkit->SetChecked(ctl::kExitEndsProgram, true);
  EXPECT_TRUE(toolkit->Widget(ctl::kSettingsPage)->isVisible());
  // The language list must hold one entry for each language the language service offers.
  EXPECT_EQ(toolkit->Items(ctl::kLanguageList).size(), context->Language().OfferedLanguages().size());
  Capture(window, "settings_1033");

  // The switcher is made the main window's handler, so the activated signal below reaches
  // SwitchLanguage through the toolkit, as a real pick does.
  LanguageSwitcher switcher(*toolkit, *context);
  toolkit->SetHandler(ui::WindowId::kMain, &switcher);
  auto* languages = qobject_cast<QComboBox*>(toolkit->Widget(ctl::kLanguageList));
  ASSERT_NE(languages, nullptr);
  // findData gives -1 when no entry's data is 1049, and the next assertion rejects that.
  const int russian = languages->findData(1049);
  ASSERT_GE(russian, 0);
  // Emitting activated does not change the combo's current index, so the index is set first to
  // make the combo show the pick.
  languages->setCurrentIndex(russian);
  emit languages->activated(russian);  // as a user's pick

  EXPECT_EQ(context->Language().CurrentLcid(), 1049);
  // The checks follow the emit with no settling in between. The switch and the new texts must
  // therefore happen within the signal's delivery.
  EXPECT_EQ(toolkit->GetText(ctl::kAutostart), context->Language().GetText(604));
  EXPECT_NE(toolkit->GetText(ctl::kAutostart), "Launch at login");
  EXPECT_EQ(toolkit->Items(ctl::kTabStrip)[0].text, context->Language().GetText(71));
  Capture(window, "settings_1049");

  // With the settings page hidden, tab 5 shows the device info page in the new language.
  toolkit->SetVisible(ctl::kSettingsPage, false);
  toolkit->SetSelection(ctl::kTabStrip, 5);
  Capture(window, "tab_6_7_1049");
  // The handler is removed while the switcher on the stack still exists, so the toolkit is left
  // holding no dangling pointer.
  toolkit->SetHandler(ui::WindowId::kMain, nullptr);
}

TEST_F(GuiSmokeTest, DialogsShowTheirControlsOnTheMainWindow) {
  // The message box, palette, profile and about calls each block in their own loop. Each is
  // inspected from a single-shot timer that fires 50 ms later, inside that loop.
  const auto modal = [] { return QApplication::activeModalWidget(); };
  // A window manager places the window once it is mapped.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(toolkit->MainWindow()));
  // A dialog counts as centred when the two centres differ by at most 2 pixels in x plus y. An
  // offset of (1,1) passes; (2,1) fails.
  const auto expect_centred = [&](const QWidget* dialog) {
    const QPoint main_centre = toolkit->MainWindow()->geometry().center();  // where the window manager put it
    EXPECT_LE((dialog->geometry().center() - main_centre).manhattanLength(), 2) << dialog->windowTitle().toStdString();
  };
  QTimer::singleShot(50, [&] {
    QWidget* box = modal();
    ASSERT_NE(box, nullptr);
    expect_centred(box);
    Capture(box, "message_box");
    // Clicking Cancel ends the box's loop, and ShowMessageBox must then return kResultCancel.
    qobject_cast<QAbstractButton*>(toolkit->Widget({ui::WindowId::kMessageBox, ctl::message_box::kCancel}))->click();
  });
  EXPECT_EQ(ui::ShowMessageBox(*toolkit, toolkit->Text(), context->Language().GetText(570),
                               context->Language().GetText(571), ui::kMessageOkCancel),
            ui::kResultCancel);

  ui::PaletteDlg palette(*toolkit, toolkit->Text());
  QTimer::singleShot(50, [&] {
    QWidget* dialog = modal();
    ASSERT_NE(dialog, nullptr);
    expect_centred(dialog);
    Capture(dialog, "palette");
    qobject_cast<QAbstractButton*>(toolkit->Widget({ui::WindowId::kPalette, ctl::palette::kConfirm}))->click();
  });
  // Confirming without changing anything must return the colour passed in.
  EXPECT_EQ(palette.Run(0x00A5FF), 0x00A5FF);

  ui::DpiTip dpi_tip(*toolkit, toolkit->Text());
  // The DPI tip does not block, so it is captured right after it is shown, through the window of
  // its value control.
  dpi_tip.ShowDpiTip(3200);
  Capture(toolkit->Widget({ui::WindowId::kDpiTip, ctl::dpi_tip::kValue})->window(), "dpi_tip");

  // The saving notice lies on the main window and asks the window system
  // for neither the focus nor the clicks (the offscreen platform activates
  // every window it shows, so the flags are what can be checked here).
  ui::SaveTip save_tip(*toolkit, toolkit->Text());
  save_tip.ShowSaveTip();
  QWidget* notice = toolkit->Widget({ui::WindowId::kSaveTip, ctl::save_tip::kText})->window();
  Settle();
  // testFlags is true only when both flags are set on the native window.
  EXPECT_TRUE(notice->windowHandle()->flags().testFlags(Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus));
  // No modal widget may remain: the earlier dialogs have ended, and the notice itself is not
  // modal.
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_TRUE(toolkit->MainWindow()->geometry().contains(notice->geometry()));
  Capture(notice, "save_tip");

  std::vector<std::string> renamed;
  // The rename callback records every name. The pop-up is closed without a rename, so nothing may
  // be recorded.
  ui::ProfileDlg profiles(*toolkit, toolkit->Text(), [&](int, const std::string& name) { renamed.push_back(name); });
  QTimer::singleShot(50, [&] {
    QWidget* popup = toolkit->Widget({ui::WindowId::kProfile, ctl::profile::kList})->window();
    Capture(popup, "profile");
    popup->close();  // as a click elsewhere
  });
  // The pop-up's rectangle starts 210 pixels above the profile button's top, has the button's
  // width and is 205 high. A button at top 600 gives a pop-up from 390 to 595.
  const ui::Rect button = toolkit->ControlRect(ctl::kProfileButton);
  // Four profiles are shown with profile 3 current. Run returns once the timer has closed the
  // pop-up.
  profiles.Run({{1, "Profile 1"}, {2, "Profile 2"}, {3, "Sniper"}, {4, "Profile 4"}}, 3,
               {button.left, button.top - 210, button.width, 205});
  EXPECT_TRUE(renamed.empty());

  QTimer::singleShot(50, [&] {
    QWidget* about = toolkit->Widget({ui::WindowId::kAbout, ctl::about::kClose})->window();
    Capture(about, "about");
    qobject_cast<QAbstractButton*>(toolkit->Widget({ui::WindowId::kAbout, ctl::about::kClose}))->click();
  });
  // ShowAboutBox returns only after the timer has clicked Close.
  ui::ShowAboutBox(*toolkit, toolkit->Text(), {"Korvane Center", "1.0.1", 0x0105});
}

TEST_F(GuiSmokeTest, DeviceInfoPageShowsTheUpdateOffersInEveryLanguage) {
  QWidget* window = toolkit->MainWindow();
  // The page widget is taken once; between languages only its texts change.
  const QWidget* page = toolkit->Widget(ctl::kDeviceInfoPage);
  toolkit->SetSelection(ctl::kTabStrip, 5);
  for (const OfferedLanguage& language : context->Language().OfferedLanguages()) {
    SCOPED_TRACE(language.lcid);
    // Switching the service and applying the texts again repeats what LanguageSwitcher does on a
    // click, here for every offered language in turn.
    context->Language().SwitchLanguage(language.lcid);
    const TextLookup& text = toolkit->Text();
    ui::ApplyMainWindowTexts(*toolkit, text);
    toolkit->SetText(ctl::kFirmwareOffer, text(text_id::kNewVersion) + ": V1.04");
    toolkit->SetText(ctl::kSoftwareOffer, text(text_id::kNoUpdate));
    toolkit->SetText(ctl::kUpgradeFirmware, text(text_id::kUpdateAction));
    toolkit->SetText(ctl::kInstallSoftware, text(text_id::kUpdateAction));
    // One update button is enabled and one disabled, so both states are laid out and captured.
    toolkit->SetEnabled(ctl::kUpgradeFirmware, true);
    toolkit->SetEnabled(ctl::kInstallSoftware, false);
    Settle();
    // Only the page is scanned for clipped texts, not the whole window.
    EXPECT_EQ(ClippedTexts(page).join("; ").toStdString(), "");
    // The ids from kDeviceInfoTitle to kInstallSoftware are walked as one range. An id with no
    // widget is skipped.
    for (int id = ctl::kDeviceInfoTitle; id <= ctl::kInstallSoftware; ++id) {
      const QWidget* control = toolkit->Widget(id);
      if (control == nullptr) continue;
      EXPECT_TRUE(control->isVisible()) << id;
      // Each control's top-left is mapped into page coordinates, and its whole rectangle must lie
      // within the page.
      EXPECT_TRUE(page->rect().contains(QRect(control->mapTo(page, QPoint(0, 0)), control->size())))
          << id << " lies outside the page";
    }
    // Screenshots are taken for two languages only, while the checks above run for every language.
    if (language.lcid == 1033) Capture(window, "device_info_offers");
    if (language.lcid == 1049) Capture(window, "device_info_offers_1049");
  }
}

TEST_F(GuiSmokeTest, UpdateWindowsShowTheirProgressAboveTheMainWindow) {
  namespace download = ctl::download_window;
  namespace upgrade = ctl::upgrade_window;
  constexpr ui::WindowId kDownload = ui::WindowId::kDownloadProgress;
  constexpr ui::WindowId kUpgrade = ui::WindowId::kUpgradeProgress;

  // cancels counts calls of the download window's cancel callback.
  int cancels = 0;
  ui::DownloadProgressWindow downloading(*toolkit, toolkit->Text(), [&] { ++cancels; });
  downloading.Open();
  downloading.SetDownloadProgress(55);
  EXPECT_EQ(toolkit->GetText({kDownload, download::kText}), "Downloading the update: 55%");
  EXPECT_EQ(toolkit->Value({kDownload, download::kBar}), 55);
  // A maximum of 100 makes the bar's value the percentage itself.
  EXPECT_EQ(qobject_cast<QProgressBar*>(toolkit->Widget({kDownload, download::kBar}))->maximum(), 100);
  QWidget* download_window = toolkit->Widget({kDownload, download::kText})->window();
  EXPECT_EQ(download_window->size(), QSize(360, 130)) << "the controls fit the window";
  EXPECT_EQ(download_window->windowType(), Qt::Tool) << "kept above the main window, no task-bar entry";
  Capture(download_window, "update_download_window");

  QWidget* cancel = toolkit->Widget({kDownload, download::kCancel});
  // The first click calls the callback and disables the button. A click on a disabled widget is
  // not delivered, so the second click leaves the count at 1.
  QTest::mouseClick(cancel, Qt::LeftButton);
  EXPECT_EQ(cancels, 1);
  EXPECT_FALSE(cancel->isEnabled());
  QTest::mouseClick(cancel, Qt::LeftButton);
  EXPECT_EQ(cancels, 1) << "the download is cancelled once";
  // Close hides the window; this is checked through the widget pointer taken before.
  downloading.Close();
  EXPECT_FALSE(download_window->isVisible());

  int upgrade_cancels = 0;
  ui::UpgradeProgressWindow upgrading(*toolkit, toolkit->Text(), [&] { ++upgrade_cancels; });
  upgrading.Open();
  // This is the download phase, in which the stop button still calls the callback.
  upgrading.SetUpgradeProgress("Downloading", 5);
  QWidget* upgrade_window = toolkit->Widget({kUpgrade, upgrade::kText})->window();
  EXPECT_EQ(upgrade_window->size(), QSize(391, 150)) << "the controls fit the window";
  EXPECT_EQ(upgrade_window->windowType(), Qt::Tool) << "kept above the main window, no task-bar entry";
  Capture(upgrade_window, "update_upgrade_window_downloading");
  QWidget* stop = toolkit->Widget({kUpgrade, upgrade::kCancel});
  QTest::mouseClick(stop, Qt::LeftButton);
  EXPECT_EQ(upgrade_cancels, 1) << "the download can be cancelled";

  // The same window is opened again after the cancel and used for the writing phase.
  upgrading.Open();
  upgrading.SetUpgradeProgress("Updating firmware", 40);
  // WritingBegan disables the stop button, so the click below reaches no callback and the count
  // stays at 1.
  upgrading.WritingBegan();
  EXPECT_EQ(toolkit->GetText({kUpgrade, upgrade::kText}), "Updating firmware: 40%");
  EXPECT_EQ(toolkit->Value({kUpgrade, upgrade::kBar}), 40);
  EXPECT_FALSE(stop->isEnabled()) << "once the image goes out the upgrade cannot be stopped";
  QTest::mouseClick(stop, Qt::LeftButton);
  EXPECT_EQ(upgrade_cancels, 1);
  Capture(upgrade_window, "update_upgrade_window");
  upgrading.Close();
}

}  // namespace
}  // namespace korvane
