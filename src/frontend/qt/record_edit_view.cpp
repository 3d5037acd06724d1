/*
 * Builds the key-capture dialog, registers each control through the ControlBuilder, and then
 * registers the window with the toolkit. The title callback re-reads the title control's text and
 * renames the close button, so both follow the current text lookup.
 */
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/text_ids.hpp"
#include "frontend/qt/control_builder.hpp"
#include "frontend/qt/dialog_window.hpp"
#include "frontend/qt/dialogs.hpp"
#include "frontend/qt/key_capture_field.hpp"
#include "frontend/qt/qt_text.hpp"
#include "frontend/qt/qt_toolkit.hpp"
#include "ui/control_ids.hpp"

namespace korvane::qt {

// RecordEditDlg: title and close button, the label over the capture field,
// the confirm button. The field has the focus when the editor opens, so the
// next key pressed is captured.
void BuildRecordEditDialog(QtToolkit& toolkit) {
  namespace edit = ui::ctl::record_edit;
  constexpr ui::WindowId kWindow = ui::WindowId::kRecordEdit;
  auto* window = new DialogWindow(toolkit, kWindow, {360, 200});
  ControlBuilder build(toolkit, kWindow);
  auto* column = new QVBoxLayout(window);
  column->setContentsMargins(18, 10, 18, 16);
  column->setSpacing(10);
  auto* top = new QHBoxLayout;
  top->addWidget(build.Text(edit::kTitle, window, "cardTitle"));
  top->addStretch(1);
  QPushButton* close = build.Button(edit::kClose, window, "close", "sysbtn_close.png", QStringLiteral("✕"));
  top->addWidget(close);
  column->addLayout(top);
  QLabel* label = build.Text(edit::kLabel, window, "cardLabel");
  column->addWidget(label);
  auto* field = build.Add(edit::kField, new KeyCaptureField(window));
  // The buddy ties the label to the field, so the label's mnemonic and accessible relation lead to
  // the capture field.
  label->setBuddy(field);
  field->setProperty("role", "keyField");
  column->addWidget(field);
  column->addStretch(1);
  column->addWidget(build.Button(edit::kConfirm, window, "primary"), 0, Qt::AlignRight);
  // Focus given to the window is passed on to the field, so the field has the focus whenever the
  // dialog does.
  window->setFocusProxy(field);
  // The callback holds the toolkit by reference and the button by pointer, so the toolkit must
  // outlive the window.
  window->SetTitle([&toolkit, close] {
    close->setAccessibleName(ToQ(toolkit.Text()(text_id::kClose)));
    return ToQ(toolkit.GetText({kWindow, edit::kTitle}));
  });
  // The window is registered only after every control in it exists.
  toolkit.RegisterWindow(kWindow, window);
}

}  // namespace korvane::qt
