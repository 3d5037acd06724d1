/*
 * Drives DeviceMainDlg through the fixture's FakeToolkit and virtual bus, checking what each
 * click, window message or device event leaves on screen, in settings, on the simulated mouse and
 * in the list of finished tasks. Most tests call Start, which runs OnInitDialog and waits for the
 * startup scan, and then Drain before reading finished, so that queued work has run and Ran and
 * Succeeded are current. ControllerOnCopiedResources builds the controller on a copy of the
 * resources that a test edits before Start. The AutostartEntry and DesktopChoices tests exercise
 * those helpers on their own, with no controller.
 */
#include <algorithm>
#include <fstream>
#include <sstream>

#include "app/desktop_choices.hpp"
#include "catalog/current_model.hpp"
#include "common/text_ids.hpp"
#include "controller_fixture.hpp"
#include "platform/application_id.hpp"
#include "store/profile_table.hpp"
#include "ui/event_codes.hpp"
#include "ui/message_box.hpp"
#include "ui/window_messages.hpp"

namespace korvane::test {
namespace {

using namespace ui::ctl;

TEST_F(ControllerTest, FirstStartStoresModel101AndShowsHome) {
  // Written before Start, so the check below shows the startup scan replacing a stored type rather
  // than just never setting one.
  context->Settings().WriteAppSetting("DeviceType", "201");
  Start();
  // No mouse is plugged, so the scan keeps the first model.
  EXPECT_EQ(GetCurrentType(context->Settings()), 101);
  // Tab 0 is the home page; the device pages begin at tab 1, as the next test expects after a
  // pick.
  EXPECT_EQ(toolkit.Selection(kTabStrip), 0);
  EXPECT_FALSE(toolkit.IsVisible(kTabBackground));
  EXPECT_TRUE(toolkit.HasTrayIcon());
  // One list row per catalog model, whether or not a mouse of that model is plugged.
  EXPECT_EQ(toolkit.Items(kDeviceList).size(), controller->Catalog().models.size());
  EXPECT_EQ(toolkit.GetText(kConnectionState), Text(50));
}

TEST_F(ControllerTest, PickingAModelOpensTheDevicePagesWithItsConnection) {
  struct Case {
    sim::Preset preset;
    int status;
    bool selection_task;
  };
  // The wired preset shows online under interface index 0 and needs no selection task; the
  // receiver shows under index 1, and picking it queues kTaskSelectDevice.
  for (const Case& c : {Case{sim::Preset::kWired, 51, false}, Case{sim::Preset::kReceiver, 52, true}}) {
    SCOPED_TRACE(static_cast<int>(c.preset));
    // Each case starts from nothing: TearDown shuts the previous controller down and unplugs its
    // devices, reset destroys it, and clearing finished makes Ran report this case only.
    TearDown();
    controller.reset();
    finished.clear();
    Plug(c.preset);
    Start();
    Drain();
    const int type = controller->State().current_type;
    // The key pairs the device type with the preset's interface index; the row must be online
    // before the pick.
    ASSERT_TRUE(toolkit.State(kDeviceList).device_online.count({type, c.preset == sim::Preset::kWired ? 0 : 1}));
    // Cleared so that Ran below sees only the tasks the pick itself queued.
    finished.clear();

    ASSERT_TRUE(toolkit.Choose(kDeviceList, ListIndexOf(type)));
    Drain();
    EXPECT_EQ(toolkit.GetText(kConnectionState), Text(c.status));
    EXPECT_EQ(Ran(kTaskSelectDevice), c.selection_task);
    EXPECT_EQ(toolkit.Selection(kTabStrip), 1);
    EXPECT_TRUE(toolkit.IsVisible(kTabStrip));
    EXPECT_TRUE(toolkit.IsVisible(kProfileButton));
    // The profile button shows its label followed by the current profile, which is 1 right after a
    // connect.
    EXPECT_EQ(toolkit.GetText(kProfileButton), Text(61) + " 1");
    for (const auto id : bus.Devices()) bus.Unplug(id);
  }
}

// With a wired mouse of one model and a receiver of another, picking the
// receiver's model right after the wired one opens it as a receiver, before
// the rescan has made the receiver the current interface.
TEST_F(ControllerTest, PickingAModelTakesTheConnectionModeOfItsRow) {
  // The wired mouse's model lists as device type 201 and the receiver's as 202, as the ListIndexOf
  // calls below rely on.
  Plug(sim::Preset::kWired, "korvane_arc_8k");
  Plug(sim::Preset::kReceiver, "korvane_arc_mini");
  Start();
  Drain();
  ASSERT_TRUE(toolkit.Choose(kDeviceList, ListIndexOf(201)));
  Drain();
  ASSERT_EQ(toolkit.GetText(kConnectionState), Text(51));
  finished.clear();
  ASSERT_TRUE(toolkit.Choose(kDeviceList, ListIndexOf(202)));
  // Checked before Drain: the connection text follows the chosen row at the pick itself, not after
  // the queued selection task.
  EXPECT_EQ(toolkit.GetText(kConnectionState), Text(52));
  Drain();
  EXPECT_TRUE(Ran(kTaskSelectDevice));
}

TEST_F(ControllerTest, PickingAModelWithoutAMouseTellsSoAndStaysHome) {
  Start();
  // Row 0's model has no plugged mouse, so the pick is refused with a message and the tab strip
  // stays on home.
  ASSERT_TRUE(toolkit.Choose(kDeviceList, 0));
  EXPECT_EQ(ShownTitle(), Text(57));
  EXPECT_EQ(ShownMessage(), Text(56));
  EXPECT_EQ(toolkit.Selection(kTabStrip), 0);
}

TEST_F(ControllerTest, FactoryResetAsksAndQueuesOnlyWhenConfirmedWithAMouse) {
  Start();
  // Without a mouse: a notice and nothing queued.
  EXPECT_TRUE(toolkit.Click(kRestoreDefaults));
  EXPECT_EQ(ShownTitle(), Text(576));
  EXPECT_EQ(ShownMessage(), Text(57));
  // Drains first, so a reset the click had queued would have run and shown up in finished.
  Drain();
  EXPECT_FALSE(Ran(kTaskFactoryReset));

  const auto ids = Plug(sim::Preset::kWired);
  // Delivered by hand with the interface kind, the one kind that queues a rescan, so the mouse is
  // linked once Drain returns.
  controller->OnDeviceChange(ui::device_change::kArrival, ui::device_change::kInterfaceKind,
                             bus.InterfacePath(ids[0], 2));
  Drain();
  ASSERT_TRUE(controller->State().mouse_linked);

  // Refused, by Cancel or by Enter, whose default is Cancel: nothing.
  for (const bool enter : {false, true}) {
    // The script answers the confirmation box from inside its modal run; the click below opens it.
    toolkit.ScriptModal(ui::WindowId::kMessageBox, [&] {
      EXPECT_TRUE(enter ? toolkit.PressEnter(ui::WindowId::kMessageBox)
                        : toolkit.Click({ui::WindowId::kMessageBox, message_box::kCancel}));
    });
    // Each restore button goes through the same confirmation; this pass uses the settings page's.
    EXPECT_TRUE(toolkit.Click(kSettingsRestoreDefaults));
    EXPECT_EQ(ShownTitle(), Text(570));
    Drain();
    EXPECT_FALSE(Ran(kTaskFactoryReset)) << (enter ? "Enter" : "Cancel");
  }

  // Confirmed: the reset runs and the save tip shows.
  toolkit.ScriptModal(ui::WindowId::kMessageBox, [&] {
    toolkit.Click({ui::WindowId::kMessageBox, message_box::kConfirm});
  });
  EXPECT_TRUE(toolkit.Click(kDeviceRestoreDefaults));
  // The save tip shows as soon as the confirmed click returns, before the reset task has run.
  EXPECT_NE(toolkit.GetWindowState(ui::WindowId::kSaveTip), ui::WindowState::kHidden);
  Drain();
  EXPECT_TRUE(Succeeded(kTaskFactoryReset));

  // A model that shows no save tips shows none for the reset either.
  toolkit.ShowWindow(ui::WindowId::kSaveTip, ui::WindowState::kHidden);
  // Copies the model, clears save_tip_shown and stores it back, so the next reset runs with the
  // flag off.
  DeviceModel quiet = controller->Model().Get();
  quiet.save_tip_shown = false;
  controller->Model().Set(quiet);
  EXPECT_TRUE(toolkit.Click(kDeviceRestoreDefaults));
  EXPECT_EQ(toolkit.GetWindowState(ui::WindowId::kSaveTip), ui::WindowState::kHidden);
  Drain();
}

TEST_F(ControllerTest, AMessageBoxKeepsItsAnswerWhileTheWorkerPostsChanges) {
  Plug(sim::Preset::kWired);
  Start();
  Drain();
  finished.clear();
  // While the confirmation box is up, a select-device task runs on the worker and its changes
  // reach the UI thread; the box must still return Confirm afterwards so that the reset is queued.
  toolkit.ScriptModal(ui::WindowId::kMessageBox, [&] {
    controller->Queue().Push(kTaskSelectDevice);
    ASSERT_TRUE(PumpUntil([&] { return Ran(kTaskSelectDevice); }));
    toolkit.Click({ui::WindowId::kMessageBox, message_box::kConfirm});
  });
  // With the mouse linked, this restore button asks before it queues anything.
  EXPECT_TRUE(toolkit.Click(kRestoreDefaults));
  Drain();
  EXPECT_TRUE(Succeeded(kTaskFactoryReset));
}

TEST_F(ControllerTest, UpdateCheckButtons) {
  Start();
  Drain();
  finished.clear();
  // No model is loaded, so there is no firmware address to check.
  EXPECT_TRUE(toolkit.Click(kCheckFirmware));
  EXPECT_EQ(ShownTitle(), Text(551));
  EXPECT_EQ(ShownMessage(), Text(580));
  Drain();
  EXPECT_FALSE(Ran(kTaskCheckFirmware));
  // Both software buttons check the update server.
  for (const int button : {kCheckSoftware, kSettingsCheckSoftware}) {
    finished.clear();
    EXPECT_TRUE(toolkit.Click(button));
    Drain();
    EXPECT_TRUE(Ran(kTaskCheckSoftware));
    EXPECT_FALSE(Ran(kTaskCheckFirmware));
  }
}

TEST_F(ControllerTest, AboutBoxNamesTheProgramAndTheMouseFirmwareOnce) {
  // Connect plugs and opens a wired korvane_arc_8k, so the firmware line shows that simulated
  // mouse's version.
  Connect("korvane_arc_8k");
  std::vector<std::string> shown;
  toolkit.ScriptModal(ui::WindowId::kAbout, [&] {
    shown = {toolkit.Window(ui::WindowId::kAbout).title,
             toolkit.GetText({ui::WindowId::kAbout, ui::ctl::about::kDeviceVersion}),
             toolkit.GetText({ui::WindowId::kAbout, ui::ctl::about::kFirmwareVersion})};
  });
  // Posts the About command as the main window would get it; one Pump delivers it, and the
  // scripted box records its texts while open.
  toolkit.PostMessage(ui::WindowId::kMain, ui::msg::kCommand, ui::command::kAbout, 0);
  toolkit.Pump();
  EXPECT_EQ(shown, (std::vector<std::string>{"Korvane Center", "Korvane Center v1.0.1", Text(16) + ": v1.05"}));
}

TEST_F(ControllerTest, LeavingTheSettingsPageWithoutAnInterfaceShowsHome) {
  Start();
  EXPECT_TRUE(toolkit.Click(kSettings));
  EXPECT_TRUE(toolkit.IsVisible(ui::ctl::kSettingsPage));
  // The frame's maximise button hides while the settings page shows, and returns with home.
  EXPECT_FALSE(toolkit.IsVisible(kMaximise));
  EXPECT_TRUE(toolkit.Click(kSettingsReturn));
  EXPECT_FALSE(toolkit.IsVisible(ui::ctl::kSettingsPage));
  EXPECT_TRUE(toolkit.IsVisible(kMaximise));
  EXPECT_TRUE(toolkit.IsVisible(kHomePage));
  EXPECT_EQ(toolkit.Selection(kTabStrip), 0);
  EXPECT_FALSE(toolkit.IsVisible(kTabStrip));
}

TEST_F(ControllerTest, LeavingTheSettingsPageReturnsToTheDevicePageLeft) {
  Connect("korvane_arc_8k");
  // Finds the performance tab by its data rather than by a fixed index.
  const auto tabs = toolkit.Items(kTabStrip);
  const auto performance = std::find_if(tabs.begin(), tabs.end(),
                                        [](const ui::ListItem& tab) { return tab.data == ui::ctl::tab::kPerformance; });
  ASSERT_NE(performance, tabs.end());
  const int index = static_cast<int>(performance - tabs.begin());
  ASSERT_TRUE(toolkit.Choose(kTabStrip, index));
  EXPECT_TRUE(toolkit.Click(kSettings));
  EXPECT_TRUE(toolkit.Click(kSettingsReturn));
  EXPECT_EQ(toolkit.Selection(kTabStrip), index);
  EXPECT_TRUE(toolkit.IsVisible(kTabStrip));
}

TEST_F(ControllerTest, OpeningTheMouseAgainLandsOnThePageLastUsed) {
  Connect("korvane_arc_8k");
  // A first connect lands on the buttons tab.
  EXPECT_EQ(toolkit.Items(kTabStrip).at(toolkit.Selection(kTabStrip)).data, ui::ctl::tab::kButtons)
      << "the buttons page the first time";
  const auto tabs = toolkit.Items(kTabStrip);
  const auto macros =
      std::find_if(tabs.begin(), tabs.end(), [](const ui::ListItem& tab) { return tab.data == ui::ctl::tab::kMacros; });
  ASSERT_NE(macros, tabs.end());
  const int index = static_cast<int>(macros - tabs.begin());
  ASSERT_TRUE(toolkit.Choose(kTabStrip, index));
  // Tab 0 goes home and hides the strip; opening the mouse again from the device list must bring
  // back the macros tab chosen before.
  ASSERT_TRUE(toolkit.Choose(kTabStrip, 0));
  ASSERT_FALSE(toolkit.IsVisible(kTabStrip));
  ASSERT_TRUE(toolkit.Choose(kDeviceList, ListIndexOf(controller->State().current_type)));
  EXPECT_EQ(toolkit.Selection(kTabStrip), index);
}

TEST_F(ControllerTest, OnlyInterfaceArrivalsQueueARescan) {
  Start();
  // The test delivers the device changes itself, not the bus.
  bus.SetListener(nullptr);
  const auto ids = Plug(sim::Preset::kWired);
  const std::string path = bus.InterfacePath(ids[0], 2);
  for (const int kind : {2, 3}) {  // a volume, a port
    controller->OnDeviceChange(ui::device_change::kArrival, kind, path);
  }
  Drain();
  // Volume and port arrivals reach the controller, yet neither queues kTaskArrivalScan nor links
  // the mouse.
  EXPECT_FALSE(Ran(kTaskArrivalScan));
  EXPECT_FALSE(controller->State().mouse_linked);

  controller->OnDeviceChange(ui::device_change::kArrival, ui::device_change::kInterfaceKind, path);
  Drain();
  EXPECT_TRUE(Ran(kTaskArrivalScan));
  EXPECT_TRUE(controller->State().mouse_linked);
  EXPECT_EQ(toolkit.OnlineDeviceCount(kDeviceList), 1);
}

TEST_F(ControllerTest, UnpluggingTheOpenMouseReturnsHome) {
  const auto ids = Plug(sim::Preset::kWired);
  Start();
  Drain();
  ASSERT_TRUE(toolkit.Choose(kDeviceList, ListIndexOf(controller->State().current_type)));
  ASSERT_TRUE(toolkit.IsVisible(kTabStrip));

  // The bus reports the removal on its own thread; it reaches the window
  // through the toolkit's queue.
  bus.Unplug(ids[0]);
  // PumpUntil rather than Drain, since the removal comes from the bus thread; the test waits for
  // the refresh task it causes.
  EXPECT_TRUE(PumpUntil([&] { return Ran(kTaskRemovalRefresh); }));
  EXPECT_FALSE(controller->State().mouse_linked);
  EXPECT_EQ(toolkit.Selection(kTabStrip), 0);
  EXPECT_FALSE(toolkit.IsVisible(kTabStrip));
  EXPECT_EQ(toolkit.GetText(kConnectionState), Text(50));
  EXPECT_EQ(toolkit.OnlineDeviceCount(kDeviceList), 0);
}

TEST_F(ControllerTest, UnknownControlsAndCodesAreNotHandled) {
  Start();
  toolkit.AddControl(999);
  // Deliver reports whether a handler took the event; control 999 is declared but nothing handles
  // it.
  EXPECT_FALSE(toolkit.Deliver(999, ui::event::kClick));
  // Click-only controls ignore other codes; "every" controls take them.
  EXPECT_FALSE(toolkit.Deliver(kSettings, ui::event::kTextChanged));
  EXPECT_TRUE(toolkit.Deliver(kKeyField, ui::event::kTextChanged));
  // A feature page takes over its control's events.
  controller->RouteTo(kDpiApply, [&](int, std::int64_t) {
    toolkit.SetText(kDpiApply, "applied");
    return true;
  });
  EXPECT_TRUE(toolkit.Click(kDpiApply));
  EXPECT_EQ(toolkit.GetText(kDpiApply), "applied");
  // A modifier box changes nothing but itself (and the key field's text).
  EXPECT_TRUE(toolkit.Click(kModifierCtrl));
  EXPECT_EQ(toolkit.Selection(kTabStrip), 0);
  EXPECT_FALSE(toolkit.IsVisible(ui::ctl::kSettingsPage));
}

TEST_F(ControllerTest, FrameButtonsAndLinks) {
  Start();
  // The button toggles between maximised and normal, swapping its image each time.
  EXPECT_TRUE(toolkit.Click(kMaximise));
  EXPECT_EQ(toolkit.GetWindowState(ui::WindowId::kMain), ui::WindowState::kMaximised);
  EXPECT_EQ(toolkit.State(kMaximise).image, "sysbtn_restore.png");
  EXPECT_TRUE(toolkit.Click(kMaximise));
  EXPECT_EQ(toolkit.GetWindowState(ui::WindowId::kMain), ui::WindowState::kNormal);
  EXPECT_EQ(toolkit.State(kMaximise).image, "sysbtn_maximize.png");
  EXPECT_TRUE(toolkit.Click(kMinimise));
  EXPECT_EQ(toolkit.GetWindowState(ui::WindowId::kMain), ui::WindowState::kMinimised);

  const DeviceCatalog& catalog = controller->Catalog();
  // The click order fixes the order of opened links; kWebsite and kWebsiteLink both open the
  // website URL.
  for (const int link : {kWebsite, kFeedback, kQuestions, kWebsiteLink}) toolkit.Click(link);
  EXPECT_EQ(toolkit.OpenedLinks(),
            (std::vector<std::string>{catalog.website_url, catalog.feedback_url, catalog.qa_url, catalog.website_url}));
}

TEST_F(ControllerTest, CloseButtonEndsTheProgramUnlessExitModeHidesToTray) {
  Start();
  // Choosing hide-to-tray stores exit_mode 1 at once.
  EXPECT_TRUE(toolkit.Click(kExitHidesToTray));
  EXPECT_EQ(context->Settings().Read("exit_mode").value, "1");
  toolkit.ShowWindow(ui::WindowId::kMain, ui::WindowState::kNormal);
  EXPECT_TRUE(toolkit.Click(kClose));
  EXPECT_EQ(toolkit.GetWindowState(ui::WindowId::kMain), ui::WindowState::kHidden);
  // No exit code: the program goes on with its window hidden.
  EXPECT_FALSE(toolkit.ExitCode());
  // A left press on the tray icon brings the window back to normal.
  controller->OnWindowMessage(ui::msg::kTrayCallback, 0, ui::tray::kLeftDown);
  EXPECT_EQ(toolkit.GetWindowState(ui::WindowId::kMain), ui::WindowState::kNormal);

  // "exit_mode" absent: the close button ends the program with code 0.
  std::filesystem::remove(context->Settings().Folder() / "settings.ini");
  EXPECT_TRUE(toolkit.Click(kClose));
  EXPECT_EQ(toolkit.ExitCode(), 0);
  EXPECT_FALSE(toolkit.HasTrayIcon());
}

TEST_F(ControllerTest, WithoutATrayTheCloseButtonEndsTheProgramWhateverWasStored) {
  // With no tray, a stored exit_mode of 1 is overridden: the hide-to-tray box is hidden and the
  // close button exits.
  toolkit.SetTrayAvailable(false);
  context->Settings().WriteAppSetting("exit_mode", "1");
  Start();
  EXPECT_FALSE(toolkit.IsVisible(kExitHidesToTray)) << "no tray to hide to";
  EXPECT_TRUE(toolkit.IsChecked(kExitEndsProgram));
  EXPECT_TRUE(toolkit.Click(kClose));
  EXPECT_EQ(toolkit.ExitCode(), 0) << "a hidden window could not be found again";
}

TEST_F(ControllerTest, TrayMenuAndExternalExitEndTheProgram) {
  struct Case {
    int message;
    std::int64_t wparam;
    std::int64_t lparam;
    bool exits;
  };
  // The Exit command exits; an external exit message exits when its lparam is 610 and not when it
  // is 611, and only an exit removes the tray icon.
  for (const Case& c : {Case{ui::msg::kCommand, ui::command::kExit, 0, true},
                        Case{ui::msg::kExternalExit, 0, 610, true}, Case{ui::msg::kExternalExit, 0, 611, false}}) {
    SCOPED_TRACE(c.lparam);
    // A fresh toolkit and dialog per case, so one case's exit leaves no trace in the next.
    FakeToolkit fresh;
    // Built without OnInitDialog and with nullptr where Start passes &bus; the tray icon is added
    // by hand so that its removal can be checked.
    DeviceMainDlg dialog(fresh, *context, bus, nullptr, ControllerOptions{home / "autostart", "korvane"});
    fresh.AddTrayIcon("tip");
    dialog.OnWindowMessage(c.message, c.wparam, c.lparam);
    EXPECT_EQ(fresh.ExitCode().has_value(), c.exits);
    EXPECT_EQ(fresh.HasTrayIcon(), !c.exits);
  }
}

TEST_F(ControllerTest, AutostartEntryFollowsTheBoxes) {
  Start();
  // The entry's file name comes from kApplicationId, not from the window caption.
  const std::filesystem::path entry = home / "autostart" / (std::string(kApplicationId) + ".desktop");
  // Autostart starts unchecked, which keeps start-minimised disabled until autostart is checked.
  EXPECT_FALSE(toolkit.IsChecked(kAutostart));
  EXPECT_FALSE(toolkit.IsEnabled(kStartMinimised));
  EXPECT_TRUE(toolkit.IsChecked(kExitEndsProgram));

  EXPECT_TRUE(toolkit.Click(kAutostart));
  std::ifstream in(entry);
  std::stringstream content;
  content << in.rdbuf();
  // The Exec line holds the program path from Start's options plus -autorun; the line breaks on
  // both sides make the match a whole line.
  EXPECT_NE(content.str().find("\nExec=/opt/korvane/bin/korvane -autorun\n"), std::string::npos);
  EXPECT_NE(content.str().find(std::string("\nIcon=") + kApplicationId + "\n"), std::string::npos);
  EXPECT_TRUE(toolkit.IsEnabled(kStartMinimised));
  EXPECT_TRUE(toolkit.Click(kStartMinimised));
  EXPECT_EQ(context->Settings().Read("autorun_minimize").value, "1");

  // Unchecking removes the entry, resets autorun_minimize to 0 and unchecks and disables its box.
  EXPECT_TRUE(toolkit.Click(kAutostart));
  EXPECT_FALSE(std::filesystem::exists(entry));
  EXPECT_EQ(context->Settings().Read("autorun_minimize").value, "0");
  EXPECT_FALSE(toolkit.IsChecked(kStartMinimised));
  EXPECT_FALSE(toolkit.IsEnabled(kStartMinimised));
}

TEST(AutostartEntryTest, ExecLineQuotesWhatTheDesktopWouldSplit) {
  // A plain path needs no quotes; a space forces quotes; a percent sign is doubled even unquoted;
  // inside quotes, dollar, backquote and double quote each take a backslash that is doubled again,
  // so a backslash itself becomes four.
  EXPECT_EQ(AutostartEntry::ExecLine("/usr/bin/korvane"), "/usr/bin/korvane -autorun");
  EXPECT_EQ(AutostartEntry::ExecLine("/home/a b/korvane"), "\"/home/a b/korvane\" -autorun");
  EXPECT_EQ(AutostartEntry::ExecLine("/opt/100%/korvane"), "/opt/100%%/korvane -autorun");
  EXPECT_EQ(AutostartEntry::ExecLine("/opt/$x/korvane"), "\"/opt/\\\\$x/korvane\" -autorun");
  EXPECT_EQ(AutostartEntry::ExecLine(R"(/opt/a\b/korvane)"), R"("/opt/a\\\\b/korvane" -autorun)");
  EXPECT_EQ(AutostartEntry::ExecLine("/opt/`id`/\"q\"/korvane"), R"("/opt/\\`id\\`/\\"q\\"/korvane" -autorun)");
  // No escape carries these: a line break would begin an entry line of its
  // own (a second Exec=), the others reach whatever shows the entry.
  for (const char* program : {"/opt/korvane\nExec=/tmp/evil", "/opt/korvane\r", "/opt/a\tb/korvane",
                              "/opt/\x1b]0;x\x07/korvane", "/opt/\xc2\x85/korvane", "/opt/\xff/korvane"}) {
    // Refusal is nullopt, not a quoted or stripped string.
    EXPECT_EQ(AutostartEntry::ExecLine(program), std::nullopt) << program;
  }
}

// A program path no desktop entry can carry is refused: nothing is written,
// the box clears again and a message says why; so it is for a folder that
// cannot take the entry.
TEST(DesktopChoicesTest, AnEntryThatCannotBeWrittenIsToldAndTheBoxClears) {
  const struct {
    const char* name;
    std::string program;
    bool folder_is_a_file;
    int message;
  } cases[] = {
      {"a line break", "/opt/korvane\nExec=/tmp/evil", false, text_id::kAutostartUnsafePath},
      {"a terminal escape", "/opt/\x1b[2J/korvane", false, text_id::kAutostartUnsafePath},
      {"a folder that is a file", "/usr/bin/korvane", true, text_id::kAutostartNotWritten},
  };
  // Each case gets its own toolkit, folder and settings, so one refusal leaves nothing behind for
  // the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeToolkit toolkit;
    toolkit.AddCheckBox(kAutostart);
    toolkit.AddCheckBox(kStartMinimised);
    TempDir dir;
    const std::filesystem::path folder = dir / "autostart";
    // A plain file named autostart where the folder should be makes the entry unwritable though
    // the program path is plain.
    if (c.folder_is_a_file) dir.Write("autostart", "x");
    AppSettings settings(dir / "config");
    // The text lookup returns "T" plus the id, so the message box text tells which text id was
    // shown.
    DesktopChoices choices(
        toolkit, [](int id) { return "T" + std::to_string(id); }, settings,
        AutostartEntry(folder, "Korvane Center", c.program), [] { return false; });
    // Checks the box as a click would before SetAutostart, so the test sees the refusal clear it
    // again.
    toolkit.SetChecked(kAutostart, true);
    choices.SetAutostart(true);
    EXPECT_FALSE(toolkit.IsChecked(kAutostart));
    EXPECT_FALSE(toolkit.IsEnabled(kStartMinimised));
    EXPECT_EQ(toolkit.GetText({ui::WindowId::kMessageBox, message_box::kMessage}), "T" + std::to_string(c.message));
    if (!c.folder_is_a_file) {
      // Either no folder was made or it holds nothing; in the file case there is no folder to look
      // in.
      EXPECT_TRUE(!std::filesystem::exists(folder) || std::filesystem::is_empty(folder));
    }
  }
}

// An entry an earlier version named after the caption still counts, and
// either choice leaves only the entry named after the application id.
TEST(AutostartEntryTest, EntryNamedAfterTheCaptionIsTakenOver) {
  TempDir folder;
  const std::filesystem::path former = folder.path() / "Korvane Center.desktop";
  const AutostartEntry entry(folder.path(), "Korvane Center", "/usr/bin/korvane");
  // A bare file under the caption's name is enough for Exists to see an entry.
  std::ofstream(former) << "[Desktop Entry]\n";
  EXPECT_TRUE(entry.Exists());
  // Writing the entry named after the application id removes the caption-named one.
  ASSERT_EQ(entry.Write(), AutostartEntry::WriteResult::kWritten);
  EXPECT_FALSE(std::filesystem::exists(former));
  EXPECT_TRUE(std::filesystem::exists(entry.File()));

  // Made again so that Remove is seen to delete both names.
  std::ofstream(former) << "[Desktop Entry]\n";
  entry.Remove();
  EXPECT_FALSE(entry.Exists());
  EXPECT_FALSE(std::filesystem::exists(former));
}

TEST_F(ControllerTest, ProfileSwitchMessageMakesTheProfileCurrentAndWritesIt) {
  Plug(sim::Preset::kWired);
  Start();
  Drain();
  ASSERT_TRUE(controller->State().mouse_linked);
  // The requested profile travels in lparam.
  controller->OnWindowMessage(ui::msg::kProfileRequest, 0, 3);
  Drain();
  EXPECT_EQ(controller->State().current_profile, 3);
  EXPECT_EQ(GetActiveProfile(controller->Store()), 3);
  EXPECT_TRUE(Ran(kTaskWriteProfile));

  // A profile outside 1..4 changes nothing.
  controller->OnWindowMessage(ui::msg::kProfileRequest, 0, 9);
  // Checked before any Drain, against the profile 3 set above.
  EXPECT_EQ(controller->State().current_profile, 3);
}

TEST_F(ControllerTest, ProfileButtonOpensTheFourProfilesAndSwitches) {
  Start();
  EXPECT_TRUE(toolkit.Click(kProfileButton));
  // Without a mouse, the same notice as restore defaults.
  EXPECT_EQ(ShownTitle(), Text(576));
  EXPECT_EQ(ShownMessage(), Text(57));

  Plug(sim::Preset::kWired);
  // Queued by hand so the scan surely runs before Drain returns.
  controller->Queue().Push(kTaskArrivalScan);
  Drain();
  ASSERT_TRUE(controller->State().mouse_linked);
  std::size_t shown = 0;
  toolkit.ScriptModal(ui::WindowId::kProfile, [&] {
    shown = toolkit.Items({ui::WindowId::kProfile, profile::kList}).size();
    // Row 1 is profile 2.
    toolkit.Choose({ui::WindowId::kProfile, profile::kList}, 1);
  });
  EXPECT_TRUE(toolkit.Click(kProfileButton));
  EXPECT_EQ(shown, 4u);
  EXPECT_GE(toolkit.Window(ui::WindowId::kProfile).rect.top, toolkit.WorkArea().top)
      << "a button at the top of the screen opens the pop-up below it";
  // The dialog posts its request; handling it queues the profile write.
  toolkit.Pump();
  Drain();
  EXPECT_EQ(controller->State().current_profile, 2);
  EXPECT_TRUE(Ran(kTaskWriteProfile));
  EXPECT_EQ(toolkit.GetText(kProfileButton), Text(61) + " 2");
}

TEST_F(ControllerTest, LanguageSwitchReappliesEveryText) {
  // The front end fills the list with the offered languages.
  for (const int lcid : {1033, 1049}) {
    ui::ListItem item;
    item.data = lcid;
    toolkit.AddItem(kLanguageList, item);
  }
  const auto ids = Plug(sim::Preset::kWired);
  Start();
  Drain();
  // The version text of type 201's row under English, kept to compare after the switch.
  const std::string english_version = toolkit.State(kDeviceList).device_version.at(201);
  EXPECT_TRUE(english_version.starts_with(Text(17) + ": v")) << english_version;
  EXPECT_EQ(toolkit.Selection(kLanguageList), 0);
  // Row 1 carries lcid 1049; choosing it switches the language and reapplies the texts at once,
  // with no Drain.
  ASSERT_TRUE(toolkit.Choose(kLanguageList, 1));
  EXPECT_EQ(context->Language().CurrentLcid(), 1049);
  EXPECT_EQ(toolkit.GetText(kAutostart), Text(604));
  EXPECT_EQ(toolkit.GetText(kConnectionState), Text(51));
  EXPECT_EQ(toolkit.Items(kTabStrip)[0].text, Text(71));
  const std::string russian_version = toolkit.State(kDeviceList).device_version.at(201);
  // Texts now come from the new language, so the same prefix check holds while the whole string
  // differs.
  EXPECT_TRUE(russian_version.starts_with(Text(17) + ": v")) << russian_version;
  EXPECT_NE(russian_version, english_version);
}

// The controller on a copy of the shipped resources that a test changes
// first, in a temporary home; shut down when the test ends.
struct ControllerOnCopiedResources {
  ControllerOnCopiedResources() {
    // Copies the shipped resources to home/resources; a test edits that copy before Start reads
    // it.
    std::filesystem::copy(KORVANE_SOURCE_DATA, resources, std::filesystem::copy_options::recursive);
  }
  ~ControllerOnCopiedResources() {
    if (controller) controller->Shutdown();
  }

