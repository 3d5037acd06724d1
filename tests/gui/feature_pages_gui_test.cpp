// The performance and lighting pages of the real main window, filled through
// toolkit operations as the controller fills them: saved as screenshots and
// checked that every shown control lies inside its page at no less than the
// size it needs, and that hidden sections leave no holes.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "frontend/qt/dpi_levels_widget.hpp"
#include "frontend/qt/lit_mouse_widget.hpp"
#include "frontend/qt/rate_list_widget.hpp"
#include "gui_fixture.hpp"
#include "ui/control_ids.hpp"
#include "ui/main_texts.hpp"

namespace korvane {
namespace {

namespace ctl = ui::ctl;
using test::ScreenshotPath;
using test::Settle;

// A list item with a text, its data and, for level and rate lists, a colour.
ui::ListItem Item(std::string text, int data, std::optional<int> colour = std::nullopt) {
  // Only level and rate items get a colour; counts, sleep times and light modes leave it empty.
  ui::ListItem item;
  item.text = std::move(text);
  item.data = data;
  item.colour = colour;
  return item;
}

// Ids of each page's controls, in id order.
std::vector<int> IdsBetween(int first, int last) {
  // Both ends are included, so IdsBetween(3, 5) gives {3, 4, 5}. When first is greater than last
  // the list is empty, and Misplaced then checks nothing and reports no fault.
  std::vector<int> ids;
  for (int id = first; id <= last; ++id) ids.push_back(id);
  return ids;
}

// Each test starts from a main window whose performance and lighting pages are already filled and
// shown. The helpers reach widgets through toolkit->Widget by control id.
class FeaturePagesGuiTest : public test::GuiTest {
 protected:
  // The pages are filled before the window is shown, and Settle runs after showing, so each test
  // begins from the laid-out window.
  void SetUp() override {
    GuiTest::SetUp();
    FillPerformancePage();
    FillLightingPage();
    toolkit->ShowWindow(ui::WindowId::kMain, ui::WindowState::kNormal);
    Settle();
  }

  void FillPerformancePage() {
    // Each level's number is both its text and its data. Six levels are added, so chip index 5
    // checked later is the last one.
    const std::vector<std::pair<int, int>> levels{{400, 0x3D3DFF},  {800, 0x35D0BA},  {1600, 0x3DA5FF},
                                                  {3200, 0xFF3DC8}, {6400, 0x3DFFFF}, {12800, 0x8040FF}};
    for (const auto& [dpi, colour] : levels) {
      toolkit->AddItem(ctl::kDpiLevels, Item(std::to_string(dpi), dpi, colour));
    }
    // Selections are positions in the list, so 2 picks the third level, 1600.
    toolkit->SetSelection(ctl::kDpiLevels, 2);
    // The captions are plain text set apart from the range, so the value 31 is a position within
    // 0..520 rather than a caption number.
    toolkit->SetRange(ctl::kDpiSlider, 0, 520);
    toolkit->SetRangeCaptions(ctl::kDpiSlider, "50", "26000");
    toolkit->SetValue(ctl::kDpiSlider, 31);
    for (int count = 1; count <= 6; ++count) {
      toolkit->AddItem(ctl::kDpiCount, Item(std::to_string(count), count));
    }
    // Index 5 is the sixth item, whose text and data are 6.
    toolkit->SetSelection(ctl::kDpiCount, 5);
    const std::vector<std::pair<int, int>> rates{{125, 0x8B93A1},  {250, 0x3DA5FF},  {500, 0x35D0BA}, {1000, 0x35D0BA},
                                                 {2000, 0xFFB347}, {4000, 0xFF7A3D}, {8000, 0xFF4D6D}};
    // With pre-increment the rate data runs 1..7, not 0..6, and selection 3 picks the fourth item,
    // "1000Hz".
    int code = 0;
    for (const auto& [hz, colour] : rates) {
      toolkit->AddItem(ctl::kReportRate, Item(std::to_string(hz) + "Hz", ++code, colour));
    }
    toolkit->SetSelection(ctl::kReportRate, 3);
    toolkit->SetChecked(ctl::kLiftOff1mm, true);
    toolkit->SetChecked(ctl::kSensorOption1, true);
    toolkit->SetChecked(ctl::kSensorOption3, true);
    toolkit->SetText(ctl::kResponseTime, "8");
    // Every sleep item has data 0, so only its position tells them apart; selection 3 is "10".
    for (const char* minutes : {"1", "2", "5", "10", "20", "30"}) toolkit->AddItem(ctl::kSleepTime, Item(minutes, 0));
    toolkit->SetSelection(ctl::kSleepTime, 3);
    toolkit->SetChecked(ctl::kMoveWakeup, true);
  }

