/*
 * Draws a horizontal slider as a rounded track, filled in the accent colour from its left end up
 * to a round handle, with the low and high captions printed under the track's ends. The captions
 * are read from dynamic properties. HandleCentre and ValueAt map values to x positions and back
 * over the same span, TrackLeft to TrackRight, so painting and mouse handling agree on where each
 * value sits. A press records grab_offset_, puts the slider down and moves it; later moves reuse
 * that offset until the left release lifts it. ShownValue, ShownMinimum and ShownMaximum turn the
 * position into the number the user reads, following the Reading given to SetReading.
 */
#include "frontend/qt/caption_slider.hpp"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <optional>

#include "frontend/qt/control_properties.hpp"
#include "frontend/qt/painted_colours.hpp"

namespace korvane::qt {

namespace {

constexpr int kHandleRadius = 9;
constexpr int kTrackHeight = 6;
constexpr int kTrackAreaHeight = 28;  // the band the handle moves in
constexpr int kCaptionGap = 2;
constexpr int kCaptionPixelSize = 12;
const QColor kTrackColour(0x2a, 0x30, 0x3b);
const QColor kHandleColour(0xf2, 0xf4, 0xf7);

// The number a caption or a shown value starts with ("26000", "1600").
std::optional<double> LeadingNumber(const QString& text) {
  // Counts digits from the start only, so "1.5" yields 1 and " 5" yields nothing, since a leading
  // space is not a digit.
  qsizetype digits = 0;
  while (digits < text.size() && text[digits].isDigit()) ++digits;
  if (digits == 0) return std::nullopt;
  return text.left(digits).toDouble();
}

// The font comes in by value and only its pixel size changes, so captions keep the family of the
// widget's own text.
QFont CaptionFont(QFont font) {
  font.setPixelSize(kCaptionPixelSize);
  return font;
}

}  // namespace

CaptionSlider::CaptionSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
  setProperty("role", "slider");
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  // Hover attribute makes Qt repaint on enter and leave, so the handle's thicker ring follows the
  // pointer.
  setAttribute(Qt::WA_Hover);
}

void CaptionSlider::SetReading(Reading reading, std::function<QString()> shown) {
  reading_ = reading;
  shown_ = std::move(shown);
}

double CaptionSlider::ShownValue() const {
  switch (reading_) {
    case Reading::kPosition:
      break;
    case Reading::kPercent:
      // Rounds the position's share of the range: for 0..200 at 50 it gives 25. An empty or
      // inverted range reads 0.
      return maximum() > minimum() ? std::round(100.0 * (value() - minimum()) / (maximum() - minimum())) : 0;
    case Reading::kCaptions:
      // Takes the number the shown text starts with; with no function set, or text starting with
      // no digit, it falls back to the raw position.
      if (shown_) return LeadingNumber(shown_()).value_or(value());
      break;
  }
  return value();
}

double CaptionSlider::ShownMinimum() const {
  if (reading_ == Reading::kPercent) return 0;
  // The captions' leading numbers bound what the user reads, so a low caption "400" reads as 400
  // while the position range may start at 0. A caption with no leading number falls back to the
  // position range.
  if (reading_ == Reading::kCaptions) return LeadingNumber(LowCaption()).value_or(minimum());
  return minimum();
}

double CaptionSlider::ShownMaximum() const {
  if (reading_ == Reading::kPercent) return 100;
  if (reading_ == Reading::kCaptions) return LeadingNumber(HighCaption()).value_or(maximum());
  return maximum();
}

QString CaptionSlider::LowCaption() const { return property(kLowCaptionProperty).toString(); }
QString CaptionSlider::HighCaption() const { return property(kHighCaptionProperty).toString(); }
bool CaptionSlider::HasCaptions() const { return !LowCaption().isEmpty() || !HighCaption().isEmpty(); }

QSize CaptionSlider::sizeHint() const {
  // The caption band adds the gap and one line of caption font; without captions the height is
  // just the track area.
  const int captions = HasCaptions() ? kCaptionGap + QFontMetrics(CaptionFont(font())).height() : 0;
  return {240, kTrackAreaHeight + captions};
}

QSize CaptionSlider::minimumSizeHint() const {
  const QFontMetrics metrics(CaptionFont(font()));
  const int captions = metrics.horizontalAdvance(LowCaption()) + metrics.horizontalAdvance(HighCaption());
  // Wide enough for both captions side by side plus 16 pixels, and never below two handle
  // diameters, 36.
  return {std::max(4 * kHandleRadius, captions + 16), sizeHint().height()};
}

bool CaptionSlider::event(QEvent* event) {
  // The toolkit stores the captions as dynamic properties; they change the height.
  if (event->type() == QEvent::DynamicPropertyChange) {
    // updateGeometry lets the layout pick up the new height hint; update repaints with the new
    // caption text.
    updateGeometry();
    update();
  }
  return QSlider::event(event);
}

int CaptionSlider::TrackLeft() const { return kHandleRadius + 1; }
// Keeps the handle inside the right edge. The max stops the span going negative on a widget
// narrower than the handle.
int CaptionSlider::TrackRight() const { return std::max(TrackLeft(), width() - kHandleRadius - 2); }

