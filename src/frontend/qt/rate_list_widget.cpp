/*
 * Draws one selectable segment per list item and turns clicks into a chosen index. SetItems and
 * SetSelection only store state and repaint. Layout starts from SegmentMinimumWidth (widest text
 * plus dot and padding) and goes through PerRow, which heightForWidth, the size hints and
 * SegmentRect all use, so painting and hit-testing agree on where each segment lies. Mouse moves
 * track the hovered segment for painting, and a left click goes through SegmentAt to ChooseItem,
 * which selects and emits Clicked. The base class reaches the items through the ItemCount,
 * ChosenItem and ChooseItem overrides.
 */
#include "frontend/qt/rate_list_widget.hpp"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "frontend/qt/list_index.hpp"
#include "frontend/qt/painted_colours.hpp"
#include "frontend/qt/palette_widget.hpp"

namespace korvane::qt {

namespace {

constexpr int kSegmentHeight = 40;
constexpr int kSegmentGap = 6;
constexpr int kDotSize = 8;
constexpr int kDotGap = 6;
constexpr int kSidePadding = 6;
const QColor kTextColour(0xb8, 0xbf, 0xcb);

// An item with no colour of its own falls back to the shared accent colour.
QColor AccentOf(const ui::ListItem& item) { return item.colour ? UnpackQColor(*item.colour) : kAccentColour; }

}  // namespace

RateListWidget::RateListWidget(QWidget* parent) : KeyboardItemsWidget(parent) {
  // Tracking makes mouseMoveEvent fire with no button held, so the hover highlight follows the
  // pointer.
  setMouseTracking(true);
  setCursor(Qt::PointingHandCursor);
  QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  // Height-for-width lets a layout give the widget a second row's height when the segments wrap.
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

void RateListWidget::SetItems(const std::vector<ui::ListItem>& items) {
  items_ = items;
  // A selection past the new item count is cleared, and hover is reset because an old index may
  // now name a different item.
  if (!InRange(selection_, items_.size())) selection_ = -1;
  hovered_ = -1;
  updateGeometry();
  update();
  ItemsReplaced();
}

QString RateListWidget::AccessibleItemName(int index) const {
  if (!InRange(index, items_.size())) return {};
  QString name = QString::fromStdString(items_[index].text);
  int unit = static_cast<int>(name.size());
  while (unit > 0 && name[unit - 1].isLetter()) --unit;
  if (unit > 0 && unit < name.size() && name[unit - 1].isDigit()) name.insert(unit, ' ');
  return name;
}

void RateListWidget::SetSelection(int index) {
  selection_ = InRange(index, items_.size()) ? index : -1;
  FollowChoice(selection_);
  update();
}

QRect RateListWidget::SegmentRect(int index) const {
  if (!InRange(index, items_.size())) return {};
  const int per_row = PerRow(width());
  // Example: width 400, 4 per row, gap 6 gives (400 - 18) / 4 = 95; the integer division can leave
  // up to per_row - 1 pixels unused on the right.
  const int segment_width = (width() - (per_row - 1) * kSegmentGap) / per_row;
  // Centres the block of rows vertically when the widget is taller than the rows need.
  const int top = (height() - heightForWidth(width())) / 2;
  // The column is index % per_row and the row is index / per_row: with 5 items at 3 per row, index
  // 4 is column 1 of row 1.
  return {index % per_row * (segment_width + kSegmentGap), top + index / per_row * (kSegmentHeight + kSegmentGap),
          segment_width, kSegmentHeight};
}

int RateListWidget::RowWidth(int segments) const {
  // Every segment is sized to the widest text, so a row's width is that width times the count plus
  // the gaps.
  return segments * SegmentMinimumWidth() + (segments - 1) * kSegmentGap;
}

int RateListWidget::PerRow(int width) const {
  const int count = std::max(1, Count());
  // There are never more than two rows: if all segments do not fit, half rounded up go in each
  // row, even when that half is still too wide. The max with 1 avoids a division by zero on an
  // empty list.
  return RowWidth(count) <= width ? count : (count + 1) / 2;
}

bool RateListWidget::hasHeightForWidth() const { return true; }

int RateListWidget::heightForWidth(int width) const {
  const int per_row = PerRow(width);
  // Rounds up, with at least one row, so an empty list still reserves one segment's height; 2 rows
  // give 2 * 40 + 6 = 86.
  const int rows = std::max(1, (Count() + per_row - 1) / per_row);
  return rows * kSegmentHeight + (rows - 1) * kSegmentGap;
}

int RateListWidget::SegmentAt(QPoint point) const {
  // Points in the gaps between segments match nothing and give -1.
  for (int i = 0; i < Count(); ++i) {
    if (SegmentRect(i).contains(point)) return i;
  }
  return -1;
}

int RateListWidget::SegmentMinimumWidth() const {
  int widest = 0;
  for (const ui::ListItem& item : items_) {
    widest = std::max(widest, fontMetrics().horizontalAdvance(QString::fromStdString(item.text)));
  }
  return widest + kDotSize + kDotGap + 2 * kSidePadding;
}

QSize RateListWidget::sizeHint() const {
  const int count = std::max(1, Count());
  // The preferred size is one row with 16 extra pixels per segment beyond the minimum.
  return {count * (SegmentMinimumWidth() + 16) + (count - 1) * kSegmentGap, kSegmentHeight};
}

QSize RateListWidget::minimumSizeHint() const {
  // The minimum width is the two-row width; the real height comes from heightForWidth.
  const int half = (std::max(1, Count()) + 1) / 2;
  return {RowWidth(half), kSegmentHeight};
}

void RateListWidget::mousePressEvent(QMouseEvent* event) {
  // Only the left button chooses, and a click in a gap does nothing.
  if (event->button() != Qt::LeftButton) return;
  const int index = SegmentAt(event->position().toPoint());
  if (index >= 0) ChooseItem(index);
}

void RateListWidget::ChooseItem(int index) {
  // Selecting before emitting means a handler that reads Selection already sees the new index.
  SetSelection(index);
  emit Clicked(index);
}

void RateListWidget::mouseMoveEvent(QMouseEvent* event) {
  const int index = SegmentAt(event->position().toPoint());
  // Repaints only when the pointer crosses into a different segment or gap.
  if (index != hovered_) {
    hovered_ = index;
    update();
  }
}

void RateListWidget::leaveEvent(QEvent*) {
  hovered_ = -1;
  update();
}

void RateListWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // A disabled widget draws everything at reduced opacity.
  if (!isEnabled()) painter.setOpacity(0.45);
  for (int i = 0; i < Count(); ++i) PaintSegment(painter, i);
}

void RateListWidget::PaintSegment(QPainter& painter, int index) const {
  const ui::ListItem& item = items_[index];
  const QColor accent = AccentOf(item);
  const bool chosen = index == selection_;
  // The 1-pixel inset keeps the chosen segment's 2-pixel outline from being clipped at the
  // widget's edge.
  const QRectF segment = QRectF(SegmentRect(index)).adjusted(1, 1, -1, -1);
  QColor fill = index == hovered_ ? kSurfaceHoverColour : kSurfaceColour;
  if (chosen) {
    // The chosen fill is the accent at alpha 40 of 255, a faint tint under the full-strength
    // outline.
    fill = accent;
    fill.setAlpha(40);
  }
  painter.setPen(QPen(chosen ? accent : kBorderColour, chosen ? 2 : 1));
  painter.setBrush(fill);
  painter.drawRoundedRect(segment, 8, 8);
  if (ShowsFocusOn(index)) PaintFocusRing(painter, segment, 8);

  const QString text = QString::fromStdString(item.text);
  QFont font = this->font();
  font.setWeight(chosen ? QFont::DemiBold : QFont::Normal);
  painter.setFont(font);
  // The weight is set before measuring, so dot, gap and text are centred as one unit at the width
  // they are drawn.
  const int content = kDotSize + kDotGap + QFontMetrics(font).horizontalAdvance(text);
  const double left = segment.center().x() - content / 2.0;
  painter.setPen(Qt::NoPen);
  painter.setBrush(accent);
  painter.drawEllipse(QRectF(left, segment.center().y() - kDotSize / 2.0, kDotSize, kDotSize));
  painter.setPen(chosen ? QColor(Qt::white) : kTextColour);
  painter.drawText(QRectF(left + kDotSize + kDotGap, segment.top(), content, segment.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, text);
}

}  // namespace korvane::qt