  void FillLightingPage() {
    // The modes also carry data 0; selection 1 is "Breathing".
    for (const char* mode : {"Static", "Breathing", "Neon", "Wave", "Off"}) {
      toolkit->AddItem(ctl::kLightMode, Item(mode, 0));
    }
    toolkit->SetSelection(ctl::kLightMode, 1);
    // The value labels are set as text apart from the sliders, so the label and the slider
    // position are not tied by this code.
    toolkit->SetText(ctl::kBrightnessValue, "Brightness 3");
    toolkit->SetRange(ctl::kBrightness, 0, 4);
    toolkit->SetValue(ctl::kBrightness, 3);
    toolkit->SetText(ctl::kSpeedValue, "Speed 2");
    toolkit->SetRange(ctl::kSpeed, 0, 4);
    toolkit->SetValue(ctl::kSpeed, 2);
    // Both loops index colours by offset from the first id, so each id range must span at most
    // eight ids.
    const std::vector<int> colours{0x0000FF, 0x00A5FF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFF0000, 0xFF00FF, 0xFFFFFF};
    for (int i = 0; i <= ctl::kColourSlotLast - ctl::kColourSlotFirst; ++i) {
      toolkit->SetColour(ctl::kColourSlotFirst + i, colours[i]);
    }
    for (int i = 0; i <= ctl::kPresetColourLast - ctl::kPresetColourFirst; ++i) {
      toolkit->SetColour(ctl::kPresetColourFirst + i, colours[i]);
    }
    // The second slot and the second preset are checked, both showing colours[1].
    toolkit->SetChecked(ctl::kColourSlotFirst + 1, true);
    toolkit->SetChecked(ctl::kPresetColourFirst + 1, true);
    // The lit mouse is drawn mid-breath in the second slot's colour.
    LitMouse()->SetClock([] { return std::chrono::milliseconds(5000); });
    // The preview gets all colours but the last, with 75 as brightness and 50 as speed, the field
    // order the brightness and speed tests below rely on.
    toolkit->SetLightingPreview(ctl::kLightMouse,
                                {ui::LightEffect::kBreathing, {colours.begin(), colours.end() - 1}, 75, 50});
    toolkit->SetColour(ctl::kLightPalette, 0x00A5FF);
    toolkit->SetColour(ctl::kLightPreview, 0x00A5FF);
    for (const auto& [field, value] :
         {std::pair{ctl::kLightRed, "255"}, std::pair{ctl::kLightGreen, "165"}, std::pair{ctl::kLightBlue, "0"}}) {
      toolkit->SetText(field, value);
    }
  }

  // qobject_cast yields nullptr if the control is not a LitMouseWidget, which the tests check with
  // ASSERT_NE before use.
  qt::LitMouseWidget* LitMouse() const { return qobject_cast<qt::LitMouseWidget*>(toolkit->Widget(ctl::kLightMouse)); }

  // The tab strip is searched by item data because a tab's id need not equal its position. If no
  // item matches, the selection is left unchanged.
  void ShowTab(int tab) {
    const auto tabs = toolkit->Items(ctl::kTabStrip);
    for (int i = 0; i < static_cast<int>(tabs.size()); ++i) {
      if (tabs[i].data == tab) toolkit->SetSelection(ctl::kTabStrip, i);
    }
    Settle();
  }

  // How far the page's scroll area lets it scroll sideways.
  int SidewaysScroll(int page_id) const {
    // Walks up from the page to the nearest QScrollArea ancestor. A maximum of 0 means the content
    // fits its width, and 0 is also returned when no scroll area encloses the page.
    for (QWidget* widget = toolkit->Widget(page_id); widget != nullptr; widget = widget->parentWidget()) {
      if (auto* area = qobject_cast<QScrollArea*>(widget)) return area->horizontalScrollBar()->maximum();
    }
    return 0;
  }