QPoint CaptionSlider::HandleCentre(int value) const {
  const int span = maximum() - minimum();
  // Out-of-range values are clamped, so the handle never leaves the track. A range of one value
  // puts it at the left end.
  const double fraction =
      span > 0 ? static_cast<double>(std::clamp(value, minimum(), maximum()) - minimum()) / span : 0;
  // Example: width 200 gives a track from 10 to 189. Range 0..10 at value 5 gives 10 + lround(0.5
  // × 179) = 100. The centre's y is the middle of the track area, 14.
  return {TrackLeft() + static_cast<int>(std::lround(fraction * (TrackRight() - TrackLeft()))), kTrackAreaHeight / 2};
}

int CaptionSlider::ValueAt(int x) const {
  const int length = TrackRight() - TrackLeft();
  if (length <= 0) return minimum();
  // Inverse of HandleCentre, with x clamped to the track. On the same 200-wide slider, x 100 gives
  // 90/179 ≈ 0.503, so value 5; any x left of 10 gives the minimum.
  const double fraction = std::clamp(static_cast<double>(x - TrackLeft()) / length, 0.0, 1.0);
  return minimum() + static_cast<int>(std::lround(fraction * (maximum() - minimum())));
}

void CaptionSlider::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor accent = isEnabled() ? accent_ : kDisabledColour;
  const int middle = kTrackAreaHeight / 2;
  const QRectF track(TrackLeft(), middle - kTrackHeight / 2.0, TrackRight() - TrackLeft(), kTrackHeight);
  painter.setPen(Qt::NoPen);
  painter.setBrush(kTrackColour);
  painter.drawRoundedRect(track, kTrackHeight / 2.0, kTrackHeight / 2.0);
  // Uses sliderPosition rather than value, so the handle follows a drag even when the value is
  // committed only on release.
  const QPoint handle = HandleCentre(sliderPosition());
  painter.setBrush(accent);
  // The filled part ends at the handle's centre, so the accent marks the part of the range below
  // the handle.
  painter.drawRoundedRect(QRectF(track.left(), track.top(), handle.x() - track.left(), kTrackHeight),
                          kTrackHeight / 2.0, kTrackHeight / 2.0);

  const bool lit = isSliderDown() || underMouse() || hasFocus();
  painter.setBrush(isEnabled() ? kHandleColour : kDisabledColour);
  painter.setPen(QPen(accent, lit ? 3 : 2));
  // Radius 7.5 plus half of the widest pen, 1.5, reaches exactly kHandleRadius, so the ring never
  // spills past the track's end margin.
  painter.drawEllipse(QPointF(handle), kHandleRadius - 1.5, kHandleRadius - 1.5);

  if (!HasCaptions()) return;
  painter.setFont(CaptionFont(font()));
  painter.setPen(kDimTextColour);
  // Both captions share the band under the track area, one aligned left and one right;
  // minimumSizeHint keeps enough width that they do not overlap.
  const QRect captions(0, kTrackAreaHeight + kCaptionGap, width(), height() - kTrackAreaHeight - kCaptionGap);
  painter.drawText(captions, Qt::AlignLeft | Qt::AlignTop, LowCaption());
  painter.drawText(captions, Qt::AlignRight | Qt::AlignTop, HighCaption());
}

void CaptionSlider::mousePressEvent(QMouseEvent* event) {
  // With an empty range there is nothing to drag. Other buttons are ignored so the parent can
  // handle them.
  if (event->button() != Qt::LeftButton || maximum() == minimum()) {
    event->ignore();
    return;
  }
  event->accept();
  const int x = event->position().toPoint().x();
  const int handle = HandleCentre(value()).x();
  // Grabbing the handle keeps it under the pointer; a press beside it moves it there.
  grab_offset_ = std::abs(x - handle) <= kHandleRadius ? x - handle : 0;
  // Setting the slider down before moving it makes QAbstractSlider treat the following position
  // changes as the user moving it, emitting sliderMoved.
  setSliderDown(true);
  // Example: handle at x 100 and a press at 105 give offset 5, so the position stays at
  // ValueAt(100). A press at 150 gives offset 0 and the handle jumps to 150.
  setSliderPosition(ValueAt(x - grab_offset_));
}

void CaptionSlider::mouseMoveEvent(QMouseEvent* event) {
  if (!isSliderDown()) {
    event->ignore();
    return;
  }
  event->accept();
  // Applies the same offset as the press, so a grabbed handle keeps its distance from the pointer
  // for the whole drag.
  setSliderPosition(ValueAt(event->position().toPoint().x() - grab_offset_));
}

void CaptionSlider::mouseReleaseEvent(QMouseEvent* event) {
  // Only a left release ends a drag; releasing another button mid-drag is ignored and the drag
  // goes on.
  if (!isSliderDown() || event->button() != Qt::LeftButton) {
    event->ignore();
    return;
  }
  event->accept();
  // Lifting the slider makes QAbstractSlider emit sliderReleased, ending the short drag that a
  // click is.
  setSliderDown(false);
}

}  // namespace korvane::qt
