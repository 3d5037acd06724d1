#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "common/text_ids.hpp"
#include "frontend/qt/control_builder.hpp"
#include "frontend/qt/dialog_window.hpp"
#include "frontend/qt/dialogs.hpp"
#include "frontend/qt/qt_text.hpp"
#include "frontend/qt/qt_toolkit.hpp"
#include "ui/control_ids.hpp"

namespace korvane::qt {

// AboutDlg: close button, the 260 x 40 logo, two version lines and the
// copyright line at the bottom.
void BuildAboutBox(QtToolkit& toolkit) {
  namespace about = ui::ctl::about;
  constexpr ui::WindowId kWindow = ui::WindowId::kAbout;
  auto* window = new DialogWindow(toolkit, kWindow, {500, 300});
  window->setObjectName("aboutBox");
  ControlBuilder build(toolkit, kWindow);
  auto* column = new QVBoxLayout(window);
  column->setContentsMargins(16, 10, 16, 16);
  auto* top = new QHBoxLayout;
  // The stretch before the close button pushes it to the right edge of the top row.
  top->addStretch(1);
  QPushButton* close = build.Button(about::kClose, window, "close", "sysbtn_close.png", QStringLiteral("✕"));
  top->addWidget(close);
  // The title comes from a function that reads the toolkit's current text table. The same call
  // also sets the close button's accessible name, so both follow the language that is current when
  // it runs.
  window->SetTitle([&toolkit, close] {
    close->setAccessibleName(ToQ(toolkit.Text()(text_id::kClose)));
    return ToQ(toolkit.Text()(text_id::kAbout));
  });
  column->addLayout(top);
  column->addSpacing(30);
  QLabel* logo = build.Picture(about::kLogo, window, "logo.png", "dialogLogo");
  logo->setFixedSize(260, 40);
  // Without scaling, the picture keeps its own pixel size inside the fixed 260 x 40 box.
  logo->setScaledContents(false);
  column->addWidget(logo, 0, Qt::AlignHCenter);
  column->addSpacing(20);
  // The program with its version, then the mouse's firmware.
  for (const auto& [id, role] :
       {std::pair{about::kDeviceVersion, "aboutTitle"}, {about::kFirmwareVersion, "aboutLine"}}) {
    QLabel* line = build.Text(id, window, role);
    line->setAlignment(Qt::AlignCenter);
    column->addWidget(line);
  }
  column->addStretch(1);
  QLabel* copyright = build.Text(about::kCopyright, window, "aboutLine");
  copyright->setAlignment(Qt::AlignCenter);
  column->addWidget(copyright);
  // The window is registered last, once every child control exists.
  toolkit.RegisterWindow(kWindow, window);
}

}  // namespace korvane::qt
