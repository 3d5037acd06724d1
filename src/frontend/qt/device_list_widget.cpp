/*
 * Shows one fixed-size card per model in a horizontal row that scrolls without visible scroll
 * bars, centred between two stretches. SetItems rebuilds the cards. It wires each card's click to
 * SetSelection and the Clicked signal, and its focus to scrolling it into view. Online state is
 * kept per device type and mode in online_, apart from the cards. UpdateCard folds that state into
 * a card's connected mark when a mode changes or cards are rebuilt. Version and battery go
 * straight to the card of a device type; a type with no card is ignored.
 */
#include "frontend/qt/device_list_widget.hpp"

#include <QAccessibleEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "common/text_ids.hpp"
#include "frontend/qt/accessible_widgets.hpp"
#include "frontend/qt/battery_widget.hpp"
#include "frontend/qt/qt_text.hpp"
#include "frontend/qt/skin.hpp"

namespace korvane::qt {

namespace {
constexpr int kCardWidth = 250;
constexpr int kCardHeight = 300;
constexpr int kCardGap = 24;
}  // namespace

// One model's card.
class DeviceCard final : public QFrame, public SelfNamed {
 public:
  // Keeps a reference to the text lookup, which must outlive the card; the list passes its own
  // member.
  DeviceCard(const ui::ListItem& item, const Skin& skin, const TextLookup& text, QWidget* parent)
      : QFrame(parent), text_(text), device_type_(item.data) {
    setObjectName("deviceCard");
    setFixedSize(kCardWidth, kCardHeight);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 18, 18, 16);
    layout->setSpacing(8);
    picture_ = new QLabel(this);
    picture_->setObjectName("devicePicture");
    picture_->setAlignment(Qt::AlignCenter);
    picture_->setFixedHeight(150);
    QPixmap pixmap(skin.ImagePath(QString::fromStdString(item.image)));
    // Falls back to the generic mode picture when the item's image does not load, and shows no
    // picture if neither loads.
    if (pixmap.isNull()) pixmap = skin.Pixmap("device_mode.png");
    // Scaled to fit 200×150, keeping its shape.
    if (!pixmap.isNull()) picture_->setPixmap(pixmap.scaled(200, 150, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    name_ = new QLabel(QString::fromStdString(item.text), this);
    name_->setObjectName("deviceName");
    name_->setWordWrap(true);
    state_ = new QLabel(this);
    state_->setObjectName("deviceState");
    version_ = new QLabel(this);
    version_->setObjectName("deviceVersion");
    battery_ = new BatteryWidget(this);
    battery_->hide();
    layout->addWidget(picture_);
    layout->addWidget(name_);
    layout->addWidget(state_);
    layout->addWidget(version_);
    layout->addWidget(battery_);
    layout->addStretch(1);
    // Sets the state mark and its spoken text to not connected from the start.
    SetOnline(false);
  }

  int DeviceType() const { return device_type_; }
  void SetOnline(bool online) {
    online_ = online;
    state_->setProperty("online", online);
    // Filled circle for connected, hollow for not. The label's accessible name carries the
    // connection text for screen readers.
    state_->setText(online ? QStringLiteral("●") : QStringLiteral("○"));
    state_->setAccessibleName(ConnectionText());
    NameChanged();
    // Unpolish and polish make the style sheet apply rules keyed on the online property again;
    // setting a property alone does not restyle.
    state_->style()->unpolish(state_);
    state_->style()->polish(state_);
  }
  void SetSelected(bool selected) {
    setProperty("selected", selected);
    // Same restyling for the card's selected property.
    style()->unpolish(this);
    style()->polish(this);
  }
  void SetVersion(const QString& version) {
    version_->setText(version);
    NameChanged();
  }
  void SetBattery(int a, int b) {
    battery_->SetValues(a, b);
    // The battery row stays hidden until the first reading arrives.
    battery_->show();
    NameChanged();
  }
  std::function<void()> on_click;
  std::function<void()> on_focus;

  // "Korvane Arc 8K, connected, v1.05, battery 90 %".
  QString AccessibleName() const override {
    QStringList parts{name_->text(), ConnectionText()};
    if (!version_->text().isEmpty()) parts << version_->text();
    // Battery is spoken only after a reading whose first value is positive, clamped to 0..100, so
    // 130 is read as 100 %.
    if (!battery_->isHidden() && battery_->ValueA() > 0) {
      parts << QString("%1 %2 %").arg(ToQ(text_(text_id::kBattery))).arg(std::clamp(battery_->ValueA(), 0, 100));
    }
    return parts.join(", ");
  }
  QAccessible::Role AccessibleRole() const override { return QAccessible::Button; }
  void AccessiblePress() override {
    if (on_click) on_click();
  }

 protected:
  // Space or Enter opens the model as a click does; the arrow keys go to the
  // neighbouring card.
  void keyPressEvent(QKeyEvent* event) override {
    switch (event->key()) {
      case Qt::Key_Space:
      case Qt::Key_Return:
      case Qt::Key_Enter:
        if (on_click) on_click();
        return;
      case Qt::Key_Left:
        // Left and Right move focus back and forth along the focus chain instead of passing the
        // key on.
        focusPreviousChild();
        return;
      case Qt::Key_Right:
        focusNextChild();
        return;
      default:
        QFrame::keyPressEvent(event);
    }
  }
  void focusInEvent(QFocusEvent* event) override {
    QFrame::focusInEvent(event);
    // Focus by keyboard or click calls the list back, which scrolls the card into view.
    if (on_focus) on_focus();
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    // A release outside the card, after a press dragged off it, does not count as a click.
    if (rect().contains(event->position().toPoint()) && on_click) on_click();
  }

 private:
  void NameChanged() {
    // AccessibleName is rebuilt from the labels on each call, so screen readers only need telling
    // that it changed; nothing is sent when no assistive tool is active.
    if (!QAccessible::isActive()) return;
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
  }
  QString ConnectionText() const { return ToQ(text_(online_ ? text_id::kConnected : text_id::kNotConnected)); }

  const TextLookup& text_;
  int device_type_;
  bool online_ = false;
  QLabel* picture_;
  QLabel* name_;
  QLabel* state_;
  QLabel* version_;
  BatteryWidget* battery_;
};

DeviceListWidget::DeviceListWidget(const Skin& skin, TextLookup text, QWidget* parent)
    : QScrollArea(parent), skin_(skin), text_(std::move(text)), row_(new QWidget), layout_(new QHBoxLayout(row_)) {
  setObjectName("deviceList");
  setFocusPolicy(Qt::NoFocus);
  setFrameShape(QFrame::NoFrame);
  // The scroll bars stay hidden, but ScrollBy and ensureWidgetVisible still move the horizontal
  // one.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setWidgetResizable(true);
  row_->setObjectName("deviceRow");
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(kCardGap);
  // The two stretches keep the cards centred; cards are inserted between them.
  layout_->addStretch(1);
  layout_->addStretch(1);
  setWidget(row_);
  setFixedHeight(kCardHeight + 4);
}

void DeviceListWidget::SetItems(const std::vector<ui::ListItem>& items) {
  // Deleting a card also takes it out of the layout. The selection is cleared because indices now
  // refer to the new list.
  for (DeviceCard* card : cards_) delete card;
  cards_.clear();
  selection_ = -1;
  for (const ui::ListItem& item : items) {
    auto* card = new DeviceCard(item, skin_, text_, row_);
    const int index = static_cast<int>(cards_.size());
    // Each card's click carries its index in this list and selects it before Clicked is emitted.
    card->on_click = [this, index] {
      SetSelection(index);
      emit Clicked(index);
    };
    card->on_focus = [this, card] { ensureWidgetVisible(card); };
    // count() - 1 is the trailing stretch, so each new card lands after the earlier ones and
    // before it.
    layout_->insertWidget(layout_->count() - 1, card);
    cards_.push_back(card);
    // Applies any online state already recorded for this device type, so a card built after its
    // device connected shows it at once.
    UpdateCard(item.data);
  }
}

void DeviceListWidget::SetSelection(int index) {
  // Any index outside the cards, such as -1, clears every card's selection.
  selection_ = index >= 0 && index < static_cast<int>(cards_.size()) ? index : -1;
  for (int i = 0; i < static_cast<int>(cards_.size()); ++i) cards_[i]->SetSelected(i == selection_);
  if (selection_ >= 0) ensureWidgetVisible(cards_[selection_]);
}

void DeviceListWidget::SetOnline(int device_type, int mode, bool online) {
  // operator[] creates the entry the first time a type or mode is reported.
  online_[device_type][mode] = online;
  UpdateCard(device_type);
}

void DeviceListWidget::SetAllOffline() {
  for (auto& [type, modes] : online_) {
    // Entries are kept, only set to false, so OnlineCount and UpdateCard see them offline.
    for (auto& [mode, online] : modes) online = false;
    UpdateCard(type);
  }
}

int DeviceListWidget::OnlineCount() const {
  int count = 0;
  for (const auto& [type, modes] : online_) {
    for (const auto& [mode, online] : modes) {
      if (online) {
        ++count;
        // Counts device types, not modes: a type with two modes online counts once.
        break;
      }
    }
  }
  return count;
}

void DeviceListWidget::SetVersion(int device_type, const QString& version) {
  if (DeviceCard* card = Card(device_type)) card->SetVersion(version);
}

void DeviceListWidget::SetBattery(int device_type, int a, int b) {
  if (DeviceCard* card = Card(device_type)) card->SetBattery(a, b);
}

void DeviceListWidget::ScrollBy(int cards) {
  QScrollBar* bar = horizontalScrollBar();
  // One step is a card plus its gap, 274 pixels; QScrollBar clamps the value to its range.
  bar->setValue(bar->value() + cards * (kCardWidth + kCardGap));
}

DeviceCard* DeviceListWidget::Card(int device_type) const {
  for (DeviceCard* card : cards_) {
    if (card->DeviceType() == device_type) return card;
  }
  return nullptr;
}

void DeviceListWidget::UpdateCard(int device_type) {
  DeviceCard* card = Card(device_type);
  if (card == nullptr) return;
  bool online = false;
  const auto modes = online_.find(device_type);
  if (modes != online_.end()) {
    // A card shows connected when any mode of its type is online.
    for (const auto& [mode, state] : modes->second) online = online || state;
  }
  card->SetOnline(online);
}

}  // namespace korvane::qt
