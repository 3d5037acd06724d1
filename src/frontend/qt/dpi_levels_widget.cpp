/*
 * Draws the DPI levels as equal-width chips side by side and maps mouse, key and focus events onto
 * them. ChipRect gives all geometry, and SwatchRect and ValueRect are cut out of it, so painting,
 * hit testing and the value editor agree. selection_, hovered_ and editing_ each hold an item
 * index or -1. One QLineEdit child is moved over the chip being edited, and CommitEdit writes its
 * text back into items_ before emitting ValueTyped. Keyboard moves and choices come from
 * KeyboardItemsWidget, which calls back ChooseItem just as a click does.
 */
#include "frontend/qt/dpi_levels_widget.hpp"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <algorithm>

#include "common/text_ids.hpp"
#include "frontend/qt/colour_names.hpp"
#include "frontend/qt/list_index.hpp"
#include "frontend/qt/painted_colours.hpp"
#include "frontend/qt/palette_widget.hpp"
#include "frontend/qt/qt_text.hpp"

namespace korvane::qt {

namespace {

constexpr int kChipHeight = 64;
constexpr int kChipGap = 12;
constexpr int kChipMaxWidth = 240;
constexpr int kChipPreferredWidth = 150;
constexpr int kChipMinWidth = 84;
constexpr int kSwatchSize = 16;
constexpr int kPadding = 10;
constexpr int kValueMaxDigits = 5;
// Fill of the selected chip; the plain and hover fills come from the shared painted colours.
const QColor kChipSelectedColour(0x1a, 0x2b, 0x2a);

}  // namespace

DpiLevelsWidget::DpiLevelsWidget(TextLookup text, QWidget* parent)
    : KeyboardItemsWidget(parent), text_(std::move(text)), editor_(new QLineEdit(this)) {
  // Mouse tracking makes mouseMoveEvent fire without a pressed button, which the hover highlight
  // needs.
  setMouseTracking(true);
  setCursor(Qt::PointingHandCursor);
  editor_->setObjectName("dpiLevelEditor");
  editor_->setAlignment(Qt::AlignCenter);
  editor_->setMaxLength(kValueMaxDigits);
  // Together with the five-digit limit, the validator lets the field hold digits only; an empty
  // text passes it and is turned away in CommitEdit.
  editor_->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), editor_));
  editor_->hide();
  // The filter lets eventFilter see Escape and Enter before the field handles them.
  editor_->installEventFilter(this);
  // editingFinished fires both on Enter and on losing focus, so both paths reach CommitEdit.
  connect(editor_, &QLineEdit::editingFinished, this, &DpiLevelsWidget::CommitEdit);
}

void DpiLevelsWidget::SetItems(const std::vector<ui::ListItem>& items) {
  // An open editor would point at an index of the old items, so it is closed before they are
  // replaced.
  CloseEditor();
  items_ = items;
  // A selection outside the new list is cleared; one still in range is kept, even though it may
  // now name a different level.
  if (!InRange(selection_, items_.size())) selection_ = -1;
  hovered_ = -1;
  updateGeometry();
  update();
  // Lets screen readers rebuild their list of the items.
  ItemsReplaced();
}

QString DpiLevelsWidget::ChosenValue() const {
  return InRange(selection_, items_.size()) ? QString::fromStdString(items_[selection_].text) : QString();
}

QString DpiLevelsWidget::AccessibleItemName(int index) const {
  if (!InRange(index, items_.size())) return {};
  const ui::ListItem& item = items_[index];
  // Example: the third item with text 1600 reads "Level 3, 1600 DPI", followed by its colour name
  // when it has one.
  QString name = QString("%1 %2, %3 DPI").arg(ToQ(text_(text_id::kLevel))).arg(index + 1).arg(ToQ(item.text));
  if (item.colour) name += ", " + ColourName(text_, *item.colour);
  return name;
}

void DpiLevelsWidget::SetSelection(int index) {
  selection_ = InRange(index, items_.size()) ? index : -1;
  // FollowChoice puts the keyboard cursor on the new selection (the first chip for -1) and tells
  // screen readers of the choice.
  FollowChoice(selection_);
  update();
}

int DpiLevelsWidget::ChipWidth() const {
  const int count = std::max(1, Count());
  // The chips share the width left after the gaps, capped at 240 and at least 1. Example: width
  // 600 with 4 chips gives (600 - 36) / 4 = 141.
  return std::clamp((width() - (count - 1) * kChipGap) / count, 1, kChipMaxWidth);
}

