/*
 * Animates a progress bar. While it is running, a 20 ms timer advances step_, and paintEvent draws
 * step_ in place of the bar's value. SetRunning, showEvent and hideEvent all go through
 * UpdateTimer, so the timer ticks only while the bar is running and visible.
 */
#include "frontend/qt/moving_bar.hpp"

#include <QStyleOptionProgressBar>
#include <QStylePainter>

namespace korvane::qt {

namespace {
constexpr int kStepMs = 20;
}

MovingBar::MovingBar(QWidget* parent) : QProgressBar(parent) {
  setTextVisible(false);
  timer_.setInterval(kStepMs);
  connect(&timer_, &QTimer::timeout, this, &MovingBar::Step);
}

void MovingBar::SetRunning(bool running) {
  running_ = running;
  if (running) {
    setValue(minimum());
    step_ = minimum();
  }
  UpdateTimer();
  update();
}

void MovingBar::showEvent(QShowEvent* event) {
  QProgressBar::showEvent(event);
  UpdateTimer();
}

void MovingBar::hideEvent(QHideEvent* event) {
  QProgressBar::hideEvent(event);
  UpdateTimer();
}

void MovingBar::Step() {
  // A fiftieth of the range, at least 1. For 0..100 each tick adds 2, so one pass takes about 50
  // ticks, one second at 20 ms.
  const int step = std::max(1, (maximum() - minimum()) / 50);
  // Wraps to the minimum instead of reaching the maximum: with 0..100 and steps of 2, 98 goes to
  // 0.
  step_ = step_ + step >= maximum() ? minimum() : step_ + step;
  update();
}

void MovingBar::paintEvent(QPaintEvent*) {
  QStyleOptionProgressBar option;
  initStyleOption(&option);
  if (running_) option.progress = step_;
  QStylePainter painter(this);
  painter.drawControl(QStyle::CE_ProgressBar, option);
}

void MovingBar::UpdateTimer() {
  if (running_ && isVisible()) {
    timer_.start();
  } else {
    timer_.stop();
  }
}

}  // namespace korvane::qt
