/*
 * Implements the program's window toolkit with Qt, keeping windows by id and controls by
 * ControlRef. Dialogs are built on first use through EnsureWindow, which builds nothing until the
 * main window exists, so BuildMainWindow must come first. Connect turns each widget's signals into
 * Emit calls that reach the handler set for that control's window, and Emit drops them while
 * quiet_ is above zero. Posted work, timers and the tray icon all hang off context_, a QObject the
 * toolkit owns.
 */
#include "frontend/qt/qt_toolkit.hpp"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QScreen>
#include <QSlider>
#include <QSystemTrayIcon>
#include <QTabBar>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include "frontend/qt/accessible_widgets.hpp"
#include "frontend/qt/button_list_widget.hpp"
#include "frontend/qt/device_list_widget.hpp"
#include "frontend/qt/dialogs.hpp"
#include "frontend/qt/dpi_levels_widget.hpp"
#include "frontend/qt/key_capture_field.hpp"
#include "frontend/qt/key_recorder.hpp"
#include "frontend/qt/main_window.hpp"
#include "frontend/qt/mouse_picture_widget.hpp"
#include "frontend/qt/palette_widget.hpp"
#include "frontend/qt/qt_text.hpp"
#include "frontend/qt/rate_list_widget.hpp"
#include "ui/event_codes.hpp"
#include "ui/placement.hpp"
#include "ui/window_messages.hpp"

