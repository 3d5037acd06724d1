/*
 * Lets a read-only line edit record one key or mouse button. The field starts listening on Enter,
 * Space or a click. While capturing_ is set, event swallows shortcuts and Tab, so every key press
 * reaches keyPressEvent, which reports the evdev code, the layout's name for the key and the held
 * modifier bits. A key other than a modifier ends the capture at once; a modifier pressed alone
 * ends it on release, and losing the focus ends it as well.
 */
#include "frontend/qt/key_capture_field.hpp"

#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QStyle>

#include "keys/evdev_keys.hpp"
#include "keys/key_combination.hpp"
#include "keys/mouse_buttons.hpp"

namespace korvane::qt {

KeyCaptureField::KeyCaptureField(QWidget* parent) : QLineEdit(parent) {
  setReadOnly(true);
  setAlignment(Qt::AlignCenter);
  // With no context menu and no input method, key presses arrive as plain key events.
  setContextMenuPolicy(Qt::NoContextMenu);
  setAttribute(Qt::WA_InputMethodEnabled, false);
}

QString KeyCaptureField::LayoutKeyName(const QKeyEvent& event) {
  const QString text = event.text();
  // Printable means a single visible character that is not a space. Example: the A key on a layout
  // gives "a", shown as "A".
  const bool printable = text.size() == 1 && text.at(0).isPrint() && !text.at(0).isSpace();
  if (event.modifiers() & Qt::KeypadModifier) {
    // Keypad keys are marked so they differ from the main keys, as in "Num 5".
    return printable ? QStringLiteral("Num ") + text : QKeySequence(event.key()).toString(QKeySequence::NativeText);
  }
  if (printable) return text.toUpper();
  // Keys without a printable character, such as F5 or Escape, take their name from QKeySequence in
  // the platform's notation.
  return QKeySequence(event.key()).toString(QKeySequence::NativeText);
}

namespace {

bool IsModifierKey(int key) {
  switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
      return true;
    default:
      return false;
  }
}

// The modifiers held with a key, as key combination bits; a modifier key's
// own bit, which some platforms report with its press, is not one of them.
int HeldBits(const QKeyEvent& event) {
  const Qt::KeyboardModifiers held = event.modifiers();
  const int key = event.key();
  int bits = 0;
  if (held & Qt::ControlModifier && key != Qt::Key_Control) bits |= kCtrlBit;
  if (held & Qt::ShiftModifier && key != Qt::Key_Shift) bits |= kShiftBit;
  if (held & Qt::AltModifier && key != Qt::Key_Alt) bits |= kAltBit;
  if (held & Qt::MetaModifier && key != Qt::Key_Meta && key != Qt::Key_Super_L && key != Qt::Key_Super_R) {
    bits |= kWinBit;
  }
  return bits;
}

}  // namespace

// During a capture Tab and Backtab are keys like others instead of moving
// the focus on, and the window's shortcuts do not take the key.
bool KeyCaptureField::event(QEvent* event) {
  if (capturing_ && event->type() == QEvent::ShortcutOverride) {
    // Accepting the override makes Qt deliver the key as a normal key press instead of triggering
    // a shortcut.
    event->accept();
    return true;
  }
  if (capturing_ && event->type() == QEvent::KeyPress) {
    keyPressEvent(static_cast<QKeyEvent*>(event));
    return true;
  }
  return QLineEdit::event(event);
}

void KeyCaptureField::keyPressEvent(QKeyEvent* event) {
  if (!capturing_) {
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
      event->accept();
      StartCapture();
    } else {
      // Escape and the rest go on to the dialog or window.
      event->ignore();
    }
    return;
  }
  event->accept();
  // An auto-repeat would report the held key again.
  if (event->isAutoRepeat()) return;
  const int native = static_cast<int>(event->nativeScanCode());
  // Events with a native scan code of 8 or less report nothing and leave the capture open.
  if (native <= 8) return;
  const bool modifier = IsModifierKey(event->key());
  // modifier_alone_ records that the last press was a lone modifier, so its release can end the
  // capture. Example: Ctrl then C reports Ctrl with no bits, then C with kCtrlBit.
  modifier_alone_ = modifier;
  emit KeyPressed(EvdevFromNativeKeyCode(native), LayoutKeyName(*event), HeldBits(*event));
  if (!modifier) EndCapture();
}

void KeyCaptureField::keyReleaseEvent(QKeyEvent* event) {
  if (!capturing_) {
    event->ignore();
    return;
  }
  event->accept();
  // Only the release of a modifier that was the last key pressed ends the capture, as when Shift
  // is tapped alone.
  if (!event->isAutoRepeat() && modifier_alone_ && IsModifierKey(event->key())) EndCapture();
}

void KeyCaptureField::StartCapture() {
  if (SetCapturing(true)) emit CaptureStarted();
}

void KeyCaptureField::EndCapture() {
  if (SetCapturing(false)) emit CaptureEnded();
}

bool KeyCaptureField::SetCapturing(bool capturing) {
  // Returns false when nothing changes, so the start and end signals go out only once per capture.
  if (capturing_ == capturing) return false;
  capturing_ = capturing;
  modifier_alone_ = false;
  // The skin marks the field while it listens.
  setProperty("capturing", capturing);
  // Unpolishing and polishing again make the style sheet read the new property value.
  style()->unpolish(this);
  style()->polish(this);
  return true;
}

void KeyCaptureField::mousePressEvent(QMouseEvent* event) {
  // A click starts a capture and reports its button at once; the capture stays open afterwards,
  // until a key or a loss of focus ends it.
  QLineEdit::mousePressEvent(event);
  StartCapture();
  switch (event->button()) {
    case Qt::LeftButton:
      emit MouseButtonPressed(kLeftButtonBits);
      break;
    case Qt::RightButton:
      emit MouseButtonPressed(kRightButtonBits);
      break;
    case Qt::MiddleButton:
      emit MouseButtonPressed(kMiddleButtonBits);
      break;
    case Qt::BackButton:
      emit MouseButtonPressed(kBackButtonBits);
      break;
    case Qt::ForwardButton:
      emit MouseButtonPressed(kForwardButtonBits);
      break;
    default:
      // Other buttons start the capture without reporting anything.
      break;
  }
}

void KeyCaptureField::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // Leaving the field always stops the listening, so a key pressed elsewhere is not captured.
  EndCapture();
}

}  // namespace korvane::qt
