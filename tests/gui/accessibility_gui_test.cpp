// What a screen reader finds in the real window, read through QAccessible as
// the platform's accessibility bridge reads it: every shown control that takes
// the focus on every page, on the settings page and in the dialogs has a name
// and a role that says what it is; the painted lists tell of the keyboard
// cursor and of the choice; the settings page leaves nothing behind it in
// the Tab order and gives the focus back when it closes.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "common/text_ids.hpp"
#include "controller_gui_fixture.hpp"
#include "frontend/qt/caption_slider.hpp"
#include "frontend/qt/colour_names.hpp"
#include "frontend/qt/dpi_levels_widget.hpp"
#include "frontend/qt/rate_list_widget.hpp"
#include "ui/about_dlg.hpp"
#include "ui/control_ids.hpp"
#include "ui/event_codes.hpp"

namespace korvane {
namespace {

namespace ctl = ui::ctl;
using test::ControllerGuiTest;
using test::Settle;

// Roles that say nothing of what a control is.
bool Generic(QAccessible::Role role) {
  switch (role) {
    case QAccessible::NoRole:
    case QAccessible::Client:
    case QAccessible::Pane:
    case QAccessible::Grouping:
    case QAccessible::Border:
      return true;
    default:
      return false;
  }
}

QString Describe(QAccessibleInterface* iface) {
  const QObject* object = iface->object();
  const QString what = object ? QString(object->metaObject()->className()) + " '" + object->objectName() + "'"
                              : QString("item of ") + (iface->parent() && iface->parent()->object()
                                                           ? iface->parent()->object()->metaObject()->className()
                                                           : "?");
  return QString("%1 (role %2, name '%3')").arg(what).arg(iface->role()).arg(iface->text(QAccessible::Name));
}

// Every shown object under root that takes the focus and lacks a name or
// has a generic role; a chooser must carry the name of its category too,
// which Qt gives screen readers beside the value it reads as the name.
QStringList Problems(QAccessibleInterface* root, int* seen = nullptr, int depth = 0) {
  QStringList problems;
  if (root == nullptr || depth > 40) return problems;
  const QAccessible::State state = root->state();
  if (!state.invisible && !state.offscreen && state.focusable) {
    if (seen != nullptr) ++*seen;
    if (root->text(QAccessible::Name).trimmed().isEmpty()) problems << "no name: " + Describe(root);
    if (Generic(root->role())) problems << "generic role: " + Describe(root);
    if (const auto* combo = qobject_cast<const QComboBox*>(root->object());
        combo && combo->accessibleName().isEmpty()) {
      problems << "chooser without its category: " + Describe(root);
    }
  }
  if (state.invisible) return problems;
  for (int index = 0; index < root->childCount(); ++index) problems << Problems(root->child(index), seen, depth + 1);
  return problems;
}

QStringList ProblemsOf(QWidget* window, int* seen = nullptr) {
  return Problems(QAccessible::queryAccessibleInterface(window), seen);
}

class AccessibilityGuiTest : public ControllerGuiTest {
 protected:
  // The mouse online, its pages open and the main window active.
  void OpenPages() {
    Start(sim::Preset::kReceiver);
    QWidget* window = toolkit->MainWindow();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    OpenDevicePages();
    ASSERT_TRUE(
        WaitFor([&] { return toolkit->IsVisible(ctl::kTabStrip) && !toolkit->Items(ctl::kReportRate).empty(); }));
    // The offscreen platform activates every window it shows, the saving
    // notice too; a desktop leaves the main window active.
    toolkit->ShowWindow(ui::WindowId::kSaveTip, ui::WindowState::kHidden);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  }