namespace korvane::qt {

namespace {

// Sent as the wparam of every tray callback message.
constexpr int kTrayIconId = 109;

// Joins the filters in Qt's format: a "Profiles" filter for "*.prf" and an "All" filter for "*"
// give "Profiles (*.prf);;All (*)".
QString FilterText(const std::vector<ui::FileFilter>& filters) {
  QStringList parts;
  for (const ui::FileFilter& filter : filters) {
    parts << ToQ(filter.description) + " (" + ToQ(filter.pattern) + ")";
  }
  return parts.join(";;");
}

// A file dialog in the desktop's own look: the desktop's dialog (through
// the XDG portal where the platform offers one) or Qt's, never styled by the
// skin, which belongs to the program's windows and would reach a dialog
// they parent. Modal for the whole program and kept above the main window.
std::optional<std::string> RunFileDialog(QWidget* main_window, QFileDialog::AcceptMode mode, std::string_view title,
                                         std::string_view suggested_name, const QString& filters) {
  // The dialog has no parent widget, so the skin's style sheet never reaches it; its tie to the
  // main window is made through the native windows instead.
  QFileDialog dialog(nullptr, ToQ(title), QString(), filters);
  dialog.setObjectName("fileDialog");
  dialog.setAcceptMode(mode);
  // Opening accepts only a file that exists; saving accepts any name.
  dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  if (!suggested_name.empty()) dialog.selectFile(ToQ(suggested_name));
  dialog.setWindowModality(Qt::ApplicationModal);
  // Forces the native window to exist, so windowHandle is non-null and the transient parent can be
  // set before the dialog shows.
  dialog.winId();
  if (main_window != nullptr && main_window->windowHandle() != nullptr && dialog.windowHandle() != nullptr) {
    dialog.windowHandle()->setTransientParent(main_window->windowHandle());
  }
  // Cancelling, or accepting with nothing chosen, gives nullopt; only the first chosen file is
  // used.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  const QString path = dialog.selectedFiles().constFirst();
  if (path.isEmpty()) return std::nullopt;
  return path.toStdString();
}

}  // namespace

// context_ is created here and lives as long as the toolkit; it receives posted work and owns the
// timers and the tray icon.
QtToolkit::QtToolkit(Skin skin, TextLookup text)
    : skin_(std::move(skin)), text_(std::move(text)), context_(std::make_unique<QObject>()) {
  InstallAccessibility();
}

QtToolkit::~QtToolkit() {
  // The tray icon is removed before the windows are deleted.
  RemoveTrayIcon();
  for (auto& [id, window] : windows_) delete window.data();
}

void QtToolkit::BuildMainWindow(const std::string& caption) {
  RegisterWindow(ui::WindowId::kMain, new qt::MainWindow(*this, caption));
}

void QtToolkit::BuildRemainingPages() {
  if (auto* main = qobject_cast<qt::MainWindow*>(MainWindow())) main->BuildRemainingPages();
}

// Registering a second window under the same id replaces the first in the map without deleting it.
void QtToolkit::RegisterWindow(ui::WindowId window, QWidget* widget) { windows_[window] = widget; }

QWidget* QtToolkit::Window(ui::WindowId window) const {
  const auto found = windows_.find(window);
  return found == windows_.end() ? nullptr : found->second.data();
}

// Returns null for an unbuilt main window and for any dialog asked for before the main window
// exists; otherwise BuildDialog builds the dialog, and the result is null if it registered
// nothing.
QWidget* QtToolkit::EnsureWindow(ui::WindowId window) {
  if (QWidget* widget = Window(window)) return widget;
  if (window == ui::WindowId::kMain || MainWindow() == nullptr) return nullptr;
  BuildDialog(*this, window);
  return Window(window);
}

void QtToolkit::Register(ui::ControlRef control, QWidget* widget) {
  // Registering a ref again points it at the new widget and connects that widget's signals as
  // well.
  widgets_[control] = widget;
  Connect(control, widget);
}

void QtToolkit::AddToRadioGroup(ui::WindowId window, const QString& group, QWidget* radio) {
  // One button group per window and group name, made with the first radio; it is parented to the
  // registered window, or to the radio's own window before one is registered, so it is deleted
  // with that window. Qt groups start exclusive.
  QButtonGroup*& buttons = radio_groups_[{window, group}];
  if (buttons == nullptr) buttons = new QButtonGroup(Window(window) ? Window(window) : radio->window());
  buttons->addButton(qobject_cast<QAbstractButton*>(radio));
}

QWidget* QtToolkit::Widget(ui::ControlRef control) const {
  const auto found = widgets_.find(control);
  // Looks up without building anything, which the const methods rely on; Find builds the control's
  // window first.
  return found == widgets_.end() ? nullptr : found->second.data();
}

QWidget* QtToolkit::Find(ui::ControlRef control) {
  EnsureWindow(control.window);
  return Widget(control);
}

void QtToolkit::Connect(ui::ControlRef control, QWidget* widget) {
  const auto emit_event = [this, control](int event, std::int64_t param) { Emit(control, event, param); };
  // The first matching kind wins, so the program's own widgets and the more specific Qt classes
  // are tried before QAbstractButton; a widget of no listed kind gets no connections.
  if (auto* list = qobject_cast<DeviceListWidget*>(widget)) {
    QObject::connect(list, &DeviceListWidget::Clicked,
                     [emit_event](int index) { emit_event(ui::event::kClick, index); });
  } else if (auto* levels = qobject_cast<DpiLevelsWidget*>(widget)) {
    QObject::connect(levels, &DpiLevelsWidget::LevelClicked,
                     [emit_event](int index) { emit_event(ui::event::kLevelSelected, index); });
    QObject::connect(levels, &DpiLevelsWidget::SwatchClicked,
                     [emit_event](int index) { emit_event(ui::event::kColourSwatch, index); });
    QObject::connect(levels, &DpiLevelsWidget::ValueTyped, [this, control](int index, const QString& text) {
      // The typed text goes into the shadow item before the event, so a handler that calls Items
      // already sees it.
      StoreTypedText(control, index, text);
      Emit(control, ui::event::kValueTyped, index);
    });
  } else if (auto* rates = qobject_cast<RateListWidget*>(widget)) {
    QObject::connect(rates, &RateListWidget::Clicked,
                     [emit_event](int index) { emit_event(ui::event::kClick, index); });
  } else if (auto* buttons = qobject_cast<ButtonListWidget*>(widget)) {
    QObject::connect(buttons, &ButtonListWidget::Clicked,
                     [emit_event](int index) { emit_event(ui::event::kClick, index); });
  } else if (auto* picture = qobject_cast<MousePictureWidget*>(widget)) {
    QObject::connect(picture, &MousePictureWidget::Clicked,
                     [emit_event](int index) { emit_event(ui::event::kClick, index); });
  } else if (auto* key_field = qobject_cast<KeyCaptureField*>(widget)) {
    QObject::connect(key_field, &KeyCaptureField::CaptureStarted,
                     [emit_event] { emit_event(ui::event::kCaptureStarted, 0); });
    QObject::connect(key_field, &KeyCaptureField::CaptureEnded,
                     [emit_event] { emit_event(ui::event::kCaptureEnded, 0); });
    QObject::connect(key_field, &KeyCaptureField::KeyPressed,
                     [this, emit_event](int evdev, const QString& name, int modifiers) {
                       // The key's name and the modifiers held with it are recorded before the
                       // event is raised.
                       key_names_[evdev] = name.toStdString();
                       held_modifiers_ = modifiers;
                       emit_event(ui::event::kKeyPressed, evdev);
                     });
    QObject::connect(key_field, &KeyCaptureField::MouseButtonPressed,
                     [emit_event](int bits) { emit_event(ui::event::kMouseButtonPressed, bits); });
  } else if (auto* palette = qobject_cast<PaletteWidget*>(widget)) {
    QObject::connect(palette, &PaletteWidget::ColourMoving,
                     [emit_event](int colour) { emit_event(ui::event::kPaletteMoving, colour); });
    QObject::connect(palette, &PaletteWidget::ColourPicked,
                     [emit_event](int colour) { emit_event(ui::event::kClick, colour); });
  } else if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
    QObject::connect(tabs, &QTabBar::currentChanged, [emit_event](int index) { emit_event(ui::event::kClick, index); });
  } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
    QObject::connect(combo, &QComboBox::activated, [emit_event](int index) { emit_event(ui::event::kClick, index); });
  } else if (auto* items = qobject_cast<QListWidget*>(widget)) {
    QObject::connect(items, &QListWidget::itemClicked,
                     [emit_event, items](QListWidgetItem* item) { emit_event(ui::event::kClick, items->row(item)); });
    // Right clicks raise kContextMenu with the row under the mouse, or -1 over empty space.
    items->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(items, &QListWidget::customContextMenuRequested, [emit_event, items](const QPoint& at) {
      emit_event(ui::event::kContextMenu, items->row(items->itemAt(at)));
    });
    QObject::connect(items, &QListWidget::itemChanged, [this, control, items](QListWidgetItem* item) {
      // Checked here as well as in Emit, because program-made changes such as ShowItems adding
      // rows or SetItem setting text also raise itemChanged, and they must not overwrite the
      // shadow's text.
      if (quiet_ > 0) return;
      const int row = items->row(item);
      StoreTypedText(control, row, item->text());
      Emit(control, ui::event::kValueTyped, row);
    });
  } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
    QObject::connect(edit, &QLineEdit::textEdited, [emit_event] { emit_event(ui::event::kTextChanged, 0); });
    // Enter or leaving the field reports it only when the user typed in it,
    // so tabbing through a field changes nothing.
    QObject::connect(edit, &QLineEdit::editingFinished, [emit_event, edit] {
      if (!edit->isModified()) return;
      edit->setModified(false);
      emit_event(ui::event::kClick, 0);
    });
  } else if (auto* slider = qobject_cast<QSlider*>(widget)) {
    QObject::connect(slider, &QSlider::sliderMoved,
                     [emit_event](int value) { emit_event(ui::event::kSliderMoving, value); });
    QObject::connect(slider, &QSlider::sliderReleased,
                     [emit_event, slider] { emit_event(ui::event::kClick, slider->value()); });
    // A step that is no drag (the wheel, the keyboard, a page step on a
    // plain slider's track) ends where it is, so it counts as a release.
    QObject::connect(slider, &QSlider::valueChanged, [emit_event, slider](int value) {
      // While the handle is held, sliderMoved reports the moves and sliderReleased reports the
      // end, so these changes are skipped to avoid a second report.
      if (!slider->isSliderDown()) emit_event(ui::event::kClick, value);
    });
  } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    QObject::connect(button, &QAbstractButton::clicked,
                     [emit_event](bool checked) { emit_event(ui::event::kClick, checked ? 1 : 0); });
  }
}