  // Shown controls that leave the page or are smaller than they need.
  std::string Misplaced(int page_id, const std::vector<int>& ids) const {
    // Faults are collected as text, so an empty string means the page passed, and EXPECT_EQ
    // against "" prints every fault on failure.
    const QWidget* page = toolkit->Widget(page_id);
    QStringList faults;
    for (int id : ids) {
      const QWidget* widget = toolkit->Widget(id);
      // Ids with no widget, and widgets hidden themselves or through a hidden ancestor, are
      // skipped, so hidden sections and gaps in an id range are not faults.
      if (widget == nullptr || !widget->isVisible()) continue;
      // mapTo needs page to be an ancestor of widget. A widget at (10, 5) inside a card at (20,
      // 40) on the page maps to (30, 45).
      const QRect area(widget->mapTo(page, QPoint(0, 0)), widget->size());
      if (!page->rect().contains(area)) faults << QString("%1 lies outside the page").arg(id);
      // Only labels, buttons and combo boxes are held to their minimum size hint; other widgets
      // may be smaller without a fault.
      const QSize needed = widget->minimumSizeHint();
      const bool shows_text = qobject_cast<const QLabel*>(widget) != nullptr ||
                              qobject_cast<const QAbstractButton*>(widget) != nullptr ||
                              qobject_cast<const QComboBox*>(widget) != nullptr;
      if (shows_text && (needed.width() > widget->width() || needed.height() > widget->height())) {
        faults << QString("%1 needs %2x%3, has %4x%5")
                      .arg(id)
                      .arg(needed.width())
                      .arg(needed.height())
                      .arg(widget->width())
                      .arg(widget->height());
      }
    }
    return faults.join("; ").toStdString();
  }

