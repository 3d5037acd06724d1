#pragma once

#include <QAccessible>
#include <QDialog>
#include <functional>

#include "ui/toolkit.hpp"

namespace korvane::qt {

class QtToolkit;

// A borderless pop-up window of the toolkit without task-bar entry. Escape,
// the window manager's close and (for pop-ups) a click outside reach the
// window's handler as a close request; a window the handler leaves open
// closes anyway. A screen reader knows the window by its title (a dialog, an
// alert or a status, Role), which the builder's title function gives in the
// current language each time the window is shown.
class DialogWindow final : public QDialog {
  Q_OBJECT

 public:
  // flags: the window type (Qt::Dialog, Qt::Tool, Qt::Popup) and its hints.
  DialogWindow(QtToolkit& toolkit, ui::WindowId window, QSize size, Qt::WindowFlags flags = Qt::Dialog);

  void reject() override;

  // title also names what the builder names by text (fields, buttons).
  void SetTitle(std::function<QString()> title) { title_ = std::move(title); }
  void SetAccessibleRole(QAccessible::Role role) { role_ = role; }
  QAccessible::Role AccessibleRole() const { return role_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QtToolkit& toolkit_;
  ui::WindowId window_;
  std::function<QString()> title_;
  QAccessible::Role role_ = QAccessible::Dialog;
};

}  // namespace korvane::qt
