// The control operations of QtToolkit: each applies to the widget kinds that
// can show it and is kept in the control's shadow for the rest.
#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QTabBar>
#include <algorithm>

#include "frontend/qt/battery_widget.hpp"
#include "frontend/qt/button_list_widget.hpp"
#include "frontend/qt/colour_button.hpp"
#include "frontend/qt/colour_names.hpp"
#include "frontend/qt/control_properties.hpp"
#include "frontend/qt/device_list_widget.hpp"
#include "frontend/qt/dpi_levels_widget.hpp"
#include "frontend/qt/key_recorder.hpp"
#include "frontend/qt/list_index.hpp"
#include "frontend/qt/mouse_picture_widget.hpp"
#include "frontend/qt/moving_bar.hpp"
#include "frontend/qt/palette_widget.hpp"
#include "frontend/qt/qt_text.hpp"
#include "frontend/qt/qt_toolkit.hpp"
#include "frontend/qt/rate_list_widget.hpp"
#include "ui/event_codes.hpp"

namespace korvane::qt {

// Labels, buttons and line edits show the text; any other widget keeps it in kTextProperty, where
// GetText reads it back. A control whose window cannot be built is ignored. The Quiet guard is
// held across the change, and Emit drops events while quiet_ is above zero.
void QtToolkit::SetText(ui::ControlRef control, std::string_view text) {
  QWidget* widget = Find(control);
  if (widget == nullptr) return;
  const Quiet quiet(*this);
  const QString value = ToQ(text);
  if (auto* label = qobject_cast<QLabel*>(widget)) {
    label->setText(value);
  } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    button->setText(value);
  } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
    edit->setText(value);
  } else {
    widget->setProperty(kTextProperty, value);
  }
}

// Uses Widget rather than Find, so asking never builds a dialog; a control in an unbuilt window
// reads as empty text.
std::string QtToolkit::GetText(ui::ControlRef control) const {
  const QWidget* widget = Widget(control);
  if (widget == nullptr) return {};
  if (auto* label = qobject_cast<const QLabel*>(widget)) return label->text().toStdString();
  if (auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text().toStdString();
  if (auto* edit = qobject_cast<const QLineEdit*>(widget)) return edit->text().toStdString();
  return widget->property(kTextProperty).toString().toStdString();
}

void QtToolkit::SetVisible(ui::ControlRef control, bool visible) {
  if (QWidget* widget = Find(control)) widget->setVisible(visible);
}

bool QtToolkit::IsVisible(ui::ControlRef control) const {
  const QWidget* widget = Widget(control);
  // A control whose window has not been built reads as not visible.
  return widget != nullptr && !widget->isHidden();
}

void QtToolkit::SetEnabled(ui::ControlRef control, bool enabled) {
  if (QWidget* widget = Find(control)) widget->setEnabled(enabled);
}

bool QtToolkit::IsEnabled(ui::ControlRef control) const {
  const QWidget* widget = Widget(control);
  return widget != nullptr && widget->isEnabled();
}

void QtToolkit::SetTooltip(ui::ControlRef control, std::string_view text) {
  QWidget* widget = Find(control);
  if (widget == nullptr) return;
  widget->setToolTip(ToQ(text));
  // An icon-only control has no text to announce, so its tooltip doubles as its accessible name;
  // the name is set only when it differs, so repeating the same tooltip changes nothing.
  if (widget->property(kIconOnlyProperty).toBool() && widget->accessibleName() != ToQ(text)) {
    widget->setAccessibleName(ToQ(text));
  }
}

void QtToolkit::SetAccessibleName(ui::ControlRef control, std::string_view name) {
  QWidget* widget = Find(control);
  if (widget != nullptr && widget->accessibleName() != ToQ(name)) widget->setAccessibleName(ToQ(name));
}

void QtToolkit::SetImage(ui::ControlRef control, std::string_view image) {
  QWidget* widget = Find(control);
  if (widget == nullptr) return;
  const QString name = ToQ(image);
  // A missing skin image leaves a button's icon or a label's pixmap as it was, while the mouse
  // picture is handed whatever the skin returns, empty or not.
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    const QIcon icon = skin_.Icon(name);
    if (!icon.isNull()) button->setIcon(icon);
  } else if (auto* label = qobject_cast<QLabel*>(widget)) {
    const QPixmap pixmap = skin_.Pixmap(name);
    if (!pixmap.isNull()) label->setPixmap(pixmap);
  } else if (auto* picture = qobject_cast<MousePictureWidget*>(widget)) {
    picture->SetPicture(skin_.Pixmap(name));
  }
}