  // An ASSERT failure here returns only from Capture, so the calling test goes on. The grab covers
  // the whole main window, not just the page.
  void Capture(const QString& name) {
    Settle();
    ASSERT_TRUE(toolkit->MainWindow()->grab().save(ScreenshotPath(name))) << name.toStdString();
  }
};

// Checks the full page first, then the edge chips and segments, then the level editor.
TEST_F(FeaturePagesGuiTest, PerformancePageShowsEverySectionInsideThePage) {
  ShowTab(ctl::tab::kPerformance);
  Capture("performance_full");
  EXPECT_EQ(Misplaced(ctl::kPerformancePage, IdsBetween(ctl::kDpiTitle, ctl::kSystemMouseSettings)), "");

  auto* levels = qobject_cast<qt::DpiLevelsWidget*>(toolkit->Widget(ctl::kDpiLevels));
  ASSERT_NE(levels, nullptr);
  // QRect::right() is left + width - 1, so comparing it with width - 1 requires the sixth chip to
  // end inside the widget.
  EXPECT_LE(levels->ChipRect(5).right(), levels->width() - 1) << "the sixth level chip is whole";
  auto* rates = qobject_cast<qt::RateListWidget*>(toolkit->Widget(ctl::kReportRate));
  ASSERT_NE(rates, nullptr);
  // Segment 6 holds "8000Hz", the longest rate text, which must fit with 24 pixels to spare.
  EXPECT_GE(rates->SegmentRect(6).width(), rates->fontMetrics().horizontalAdvance("8000Hz") + 24)
      << "every rate's text fits its segment";

  // Opens the editor on the third chip; its rectangle must lie inside that chip's rectangle.
  levels->EditValue(2);
  Capture("performance_level_editor");
  ASSERT_NE(levels->Editor(), nullptr);
  EXPECT_TRUE(levels->ChipRect(2).contains(levels->Editor()->geometry())) << "the value field stays on its chip";
}

TEST_F(FeaturePagesGuiTest, HiddenPerformanceSectionsLeaveNoHoles) {
  ShowTab(ctl::tab::kPerformance);
  // The lift-off section's parent is taken as the card grid, and its direct children are treated
  // as cards.
  QWidget* grid = toolkit->Widget(ctl::kLiftOffSection)->parentWidget();
  for (const auto& [hidden, name] : std::vector<std::pair<std::vector<int>, QString>>{
           {{ctl::kLiftOffSection}, "performance_without_liftoff"},
           {{ctl::kLiftOffSection, ctl::kSensorSection}, "performance_without_liftoff_sensor"}}) {
    SCOPED_TRACE(name.toStdString());
    // Sections are hidden for each case and shown again at the end of the case, so the second case
    // starts from the full page rather than a partly hidden one.
    for (int section : hidden) toolkit->SetVisible(section, false);
    Capture(name);
    EXPECT_EQ(Misplaced(ctl::kPerformancePage, IdsBetween(ctl::kDpiTitle, ctl::kSystemMouseSettings)), "");
    // Cards sharing a row fill the grid's width together.
    std::map<int, int> row_widths;
    // Visible cards are grouped by top edge, and each distinct y counts as one row whose card
    // widths are summed.
    for (const QWidget* card : grid->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (card->isVisible()) row_widths[card->y()] += card->width();
    }
    for (const auto& [top, width] : row_widths) {
      // A row may fall short of the grid's width by up to 2 × 16 pixels: in an 800-pixel grid each
      // row needs at least 768.
      EXPECT_GE(width, grid->width() - 2 * 16) << "the row at " << top << " has a hole";
    }
    for (int section : hidden) toolkit->SetVisible(section, true);
  }
}

// Checks the lighting page in full, then with the slot and colour sections hidden.
TEST_F(FeaturePagesGuiTest, LightingPageWithEveryGroupAndWithOnlyTheSliders) {
  ShowTab(ctl::tab::kLighting);
  Capture("lighting_full");
  const std::vector<int> controls = IdsBetween(ctl::kLightTitle, ctl::kColourSection);
  EXPECT_EQ(Misplaced(ctl::kLightingPage, controls), "");
  // Reading back the red field confirms that text set during SetUp survives showing the tab.
  EXPECT_EQ(toolkit->GetText(ctl::kLightRed), "255");

  toolkit->SetVisible(ctl::kSlotsSection, false);
  toolkit->SetVisible(ctl::kColourSection, false);
  Capture("lighting_brightness_speed");
  EXPECT_EQ(Misplaced(ctl::kLightingPage, controls), "");
  EXPECT_FALSE(toolkit->Widget(ctl::kLightPalette)->isVisible());
  EXPECT_TRUE(toolkit->Widget(ctl::kSpeed)->isVisible());
  const QWidget* brightness = toolkit->Widget(ctl::kBrightnessSection);
  const QWidget* speed = toolkit->Widget(ctl::kSpeedSection);
  // This is the gap from brightness's bottom edge to speed's top edge: brightness at y = 100 with
  // height 60 and speed at y = 190 leave 30, which passes.
  EXPECT_LT(speed->y() - (brightness->y() + brightness->height()), 40) << "the sliders stay together";
}

// The lit mouse's frames at two moments of its clock: a moving effect
// changes between them and keeps its timer running, a still one does neither.
TEST_F(FeaturePagesGuiTest, LitMouseMovesOnlyWithAMovingEffect) {
  ShowTab(ctl::tab::kLighting);
  qt::LitMouseWidget* mouse = LitMouse();
  ASSERT_NE(mouse, nullptr);
  std::chrono::milliseconds now{0};
  // The clock reads now by reference, so frame_at moves time and then grabs a frame drawn at that
  // time.
  mouse->SetClock([&now] { return now; });
  const auto frame_at = [&](int ms) {
    now = std::chrono::milliseconds(ms);
    return mouse->grab().toImage();
  };
  struct Case {
    const char* name;
    ui::LightingPreview preview;
    bool moves;
  };
  const std::vector<int> red_green{0x0000FF, 0x00FF00};
  // Brightness 0 or a steady effect must stop the motion, and "off" uses a default preview.
  for (const Case& c : {Case{"breathing", {ui::LightEffect::kBreathing, red_green, 100, 50}, true},
                        Case{"flow", {ui::LightEffect::kFlow, {}, 100, 50}, true},
                        Case{"neon", {ui::LightEffect::kNeon, {}, 75, 0}, true},
                        Case{"rainbow wave", {ui::LightEffect::kRainbowWave, {}, 25, 100}, true},
                        Case{"steady", {ui::LightEffect::kSteady, red_green, 100, 0}, false},
                        Case{"breathing without brightness", {ui::LightEffect::kBreathing, red_green, 0, 50}, false},
                        Case{"off", {}, false}}) {
    SCOPED_TRACE(c.name);
    toolkit->SetLightingPreview(ctl::kLightMouse, c.preview);
    // Animating is checked straight after the preview is set, with no wait.
    EXPECT_EQ(mouse->Animating(), c.moves);
    // Frames 700 ms apart must differ exactly when the effect moves.
    EXPECT_EQ(frame_at(100) != frame_at(800), c.moves);
  }

  // The speed paces the effect: the flow turns once in 1.2 s at full speed,
  // five times slower at the lowest.
  toolkit->SetLightingPreview(ctl::kLightMouse, {ui::LightEffect::kFlow, {}, 100, 100});
  // At full speed, 300 ms and 1500 ms lie one 1.2-second turn apart, so the frames match.
  EXPECT_EQ(frame_at(300), frame_at(1500));
  toolkit->SetLightingPreview(ctl::kLightMouse, {ui::LightEffect::kFlow, {}, 100, 0});
  // At the lowest speed a turn takes 6 s, so 300 ms and 1500 ms differ, while 300 ms and 6300 ms
  // are one turn apart and match.
  EXPECT_NE(frame_at(300), frame_at(1500));
  EXPECT_EQ(frame_at(300), frame_at(6300));
}

// More brightness, more light: the red a steady red light puts on the picture.
TEST_F(FeaturePagesGuiTest, LitMouseShinesAsBrightAsTheBrightness) {
  ShowTab(ctl::tab::kLighting);
  qt::LitMouseWidget* mouse = LitMouse();
  ASSERT_NE(mouse, nullptr);
  // Each pixel adds how far its red exceeds its blue, so pixels with at least as much blue add
  // nothing. The sum is kept in a long long over the whole widget.
  const auto red_light = [&](int brightness) {
    toolkit->SetLightingPreview(ctl::kLightMouse, {ui::LightEffect::kSteady, {0x0000FF}, brightness, 0});
    const QImage frame = mouse->grab().toImage();
    long long red = 0;
    for (int y = 0; y < frame.height(); ++y) {
      for (int x = 0; x < frame.width(); ++x) {
        const QColor pixel = frame.pixelColor(x, y);
        red += std::max(0, pixel.red() - pixel.blue());
      }
    }
    return red;
  };
  const long long off = red_light(0);
  const long long quarter = red_light(25);
  const long long full = red_light(100);
  EXPECT_LT(off, quarter);
  // Full brightness must give more than twice the quarter's red, not just more.
  EXPECT_LT(2 * quarter, full);
}

// The animation rests while nobody can see it: another page in front, the
// window hidden or minimised.
TEST_F(FeaturePagesGuiTest, LitMouseRestsWhileItIsNotOnScreen) {
  qt::LitMouseWidget* mouse = LitMouse();
  ASSERT_NE(mouse, nullptr);
  QWidget* window = toolkit->MainWindow();
  // A window manager shows, hides and minimises a window when it gets round
  // to it, so each step waits for the state it means.
  const auto animating = [&] { return QTest::qWaitFor([&] { return mouse->Animating(); }); };
  const auto resting = [&] { return QTest::qWaitFor([&] { return !mouse->Animating(); }); };
  ShowTab(ctl::tab::kLighting);
  // Asserted because every later step assumes the lit mouse animates on its own page.
  ASSERT_TRUE(animating());
  ShowTab(ctl::tab::kPerformance);
  EXPECT_TRUE(resting()) << "another page";
  ShowTab(ctl::tab::kLighting);
  EXPECT_TRUE(animating());
  // Each hidden or minimised state is followed by showNormal, so the next step starts from a shown
  // window.
  window->hide();
  EXPECT_TRUE(resting()) << "window hidden";
  window->showNormal();
  EXPECT_TRUE(animating());
  window->showMinimized();
  EXPECT_TRUE(resting()) << "window minimised";
  window->showNormal();
  EXPECT_TRUE(animating());
}

TEST_F(FeaturePagesGuiTest, EveryDevicePageFitsInEveryLanguage) {
  // Each offered language is applied in turn, and the main window texts are applied again so the
  // widgets show that language before the pages are checked.
  for (const OfferedLanguage& language : context->Language().OfferedLanguages()) {
    SCOPED_TRACE(language.lcid);
    context->Language().SwitchLanguage(language.lcid);
    ui::ApplyMainWindowTexts(*toolkit, toolkit->Text());
    // Each tuple gives a tab, its page and the first and last control ids checked on it.
    for (const auto& [tab, page, first, last] :
         {std::tuple{ctl::tab::kButtons, ctl::kButtonsPage, ctl::kButtonListTitle, ctl::kRepeatPanelTitle},
          std::tuple{ctl::tab::kPerformance, ctl::kPerformancePage, ctl::kDpiTitle, ctl::kSystemMouseSettings},
          std::tuple{ctl::tab::kMacros, ctl::kMacroPage, ctl::kMacroListTitle, ctl::kEventEditorTitle},
          std::tuple{ctl::tab::kLighting, ctl::kLightingPage, ctl::kLightTitle, ctl::kColourSection}}) {
      ShowTab(tab);
      EXPECT_EQ(Misplaced(page, IdsBetween(first, last)), "");
      // A sideways scroll range above 0 means the page is wider than its scroll area.
      EXPECT_EQ(SidewaysScroll(page), 0) << "page " << page << " scrolls sideways";
      // Screenshots are saved for language 1049 only, one per page, named by page id.
      if (language.lcid == 1049) Capture(QString("page_%1_1049").arg(page));
    }
  }
}

}  // namespace
}  // namespace korvane
