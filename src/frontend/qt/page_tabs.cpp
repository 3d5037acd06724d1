/*
 * Reports tab strip changes to the accessibility layer. A new current tab is reported as chosen
 * and focused, taking the focus reports the current tab, and inserting or removing a tab reports a
 * changed item list.
 */
#include "frontend/qt/page_tabs.hpp"

namespace korvane::qt {

PageTabs::PageTabs(QWidget* parent) : QTabBar(parent) {
  connect(this, &QTabBar::currentChanged, this, [this](int index) {
    NotifyItemChosen(this, index);
    NotifyItemFocus(this, index);
  });
}

void PageTabs::focusInEvent(QFocusEvent* event) {
  QTabBar::focusInEvent(event);
  NotifyItemFocus(this, currentIndex());
}

void PageTabs::tabInserted(int index) {
  QTabBar::tabInserted(index);
  NotifyItemsChanged(this);
}

void PageTabs::tabRemoved(int index) {
  QTabBar::tabRemoved(index);
  NotifyItemsChanged(this);
}

}  // namespace korvane::qt