void QtToolkit::SetDefaultButton(ui::ControlRef control) {
  auto* button = qobject_cast<QPushButton*>(Find(control));
  if (button == nullptr) return;
  // Leaves this as the only default push button in its window, then gives it the focus.
  for (QPushButton* other : button->window()->findChildren<QPushButton*>()) other->setDefault(other == button);
  button->setFocus();
}

ui::Rect QtToolkit::ControlRect(ui::ControlRef control) const {
  const QWidget* widget = Widget(control);
  if (widget == nullptr) return {};
  // Screen coordinates of the top-left corner, with the widget's own size; an unbuilt control
  // gives an empty rect.
  const QPoint origin = widget->mapToGlobal(QPoint(0, 0));
  return {origin.x(), origin.y(), widget->width(), widget->height()};
}

void QtToolkit::SetChecked(ui::ControlRef control, bool checked) {
  const Quiet quiet(*this);
  QWidget* widget = Find(control);
  // A chooser is marked as the group of the current function.
  if (auto* combo = qobject_cast<QComboBox*>(widget)) {
    // Style sheets read dynamic properties when a widget is polished, so unpolishing and polishing
    // again makes the new value of active show.
    combo->setProperty("active", checked);
    combo->style()->unpolish(combo);
    combo->style()->polish(combo);
    return;
  }
  auto* button = qobject_cast<QAbstractButton*>(widget);
  if (button == nullptr) return;
  // An exclusive group keeps its checked button checked; the program may
  // still clear it, leaving no button of the group checked.
  QButtonGroup* group = checked ? nullptr : button->group();
  const bool exclusive = group != nullptr && group->exclusive();
  if (exclusive) group->setExclusive(false);
  button->setChecked(checked);
  if (exclusive) group->setExclusive(true);
}

bool QtToolkit::IsChecked(ui::ControlRef control) const {
  const QWidget* widget = Widget(control);
  // A combo box answers with its active mark; any widget that is neither a combo box nor a button
  // is never checked.
  if (auto* combo = qobject_cast<const QComboBox*>(widget)) return combo->property("active").toBool();
  const auto* button = qobject_cast<const QAbstractButton*>(widget);
  return button != nullptr && button->isChecked();
}

// Rebuilds the widget's whole item set from the shadow and then restores the shadow's selection,
// so the shadow, not the widget, holds the items. Widget kinds not listed here show nothing.
void QtToolkit::ShowItems(ui::ControlRef control) {
  QWidget* widget = Find(control);
  if (widget == nullptr) return;
  const Quiet quiet(*this);
  const Shadow& shadow = ShadowOf(control);
  if (auto* combo = qobject_cast<QComboBox*>(widget)) {
    combo->clear();
    for (const ui::ListItem& item : shadow.items) {
      if (item.image.empty()) {
        combo->addItem(ToQ(item.text), item.data);
      } else {
        combo->addItem(skin_.Icon(ToQ(item.image)), ToQ(item.text), item.data);
      }
    }
    // A selection of -1 leaves the combo box with no current item.
    combo->setCurrentIndex(shadow.selection);
  } else if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
    // Rebuilt without signals, then announced once, so that what follows the
    // current tab (the page shown) never sees a half-built strip.
    tabs->blockSignals(true);
    while (tabs->count() > 0) tabs->removeTab(0);
    // hidden_items runs parallel to items; ClearItems and AddItem keep the two the same length.
    for (std::size_t i = 0; i < shadow.items.size(); ++i) {
      const ui::ListItem& item = shadow.items[i];
      const int index = tabs->addTab(skin_.Icon(ToQ(item.image)), ToQ(item.text));
      tabs->setTabData(index, item.data);
      tabs->setTabVisible(index, !shadow.hidden_items[i]);
    }
    // A tab bar is not given -1, so it keeps whichever tab the removals and additions left
    // current.
    if (shadow.selection >= 0) tabs->setCurrentIndex(shadow.selection);
    tabs->blockSignals(false);
    emit tabs->currentChanged(tabs->currentIndex());
  } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
    list->clear();
    // The profile dialog sets this property; editable rows can be renamed in place, and the new
    // text comes back through itemChanged.
    const bool editable = list->property("editable").toBool();
    for (const ui::ListItem& item : shadow.items) {
      auto* row = new QListWidgetItem(ToQ(item.text), list);
      row->setData(Qt::UserRole, item.data);
      if (editable) row->setFlags(row->flags() | Qt::ItemIsEditable);
    }
    list->setCurrentRow(shadow.selection);
  } else if (auto* devices = qobject_cast<DeviceListWidget*>(widget)) {
    devices->SetItems(shadow.items);
    devices->SetSelection(shadow.selection);
  } else if (auto* levels = qobject_cast<DpiLevelsWidget*>(widget)) {
    levels->SetItems(shadow.items);
    levels->SetSelection(shadow.selection);
  } else if (auto* rates = qobject_cast<RateListWidget*>(widget)) {
    rates->SetItems(shadow.items);
    rates->SetSelection(shadow.selection);
  } else if (auto* buttons = qobject_cast<ButtonListWidget*>(widget)) {
    buttons->SetItems(shadow.items);
    buttons->SetSelection(shadow.selection);
  } else if (auto* picture = qobject_cast<MousePictureWidget*>(widget)) {
    picture->SetItems(shadow.items);
    picture->SetSelection(shadow.selection);
  }
}