void QtToolkit::StoreTypedText(ui::ControlRef control, int index, const QString& text) {
  Shadow& shadow = ShadowOf(control);
  // An index outside the items is ignored.
  if (index >= 0 && index < static_cast<int>(shadow.items.size())) shadow.items[index].text = text.toStdString();
}

void QtToolkit::Emit(ui::ControlRef control, int event, std::int64_t param) {
  // Events raised while quiet_ is above zero, or for a window with no handler or a null one, are
  // dropped.
  if (quiet_ > 0) return;
  const auto handler = handlers_.find(control.window);
  if (handler != handlers_.end() && handler->second != nullptr) {
    handler->second->OnControlEvent(control.id, event, param);
  }
}

void QtToolkit::DeliverMessage(ui::WindowId window, int message, std::int64_t wparam, std::int64_t lparam) {
  // Calls the window's handler at once, unlike PostMessage; with no handler the message is
  // dropped.
  const auto handler = handlers_.find(window);
  if (handler != handlers_.end() && handler->second != nullptr) {
    handler->second->OnWindowMessage(message, wparam, lparam);
  }
}

void QtToolkit::SetHandler(ui::WindowId window, ui::WindowHandler* handler) { handlers_[window] = handler; }

void QtToolkit::Post(std::function<void()> work) {
  // Queued on context_, so the work runs on a later pass of the event loop, after the current call
  // has returned.
  QMetaObject::invokeMethod(context_.get(), std::move(work), Qt::QueuedConnection);
}

