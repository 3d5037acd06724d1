/*
 * Paints the button list as a column of rounded rows and keeps hover and selection as indices into
 * its own copy of the items. Keyboard handling is left to KeyboardItemsWidget, which reaches the
 * list through ItemCount, ChosenItem and ChooseItem. RowRect alone lays out the rows, and
 * painting, hit testing and the accessible rects all share it.
 */
#include "frontend/qt/button_list_widget.hpp"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "frontend/qt/list_index.hpp"
#include "frontend/qt/painted_colours.hpp"

namespace korvane::qt {

namespace {

// Rows are 52 high with a 6 gap, so row i starts at y = i * 58.
constexpr int kRowHeight = 52;
constexpr int kRowGap = 6;
constexpr int kPadding = 14;
constexpr int kMarkerWidth = 3;

}  // namespace

ButtonListWidget::ButtonListWidget(QWidget* parent) : KeyboardItemsWidget(parent) {
  setMouseTracking(true);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
}

void ButtonListWidget::SetItems(const std::vector<ui::ListItem>& items) {
  items_ = items;
  // A selection that no longer fits the new items is cleared. Hover is always reset, since rows
  // may now hold other items.
  if (!InRange(selection_, items_.size())) selection_ = -1;
  hovered_ = -1;
  // The size hint depends on the row count, so the layout has to be told that it changed.
  updateGeometry();
  update();
  ItemsReplaced();
}

QString ButtonListWidget::AccessibleItemName(int index) const {
  if (!InRange(index, items_.size())) return {};
  const ui::ListItem& item = items_[index];
  // The detail is appended after a colon only when it is not empty.
  return QString::fromStdString(item.detail.empty() ? item.text : item.text + ": " + item.detail);
}

void ButtonListWidget::SetSelection(int index) {
  selection_ = InRange(index, items_.size()) ? index : -1;
  FollowChoice(selection_);
  update();
}

QRect ButtonListWidget::RowRect(int index) const {
  if (!InRange(index, items_.size())) return {};
  return QRect(0, index * (kRowHeight + kRowGap), width(), kRowHeight);
}

QSize ButtonListWidget::sizeHint() const {
  const int rows = static_cast<int>(items_.size());
  // For example, 4 rows take 4 * 52 + 3 * 6 = 226. An empty list still keeps one row's height.
  return QSize(180, rows > 0 ? rows * kRowHeight + (rows - 1) * kRowGap : kRowHeight);
}

QSize ButtonListWidget::minimumSizeHint() const { return QSize(120, sizeHint().height()); }

int ButtonListWidget::RowAt(QPoint point) const {
  // A point in the gap between two rows hits no rect and gives -1.
  for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
    if (RowRect(i).contains(point)) return i;
  }
  return -1;
}

void ButtonListWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
    const QRect row = RowRect(i);
    const bool chosen = i == selection_;
    QPainterPath shape;
    // The half-pixel inset keeps the one-pixel antialiased border inside the row.
    shape.addRoundedRect(QRectF(row).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    painter.fillPath(shape, i == hovered_ || chosen ? kSurfaceHoverColour : kSurfaceColour);
    painter.setPen(chosen ? kAccentColour : kBorderColour);
    painter.drawPath(shape);
    if (ShowsFocusOn(i)) PaintFocusRing(painter, QRectF(row).adjusted(3, 3, -3, -3), 5);
    // The chosen row gets an accent bar 3 wide at its left edge, inset 10 from the top and bottom.
    if (chosen) painter.fillRect(QRect(row.left() + 1, row.top() + 10, kMarkerWidth, row.height() - 20), kAccentColour);

    // The text area is inset 14 at the sides and 7 at the top and bottom. The name sits at its top
    // and the detail at its bottom.
    const QRect text = row.adjusted(kPadding, 7, -kPadding, -7);
    QFont name = font();
    name.setWeight(QFont::DemiBold);
    painter.setFont(name);
    painter.setPen(chosen ? QColor(Qt::white) : kBrightTextColour);
    const QString title =
        QFontMetrics(name).elidedText(QString::fromStdString(items_[i].text), Qt::ElideRight, text.width());
    painter.drawText(text, Qt::AlignLeft | Qt::AlignTop, title);
    painter.setFont(font());
    painter.setPen(chosen ? kAccentColour : kDimTextColour);
    const QString detail =
        fontMetrics().elidedText(QString::fromStdString(items_[i].detail), Qt::ElideRight, text.width());
    painter.drawText(text, Qt::AlignLeft | Qt::AlignBottom, detail);
  }
}

void ButtonListWidget::mousePressEvent(QMouseEvent* event) {
  const int row = RowAt(event->position().toPoint());
  // Only a left click on a row chooses it; clicks in gaps or with other buttons do nothing.
  if (row >= 0 && event->button() == Qt::LeftButton) ChooseItem(row);
}

void ButtonListWidget::ChooseItem(int index) {
  SetSelection(index);
  // The selection is set before Clicked is emitted, so a handler reading Selection already sees
  // the new row.
  emit Clicked(index);
}

void ButtonListWidget::mouseMoveEvent(QMouseEvent* event) {
  const int row = RowAt(event->position().toPoint());
  // The widget repaints only when the hovered row actually changes.
  if (row == hovered_) return;
  hovered_ = row;
  setCursor(row >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
  update();
}

void ButtonListWidget::leaveEvent(QEvent*) {
  // Leaving the widget clears the hover mark.
  hovered_ = -1;
  update();
}

}  // namespace korvane::qt