void QtToolkit::ClearItems(ui::ControlRef control) {
  Shadow& shadow = ShadowOf(control);
  shadow.items.clear();
  shadow.hidden_items.clear();
  // Leaves the widget empty with nothing selected.
  shadow.selection = -1;
  ShowItems(control);
}

void QtToolkit::AddItem(ui::ControlRef control, const ui::ListItem& item) {
  Shadow& shadow = ShadowOf(control);
  shadow.items.push_back(item);
  shadow.hidden_items.push_back(false);
  // The widget's current choice is read before the rebuild clears it, so a user's choice survives:
  // a combo box on item 2 is still on item 2 after the add.
  shadow.selection = Selection(control);
  ShowItems(control);
}

void QtToolkit::SetItem(ui::ControlRef control, int index, const ui::ListItem& item) {
  Shadow& shadow = ShadowOf(control);
  // An index outside the items is ignored, leaving both shadow and widget unchanged.
  if (!InRange(index, shadow.items.size())) return;
  shadow.items[index] = item;
  QWidget* widget = Find(control);
  const Quiet quiet(*this);
  // Items are changed in place: a list may be inside the signal of that very item.
  if (auto* combo = qobject_cast<QComboBox*>(widget)) {
    combo->setItemText(index, ToQ(item.text));
    combo->setItemData(index, item.data);
  } else if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
    tabs->setTabText(index, ToQ(item.text));
    tabs->setTabData(index, item.data);
  } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
    if (QListWidgetItem* row = list->item(index)) {
      row->setText(ToQ(item.text));
      row->setData(Qt::UserRole, item.data);
    }
  } else {
    // The other widget kinds have no single-item setter, so they are rebuilt, keeping the current
    // selection as AddItem does.
    shadow.selection = Selection(control);
    ShowItems(control);
  }
}

std::vector<ui::ListItem> QtToolkit::Items(ui::ControlRef control) const {
  const auto found = shadows_.find(control);
  // Returns a copy of the shadow's items, including text the user typed into a row; empty for a
  // control never given items.
  return found == shadows_.end() ? std::vector<ui::ListItem>() : found->second.items;
}

void QtToolkit::SetItemVisible(ui::ControlRef control, int index, bool visible) {
  Shadow& shadow = ShadowOf(control);
  // The flag is kept for every widget kind, but only a tab bar shows it, here and in ShowItems.
  if (!InRange(index, shadow.hidden_items.size())) return;
  shadow.hidden_items[index] = !visible;
  const Quiet quiet(*this);
  if (auto* tabs = qobject_cast<QTabBar*>(Find(control))) {
    tabs->setTabVisible(index, visible);
    // The strip does not lay its tabs out again by itself, which would leave
    // a hidden tab's gap; setting a text does.
    tabs->setTabText(index, tabs->tabText(index));
  }
}

