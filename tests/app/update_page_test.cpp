#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <numeric>

#include "controller_fixture.hpp"
#include "sim/state_json.hpp"
#include "support/file_bytes.hpp"
#include "support/http_server.hpp"
#include "support/update_resources.hpp"
#include "support/zip_writer.hpp"
#include "ui/message_box.hpp"
#include "ui/window_messages.hpp"
#include "update/unfinished_flash.hpp"

namespace korvane::test {
namespace {

using namespace ui::ctl;

// The controller against update servers on loopback: the resources are a
// copy whose addresses point there. The desktop's notifications and the
// automatic checks' clock are the test's.
class UpdatePageTest : public ControllerTest {
 protected:
  void SetUp() override {
    resources = ResourcesWithUpdateServer(home / "resources", server.BaseUrl());
    ControllerTest::SetUp();
    for (const int control :
         {kFirmwareOffer, kSoftwareOffer, kUpgradeFirmware, kInstallSoftware, kSettingsSoftwareOffer}) {
      toolkit.AddControl(control);
    }
    toolkit.AddCheckBox(kAutomaticUpdateChecks);
  }

  // Start with the notifications and the clock of this fixture.
  void StartWatched() {
    ControllerOptions options{home / "autostart", "/opt/korvane/bin/korvane"};
    options.open_installer = [this](const std::filesystem::path& installer) {
      opened_installers.push_back(installer);
      return true;
    };
    options.notify = [this](const DesktopNotice& notice) { notices.push_back(notice); };
    options.epoch_seconds = [this] { return today; };
    controller = std::make_unique<DeviceMainDlg>(toolkit, *context, bus, &bus, std::move(options));
    controller->Worker().Register(kMarkerTask, [] { return true; });
    controller->Hooks().OnTaskFinished([this](TaskCode code, bool ok) { finished.emplace_back(code, ok); });
    controller->OnInitDialog();
    ASSERT_TRUE(PumpUntil([&] { return Ran(kTaskStartupScan); }));
  }

  // Plugs the model's wired mouse, starts watched and opens its device pages.
  void ConnectWatched(const std::string& model, sim::Preset preset = sim::Preset::kWired) {
    mouse = Plug(preset, model).back();
    StartWatched();
    Drain();
    ASSERT_TRUE(controller->State().mouse_linked);
    ASSERT_TRUE(toolkit.Choose(kDeviceList, ListIndexOf(controller->State().current_type)));
    Drain();
  }

  // Publishes a zip holding one file, with its digest (or a wrong one).
  void Publish(const std::string& path, const std::string& name, const std::string& bytes, bool right_digest = true) {
    WriteZip(home / "package.zip", {{name, bytes}});
    const std::string zip = ReadFileBytes(home / "package.zip");
    server.Serve(path, zip);
    server.Serve(path + ".sha256", Sha256Of(right_digest ? zip : "other") + "  package.zip\n");
  }

  // The Arc 8K's server offers firmware 106 (its mouse has 105), with an
  // image of `size` bytes.
  std::string OfferFirmware(std::size_t size = 20000) {
    std::string image(size, '\0');
    std::iota(image.begin(), image.end(), '\1');
    server.Serve("/firmware/korvane_arc_8k/mouse/version", "106");
    Publish("/firmware/korvane_arc_8k/mouse/firmware-106.zip", "firmware     -106.bin", image);
    return image;
  }

  // The next question is answered with this button.
  void AnswerNextQuestion(int button) {
    toolkit.ScriptModal(ui::WindowId::kMessageBox, [this, button] {
      toolkit.Click({ui::WindowId::kMessageBox, button});
    });
  }

  bool WindowShown(ui::WindowId window) const { return toolkit.Window(window).state != ui::WindowState::kHidden; }

  // The mouse holds the image whole, its end command taken.
  bool MouseHolds(const std::string& image) const {
    const sim::MouseState state = bus.State(mouse);
    std::string padded = image;
    padded.resize((image.size() + 15) / 16 * 16, '\xFF');
    return state.update.finished && state.update.crc_errors == 0 &&
           sim::StateToJson(state)["firmware"]["sha256"] == Sha256Of(padded);
  }

  LoopbackHttpServer server;
  std::vector<DesktopNotice> notices;
  std::int64_t today = 1'700'000'000;
};

// An offer found at start is a line on the device page and one notification,
// never a question; the update button asks, with Cancel for Enter, and the
// upgrade then reaches the mouse whole.
TEST_F(UpdatePageTest, AnOfferAtStartIsALineAndANotificationAndTheButtonAsks) {
  const std::string image = OfferFirmware();
  ConnectWatched("korvane_arc_8k");
  EXPECT_TRUE(toolkit.ModalRuns().empty()) << "no question at start";
  EXPECT_EQ(toolkit.GetText(kFirmwareOffer), Text(582) + ": v1.06");
  EXPECT_TRUE(toolkit.IsEnabled(kUpgradeFirmware));
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].title, Text(789));
  EXPECT_EQ(notices[0].body, Text(551) + ": v1.06");

