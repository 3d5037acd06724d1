#pragma once

// The real main window driven by the controller against an in-process
// virtual mouse, for the GUI suites that work the window as a user does.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QPixmap>
#include <QThread>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/device_main_dlg.hpp"
#include "gui_fixture.hpp"
#include "sim/presets.hpp"
#include "sim/virtual_bus.hpp"
#include "ui/control_ids.hpp"

namespace korvane::test {

class ControllerGuiTest : public test::GuiTest {
 protected:
  sim::VirtualBus bus;
  std::unique_ptr<DeviceMainDlg> controller;
  std::vector<sim::VirtualBus::DeviceId> ids;

  // Plugs the preset's devices and starts the controller with the window shown.
  void Start(sim::Preset preset, std::optional<std::string> model = {}) {
    // Start-up makes the settings databases' folder before the window opens.
    std::filesystem::create_directories(context->DatabaseFolder());
    sim::PresetOptions options;
    options.preset = preset;
    options.model = std::move(model);
    for (sim::VirtualDevice& device : sim::BuildPreset(KORVANE_SOURCE_DATA, options).devices) {
      ids.push_back(bus.Add(device));
    }
    controller = std::make_unique<DeviceMainDlg>(*toolkit, *context, bus, &bus,
                                                 ControllerOptions{home / "autostart", "korvane"});
    toolkit->ShowWindow(ui::WindowId::kMain, ui::WindowState::kNormal);
    controller->OnInitDialog();
  }

  void TearDown() override {
    if (controller) controller->Shutdown();
    for (const auto id : bus.Devices()) bus.Unplug(id);
  }

  // Waits for the mouse, then opens its device pages from the device list.
  void OpenDevicePages() {
    ASSERT_TRUE(WaitFor([&] { return toolkit->OnlineDeviceCount(ui::ctl::kDeviceList) == 1; }));
    const int type = controller->State().current_type;
    const auto items = toolkit->Items(ui::ctl::kDeviceList);
    int index = -1;
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (items[i].data == type) index = static_cast<int>(i);
    }
    ASSERT_GE(index, 0);
    toolkit->SetSelection(ui::ctl::kDeviceList, index);
    ASSERT_TRUE(controller->OnControlEvent(ui::ctl::kDeviceList, 2, index));
  }

  int TabIndex(int item) const {
    const auto tabs = toolkit->Items(ui::ctl::kTabStrip);
    for (std::size_t i = 0; i < tabs.size(); ++i) {
      if (tabs[i].data == item) return static_cast<int>(i);
    }
    return -1;
  }

  // Lets Qt run the worker's posted events until the condition holds or 5 s pass.
  template <typename Condition>
  bool WaitFor(Condition condition) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
      if (timer.elapsed() > 5000) return false;
      QApplication::processEvents();
      QThread::msleep(5);
    }
    Settle();
    return true;
  }

  void Capture(const QString& name) {
    Settle();
    ASSERT_TRUE(toolkit->MainWindow()->grab().save(ScreenshotPath(name))) << name.toStdString();
  }

  // Runs open (which shows a menu or a modal window and returns when it
  // closes) and captures the main window with that window drawn over it,
  // then closes it.
  void CaptureOver(const QString& name, const std::function<void()>& open) {
    QTimer::singleShot(200, [&] {
      QWidget* window = toolkit->MainWindow();
      QWidget* shown =
          QApplication::activePopupWidget() ? QApplication::activePopupWidget() : QApplication::activeModalWidget();
      ASSERT_NE(shown, nullptr) << name.toStdString();
      QPixmap picture = window->grab();
      QPainter painter(&picture);
      painter.drawPixmap(shown->mapToGlobal(QPoint(0, 0)) - window->mapToGlobal(QPoint(0, 0)), shown->grab());
      painter.end();
      EXPECT_TRUE(picture.save(ScreenshotPath(name)));
      shown->close();
    });
    open();
    Settle();
  }
};

}  // namespace korvane::test
