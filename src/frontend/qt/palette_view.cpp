/*
 * Builds the colour palette dialog and registers it with the toolkit under its window id.
 * ControlBuilder makes each control by id: the close button, palette widget, preview swatch, three
 * channel fields with buddy labels, preset swatches and confirm button. The accessible names are
 * set inside the title callback, so they come from the toolkit's current text lookup each time
 * that callback runs.
 */
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>

#include "common/text_ids.hpp"
#include "frontend/qt/control_builder.hpp"
#include "frontend/qt/dialog_window.hpp"
#include "frontend/qt/dialogs.hpp"
#include "frontend/qt/palette_widget.hpp"
#include "frontend/qt/qt_text.hpp"
#include "frontend/qt/qt_toolkit.hpp"
#include "ui/control_ids.hpp"

namespace korvane::qt {

// MousePaletteDlg: 330 x 320; palette, preview, R/G/B fields of at most three
// characters, eight preset swatches (each named by its colour when it is
// given one) and the confirm button.
void BuildPaletteDialog(QtToolkit& toolkit) {
  namespace pal = ui::ctl::palette;
  constexpr ui::WindowId kWindow = ui::WindowId::kPalette;
  auto* window = new DialogWindow(toolkit, kWindow, {330, 320});
  ControlBuilder build(toolkit, kWindow);
  auto* column = new QVBoxLayout(window);
  column->setContentsMargins(16, 10, 16, 16);
  column->setSpacing(10);

  auto* top = new QHBoxLayout;
  top->addStretch(1);
  QPushButton* close = build.Button(pal::kClose, window, "close", "sysbtn_close.png", QStringLiteral("✕"));
  top->addWidget(close);
  column->addLayout(top);

  auto* middle = new QHBoxLayout;
  auto* palette = build.Add(pal::kPalette, new PaletteWidget(window));
  middle->addWidget(palette, 1);
  auto* fields = new QGridLayout;
  fields->setVerticalSpacing(6);
  QLabel* preview = build.Text(pal::kPreview, window, "swatch");
  preview->setFixedSize(64, 32);
  fields->addWidget(preview, 0, 0, 1, 2);
  std::array<QLineEdit*, 3> channels{};
  for (int i = 0; i < 3; ++i) {
    // Labels and fields take consecutive ids starting from kRedLabel and kRed, so i = 0, 1, 2
    // gives the red, green and blue rows. Those ids must stay consecutive and in that order.
    QLabel* label = build.Text(pal::kRedLabel + i, window);
    fields->addWidget(label, i + 1, 0);
    auto* edit = build.Add(pal::kRed + i, new QLineEdit(window));
    // The buddy ties each channel label to its field, for the label's mnemonic and for screen
    // readers.
    label->setBuddy(edit);
    channels[static_cast<std::size_t>(i)] = edit;
    edit->setProperty("role", "number");
    // Three characters hold any channel value up to 255.
    edit->setMaxLength(3);
    edit->setFixedWidth(56);
    fields->addWidget(edit, i + 1, 1);
  }
  middle->addLayout(fields);
  column->addLayout(middle, 1);

  auto* presets = new QHBoxLayout;
  presets->setSpacing(8);
  // One fixed-size swatch button for each id from kPresetFirst to kPresetLast, both ends included.
  for (int id = pal::kPresetFirst; id <= pal::kPresetLast; ++id) {
    QPushButton* swatch = build.Button(id, window, "swatch");
    swatch->setFixedSize(26, 26);
    presets->addWidget(swatch);
  }
  column->addLayout(presets);
  column->addWidget(build.Button(pal::kConfirm, window, "primary"), 0, Qt::AlignRight);
  // The widget pointers are captured by value and the toolkit by reference, so the toolkit must
  // outlive this window.
  window->SetTitle([&toolkit, close, palette, channels] {
    const TextLookup& text = toolkit.Text();
    close->setAccessibleName(ToQ(text(text_id::kClose)));
    palette->setAccessibleName(ToQ(text(text_id::kPaletteLabel)));
    // Same red, green, blue order as the fields built above, so names[i] is the name for
    // channels[i].
    const std::array<int, 3> names{text_id::kColourRed, text_id::kColourGreen, text_id::kColourBlue};
    for (std::size_t i = 0; i < channels.size(); ++i) channels[i]->setAccessibleName(ToQ(text(names[i])));
    return ToQ(text(text_id::kColourDialogTitle));
  });
  toolkit.RegisterWindow(kWindow, window);
}

}  // namespace korvane::qt
