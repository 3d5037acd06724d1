#pragma once

#include <QLineEdit>

namespace korvane::qt {

// A key field (the key combination panel, the macro step editor). A capture
// starts on a click, Enter or Space and takes one key: every key pressed
// then (Tab, Escape and the modifiers included) is captured instead of
// typed, reported with its evdev code (the native scan code less 8 on X11
// and Wayland), the name the active keyboard layout gives it and the
// modifiers held with it. A key other than a modifier ends the capture, and
// so does a modifier released with no other key pressed, or the focus
// leaving. Outside a capture the keys do what they do elsewhere: Tab moves
// the focus on, Escape closes the dialog. The program sets the text it
// shows. Mouse buttons pressed on it are reported too.
class KeyCaptureField final : public QLineEdit {
  Q_OBJECT

 public:
  explicit KeyCaptureField(QWidget* parent = nullptr);

  // The name the layout gave a key, from the key event.
  static QString LayoutKeyName(const QKeyEvent& event);

 signals:
  void CaptureStarted();
  void CaptureEnded();
  // modifiers: the combination bits of the modifiers held (Ctrl 1, Shift 2,
  // Alt 4, Win 8).
  void KeyPressed(int evdev_code, const QString& name, int modifiers);
  // A mouse button pressed on the field: 1 left, 2 right, 4 middle, 8 back,
  // 16 forward.
  void MouseButtonPressed(int bits);

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void StartCapture();
  void EndCapture();
  // False when the field was already in that state.
  bool SetCapturing(bool capturing);

  bool capturing_ = false;
  // A modifier was pressed in this capture and no other key yet.
  bool modifier_alone_ = false;
};

}  // namespace korvane::qt