void QtToolkit::PostMessage(ui::WindowId window, int message, std::int64_t wparam, std::int64_t lparam) {
  Post([this, window, message, wparam, lparam] { DeliverMessage(window, message, wparam, lparam); });
}

ui::TimerId QtToolkit::StartTimer(std::chrono::milliseconds interval, bool repeating, std::function<void()> work) {
  // Each call takes the next id, whether or not a timer is made.
  const ui::TimerId id = next_timer_++;
  // With no work, the id is kept with no timer behind it, and StopTimer later just forgets it.
  if (!work) {
    timers_[id] = nullptr;
    return id;
  }
  auto* timer = new QTimer(context_.get());
  timer->setSingleShot(!repeating);
  timer->setInterval(interval);
  QObject::connect(timer, &QTimer::timeout, context_.get(), [this, id, repeating, work = std::move(work)] {
    const std::function<void()> run = work;  // the timer may be gone once it is stopped
    // A single-shot timer is removed from timers_ before its work runs, so that work may start new
    // timers or stop this id to no effect.
    if (!repeating) StopTimer(id);
    run();
  });
  timers_[id] = timer;
  timer->start();
  return id;
}

void QtToolkit::StopTimer(ui::TimerId timer) {
  const auto found = timers_.find(timer);
  if (found == timers_.end()) return;
  if (QTimer* armed = found->second) {
    armed->stop();
    // deleteLater rather than delete, because StopTimer can be called from inside this timer's own
    // timeout.
    armed->deleteLater();
  }
  timers_.erase(found);
}

void QtToolkit::SetWindowTitle(ui::WindowId window, std::string_view title) {
  if (QWidget* widget = EnsureWindow(window)) widget->setWindowTitle(ToQ(title));
}

void QtToolkit::ShowWindow(ui::WindowId window, ui::WindowState state) {
  QWidget* widget = EnsureWindow(window);
  if (widget == nullptr) return;
  // Hiding the main window with no tray icon would leave nothing to bring it back, so it is
  // minimised instead.
  if (window == ui::WindowId::kMain && state == ui::WindowState::kHidden && !HasTrayIcon()) {
    state = ui::WindowState::kMinimised;
  }
  switch (state) {
    case ui::WindowState::kHidden:
      widget->hide();
      break;
    case ui::WindowState::kNormal:
      widget->showNormal();
      break;
    case ui::WindowState::kMinimised:
      widget->showMinimized();
      break;
    case ui::WindowState::kMaximised:
      widget->showMaximized();
      break;
  }
}

ui::WindowState QtToolkit::GetWindowState(ui::WindowId window) const {
  // Uses Window, not EnsureWindow, so an unbuilt dialog reads as hidden without being built.
  const QWidget* widget = Window(window);
  if (widget == nullptr || !widget->isVisible()) return ui::WindowState::kHidden;
  if (widget->isMinimized()) return ui::WindowState::kMinimised;
  if (widget->isMaximized()) return ui::WindowState::kMaximised;
  return ui::WindowState::kNormal;
}

void QtToolkit::RaiseWindow(ui::WindowId window) {
  QWidget* widget = EnsureWindow(window);
  if (widget == nullptr) return;
  // raise does not restore a minimised window, so the window is shown normally first.
  if (widget->isMinimized()) widget->showNormal();
  widget->raise();
  widget->activateWindow();
}

void QtToolkit::MoveWindow(ui::WindowId window, ui::Rect rect) {
  QWidget* widget = EnsureWindow(window);
  if (widget == nullptr) return;
  if (window == ui::WindowId::kMain) {
    // The main window is only moved; it keeps its own size.
    widget->move(rect.left, rect.top);
  } else {
    // A dialog is never made smaller than its controls need.
    widget->setFixedSize(QSize(rect.width, rect.height).expandedTo(widget->minimumSizeHint()));
    widget->move(rect.left, rect.top);
    // Marks the dialog as placed by its caller, so RunModal does not centre it.
    placed_.insert(window);
  }
}

ui::Rect QtToolkit::WindowRect(ui::WindowId window) const {
  const QWidget* widget = Window(window);
  if (widget == nullptr) return {};
  const QRect frame = widget->geometry();
  return {frame.x(), frame.y(), frame.width(), frame.height()};
}