QRect DpiLevelsWidget::ChipRect(int index) const {
  if (!InRange(index, items_.size())) return {};
  // Chips are centred vertically in the widget.
  const int top = (height() - kChipHeight) / 2;
  // Example: with chip width 141, chip 2 starts at 2 * (141 + 12) = 306.
  return {index * (ChipWidth() + kChipGap), top, ChipWidth(), kChipHeight};
}

QRect DpiLevelsWidget::SwatchRect(int index) const {
  const QRect chip = ChipRect(index);
  if (chip.isEmpty()) return {};
  // The swatch sits kPadding in from the chip's top right corner; the +1 makes up for
  // QRect::right() being left + width - 1.
  return {chip.right() - kPadding - kSwatchSize + 1, chip.top() + kPadding, kSwatchSize, kSwatchSize};
}

QRect DpiLevelsWidget::ValueRect(int index) const {
  const QRect chip = ChipRect(index);
  if (chip.isEmpty()) return {};
  // Example: in a 64-high chip the value area runs from 28 below the chip's top to 8 above its
  // bottom, so it is 28 high.
  return chip.adjusted(kPadding, kPadding + kSwatchSize + 2, -kPadding, -kPadding + 2);
}

// The field is reported only while a level is being edited; the QLineEdit itself lives as long as
// the widget.
QLineEdit* DpiLevelsWidget::Editor() const { return editing_ >= 0 ? editor_ : nullptr; }

int DpiLevelsWidget::ChipAt(QPoint point) const {
  // Chips do not overlap, so the first hit is the only one; a point in a gap gives -1.
  for (int i = 0; i < Count(); ++i) {
    if (ChipRect(i).contains(point)) return i;
  }
  return -1;
}

QSize DpiLevelsWidget::sizeHint() const {
  const int count = std::max(1, Count());
  // At least one chip is counted, so an empty list still asks for one chip's room. Example: 4
  // chips prefer 4 * 150 + 3 * 12 = 636 pixels.
  return {count * kChipPreferredWidth + (count - 1) * kChipGap, kChipHeight + 4};
}

QSize DpiLevelsWidget::minimumSizeHint() const {
  const int count = std::max(1, Count());
  return {count * kChipMinWidth + (count - 1) * kChipGap, kChipHeight + 4};
}

void DpiLevelsWidget::EditValue(int index) {
  if (!InRange(index, items_.size())) return;
  editing_ = index;
  // Screen readers name the field after its level, such as "Level 2" for index 1.
  editor_->setAccessibleName(QString("%1 %2").arg(ToQ(text_(text_id::kLevel))).arg(index + 1));
  editor_->setText(QString::fromStdString(items_[index].text));
  // The field reaches 3 pixels past the value area above and below; resizeEvent applies the same
  // rectangle again.
  editor_->setGeometry(ValueRect(index).adjusted(0, -3, 0, 3));
  editor_->show();
  // Selecting all makes the first typed digit replace the whole old value.
  editor_->selectAll();
  editor_->setFocus(Qt::OtherFocusReason);
}

void DpiLevelsWidget::CloseEditor() {
  editing_ = -1;
  editor_->hide();
}

void DpiLevelsWidget::CommitEdit() {
  // Hiding the field takes its focus, which finishes the editing again: the
  // level is forgotten first, so a value is committed once.
  const int index = editing_;
  if (!InRange(index, items_.size())) return;
  const QString text = editor_->text();
  const bool keep_focus = editor_->hasFocus();  // Enter, not a click elsewhere
  CloseEditor();
  // Focus goes back to the chips only if the field had it; after a click elsewhere the clicked
  // widget keeps it.
  if (keep_focus) setFocus(Qt::OtherFocusReason);
  // An empty or unchanged text closes the editor with no signal. Example: clearing "800" and
  // pressing Enter keeps 800.
  if (text.isEmpty() || text.toStdString() == items_[index].text) return;
  items_[index].text = text.toStdString();
  update();
  // The chip already holds the new text when ValueTyped goes out, so the item and the report
  // match.
  emit ValueTyped(index, text);
}

// Escape drops the typed value, Enter commits it; either key ends with the
// field, so it never reaches the chips as a choice.
bool DpiLevelsWidget::eventFilter(QObject* watched, QEvent* event) {
  // Only key presses on the editor are handled here; every other event and object goes to the
  // default filter.
  if (watched != editor_ || event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Escape:
      // Escape clears editing_ before the text is read, so a later CommitEdit finds no level and
      // keeps the old value.
      CloseEditor();
      setFocus(Qt::OtherFocusReason);
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      CommitEdit();
      return true;
    default:
      return QWidget::eventFilter(watched, event);
  }
}