void QtToolkit::SetSelection(ui::ControlRef control, int index) {
  Shadow& shadow = ShadowOf(control);
  // Any index outside the items means no selection: with three items, 5 becomes -1.
  shadow.selection = InRange(index, shadow.items.size()) ? index : -1;
  QWidget* widget = Find(control);
  const Quiet quiet(*this);
  if (auto* combo = qobject_cast<QComboBox*>(widget)) {
    combo->setCurrentIndex(shadow.selection);
  } else if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
    // As in ShowItems, a tab bar keeps its current tab when asked for -1.
    if (shadow.selection >= 0) tabs->setCurrentIndex(shadow.selection);
  } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
    list->setCurrentRow(shadow.selection);
  } else if (auto* devices = qobject_cast<DeviceListWidget*>(widget)) {
    devices->SetSelection(shadow.selection);
  } else if (auto* levels = qobject_cast<DpiLevelsWidget*>(widget)) {
    levels->SetSelection(shadow.selection);
  } else if (auto* rates = qobject_cast<RateListWidget*>(widget)) {
    rates->SetSelection(shadow.selection);
  } else if (auto* buttons = qobject_cast<ButtonListWidget*>(widget)) {
    buttons->SetSelection(shadow.selection);
  } else if (auto* picture = qobject_cast<MousePictureWidget*>(widget)) {
    picture->SetSelection(shadow.selection);
  }
}

// The live widget is asked first, so a choice the user made since the last rebuild counts; the
// shadow answers for other kinds, and -1 when there is no shadow.
int QtToolkit::Selection(ui::ControlRef control) const {
  const QWidget* widget = Widget(control);
  if (auto* combo = qobject_cast<const QComboBox*>(widget)) return combo->currentIndex();
  if (auto* tabs = qobject_cast<const QTabBar*>(widget)) return tabs->currentIndex();
  if (auto* list = qobject_cast<const QListWidget*>(widget)) return list->currentRow();
  if (auto* devices = qobject_cast<const DeviceListWidget*>(widget)) return devices->Selection();
  if (auto* levels = qobject_cast<const DpiLevelsWidget*>(widget)) return levels->Selection();
  if (auto* rates = qobject_cast<const RateListWidget*>(widget)) return rates->Selection();
  if (auto* buttons = qobject_cast<const ButtonListWidget*>(widget)) return buttons->Selection();
  if (auto* picture = qobject_cast<const MousePictureWidget*>(widget)) return picture->Selection();
  const auto found = shadows_.find(control);
  return found == shadows_.end() ? -1 : found->second.selection;
}

bool QtToolkit::SelectData(ui::ControlRef control, int data) {
  // Selects the first item whose data matches; with no match the selection is left alone and false
  // is returned.
  const std::vector<ui::ListItem>& items = ShadowOf(control).items;
  const auto found =
      std::find_if(items.begin(), items.end(), [data](const ui::ListItem& item) { return item.data == data; });
  if (found == items.end()) return false;
  SetSelection(control, static_cast<int>(found - items.begin()));
  return true;
}

void QtToolkit::SetRange(ui::ControlRef control, int lowest, int highest) {
  Shadow& shadow = ShadowOf(control);
  shadow.lowest = lowest;
  // An inverted range collapses onto lowest: lowest 10 and highest 5 give 10 to 10, and the stored
  // value is clamped into it.
  shadow.highest = std::max(lowest, highest);
  shadow.value = std::clamp(shadow.value, shadow.lowest, shadow.highest);
  QWidget* widget = Find(control);
  const Quiet quiet(*this);
  if (auto* bar = qobject_cast<QProgressBar*>(widget)) bar->setRange(shadow.lowest, shadow.highest);
  if (auto* slider = qobject_cast<QSlider*>(widget)) slider->setRange(shadow.lowest, shadow.highest);
}

void QtToolkit::SetRangeCaptions(ui::ControlRef control, std::string_view low, std::string_view high) {
  QWidget* widget = Find(control);
  if (widget == nullptr) return;
  // Stored as properties for the widget to draw; update repaints it with them.
  widget->setProperty(kLowCaptionProperty, ToQ(low));
  widget->setProperty(kHighCaptionProperty, ToQ(high));
  widget->update();
}

void QtToolkit::SetValue(ui::ControlRef control, int value) {
  Shadow& shadow = ShadowOf(control);
  // Clamped to the last range given to SetRange, for every widget kind, not only bars and sliders.
  shadow.value = std::clamp(value, shadow.lowest, shadow.highest);
  QWidget* widget = Find(control);
  const Quiet quiet(*this);
  if (auto* bar = qobject_cast<QProgressBar*>(widget)) bar->setValue(shadow.value);
  if (auto* slider = qobject_cast<QSlider*>(widget)) slider->setValue(shadow.value);
}

