/*
 * Implements the keyboard cursor and the widget base that feeds it key presses.
 * KeyboardItemsWidget asks the subclass for its item count and chosen item, lets ItemCursor turn a
 * key into a move or a choice, then repaints and notifies screen readers or calls ChooseItem.
 */
#include "frontend/qt/item_cursor.hpp"

#include <QKeyEvent>
#include <QPainter>
#include <algorithm>

#include "frontend/qt/painted_colours.hpp"

namespace korvane::qt {

ItemCursor::Step ItemCursor::Press(const QKeyEvent& event, int count) {
  // With no items, or with Ctrl or Alt held, the key is left to others, so shortcuts still work.
  if (count <= 0 || event.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return Step::kIgnored;
  // Clamped first because the items may have shrunk since the last key. Example: index 5 over 3
  // items becomes 2.
  index_ = std::clamp(index_, 0, count - 1);
  switch (event.key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
      // Moves stop at the ends rather than wrapping around.
      index_ = std::max(0, index_ - 1);
      return Step::kMoved;
    case Qt::Key_Right:
    case Qt::Key_Down:
      index_ = std::min(count - 1, index_ + 1);
      return Step::kMoved;
    case Qt::Key_Home:
      index_ = 0;
      return Step::kMoved;
    case Qt::Key_End:
      index_ = count - 1;
      return Step::kMoved;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return Step::kChosen;
    default:
      return Step::kIgnored;
  }
}

KeyboardItemsWidget::KeyboardItemsWidget(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::StrongFocus); }

void KeyboardItemsWidget::FollowChoice(int index) {
  cursor_.Reset(index);
  NotifyItemChosen(this, index);
}

void KeyboardItemsWidget::keyPressEvent(QKeyEvent* event) {
  switch (cursor_.Press(*event, ItemCount())) {
    case ItemCursor::Step::kMoved:
      update();
      NotifyItemFocus(this, cursor_.Index());
      return;
    case ItemCursor::Step::kChosen:
      ChooseItem(cursor_.Index());
      return;
    case ItemCursor::Step::kIgnored:
      // Keys the cursor does not take go on to QWidget, which passes them to the parent.
      QWidget::keyPressEvent(event);
  }
}

void KeyboardItemsWidget::focusInEvent(QFocusEvent* event) {
  cursor_.Reset(ChosenItem());
  QWidget::focusInEvent(event);
  update();
  // No focus is announced for an empty list.
  if (ItemCount() > 0) NotifyItemFocus(this, cursor_.Index());
}

void KeyboardItemsWidget::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  update();
}

void PaintFocusRing(QPainter& painter, const QRectF& rect, double radius) {
  painter.save();
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(kFocusColour, 2, Qt::SolidLine));
  // The ring lies 3 pixels outside the item with a radius 3 larger, so it follows the rounded
  // corners at an even distance.
  painter.drawRoundedRect(rect.adjusted(-3, -3, 3, 3), radius + 3, radius + 3);
  painter.restore();
}

}  // namespace korvane::qt
