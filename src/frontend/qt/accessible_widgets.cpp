/*
 * Installs the accessibility factory that Qt consults for each object, along with the interfaces
 * it returns for the program's own widgets. Factory tests types in a fixed order: the application,
 * PaintedItems widgets, CaptionSlider, BatteryWidget, SelfNamed widgets, then DialogWindow. Any
 * other object gets null. The slider and battery interfaces add Qt's value interface to the plain
 * widget one. The self-named interface takes name, description, role and press action from the
 * widget. The application interface appends the shown pop-up dialogs to its children.
 */
#include "frontend/qt/accessible_widgets.hpp"

#include <QAbstractButton>
#include <QAccessibleApplication>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QApplication>
#include <algorithm>
#include <cmath>

#include "frontend/qt/accessible_items.hpp"
#include "frontend/qt/battery_widget.hpp"
#include "frontend/qt/caption_slider.hpp"
#include "frontend/qt/colour_button.hpp"
#include "frontend/qt/dialog_window.hpp"

namespace korvane::qt {

namespace {

// A slider that reads as the number the user sees (CaptionSlider::Reading).
class SliderAccessible final : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  explicit SliderAccessible(CaptionSlider* slider) : QAccessibleWidget(slider, QAccessible::Slider) {}

  // Only the value interface is answered here; every other kind goes to the base widget interface.
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }
  QString text(QAccessible::Text kind) const override {
    // The value text is the reading the user sees, not the slider's internal position.
    if (kind == QAccessible::Value) return QString::number(Slider()->ShownValue());
    return QAccessibleWidget::text(kind);
  }
  QVariant currentValue() const override { return Slider()->ShownValue(); }
  QVariant maximumValue() const override { return Slider()->ShownMaximum(); }
  QVariant minimumValue() const override { return Slider()->ShownMinimum(); }
  // The step is the shown range divided by the number of positions. For example, shown 100 to 3200
  // over positions 0 to 31 gives 3100 / 31 = 100. A zero-width track gives 0.
  QVariant minimumStepSize() const override {
    const int span = Slider()->maximum() - Slider()->minimum();
    return span > 0 ? (Slider()->ShownMaximum() - Slider()->ShownMinimum()) / span : 0.0;
  }
  // A value set from outside lands on the position nearest to it, as if the
  // shown values were spread evenly over the track.
  void setCurrentValue(const QVariant& value) override {
    const double low = Slider()->ShownMinimum();
    const double high = Slider()->ShownMaximum();
    // An empty or reversed shown range has no position to map to, so the request is ignored.
    if (high <= low) return;
    // Worked case: with shown 100 to 3200 on positions 0 to 31, a request of 1650 gives fraction
    // 0.5, and 0.5 * 31 = 15.5 rounds to 16. Requests outside the range clamp to the ends.
    const double fraction = std::clamp((value.toDouble() - low) / (high - low), 0.0, 1.0);
    Slider()->setValue(Slider()->minimum() +
                       static_cast<int>(std::lround(fraction * (Slider()->maximum() - Slider()->minimum()))));
  }

 private:
  CaptionSlider* Slider() const { return static_cast<CaptionSlider*>(widget()); }
};

// The battery: its charge as a level from 0 to 100 %.
class BatteryAccessible final : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  explicit BatteryAccessible(BatteryWidget* battery) : QAccessibleWidget(battery, QAccessible::ProgressBar) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }
  QString text(QAccessible::Text kind) const override {
    // Reads as, for example, "75 %".
    if (kind == QAccessible::Value) return QString("%1 %").arg(Percent());
    return QAccessibleWidget::text(kind);
  }
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    // A charge of zero or below draws nothing, so the battery reports as invisible rather than as
    // 0 %.
    if (Battery()->ValueA() <= 0) state.invisible = true;  // nothing is drawn
    return state;
  }
  QVariant currentValue() const override { return Percent(); }
  QVariant maximumValue() const override { return 100; }
  QVariant minimumValue() const override { return 0; }
  QVariant minimumStepSize() const override { return 1; }
  // The charge is read-only, so any request to set it is ignored.
  void setCurrentValue(const QVariant&) override {}

 private:
  BatteryWidget* Battery() const { return static_cast<BatteryWidget*>(widget()); }
  // A reading above 100 or below 0 reports as 100 or 0.
  int Percent() const { return std::clamp(Battery()->ValueA(), 0, 100); }
};

// A widget that names itself; a colour choice adds its checked state.
class SelfNamedAccessible final : public QAccessibleWidget {
 public:
  SelfNamedAccessible(QWidget* widget, SelfNamed& named)
      : QAccessibleWidget(widget, named.AccessibleRole()), named_(named) {}