int QtToolkit::Value(ui::ControlRef control) const {
  const QWidget* widget = Widget(control);
  // Bars and sliders answer from the widget; other kinds answer from the shadow, and a control
  // with no shadow reads 0.
  if (auto* bar = qobject_cast<const QProgressBar*>(widget)) return bar->value();
  if (auto* slider = qobject_cast<const QSlider*>(widget)) return slider->value();
  const auto found = shadows_.find(control);
  return found == shadows_.end() ? 0 : found->second.value;
}

void QtToolkit::SetRunning(ui::ControlRef control, bool running) {
  if (auto* bar = qobject_cast<MovingBar*>(Find(control))) bar->SetRunning(running);
}

void QtToolkit::SetColour(ui::ControlRef control, int colour) {
  // The shadow keeps only the low 24 bits, so 0x1FF8040 reads back as 0xFF8040.
  ShadowOf(control).colour = colour & 0xFFFFFF;
  QWidget* widget = Find(control);
  if (widget == nullptr) return;
  if (auto* palette = qobject_cast<PaletteWidget*>(widget)) {
    palette->SetColour(colour);
  } else if (auto* choice = qobject_cast<ColourButton*>(widget)) {
    choice->SetColour(colour);
  } else {
    // Swatches and previews are filled with the colour.
    widget->setStyleSheet(QString("background-color: %1;").arg(UnpackQColor(colour).name()));
    // With no text on a swatch, its colour is given as an accessible name and description.
    widget->setAccessibleName(ColourName(text_, colour));
    widget->setAccessibleDescription(ColourComponents(text_, colour));
  }
}

int QtToolkit::Colour(ui::ControlRef control) const {
  // Read from the shadow alone, never from the widget; a control never given a colour reads 0.
  const auto found = shadows_.find(control);
  return found == shadows_.end() ? 0 : found->second.colour;
}

void QtToolkit::SetBattery(ui::ControlRef control, int value_a, int value_b) {
  if (auto* battery = qobject_cast<BatteryWidget*>(Find(control))) battery->SetValues(value_a, value_b);
}

void QtToolkit::SetDeviceOnline(ui::ControlRef list, int device_type, int mode, bool online) {
  if (auto* devices = qobject_cast<DeviceListWidget*>(Find(list))) devices->SetOnline(device_type, mode, online);
}

void QtToolkit::SetAllDevicesOffline(ui::ControlRef list) {
  if (auto* devices = qobject_cast<DeviceListWidget*>(Find(list))) devices->SetAllOffline();
}

int QtToolkit::OnlineDeviceCount(ui::ControlRef list) const {
  const auto* devices = qobject_cast<const DeviceListWidget*>(Widget(list));
  return devices == nullptr ? 0 : devices->OnlineCount();
}

void QtToolkit::SetDeviceVersion(ui::ControlRef list, int device_type, std::string_view version) {
  if (auto* devices = qobject_cast<DeviceListWidget*>(Find(list))) devices->SetVersion(device_type, ToQ(version));
}

void QtToolkit::SetDeviceBattery(ui::ControlRef list, int device_type, int value_a, int value_b) {
  if (auto* devices = qobject_cast<DeviceListWidget*>(Find(list))) devices->SetBattery(device_type, value_a, value_b);
}

std::string QtToolkit::KeyName(int evdev_code) const {
  // Names are learned from key events as they arrive; a code never seen gives an empty string.
  const auto found = key_names_.find(evdev_code);
  return found == key_names_.end() ? std::string() : found->second;
}

bool QtToolkit::StartKeyRecording(ui::ControlRef control) {
  // The old recorder is destroyed before the new one is made, so two never exist at once.
  key_recorder_.reset();
  key_recorder_ = std::make_unique<KeyRecorder>([this, control](bool press, int evdev, const QString& name) {
    // An empty name keeps whatever name was learned earlier for that code.
    if (!name.isEmpty()) key_names_[evdev] = name.toStdString();
    Emit(control, press ? ui::event::kKeyPressed : ui::event::kKeyReleased, evdev);
  });
  return key_recorder_->WholeDesktop();
}

void QtToolkit::StopKeyRecording() { key_recorder_.reset(); }

}  // namespace korvane::qt
