/*
 * Takes the default in-place editor, gives it an object name for the style sheet, and places it
 * over the whole row rectangle.
 */
#include "frontend/qt/row_name_delegate.hpp"

namespace korvane::qt {

QWidget* RowNameDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const {
  QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
  editor->setObjectName("nameEditor");
  return editor;
}

void RowNameDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                           const QModelIndex&) const {
  // The item's rectangle is used exactly as given, with no inset for decoration or padding.
  editor->setGeometry(option.rect);
}

}  // namespace korvane::qt