  QString text(QAccessible::Text kind) const override {
    // A name or description set on the widget itself wins. Only when that is empty does the
    // widget's own answer apply, read at the time it is asked.
    if (kind == QAccessible::Name && widget()->accessibleName().isEmpty()) return named_.AccessibleName();
    if (kind == QAccessible::Description && widget()->accessibleDescription().isEmpty()) {
      return named_.AccessibleDescription();
    }
    return QAccessibleWidget::text(kind);
  }
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    // Only a checkable button gets the checkable and checked flags; every other widget keeps the
    // base state.
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget()); button && button->isCheckable()) {
      state.checkable = true;
      state.checked = button->isChecked();
    }
    return state;
  }
  // Press is listed first, ahead of the base widget's actions.
  QStringList actionNames() const override { return QStringList(pressAction()) + QAccessibleWidget::actionNames(); }
  void doAction(const QString& name) override {
    if (name == pressAction()) {
      // A press on a disabled widget is swallowed here rather than passed to the base.
      if (widget()->isEnabled()) named_.AccessiblePress();
      return;
    }
    QAccessibleWidget::doAction(name);
  }

 private:
  SelfNamed& named_;
};

// Counts only a DialogWindow that is visible and whose window type is Qt::Popup.
bool IsShownPopup(const QWidget* widget) {
  return qobject_cast<const DialogWindow*>(widget) != nullptr && widget->isVisible() &&
         widget->windowType() == Qt::Popup;
}

// The application with its shown pop-up windows (the profile pop-up), which
// Qt leaves out of the windows it lists, so screen readers find them.
class ApplicationAccessible final : public QAccessibleApplication {
 public:
  // Pop-ups come after Qt's own windows. With 2 windows and one shown pop-up, the count is 3 and
  // index 2 is the pop-up.
  int childCount() const override { return QAccessibleApplication::childCount() + static_cast<int>(Popups().size()); }
  QAccessibleInterface* child(int index) const override {
    const int windows = QAccessibleApplication::childCount();
    if (index < windows) return QAccessibleApplication::child(index);
    const QWidgetList popups = Popups();
    // An index past both lists gives null.
    return index - windows < popups.size() ? QAccessible::queryAccessibleInterface(popups[index - windows]) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    const int index = QAccessibleApplication::indexOfChild(child);
    // The child was either found among Qt's windows or there is nothing to look up.
    if (index >= 0 || child == nullptr) return index;
    // Otherwise the child's object is searched among the pop-ups, and its position is offset by
    // the window count.
    const int popup = static_cast<int>(Popups().indexOf(qobject_cast<QWidget*>(child->object())));
    return popup < 0 ? -1 : QAccessibleApplication::childCount() + popup;
  }

 private:
  // The list is rebuilt on every call, so a pop-up counts only while it is shown.
  static QWidgetList Popups() {
    QWidgetList popups;
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (IsShownPopup(window)) popups << window;
    }
    return popups;
  }
};

QAccessibleInterface* Factory(const QString& class_name, QObject* object) {
  // Requiring the object's own most-derived class name means a call made with a base class name
  // matches nothing. The application and each widget are therefore handled under one name only.
  if (object == qApp && class_name == QLatin1String(object->metaObject()->className())) {
    return new ApplicationAccessible;
  }
  auto* widget = qobject_cast<QWidget*>(object);
  if (widget == nullptr || class_name != QLatin1String(object->metaObject()->className())) return nullptr;
  // PaintedItems and SelfNamed are plain classes, hence dynamic_cast. Because items are tested
  // first, a widget that is both items and a slider is treated as items.
  if (auto* items = dynamic_cast<PaintedItems*>(widget)) return new ItemsAccessible(widget, *items);
  if (auto* slider = qobject_cast<CaptionSlider*>(widget)) return new SliderAccessible(slider);
  if (auto* battery = qobject_cast<BatteryWidget*>(widget)) return new BatteryAccessible(battery);
  if (auto* named = dynamic_cast<SelfNamed*>(widget)) return new SelfNamedAccessible(widget, *named);
  // Any other dialog gets a plain widget interface carrying the role the dialog reports.
  if (auto* dialog = qobject_cast<DialogWindow*>(widget))
    return new QAccessibleWidget(dialog, dialog->AccessibleRole());
  return nullptr;
}

}  // namespace

void InstallAccessibility() {
  // The static flag stops a second call from installing the factory again.
  static bool installed = false;
  if (installed) return;
  installed = true;
  QAccessible::installFactory(Factory);
}

}  // namespace korvane::qt
