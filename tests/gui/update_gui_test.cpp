// The updates as a user sees them in the real window, against a loopback
// update server and a wired Korvane Arc 8K whose loader takes its time: the
// offer line on the device and update information page, the settings
// page's switch, and the message that the program waits for a running
// upgrade, each saved as a screenshot.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QThread>
#include <QTimer>
#include <numeric>
#include <string>

#include "app/device_main_dlg.hpp"
#include "gui_fixture.hpp"
#include "sim/presets.hpp"
#include "sim/virtual_bus.hpp"
#include "support/file_bytes.hpp"
#include "support/http_server.hpp"
#include "support/update_resources.hpp"
#include "support/zip_writer.hpp"
#include "ui/control_ids.hpp"
#include "ui/message_box.hpp"
#include "ui/window_messages.hpp"

namespace korvane {
namespace {

namespace ctl = ui::ctl;

class UpdateGuiTest : public test::GuiTest {
 protected:
  // The window over resources whose update addresses are the loopback
  // server's, in the language of KORVANE_TEST_LANGUAGE (English by default).
  void SetUp() override {
    test::GuiTest::SetUp();
    AppContextOptions options;
    options.resources = test::ResourcesWithUpdateServer(home / "resources", server.BaseUrl());
    options.data_dir = home / "data";
    options.config_dir = home / "config";
    context = std::make_unique<AppContext>(options);
    const int lcid = qEnvironmentVariableIntValue("KORVANE_TEST_LANGUAGE");
    context->Language().SetCurrentLcid(lcid ? lcid : 1033);
    toolkit = std::make_unique<qt::QtToolkit>(qt::Skin(context->SkinFolder()), qt::TextLookupOf(*context));
    qt::SetUpMainWindow(*qApp, *toolkit, *context);
  }

  void TearDown() override {
    if (controller) controller->Shutdown();
    for (const auto id : bus.Devices()) bus.Unplug(id);
  }

  // The server offers firmware 106 for the Arc 8K (its mouse has 105).
  void OfferFirmware() {
    std::string image(60000, '\0');
    std::iota(image.begin(), image.end(), '\1');
    test::WriteZip(home / "package.zip", {{"firmware     -106.bin", image}});
    const std::string zip = test::ReadFileBytes(home / "package.zip");
    server.Serve("/firmware/korvane_arc_8k/mouse/version", "106");
    server.Serve("/firmware/korvane_arc_8k/mouse/firmware-106.zip", zip);
    server.Serve("/firmware/korvane_arc_8k/mouse/firmware-106.zip.sha256", test::Sha256Of(zip) + "  package.zip\n");
  }

  void Start() {
    std::filesystem::create_directories(context->DatabaseFolder());
    sim::PresetOptions options;
    options.preset = sim::Preset::kWired;
    options.model = "korvane_arc_8k";
    mouse = bus.Add(sim::BuildPreset(KORVANE_SOURCE_DATA, options).devices.front());
    controller = std::make_unique<DeviceMainDlg>(*toolkit, *context, bus, &bus,
                                                 ControllerOptions{home / "autostart", "korvane"});
    toolkit->ShowWindow(ui::WindowId::kMain, ui::WindowState::kNormal);
    controller->OnInitDialog();
  }

  template <typename Condition>
  bool WaitFor(Condition condition, int milliseconds = 5000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
      if (timer.elapsed() > milliseconds) return false;
      QApplication::processEvents();
      QThread::msleep(5);
    }
    test::Settle();
    return true;
  }

  void Capture(const QString& name) {
    test::Settle();
    ASSERT_TRUE(toolkit->MainWindow()->grab().save(test::ScreenshotPath(name))) << name.toStdString();
  }

  // The main window with the tool or modal window drawn over it.
  QPixmap Over(QWidget* shown) {
    QWidget* window = toolkit->MainWindow();
    QPixmap picture = window->grab();
    QPainter painter(&picture);
    painter.drawPixmap(shown->mapToGlobal(QPoint(0, 0)) - window->mapToGlobal(QPoint(0, 0)), shown->grab());
    return picture;
  }