ui::Rect QtToolkit::WorkArea() const {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // The primary screen's area less the desktop's panels; an empty rect when there is no screen.
  if (screen == nullptr) return {};
  const QRect area = screen->availableGeometry();
  return {area.x(), area.y(), area.width(), area.height()};
}

int QtToolkit::RunModal(ui::WindowId window) {
  auto* dialog = qobject_cast<QDialog*>(EnsureWindow(window));
  // A window that is not a QDialog cannot run modally, and the result is 0.
  if (dialog == nullptr) return 0;
  // A window its caller did not place is centred on the main window (on the
  // work area while that is not on screen).
  if (!placed_.contains(window)) {
    const ui::Rect rect = ui::CentredIn(ui::OwnerArea(*this), dialog->width(), dialog->height());
    dialog->move(rect.left, rect.top);
  }
  // Blocks in a nested event loop until EndModal or a close ends it; the placement mark is then
  // cleared, so the next run is centred unless moved again.
  const int result = dialog->exec();
  placed_.erase(window);
  return result;
}

void QtToolkit::EndModal(ui::WindowId window, int result) {
  // done makes the exec inside RunModal return result; an unbuilt window or one that is not a
  // dialog is ignored.
  if (auto* dialog = qobject_cast<QDialog*>(Window(window))) dialog->done(result);
}

void QtToolkit::Quit(int exit_code) { QCoreApplication::exit(exit_code); }

void QtToolkit::ShowMenu(const std::vector<ui::MenuItem>& items) {
  QMenu menu(MainWindow());
  menu.setObjectName("popupMenu");
  for (const ui::MenuItem& item : items) {
    QObject::connect(menu.addAction(ToQ(item.text)), &QAction::triggered,
                     [this, item] { PostMessage(ui::WindowId::kMain, item.message, item.wparam, item.lparam); });
  }
  // Blocks at the mouse position until the menu closes.
  menu.exec(QCursor::pos());
}

std::optional<std::string> QtToolkit::OpenFileDialog(std::string_view title,
                                                     const std::vector<ui::FileFilter>& filters) {
  return RunFileDialog(MainWindow(), QFileDialog::AcceptOpen, title, {}, FilterText(filters));
}

std::optional<std::string> QtToolkit::SaveFileDialog(std::string_view title, std::string_view suggested_name,
                                                     const std::vector<ui::FileFilter>& filters) {
  return RunFileDialog(MainWindow(), QFileDialog::AcceptSave, title, suggested_name, FilterText(filters));
}

void QtToolkit::OpenLink(std::string_view url) {
  // An empty url is ignored.
  if (!url.empty()) QDesktopServices::openUrl(QUrl(ToQ(url)));
}

bool QtToolkit::AddTrayIcon(std::string_view tooltip) {
  // A second call only updates the existing icon's tooltip.
  if (tray_ != nullptr) {
    tray_->setToolTip(ToQ(tooltip));
    return true;
  }
  // Returns false when the desktop offers no tray, and ShowWindow then minimises the main window
  // instead of hiding it.
  if (!QSystemTrayIcon::isSystemTrayAvailable()) return false;
  tray_ = new QSystemTrayIcon(skin_.AppIcon(), context_.get());
  tray_->setToolTip(ToQ(tooltip));
  QObject::connect(tray_, &QSystemTrayIcon::activated, [this](QSystemTrayIcon::ActivationReason reason) {
    // Clicks become the tray mouse messages for the main window's handler; any other activation, a
    // middle click for example, sends nothing.
    int mouse_message = 0;
    if (reason == QSystemTrayIcon::Trigger) mouse_message = ui::tray::kLeftDown;
    if (reason == QSystemTrayIcon::DoubleClick) mouse_message = ui::tray::kLeftDoubleClick;
    if (reason == QSystemTrayIcon::Context) mouse_message = ui::tray::kRightUp;
    if (mouse_message != 0) DeliverMessage(ui::WindowId::kMain, ui::msg::kTrayCallback, kTrayIconId, mouse_message);
  });
  tray_->show();
  return true;
}

void QtToolkit::RemoveTrayIcon() {
  if (tray_ == nullptr) return;
  tray_->hide();
  delete tray_;
  // Cleared after deleting, so HasTrayIcon reports false and a later AddTrayIcon creates a new
  // icon.
  tray_ = nullptr;
}

bool QtToolkit::HasTrayIcon() const { return tray_ != nullptr; }

}  // namespace korvane::qt