  // Builds the controller on the resources as they are now and opens its window.
  void Start() {
    AppContextOptions options;
    options.resources = resources;
    options.data_dir = home / "data";
    options.config_dir = home / "config";
    std::filesystem::create_directories(home / "config");
    context = std::make_unique<AppContext>(options);
    context->Language().SetCurrentLcid(1033);
    ui::AddMainTabs(toolkit, context->Language().Lookup());
    // Only the autostart folder and program name are given, and nullptr where the fixture passes
    // &bus.
    controller = std::make_unique<DeviceMainDlg>(toolkit, *context, bus, nullptr,
                                                 ControllerOptions{home / "autostart", "korvane"});
    controller->OnInitDialog();
  }

  // Declared before resources, which is built from it; members are initialised in declaration
  // order.
  TempDir home;
  const std::filesystem::path resources = home / "resources";
  std::unique_ptr<AppContext> context;
  FakeToolkit toolkit;
  sim::VirtualBus bus;
  std::unique_ptr<DeviceMainDlg> controller;
};

// Without config.xml the user is told the device list cannot be read, and
// which file it is, rather than only that no device is connected.
TEST(ControllerCatalogTest, AMissingDeviceListIsToldWithItsFile) {
  ControllerOnCopiedResources desktop;
  // Removed before Start, so the catalog fails to load while OnInitDialog runs.
  std::filesystem::remove(desktop.resources / "config.xml");
  desktop.Start();
  const FakeToolkit& toolkit = desktop.toolkit;
  const LanguageCatalog& language = desktop.context->Language();
  EXPECT_EQ(toolkit.GetText({ui::WindowId::kMessageBox, ui::ctl::message_box::kTitle}),
            language.GetText(text_id::kCatalogUnreadableTitle));
  const std::string message = toolkit.GetText({ui::WindowId::kMessageBox, ui::ctl::message_box::kMessage});
  // Matched as substrings, since the message holds both the text and the file path.
  EXPECT_NE(message.find(language.GetText(text_id::kCatalogUnreadable)), std::string::npos) << message;
  EXPECT_NE(message.find((desktop.resources / "config.xml").string()), std::string::npos) << message;
}

}  // namespace
}  // namespace korvane::test