  // Another connection the same day asks the server nothing more.
  const auto requests = server.Requests().size();
  controller->Queue().Push(kTaskArrivalScan);
  Drain();
  EXPECT_EQ(server.Requests().size(), requests);

  // Enter on the question is Cancel: nothing is flashed.
  toolkit.ScriptModal(ui::WindowId::kMessageBox, [this] {
    EXPECT_EQ(ShownMessage(), Text(582) + ": v1.06, " + Text(583));
    EXPECT_TRUE(toolkit.PressEnter(ui::WindowId::kMessageBox));
  });
  EXPECT_TRUE(toolkit.Click(kUpgradeFirmware));
  Drain();
  EXPECT_FALSE(bus.State(mouse).update.started);

  AnswerNextQuestion(message_box::kConfirm);
  EXPECT_TRUE(toolkit.Click(kUpgradeFirmware));
  Drain();
  EXPECT_TRUE(MouseHolds(image));
  EXPECT_EQ(notices.size(), 1u);
  // The window shows the last step until it closes a moment later.
  EXPECT_TRUE(WindowShown(ui::WindowId::kUpgradeProgress));
  EXPECT_EQ(toolkit.GetText({ui::WindowId::kUpgradeProgress, upgrade_window::kText}), Text(593) + ": 100%");
  toolkit.Advance(std::chrono::milliseconds(600));
  EXPECT_FALSE(WindowShown(ui::WindowId::kUpgradeProgress));
  EXPECT_FALSE(std::filesystem::exists(home / "data" / "temp" / "firmware" / "firmware     -106.bin"));
}

// A check the user asks for that cannot reach the server says why on its
// line and takes the offer shown before away.
TEST_F(UpdatePageTest, AFailedCheckSaysWhyAndRemovesAStaleOffer) {
  server.Serve("/center/version", "1.0.2");
  ConnectWatched("korvane_arc_8k");
  EXPECT_EQ(toolkit.GetText(kSoftwareOffer), Text(582) + ": v1.0.2");
  EXPECT_TRUE(toolkit.IsEnabled(kInstallSoftware));

  server.Serve("/center/version", "gone", 503);
  EXPECT_TRUE(toolkit.Click(kSettingsCheckSoftware));
  Drain();
  const std::string line = Text(783) + ": the server answered 503";
  EXPECT_EQ(toolkit.GetText(kSoftwareOffer), line);
  EXPECT_EQ(toolkit.GetText(kSettingsSoftwareOffer), line);
  EXPECT_FALSE(toolkit.IsEnabled(kInstallSoftware));
  EXPECT_TRUE(toolkit.ModalRuns().empty()) << "one line, no message box";
}

TEST_F(UpdatePageTest, TheSwitchTurnsTheAutomaticChecksOff) {
  server.Serve("/center/version", "1.0.2");
  OfferFirmware();
  StartWatched();
  EXPECT_TRUE(toolkit.IsChecked(kAutomaticUpdateChecks));
  EXPECT_TRUE(toolkit.Click(kAutomaticUpdateChecks));
  EXPECT_EQ(context->Settings().Read("update_check_auto").value, "0");
  controller->Shutdown();
  controller.reset();
  notices.clear();

  // A day later, with the switch off, neither server is asked.
  today += 2 * 24 * 3600;
  const auto requests = server.Requests().size();
  ConnectWatched("korvane_arc_8k");
  EXPECT_FALSE(toolkit.IsChecked(kAutomaticUpdateChecks));
  EXPECT_EQ(server.Requests().size(), requests);
  EXPECT_TRUE(notices.empty());
  // The user's own check still runs.
  EXPECT_TRUE(toolkit.Click(kCheckSoftware));
  Drain();
  EXPECT_EQ(server.Requests().size(), requests + 1);
}

// An exit request: the window manager's close, the tray's Exit, a second
// start's request to end.
struct ExitRequest {
  const char* name;
  int message;
  std::int64_t wparam;
  std::int64_t lparam;
};

class UpdatePageExitTest : public UpdatePageTest, public ::testing::WithParamInterface<ExitRequest> {};

