#include "frontend/qt/card_grid.hpp"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

namespace korvane::qt {

namespace {
constexpr int kSpacing = 16;
}  // namespace

CardGrid::CardGrid(QWidget* parent) : QWidget(parent), rows_(new QVBoxLayout(this)) {
  rows_->setContentsMargins(0, 0, 0, 0);
  rows_->setSpacing(kSpacing);
  // The grid's least width is its widest card's, not a full row's: a narrow
  // window gets fewer cards to a row instead of a page that scrolls sideways.
  rows_->setSizeConstraint(QLayout::SetNoConstraint);
}

QSize CardGrid::minimumSizeHint() const {
  int width = 0;
  for (const QWidget* card : Shown()) width = std::max(width, card->minimumSizeHint().width());
  return {width, rows_->minimumSize().height()};
}

void CardGrid::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (PerRowFitting(width()) != per_row_) Arrange();
}

std::vector<QWidget*> CardGrid::Shown() const {
  std::vector<QWidget*> shown;
  for (QWidget* card : cards_) {
    if (!card->isHidden()) shown.push_back(card);
  }
  return shown;
}

std::vector<int> CardGrid::RowSizes(int count, int per_row) {
  const int rows = (count + per_row - 1) / per_row;
  std::vector<int> sizes;
  // The earlier rows take the odd card.
  for (int row = 0; row < rows; ++row) sizes.push_back(count / rows + (row < count % rows ? 1 : 0));
  return sizes;
}

int CardGrid::PerRowFitting(int width) const {
  const std::vector<QWidget*> shown = Shown();
  for (int per_row = kMostPerRow; per_row > 1; --per_row) {
    bool fits = true;
    std::size_t next = 0;
    for (const int in_row : RowSizes(static_cast<int>(shown.size()), per_row)) {
      int needed = kSpacing * (in_row - 1);
      for (int i = 0; i < in_row; ++i) needed += shown[next++]->minimumSizeHint().width();
      fits = fits && needed <= width;
    }
    if (fits) return per_row;
  }
  return 1;
}

void CardGrid::AddCard(QWidget* card) {
  card->setParent(this);
  card->installEventFilter(this);
  cards_.push_back(card);
  Arrange();
}

// A card shown or hidden, or one whose contents now need another width (a
// language switch), may change how many cards fit a row.
bool CardGrid::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) {
    Arrange();
  } else if (event->type() == QEvent::LayoutRequest && PerRowFitting(width()) != per_row_) {
    Arrange();
  }
  return QWidget::eventFilter(watched, event);
}

void CardGrid::Arrange() {
  // The rows are rebuilt; the cards stay children of the grid.
  while (QLayoutItem* row = rows_->takeAt(0)) delete row;
  const std::vector<QWidget*> shown = Shown();
  per_row_ = PerRowFitting(width());
  std::size_t next = 0;
  for (const int in_row : RowSizes(static_cast<int>(shown.size()), per_row_)) {
    auto* line = new QHBoxLayout;
    line->setSpacing(kSpacing);
    for (int i = 0; i < in_row; ++i) line->addWidget(shown[next++]);
    rows_->addLayout(line, 1);
  }
  updateGeometry();
}

}  // namespace korvane::qt