  std::string Text(int id) const { return context->Language().GetText(id); }

  test::LoopbackHttpServer server;
  sim::VirtualBus bus;
  sim::VirtualBus::DeviceId mouse = 0;
  std::unique_ptr<DeviceMainDlg> controller;
};

TEST_F(UpdateGuiTest, TheOfferTheSwitchAndTheUpgradeThatMustFinish) {
  OfferFirmware();
  Start();
  ASSERT_TRUE(WaitFor([&] { return !toolkit->GetText(ctl::kFirmwareOffer).empty(); }));
  EXPECT_EQ(toolkit->GetText(ctl::kFirmwareOffer), Text(582) + ": v1.06");
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "no question at start";

  // The device and update information page with the offer line.
  ASSERT_TRUE(WaitFor([&] { return toolkit->OnlineDeviceCount(ctl::kDeviceList) == 1; }));
  const auto items = toolkit->Items(ctl::kDeviceList);
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].data == controller->State().current_type) {
      toolkit->SetSelection(ctl::kDeviceList, static_cast<int>(i));
      ASSERT_TRUE(controller->OnControlEvent(ctl::kDeviceList, 2, static_cast<std::int64_t>(i)));
    }
  }
  const int device_tab = static_cast<int>(toolkit->Items(ctl::kTabStrip).size()) - 1;
  ASSERT_TRUE(controller->OnControlEvent(ctl::kTabStrip, 2, device_tab));
  EXPECT_TRUE(toolkit->IsEnabled(ctl::kUpgradeFirmware));
  Capture("update_device_offer");

  // The settings page's switch, on by default.
  ASSERT_TRUE(controller->OnControlEvent(ctl::kSettings, 2, 0));
  EXPECT_TRUE(toolkit->IsVisible(ctl::kAutomaticUpdateChecks));
  EXPECT_TRUE(toolkit->IsChecked(ctl::kAutomaticUpdateChecks));
  EXPECT_EQ(toolkit->GetText(ctl::kAutomaticUpdateChecks), Text(787));
  Capture("update_settings_switch");
  ASSERT_TRUE(controller->OnControlEvent(ctl::kSettingsReturn, 2, 0));

  // The upgrade, its loader slowed down, confirmed; then the window is
  // closed while the image goes out.
  bus.SlowUpdateWrites(mouse, std::chrono::milliseconds(3));
  QTimer::singleShot(200, [&] {
    QWidget* question = QApplication::activeModalWidget();
    ASSERT_NE(question, nullptr);
    qobject_cast<QAbstractButton*>(toolkit->Widget({ui::WindowId::kMessageBox, ctl::message_box::kConfirm}))->click();
  });
  ASSERT_TRUE(controller->OnControlEvent(ctl::kUpgradeFirmware, 2, 0));
  ASSERT_TRUE(WaitFor([&] { return bus.State(mouse).update.packets > 60; }));
  QWidget* upgrade = toolkit->Widget({ui::WindowId::kUpgradeProgress, ctl::upgrade_window::kText})->window();
  EXPECT_FALSE(toolkit->IsEnabled({ui::WindowId::kUpgradeProgress, ctl::upgrade_window::kCancel}));
  EXPECT_TRUE(Over(upgrade).save(test::ScreenshotPath("update_upgrade_writing")));

  std::string told;
  QTimer::singleShot(300, [&] {
    QWidget* message = QApplication::activeModalWidget();
    ASSERT_NE(message, nullptr);
    told = toolkit->GetText({ui::WindowId::kMessageBox, ctl::message_box::kMessage});
    EXPECT_TRUE(Over(message).save(test::ScreenshotPath("update_upgrade_running")));
    message->close();
  });
  controller->OnWindowMessage(ui::msg::kClose, 0, 0);
  EXPECT_EQ(told.rfind(Text(785), 0), 0u) << told;
  EXPECT_FALSE(bus.State(mouse).update.finished) << "the message came while the image went out";
  EXPECT_TRUE(WaitFor([&] { return bus.State(mouse).update.finished; }, 20000));
}

}  // namespace
}  // namespace korvane