// Each exit says that a firmware upgrade is running and how long it has
// left, and the program ends only once the image went out whole.
TEST_P(UpdatePageExitTest, AnExitDuringAFlashWaitsForIt) {
  const std::string image = OfferFirmware(40000);
  ConnectWatched("korvane_arc_8k");
  // About 830 reports of 2 ms each.
  bus.SlowUpdateWrites(mouse, std::chrono::milliseconds(2));
  AnswerNextQuestion(message_box::kConfirm);
  ASSERT_TRUE(toolkit.Click(kUpgradeFirmware));
  ASSERT_TRUE(PumpUntil([&] { return bus.State(mouse).update.packets > 0; }));

  std::string told;
  toolkit.ScriptModal(ui::WindowId::kMessageBox, [&] {
    told = ShownTitle() + " | " + ShownMessage();
    // The message stays until the upgrade is over and the program ends.
    EXPECT_TRUE(PumpUntil([&] { return toolkit.ExitCode().has_value(); }));
  });
  controller->OnWindowMessage(GetParam().message, GetParam().wparam, GetParam().lparam);
  EXPECT_EQ(told.rfind(Text(784) + " | " + Text(785) + "\n\n" + Text(786) + ": ", 0), 0u) << told;
  EXPECT_EQ(told.back(), 's');
  EXPECT_EQ(toolkit.ExitCode(), 0);
  EXPECT_TRUE(MouseHolds(image));
  EXPECT_FALSE(ReadUnfinishedFlash(context->Settings()));
}

INSTANTIATE_TEST_SUITE_P(Exits, UpdatePageExitTest,
                         ::testing::Values(ExitRequest{"Close", ui::msg::kClose, 0, 0},
                                           ExitRequest{"TrayExit", ui::msg::kCommand, ui::command::kExit, 0},
                                           ExitRequest{"SecondStart", ui::msg::kExternalExit, 0, 610}),
                         [](const ::testing::TestParamInfo<ExitRequest>& info) { return info.param.name; });

// However the program comes to end, its shutdown waits for the image.
TEST_F(UpdatePageTest, TheShutdownWaitsForAFlash) {
  const std::string image = OfferFirmware(40000);
  ConnectWatched("korvane_arc_8k");
  bus.SlowUpdateWrites(mouse, std::chrono::milliseconds(2));
  AnswerNextQuestion(message_box::kConfirm);
  ASSERT_TRUE(toolkit.Click(kUpgradeFirmware));
  ASSERT_TRUE(PumpUntil([&] { return bus.State(mouse).update.packets > 0; }));
  EXPECT_TRUE(controller->Shutdown());
  EXPECT_TRUE(MouseHolds(image));
}

// Cancel in the upgrade window stops the download; nothing reaches the mouse.
TEST_F(UpdatePageTest, TheUpgradeWindowCancelsTheDownload) {
  server.Serve("/firmware/korvane_arc_8k/mouse/version", "106");
  server.ServeSlow("/firmware/korvane_arc_8k/mouse/firmware-106.zip", 1 << 20, 1024, std::chrono::milliseconds(20));
  ConnectWatched("korvane_arc_8k");
  AnswerNextQuestion(message_box::kConfirm);
  ASSERT_TRUE(toolkit.Click(kUpgradeFirmware));
  EXPECT_TRUE(toolkit.IsEnabled({ui::WindowId::kUpgradeProgress, upgrade_window::kCancel}));
  EXPECT_TRUE(toolkit.Click({ui::WindowId::kUpgradeProgress, upgrade_window::kCancel}));
  Drain();
  EXPECT_FALSE(WindowShown(ui::WindowId::kUpgradeProgress));
  EXPECT_FALSE(bus.State(mouse).update.started);
  EXPECT_TRUE(toolkit.ModalRuns().size() == 1u) << "only the question: a cancelled upgrade is no failure";
}

// A flash that began and never ended (the program was killed) is offered
// again at the next start; Cancel is the question's default answer.
TEST_F(UpdatePageTest, AnUnfinishedFlashIsOfferedAgainAtTheNextStart) {
  const std::string image = OfferFirmware();
  mouse = Plug(sim::Preset::kWired, "korvane_arc_8k").back();
  const std::string path = bus.InterfacePath(mouse, sim::VirtualBus::kUpdateInterface);
  const auto ids = path.substr(path.find("VID_"));
  RecordUnfinishedFlash(context->Settings(), {201,
                                              static_cast<std::uint16_t>(std::stoul(ids.substr(4, 4), nullptr, 16)),
                                              static_cast<std::uint16_t>(std::stoul(ids.substr(13, 4), nullptr, 16)),
                                              "106",
                                              {}});
  std::string asked;
  toolkit.ScriptModal(ui::WindowId::kMessageBox, [&] {
    asked = ShownMessage();
    EXPECT_TRUE(toolkit.PressEnter(ui::WindowId::kMessageBox));
  });
  StartWatched();
  Drain();
  EXPECT_EQ(asked, Text(788) + "\n" + Text(551) + ": v1.06");
  EXPECT_FALSE(bus.State(mouse).update.started);
  EXPECT_TRUE(ReadUnfinishedFlash(context->Settings()));
  controller->Shutdown();
  controller.reset();

  AnswerNextQuestion(message_box::kConfirm);
  StartWatched();
  Drain();
  Drain();
  EXPECT_TRUE(MouseHolds(image));
  EXPECT_FALSE(ReadUnfinishedFlash(context->Settings()));
}