  // Runs open (which shows a modal window or pop-up and returns when it
  // closes) and hands the window to look at, which then closes it.
  void WhileOpen(const std::function<void()>& open, const std::function<void(QWidget*)>& look) {
    bool looked = false;
    QTimer::singleShot(150, [&] {
      QWidget* shown =
          QApplication::activePopupWidget() ? QApplication::activePopupWidget() : QApplication::activeModalWidget();
      ASSERT_NE(shown, nullptr);
      look(shown);
      looked = true;
      shown->close();
    });
    open();
    Settle();
    EXPECT_TRUE(looked);
  }
};

TEST_F(AccessibilityGuiTest, EveryShownControlThatTakesTheFocusHasANameAndARole) {
  OpenPages();
  QWidget* window = toolkit->MainWindow();
  const auto tabs = toolkit->Items(ctl::kTabStrip);
  for (int index = 0; index < static_cast<int>(tabs.size()); ++index) {
    ASSERT_TRUE(controller->OnControlEvent(ctl::kTabStrip, ui::event::kClick, index));
    Settle();
    int seen = 0;
    EXPECT_EQ(ProblemsOf(window, &seen).join("\n").toStdString(), "") << "tab " << tabs[index].text;
    // The title bar, the tabs and the page's own controls and items.
    EXPECT_GT(seen, 8) << "tab " << tabs[index].text;
  }
  ASSERT_TRUE(controller->OnControlEvent(ctl::kSettings, ui::event::kClick, 0));
  Settle();
  EXPECT_EQ(ProblemsOf(window).join("\n").toStdString(), "") << "settings page";
  ASSERT_TRUE(controller->OnControlEvent(ctl::kSettingsReturn, ui::event::kClick, 0));
  Settle();

  // The dialogs: the DPI colour picker, the reset question, the profile
  // pop-up (which the application lists among its windows) and the About box.
  ASSERT_TRUE(controller->OnControlEvent(ctl::kTabStrip, ui::event::kClick, 2));
  WhileOpen([&] { controller->OnControlEvent(ctl::kDpiLevels, ui::event::kColourSwatch, 0); },
            [&](QWidget* palette) {
              EXPECT_EQ(palette->windowTitle().toStdString(), context->Language().GetText(text_id::kColourDialogTitle));
              EXPECT_EQ(ProblemsOf(palette).join("\n").toStdString(), "") << "colour picker";
            });
  WhileOpen([&] { controller->OnControlEvent(ctl::kDpiReset, ui::event::kClick, 0); },
            [&](QWidget* box) {
              QAccessibleInterface* alert = QAccessible::queryAccessibleInterface(box);
              EXPECT_EQ(alert->role(), QAccessible::AlertMessage);
              EXPECT_EQ(alert->text(QAccessible::Name).toStdString(),
                        context->Language().GetText(text_id::kDpiResetTitle));
              EXPECT_EQ(ProblemsOf(box).join("\n").toStdString(), "") << "message box";
            });
  WhileOpen([&] { controller->OnControlEvent(ctl::kProfileButton, ui::event::kClick, 0); },
            [&](QWidget* popup) {
              QAccessibleInterface* app = QAccessible::queryAccessibleInterface(qApp);
              QAccessibleInterface* listed = QAccessible::queryAccessibleInterface(popup);
              EXPECT_GE(app->indexOfChild(listed), 0) << "the pop-up is among the application's windows";
              EXPECT_EQ(app->child(app->indexOfChild(listed)), listed);
              EXPECT_EQ(listed->text(QAccessible::Name).toStdString(), context->Language().GetText(text_id::kProfile));
              EXPECT_EQ(ProblemsOf(popup).join("\n").toStdString(), "") << "profile pop-up";
            });
  WhileOpen(
      [&] {
        ui::ShowAboutBox(*toolkit, toolkit->Text(), {"Korvane Center", "1.0.1", 0x0105});
      },
      [&](QWidget* about) { EXPECT_EQ(ProblemsOf(about).join("\n").toStdString(), "") << "About box"; });
}

// Left, Left, Space on the report rates, as a screen reader user does it:
// the rate under the cursor is the list's focused item, then the chosen rate
// is its selected item, each named by its rate. (The platform's bridge sends
// a focus and a selection event for them; the offscreen platform has no
// bridge, so the states are what can be checked here.)
TEST_F(AccessibilityGuiTest, TheReportRateTellsOfTheCursorAndTheChoice) {
  OpenPages();
  ASSERT_TRUE(controller->OnControlEvent(ctl::kTabStrip, ui::event::kClick, 2));
  Settle();
  auto* rates = qobject_cast<qt::RateListWidget*>(toolkit->Widget(ctl::kReportRate));
  ASSERT_NE(rates, nullptr);
  ASSERT_GE(rates->Selection(), 2) << "the mouse starts at a rate with two below it";
  const auto items = toolkit->Items(ctl::kReportRate);
  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(rates);
  EXPECT_EQ(list->role(), QAccessible::List);
  EXPECT_EQ(list->text(QAccessible::Name).toStdString(), context->Language().GetText(text_id::kReportRateTitle));
  ASSERT_EQ(list->childCount(), static_cast<int>(items.size()));
  const auto spoken = [&](int index) { return list->child(index)->text(QAccessible::Name).toStdString(); };
  EXPECT_EQ(spoken(0), items[0].text.substr(0, items[0].text.size() - 2) + " Hz");
  EXPECT_EQ(list->child(0)->role(), QAccessible::ListItem);

  rates->setFocus(Qt::TabFocusReason);
  Settle();
  const int start = rates->Selection();
  ASSERT_NE(list->focusChild(), nullptr);
  EXPECT_EQ(list->focusChild()->text(QAccessible::Name).toStdString(), spoken(start)) << "the focus starts on the rate";
  EXPECT_TRUE(list->child(start)->state().selected);
  for (const int step : {1, 2}) {
    QTest::keyClick(rates, Qt::Key_Left);
    ASSERT_NE(list->focusChild(), nullptr);
    EXPECT_EQ(list->focusChild()->text(QAccessible::Name).toStdString(), spoken(start - step));
    EXPECT_TRUE(list->focusChild()->state().focused);
    EXPECT_FALSE(list->focusChild()->state().selected) << "moving the cursor chooses nothing";
  }
  QTest::keyClick(rates, Qt::Key_Space);
  EXPECT_TRUE(list->child(start - 2)->state().selected);
  EXPECT_FALSE(list->child(start)->state().selected);
  EXPECT_EQ(rates->Selection(), start - 2);
}

// The sliders read as what the page shows: the chosen level's DPI between
// the sensor's ends, the brightness in percent.
TEST_F(AccessibilityGuiTest, SlidersReadAsTheNumberTheUserSees) {
  OpenPages();
  auto* levels = qobject_cast<qt::DpiLevelsWidget*>(toolkit->Widget(ctl::kDpiLevels));
  QAccessibleValueInterface* dpi =
      QAccessible::queryAccessibleInterface(toolkit->Widget(ctl::kDpiSlider))->valueInterface();
  ASSERT_NE(dpi, nullptr);
  EXPECT_EQ(dpi->currentValue().toDouble(), levels->ChosenValue().toDouble());
  EXPECT_GT(dpi->maximumValue().toDouble(), 1000) << "the sensor's highest DPI, not the slider's last step";
  EXPECT_EQ(QAccessible::queryAccessibleInterface(levels)
                ->child(0)
                ->text(QAccessible::Name)
                .toStdString()
                .rfind(context->Language().GetText(text_id::kLevel) + " 1, ", 0),
            0u);

  auto* brightness = qobject_cast<qt::CaptionSlider*>(toolkit->Widget(ctl::kBrightness));
  brightness->setRange(0, 4);
  brightness->setValue(4);
  QAccessibleValueInterface* reading = QAccessible::queryAccessibleInterface(brightness)->valueInterface();
  EXPECT_EQ(reading->currentValue().toDouble(), 100);
  EXPECT_EQ(reading->maximumValue().toDouble(), 100);
}

// With Settings open, Tab goes round the settings page and the title bar
// only, every stop shown; closing the page gives the focus back to the
// settings button it was opened from.
TEST_F(AccessibilityGuiTest, SettingsPageHasNoHiddenStopsAndGivesTheFocusBack) {
  OpenPages();
  QWidget* window = toolkit->MainWindow();
  const auto focused = [] { return QApplication::focusWidget(); };
  QWidget* settings_button = toolkit->Widget(ctl::kSettings);
  settings_button->setFocus(Qt::TabFocusReason);
  QTest::keyClick(settings_button, Qt::Key_Space);
  Settle();
  QWidget* page = toolkit->Widget(ctl::kSettingsPage);
  ASSERT_TRUE(page->isVisible());
  ASSERT_EQ(focused(), toolkit->Widget(ctl::kSettingsReturn)) << "the focus goes into the page";

  QWidget* first = focused();
  std::vector<QWidget*> stops;
  for (int presses = 0; presses < 100; ++presses) {
    QTest::keyClick(focused(), Qt::Key_Tab);
    QWidget* stop = focused();
    ASSERT_NE(stop, nullptr);
    if (stop == first) break;
    stops.push_back(stop);
    EXPECT_TRUE(stop->isVisible()) << stop->metaObject()->className();
    const QRect shown(stop->mapTo(window, QPoint(0, 0)), stop->size());
    EXPECT_TRUE(window->rect().contains(shown)) << stop->metaObject()->className() << " lies outside the window";
    EXPECT_TRUE(page->isAncestorOf(stop) || stop->mapTo(window, QPoint(0, 0)).y() < page->y())
        << stop->metaObject()->className() << " lies behind the settings page";
  }
  EXPECT_EQ(focused(), first) << "Tab goes round";
  for (const int id : {ctl::kLanguageList, ctl::kAutostart, ctl::kStartMinimised, ctl::kBatteryNotices,
                       ctl::kSettingsCheckSoftware, ctl::kSettingsRestoreDefaults, ctl::kWebsite}) {
    const bool reached = std::find(stops.begin(), stops.end(), toolkit->Widget(id)) != stops.end();
    EXPECT_TRUE(reached || !toolkit->IsEnabled(id) || !toolkit->IsVisible(id)) << "control " << id << " is reached";
  }
  for (const int hidden : {ctl::kProfileButton, ctl::kRestoreDefaults, ctl::kCheckSoftware, ctl::kTabStrip}) {
    EXPECT_EQ(std::find(stops.begin(), stops.end(), toolkit->Widget(hidden)), stops.end())
        << "control " << hidden << " under the settings page takes the focus";
  }

  QTest::keyClick(toolkit->Widget(ctl::kSettingsReturn), Qt::Key_Space);
  ASSERT_TRUE(WaitFor([&] { return !page->isVisible() && focused() == settings_button; }))
      << "the focus is back on the settings button";
}

TEST(ColourNames, EverydayNamesOfColours) {
  const std::vector<std::pair<int, int>> cases{
      {0x0000FF, text_id::kColourRed},    {0x00A5FF, text_id::kColourOrange},  {0x00FFFF, text_id::kColourYellow},
      {0x00FF00, text_id::kColourGreen},  {0xFFFF00, text_id::kColourCyan},    {0xFF0000, text_id::kColourBlue},
      {0xFF0080, text_id::kColourPurple}, {0xFF00FF, text_id::kColourMagenta}, {0xFFFFFF, text_id::kColourWhite},
      {0x000000, text_id::kColourBlack},  {0x808080, text_id::kColourGrey},    {0xBAD035, text_id::kColourCyan},
      {0x3D3DFF, text_id::kColourRed},    {0xC83DFF, text_id::kColourMagenta}};
  for (const auto& [colour, name] : cases) EXPECT_EQ(qt::ColourNameId(colour), name) << std::hex << colour;
  const TextLookup english = [](int id) { return std::to_string(id); };
  EXPECT_EQ(qt::ColourComponents(english, 0x00A5FF).toStdString(), "817 255, 820 165, 822 0");
}

}  // namespace
}  // namespace korvane
