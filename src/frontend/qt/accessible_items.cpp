/*
 * Shows widgets that paint their own items to screen readers as a container with one accessible
 * child per item. ItemsAccessible creates an ItemAccessible for an index the first time it is
 * asked, registers it with Qt and keeps only its id. Each child holds just the widget and its
 * index, and it asks the widget's PaintedItems for its name, rect, state and press action on every
 * query, so nothing about an item is cached. The Notify functions turn the widget's changes into
 * Qt accessibility events. NotifyItemsChanged drops the made children so that later queries build
 * them afresh.
 */
#include "frontend/qt/accessible_items.hpp"

#include <QPointer>
#include <QWidget>

namespace korvane::qt {

namespace {

// One item of an ItemsAccessible; it asks the widget about its item each time.
class ItemAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  ItemAccessible(QWidget* widget, int index) : widget_(widget), index_(index) {}

  // A child reads as invalid once the widget is gone or the item list has shrunk below its index.
  bool isValid() const override { return widget_ != nullptr && index_ < Container()->Items().AccessibleItemCount(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return widget_->window()->windowHandle(); }
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(widget_); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* focusChild() const override { return nullptr; }

  QString text(QAccessible::Text kind) const override {
    return kind == QAccessible::Name ? Container()->Items().AccessibleItemName(index_) : QString();
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    const QRect item = Container()->Items().AccessibleItemRect(index_);
    // The items give their rect in widget coordinates, while screen readers expect screen
    // coordinates. So only the top-left corner is mapped, and the size is kept.
    return QRect(widget_->mapToGlobal(item.topLeft()), item.size());
  }
  QAccessible::Role role() const override { return Container()->Items().AccessibleItemRole(); }
  QAccessible::State state() const override {
    const PaintedItems& items = Container()->Items();
    QAccessible::State state;
    state.selectable = true;
    state.selected = items.AccessibleItemChosen(index_);
    state.focusable = widget_->focusPolicy() != Qt::NoFocus;
    state.focused = items.AccessibleItemFocused(index_);
    // The item is hidden when the widget is not visible or when the items report this one as not
    // shown.
    state.invisible = !widget_->isVisible() || !items.AccessibleItemShown(index_);
    state.disabled = !widget_->isEnabled();
    return state;
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
  }
  QStringList actionNames() const override { return {pressAction()}; }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }
  void doAction(const QString& name) override {
    // Press does what a click does, and only while the widget is enabled.
    if (name == pressAction() && widget_->isEnabled()) Container()->Items().AccessibleChooseItem(index_);
  }

 private:
  // QPointer turns null when the widget is destroyed, which is what isValid tests.
  QPointer<QWidget> widget_;
  int index_;

  // The container is looked up through Qt on each call. The cast relies on the widget's interface
  // being an ItemsAccessible.
  ItemsAccessible* Container() const {
    return static_cast<ItemsAccessible*>(QAccessible::queryAccessibleInterface(widget_));
  }
};

// The widget's accessible side, when it is an ItemsAccessible already made.
ItemsAccessible* ItemsOf(QWidget* widget) {
  // While no assistive technology is active this returns null before any interface is queried, so
  // the Notify functions do nothing and create nothing.
  if (!QAccessible::isActive() || widget == nullptr) return nullptr;
  return dynamic_cast<ItemsAccessible*>(QAccessible::queryAccessibleInterface(widget));
}

}  // namespace

ItemsAccessible::ItemsAccessible(QWidget* widget, PaintedItems& items)
    : QAccessibleWidget(widget, items.AccessibleRole()), items_(items) {}

// Removes the item children registered with Qt so their ids do not outlive the container.
ItemsAccessible::~ItemsAccessible() { ResetItems(); }

void ItemsAccessible::ResetItems() {
  for (const QAccessible::Id id : children_) QAccessible::deleteAccessibleInterface(id);
  children_.clear();
}

int ItemsAccessible::childCount() const { return items_.AccessibleItemCount(); }

// Children are made lazily and in order. Asking for index 3 with none made creates entries 0 to 3,
// so children_[i] always belongs to item i.
QAccessibleInterface* ItemsAccessible::child(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  while (static_cast<int>(children_.size()) <= index) {
    const int next = static_cast<int>(children_.size());
    // Registering hands the interface to Qt's registry; the container keeps only the returned id.
    children_.push_back(QAccessible::registerAccessibleInterface(new ItemAccessible(widget(), next)));
  }
  return QAccessible::accessibleInterface(children_[static_cast<std::size_t>(index)]);
}

// Only children already made can match, so an item never asked for gives -1.
int ItemsAccessible::indexOfChild(const QAccessibleInterface* child) const {
  for (int index = 0; index < static_cast<int>(children_.size()); ++index) {
    if (QAccessible::accessibleInterface(children_[static_cast<std::size_t>(index)]) == child) return index;
  }
  return -1;
}

QAccessibleInterface* ItemsAccessible::childAt(int x, int y) const {
  // x and y arrive in screen coordinates; they are mapped once, then tested against each item's
  // widget-relative rect.
  const QPoint point = widget()->mapFromGlobal(QPoint(x, y));
  for (int index = 0; index < childCount(); ++index) {
    if (items_.AccessibleItemRect(index).contains(point)) return child(index);
  }
  return nullptr;
}

QAccessibleInterface* ItemsAccessible::focusChild() const {
  // The first item that reports focus wins; with none focused the result is null.
  for (int index = 0; index < childCount(); ++index) {
    if (items_.AccessibleItemFocused(index)) return child(index);
  }
  return nullptr;
}

void NotifyItemFocus(QWidget* widget, int index) {
  // A focus event is sent only while the widget itself holds the keyboard focus; a negative index
  // means no item has the cursor.
  if (ItemsOf(widget) == nullptr || !widget->hasFocus() || index < 0) return;
  QAccessibleEvent event(widget, QAccessible::Focus);
  // setChild makes the event name the item child rather than the whole widget.
  event.setChild(index);
  QAccessible::updateAccessibility(&event);
}

void NotifyItemChosen(QWidget* widget, int index) {
  if (ItemsOf(widget) == nullptr || index < 0) return;
  QAccessibleEvent event(widget, QAccessible::Selection);
  event.setChild(index);
  QAccessible::updateAccessibility(&event);
}

void NotifyItemsChanged(QWidget* widget) {
  ItemsAccessible* items = ItemsOf(widget);
  if (items == nullptr) return;
  // The children are dropped before the reorder event, so readers that ask again get children
  // built on the current items.
  items->ResetItems();
  QAccessibleEvent event(widget, QAccessible::ObjectReorder);
  QAccessible::updateAccessibility(&event);
}

}  // namespace korvane::qt
