/*
 * Builds the toolkit's frameless dialog over the main window, refreshes its title each time it is
 * shown, and turns every reject into a close message for the window's handler.
 */
#include "frontend/qt/dialog_window.hpp"

#include "frontend/qt/qt_toolkit.hpp"
#include "ui/window_messages.hpp"

namespace korvane::qt {

DialogWindow::DialogWindow(QtToolkit& toolkit, ui::WindowId window, QSize size, Qt::WindowFlags flags)
    : QDialog(toolkit.MainWindow(), flags | Qt::FramelessWindowHint), toolkit_(toolkit), window_(window) {
  setObjectName("dialog");
  setAttribute(Qt::WA_StyledBackground);
  setFixedSize(size);
}

void DialogWindow::showEvent(QShowEvent* event) {
  if (title_) setWindowTitle(title_());
  QDialog::showEvent(event);
}

void DialogWindow::reject() {
  toolkit_.DeliverMessage(window_, ui::msg::kClose, 0, 0);
  // The handler may already have closed the window; done(0) runs only if it left it open.
  if (isVisible()) done(0);
}

}  // namespace korvane::qt