void DpiLevelsWidget::mousePressEvent(QMouseEvent* event) {
  // Only the left button acts; other buttons neither select nor report a swatch.
  if (event->button() != Qt::LeftButton) return;
  const QPoint point = event->position().toPoint();
  const int index = ChipAt(point);
  if (index < 0) return;
  // The swatch's hit area is grown by 4 pixels on each side, so the 16-pixel swatch answers clicks
  // in a 24-pixel square.
  if (SwatchRect(index).adjusted(-4, -4, 4, 4).contains(point)) {
    emit SwatchClicked(index);
    return;
  }
  // Space and Enter take the same path through ChooseItem, so a click and a key select and report
  // alike.
  ChooseItem(index);
}

void DpiLevelsWidget::ChooseItem(int index) {
  SetSelection(index);
  emit LevelClicked(index);
}

void DpiLevelsWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  const int index = ChipAt(point);
  // A double-click on the swatch opens no field. The first click of a double-click has already
  // selected the chip through mousePressEvent.
  if (event->button() == Qt::LeftButton && index >= 0 && !SwatchRect(index).adjusted(-4, -4, 4, 4).contains(point)) {
    EditValue(index);
  }
}

void DpiLevelsWidget::mouseMoveEvent(QMouseEvent* event) {
  const int index = ChipAt(event->position().toPoint());
  // Repaints only when the hovered chip changes, not on every move.
  if (index != hovered_) {
    hovered_ = index;
    update();
  }
}

void DpiLevelsWidget::keyPressEvent(QKeyEvent* event) {
  // F2 edits the chip under the keyboard cursor, which can differ from the selected one.
  if (event->key() == Qt::Key_F2 && InRange(CursorItem(), items_.size())) {
    EditValue(CursorItem());
    return;
  }
  // Only a plain C reports the swatch; Shift+C and the like fall through to the base class.
  if (event->key() == Qt::Key_C && event->modifiers() == Qt::NoModifier && InRange(CursorItem(), items_.size())) {
    emit SwatchClicked(CursorItem());
    return;
  }
  KeyboardItemsWidget::keyPressEvent(event);
}

void DpiLevelsWidget::leaveEvent(QEvent*) {
  // The pointer has left, so no chip may stay highlighted.
  hovered_ = -1;
  update();
}

void DpiLevelsWidget::resizeEvent(QResizeEvent*) {
  // Chip widths follow the widget's width, so an open field is moved to its chip's new value area.
  if (editing_ >= 0) editor_->setGeometry(ValueRect(editing_).adjusted(0, -3, 0, 3));
}

void DpiLevelsWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // A disabled widget paints everything at 45% opacity instead of using other colours.
  if (!isEnabled()) painter.setOpacity(0.45);
  for (int i = 0; i < Count(); ++i) PaintChip(painter, i);
}

void DpiLevelsWidget::PaintChip(QPainter& painter, int index) const {
  const bool selected = index == selection_;
  // The one-pixel inset keeps the 2-pixel outline of a selected chip inside the chip rectangle.
  const QRectF chip = QRectF(ChipRect(index)).adjusted(1, 1, -1, -1);
  QColor fill = index == hovered_ ? kSurfaceHoverColour : kSurfaceColour;
  // Selection wins over hover.
  if (selected) fill = kChipSelectedColour;
  painter.setPen(QPen(selected ? kAccentColour : kBorderColour, selected ? 2 : 1));
  painter.setBrush(fill);
  painter.drawRoundedRect(chip, 10, 10);
  if (ShowsFocusOn(index)) PaintFocusRing(painter, chip, 10);

  QFont small = font();
  small.setPixelSize(12);
  painter.setFont(small);
  painter.setPen(selected ? kAccentColour : kDimTextColour);
  // The level's number, counted from 1, goes in the chip's top left corner.
  painter.drawText(ChipRect(index).adjusted(kPadding + 2, kPadding - 1, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                   QString::number(index + 1));

  const ui::ListItem& item = items_[index];
  const QRectF swatch = QRectF(SwatchRect(index)).adjusted(0.5, 0.5, -0.5, -0.5);
  // A level without a colour shows an empty outlined circle.
  if (item.colour) {
    painter.setPen(QPen(QColor(255, 255, 255, 60), 1));
    painter.setBrush(UnpackQColor(*item.colour));
  } else {
    painter.setPen(QPen(kBorderColour, 1));
    painter.setBrush(Qt::NoBrush);
  }
  painter.drawEllipse(swatch);

  // The open field covers the value, so its text is not painted underneath.
  if (index == editing_) return;
  QFont value = font();
  value.setPixelSize(20);
  value.setWeight(QFont::DemiBold);
  painter.setFont(value);
  painter.setPen(selected ? QColor(Qt::white) : kBrightTextColour);
  painter.drawText(ValueRect(index), Qt::AlignCenter, QString::fromStdString(item.text));
}

}  // namespace korvane::qt
