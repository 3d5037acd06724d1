#pragma once

#include <QWidget>
#include <vector>

class QVBoxLayout;

namespace korvane::qt {

// Cards in rows of at most three (fewer where the grid is too narrow for
// three cards' least widths), in the order added. Only the cards not hidden
// take part: hiding or showing one lays the others out again, spread evenly
// over the rows, each row's cards sharing its full width (by their needs,
// not by columns shared with the other rows), so a hidden card leaves no
// hole.
class CardGrid final : public QWidget {
  Q_OBJECT

 public:
  explicit CardGrid(QWidget* parent = nullptr);

  void AddCard(QWidget* card);
  QSize minimumSizeHint() const override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  static constexpr int kMostPerRow = 3;

  QVBoxLayout* rows_;
  std::vector<QWidget*> cards_;
  int per_row_ = kMostPerRow;

  std::vector<QWidget*> Shown() const;
  // How many cards each row holds, for this many cards and at most per_row
  // to a row.
  static std::vector<int> RowSizes(int count, int per_row);
  int PerRowFitting(int width) const;
  void Arrange();
};

}  // namespace korvane::qt