TEST_F(UpdatePageTest, AFailedUpgradeIsTold) {
  server.Serve("/firmware/korvane_arc_8k/mouse/version", "106");
  // The package's digest does not match: nothing is flashed.
  Publish("/firmware/korvane_arc_8k/mouse/firmware-106.zip", "firmware     -106.bin", "image", false);
  ConnectWatched("korvane_arc_8k");
  AnswerNextQuestion(message_box::kConfirm);
  EXPECT_TRUE(toolkit.Click(kUpgradeFirmware));
  Drain();
  EXPECT_FALSE(bus.State(mouse).update.started);
  EXPECT_FALSE(WindowShown(ui::WindowId::kUpgradeProgress));
  EXPECT_EQ(ShownTitle(), Text(753));
  EXPECT_EQ(ShownMessage(), Text(755));
}

TEST_F(UpdatePageTest, NoNewerFirmwareIsOfferedNothing) {
  server.Serve("/firmware/korvane_arc_8k/mouse/version", "1.05");
  ConnectWatched("korvane_arc_8k");
  EXPECT_EQ(toolkit.GetText(kFirmwareOffer), Text(580));
  EXPECT_FALSE(toolkit.IsEnabled(kUpgradeFirmware));
  EXPECT_TRUE(toolkit.ModalRuns().empty());
  EXPECT_TRUE(notices.empty());
}

// The answer of one check the user asked for arrives while the other's
// question is open: they are asked one after the other.
TEST_F(UpdatePageTest, TwoOffersAreAskedOneAfterTheOther) {
  ConnectWatched("korvane_arc_8k");
  server.Serve("/firmware/korvane_arc_8k/mouse/version", "106");
  server.Serve("/center/version", "1.0.2");
  std::vector<std::string> titles;
  toolkit.ScriptModal(ui::WindowId::kMessageBox, [&] {
    titles.push_back(ShownTitle());
    EXPECT_TRUE(PumpUntil([&] {
      return std::count(finished.begin(), finished.end(), std::pair{kTaskCheckSoftware, true}) > 0;
    }));
    toolkit.Click({ui::WindowId::kMessageBox, message_box::kCancel});
  });
  toolkit.ScriptModal(ui::WindowId::kMessageBox, [&] {
    titles.push_back(ShownTitle());
    toolkit.Click({ui::WindowId::kMessageBox, message_box::kCancel});
  });
  EXPECT_TRUE(toolkit.Click(kCheckFirmware));
  EXPECT_TRUE(toolkit.Click(kCheckSoftware));
  Drain();
  EXPECT_EQ(titles, (std::vector<std::string>{Text(551), Text(581)}));
}

TEST_F(UpdatePageTest, ASoftwareUpdateIsDownloadedAndHandedToTheDesktop) {
  server.Serve("/center/version", "1.0.2");
  Publish("/center/Mouse-Setup-1.0.2.zip", "Mouse-Setup-1.0.2.deb", "installer");
  StartWatched();
  Drain();
  AnswerNextQuestion(message_box::kConfirm);
  EXPECT_TRUE(toolkit.Click(kInstallSoftware));
  Drain();
  ASSERT_EQ(opened_installers.size(), 1u);
  EXPECT_EQ(opened_installers[0], home / "data" / "temp" / "software" / "Mouse-Setup-1.0.2.deb");
  EXPECT_EQ(ReadFileBytes(opened_installers[0]), "installer");
  EXPECT_EQ(toolkit.ExitCode(), 0);
  EXPECT_FALSE(WindowShown(ui::WindowId::kDownloadProgress));
}

TEST_F(UpdatePageTest, AWrongDigestInstallsNothingAndSaysWhy) {
  server.Serve("/center/version", "1.0.2");
  Publish("/center/Mouse-Setup-1.0.2.zip", "Mouse-Setup-1.0.2.deb", "installer", false);
  StartWatched();
  Drain();
  AnswerNextQuestion(message_box::kConfirm);
  EXPECT_TRUE(toolkit.Click(kInstallSoftware));
  Drain();
  EXPECT_TRUE(opened_installers.empty());
  EXPECT_FALSE(toolkit.ExitCode().has_value());
  EXPECT_EQ(ShownMessage(), Text(755));
  EXPECT_EQ(toolkit.GetText(kSoftwareOffer), Text(582) + ": v1.0.2");
  EXPECT_TRUE(toolkit.IsEnabled(kInstallSoftware));
}

}  // namespace
}  // namespace korvane::test
