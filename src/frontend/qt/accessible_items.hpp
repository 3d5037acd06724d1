#pragma once

#include <QAccessible>
#include <QAccessibleWidget>
#include <QRect>
#include <QString>
#include <vector>

class QWidget;

namespace korvane::qt {

// A widget that paints its items itself (level chips, rate segments, button
// rows, tabs), as screen readers see it: one named child per item.
class PaintedItems {
 public:
  virtual ~PaintedItems() = default;

  virtual int AccessibleItemCount() const = 0;
  virtual QString AccessibleItemName(int index) const = 0;
  // Where the item lies, in the widget's coordinates.
  virtual QRect AccessibleItemRect(int index) const = 0;
  // The chosen item (the current rate, level, button or tab).
  virtual bool AccessibleItemChosen(int index) const = 0;
  // The item under the keyboard cursor while the widget has the focus.
  virtual bool AccessibleItemFocused(int index) const = 0;
  virtual bool AccessibleItemShown(int) const { return true; }
  // Does what a click on the item does.
  virtual void AccessibleChooseItem(int index) = 0;
  // The roles of the whole and of its items.
  virtual QAccessible::Role AccessibleRole() const { return QAccessible::List; }
  virtual QAccessible::Role AccessibleItemRole() const { return QAccessible::ListItem; }
};

// The accessible side of a PaintedItems widget: a container (a list, a tab
// list) whose children are its items, the
// chosen one selected and the cursor's one focused. The children live as long
// as the items; ResetItems drops them when the widget's items change.
class ItemsAccessible final : public QAccessibleWidget {
 public:
  ItemsAccessible(QWidget* widget, PaintedItems& items);
  ~ItemsAccessible() override;
  ItemsAccessible(const ItemsAccessible&) = delete;
  ItemsAccessible& operator=(const ItemsAccessible&) = delete;

  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* childAt(int x, int y) const override;
  QAccessibleInterface* focusChild() const override;

  PaintedItems& Items() const { return items_; }
  void ResetItems();

 private:
  PaintedItems& items_;
  mutable std::vector<QAccessible::Id> children_;
};

// What an items widget tells screen readers (nothing while none listens):
// the keyboard cursor moved to an item, an item was chosen, the items changed.
void NotifyItemFocus(QWidget* widget, int index);
void NotifyItemChosen(QWidget* widget, int index);
void NotifyItemsChanged(QWidget* widget);

}  // namespace korvane::qt
