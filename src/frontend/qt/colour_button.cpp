/*
 * Paints a fixed 30-pixel checkable swatch: a rounded square of its colour, set inside a ring
 * drawn while checked, hovered or focused. For screen readers it names itself from its colour and
 * slot number through the colour-name helpers.
 */
#include "frontend/qt/colour_button.hpp"

#include <QPainter>

#include "common/text_ids.hpp"
#include "frontend/qt/colour_names.hpp"
#include "frontend/qt/palette_widget.hpp"
#include "frontend/qt/qt_text.hpp"

namespace korvane::qt {

namespace {
constexpr int kSize = 30;
const QColor kRingColour(0xe6, 0xe8, 0xee);
const QColor kHoverRingColour(0x5d, 0x64, 0x70);
const QColor kEdgeColour(255, 255, 255, 40);
}  // namespace

ColourButton::ColourButton(TextLookup text, QWidget* parent) : QAbstractButton(parent), text_(std::move(text)) {
  setCheckable(true);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::TabFocus);
  setAttribute(Qt::WA_Hover);
  setFixedSize(kSize, kSize);
}

void ColourButton::SetColour(int colour) {
  // Keeps only the low 24 bits, the R, G and B bytes. Screen readers are told the name changed,
  // because AccessibleName is built from the colour.
  colour_ = colour & 0xFFFFFF;
  update();
  if (QAccessible::isActive()) {
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
  }
}

QString ColourButton::AccessibleName() const {
  const QString colour = ColourName(text_, colour_);
  // A positive slot prefixes the slot label and number, as in "Colour 2: Orange"; slot 0 gives the
  // bare colour name.
  return slot_ > 0 ? QString("%1 %2: %3").arg(ToQ(text_(text_id::kColourSlot))).arg(slot_).arg(colour) : colour;
}

QString ColourButton::AccessibleDescription() const { return ColourComponents(text_, colour_); }

QSize ColourButton::sizeHint() const { return {kSize, kSize}; }

void ColourButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF outer = QRectF(rect()).adjusted(1, 1, -1, -1);
  if (isChecked() || underMouse() || hasFocus()) {
    // Checked draws a light ring; hover or focus alone draws a dim one, both 2 pixels wide.
    painter.setPen(QPen(isChecked() ? kRingColour : kHoverRingColour, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(outer, 9, 9);
  }
  painter.setPen(QPen(kEdgeColour, 1));
  // A disabled swatch keeps its hue but is drawn much darker.
  painter.setBrush(isEnabled() ? UnpackQColor(colour_) : UnpackQColor(colour_).darker(250));
  painter.drawRoundedRect(outer.adjusted(4, 4, -4, -4), 5, 5);
}

}  // namespace korvane::qt
