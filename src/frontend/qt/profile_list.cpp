/*
 * Adds a clickable pencil to the right end of each row, which starts renaming that row in place.
 * Painting, hit testing and the tooltip all use PencilRect, so the drawn pencil and the area that
 * reacts to the mouse are the same strip. A left press on a pencil is held back from the list and
 * remembered in pressed_pencil_. The rename happens only when the release lands on that same
 * pencil. hovered_pencil_ follows the mouse and sets the pencil's colour and the cursor.
 */
#include "frontend/qt/profile_list.hpp"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <utility>

#include "frontend/qt/painted_colours.hpp"
#include "frontend/qt/row_name_delegate.hpp"

namespace korvane::qt {

namespace {

constexpr int kPencilWidth = 30;
constexpr int kPencilSize = 14;

// Draws the path inside a 14-by-14 box, moved so the box sits centred in the area; save and
// restore keep the antialiasing, pen and offset out of later painting.
void PaintPencil(QPainter& painter, const QRect& area, const QColor& colour) {
  QPainterPath pencil;
  pencil.moveTo(1.5, 12.5);
  pencil.lineTo(2.2, 9.4);
  pencil.lineTo(9.6, 2.0);
  pencil.lineTo(12.0, 4.4);
  pencil.lineTo(4.6, 11.8);
  pencil.closeSubpath();
  pencil.moveTo(8.0, 3.6);
  pencil.lineTo(10.4, 6.0);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.translate(area.center().x() - kPencilSize / 2.0, area.center().y() - kPencilSize / 2.0);
  painter.setPen(QPen(colour, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(pencil);
  painter.restore();
}

}  // namespace

ProfileList::ProfileList(std::function<QString()> pencil_tip, QWidget* parent)
    : QListWidget(parent), pencil_tip_(std::move(pencil_tip)) {
  // The name field covers the pencil too.
  setItemDelegate(new RowNameDelegate(this));
  setMouseTracking(true);
}

QRect ProfileList::PencilRect(int row) const {
  const QListWidgetItem* entry = item(row);
  if (entry == nullptr) return {};
  const QRect line = visualItemRect(entry);
  // The last kPencilWidth pixels of the row: for a row spanning x 0 to 199, the strip runs from
  // 170 to 199. An unknown row gives an empty rect, which contains no point.
  return {line.right() - kPencilWidth + 1, line.top(), kPencilWidth, line.height()};
}

int ProfileList::PencilAt(QPoint point) const {
  const QListWidgetItem* entry = itemAt(point);
  if (entry == nullptr) return -1;
  const int at = row(entry);
  // Gives -1 both when the point misses every row and when it lands on a row outside its strip.
  return PencilRect(at).contains(point) ? at : -1;
}

void ProfileList::Rename(int row) {
  if (QListWidgetItem* entry = item(row)) editItem(entry);
}

void ProfileList::paintEvent(QPaintEvent* event) {
  QListWidget::paintEvent(event);
  QPainter painter(viewport());
  for (int at = 0; at < count(); ++at) {
    if (indexWidget(indexFromItem(item(at))) != nullptr) continue;
    PaintPencil(painter, PencilRect(at), at == hovered_pencil_ ? kAccentColour : kDimTextColour);
  }
}

// Presses on a pencil never reach the list, so they pick no profile.
void ProfileList::mousePressEvent(QMouseEvent* event) {
  // Only a left press can hit a pencil; any other button clears the pending press and goes to the
  // list.
  pressed_pencil_ = event->button() == Qt::LeftButton ? PencilAt(event->position().toPoint()) : -1;
  if (pressed_pencil_ < 0) QListWidget::mousePressEvent(event);
}

void ProfileList::mouseReleaseEvent(QMouseEvent* event) {
  if (pressed_pencil_ < 0) {
    QListWidget::mouseReleaseEvent(event);
    return;
  }
  const int pressed = std::exchange(pressed_pencil_, -1);
  // Moving off the pencil before release cancels the rename; the pending press is cleared either
  // way.
  if (PencilAt(event->position().toPoint()) == pressed) Rename(pressed);
}

void ProfileList::mouseDoubleClickEvent(QMouseEvent* event) {
  // A double click on a pencil is swallowed, so it neither starts editing nor selects the row.
  if (PencilAt(event->position().toPoint()) < 0) QListWidget::mouseDoubleClickEvent(event);
}

void ProfileList::mouseMoveEvent(QMouseEvent* event) {
  HoverPencil(PencilAt(event->position().toPoint()));
  QListWidget::mouseMoveEvent(event);
}

void ProfileList::leaveEvent(QEvent* event) {
  HoverPencil(-1);
  QListWidget::leaveEvent(event);
}

void ProfileList::HoverPencil(int row) {
  // Repaints and resets the cursor only when the hovered pencil changes, not on every move.
  if (row == hovered_pencil_) return;
  hovered_pencil_ = row;
  viewport()->setCursor(row >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
  viewport()->update();
}

bool ProfileList::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    // Everywhere else the list's own tooltip handling applies; the pencil's text is fetched from
    // pencil_tip_ each time it is shown.
    if (PencilAt(help->pos()) >= 0) {
      QToolTip::showText(help->globalPos(), pencil_tip_(), viewport());
      return true;
    }
  }
  return QListWidget::viewportEvent(event);
}

}  // namespace korvane::qt
