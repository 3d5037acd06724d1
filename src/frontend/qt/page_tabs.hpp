#pragma once

#include <QTabBar>

#include "frontend/qt/accessible_items.hpp"

namespace korvane::qt {

// The tab strip. Screen readers see a list of page tabs, the current one
// selected, and hear the focus land on the current tab when the strip takes
// the focus or the page changes under it.
class PageTabs final : public QTabBar, public PaintedItems {
  Q_OBJECT

 public:
  explicit PageTabs(QWidget* parent = nullptr);

  int AccessibleItemCount() const override { return count(); }
  QString AccessibleItemName(int index) const override { return tabText(index); }
  QRect AccessibleItemRect(int index) const override { return tabRect(index); }
  bool AccessibleItemChosen(int index) const override { return index == currentIndex(); }
  bool AccessibleItemFocused(int index) const override { return hasFocus() && index == currentIndex(); }
  bool AccessibleItemShown(int index) const override { return isTabVisible(index); }
  void AccessibleChooseItem(int index) override { setCurrentIndex(index); }
  QAccessible::Role AccessibleRole() const override { return QAccessible::PageTabList; }
  QAccessible::Role AccessibleItemRole() const override { return QAccessible::PageTab; }

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void tabInserted(int index) override;
  void tabRemoved(int index) override;
};

}  // namespace korvane::qt
