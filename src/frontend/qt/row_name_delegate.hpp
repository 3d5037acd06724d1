#pragma once

#include <QStyledItemDelegate>

namespace korvane::qt {

// The in-place name field of a list that renames its rows (the profiles,
// the macros): it covers the whole row, so it has the height its text needs
// whatever padding the skin gives the rows, and a long name shows as much as
// the list's width allows. The field is named "nameEditor".
class RowNameDelegate final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const override;
};

}  // namespace korvane::qt