namespace korvane::test {
namespace {

TEST_F(ControllerTest, ShutdownDuringASlowExchangeDoesNotWaitForIt) {
  const auto ids = Plug(sim::Preset::kWired);
  Start();
  Drain();
  // The log length before the exchange; once it grows, the worker has begun the profile write.
  const std::size_t commands = bus.State(ids[0]).log.size();
  // Every answer from this mouse now comes 1500 ms late, stalling the profile write and the reset
  // queued behind it.
  bus.DelayAnswers(ids[0], std::chrono::milliseconds(1500));
  controller->Queue().Push(kTaskWriteProfile);
  controller->Queue().Push(kTaskFactoryReset);
  // The worker is inside the profile write once the mouse has its first report.
  ASSERT_TRUE(PumpUntil([&] { return bus.State(ids[0]).log.size() > commands; }));
  EXPECT_FALSE(controller->Shutdown()) << "shutting down gives up on the slow exchange instead of waiting for it";
  // The tray icon is gone even though Shutdown gave up on the exchange.
  EXPECT_FALSE(toolkit.HasTrayIcon());
}

// A language file cut off half-way, before text 576 (the message box's
// title): the texts it lost show empty.
TEST(ControllerLanguageTest, HalfALanguageFileLeavesEmptyCaptions) {
  ControllerOnCopiedResources desktop;
  const std::filesystem::path file = desktop.resources / "language" / "1033.lan";
  // Reads the whole language file so it can be rewritten with only the lines before the first one
  // starting 576=.
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  in.close();
  std::ofstream(file, std::ios::trunc) << [&] {
    std::string half;
    // Keeps every line up to, not including, the first 576= line; with no such line the whole file
    // is kept.
    for (std::size_t i = 0; i < lines.size() && !lines[i].starts_with("576="); ++i) half += lines[i] + "\n";
    return half;
  }();

  desktop.Start();
  FakeToolkit& toolkit = desktop.toolkit;
  // The autostart caption, text 604 in the language test, shows empty.
  EXPECT_EQ(toolkit.GetText(ui::ctl::kAutostart), "");
  // Tab 0's label still equals whatever the cut file gives for text 71.
  EXPECT_EQ(toolkit.Items(ui::ctl::kTabStrip)[0].text, desktop.context->Language().GetText(71));
  // Restore without a mouse still shows its notice; only the title is empty.
  EXPECT_TRUE(toolkit.Click(ui::ctl::kRestoreDefaults));
  EXPECT_EQ(toolkit.GetText({ui::WindowId::kMessageBox, ui::ctl::message_box::kTitle}), "");
}

}  // namespace
}  // namespace korvane::test
