#pragma once

#include <QAbstractButton>
#include <QColor>

#include "common/text_lookup.hpp"
#include "frontend/qt/accessible_widgets.hpp"

namespace korvane::qt {

// A checkable colour choice: a rounded swatch of its colour, ringed while
// checked. Its group (a QButtonGroup) makes the choices exclusive. Screen
// readers hear a radio button named by its colour ("Orange", or "Colour 2:
// Orange" for a numbered slot) and described by its components.
class ColourButton final : public QAbstractButton, public SelfNamed {
  Q_OBJECT

 public:
  explicit ColourButton(TextLookup text, QWidget* parent = nullptr);

  // Colours are R + 256*G + 65536*B.
  void SetColour(int colour);
  int Colour() const { return colour_; }
  // Numbers a colour slot (0: a choice of colour, not a slot).
  void SetSlot(int number) { slot_ = number; }

  QString AccessibleName() const override;
  QString AccessibleDescription() const override;
  QAccessible::Role AccessibleRole() const override { return QAccessible::RadioButton; }
  void AccessiblePress() override { click(); }

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TextLookup text_;
  int colour_ = 0;
  int slot_ = 0;
};

}  // namespace korvane::qt
