/*
 * Builds the performance page: a DPI card across the top and six smaller cards placed in a
 * CardGrid below it. Each card helper makes a QFrame and lets FillCard add its heading from the
 * given text ids. FillCard returns the column layout under the heading, and the helper then adds
 * its own controls, each made through ControlBuilder under a control id. The lift-off and sensor
 * cards are made with build.Area under their section ids, while the others come from NewCard.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <utility>

#include "frontend/qt/caption_slider.hpp"
#include "frontend/qt/card_grid.hpp"
#include "frontend/qt/control_builder.hpp"
#include "frontend/qt/dpi_levels_widget.hpp"
#include "frontend/qt/feature_cards.hpp"
#include "frontend/qt/pages.hpp"
#include "frontend/qt/qt_toolkit.hpp"
#include "frontend/qt/rate_list_widget.hpp"
#include "ui/control_ids.hpp"

namespace korvane::qt {

namespace {

using namespace ui::ctl;

// Both lift-off radio buttons are made with this group name.
constexpr char kLiftOffGroup[] = "IDC_PER_STC_LOD";

// DPI levels across the whole width: the level chips, then the slider of the
// selected level beside the level count and the apply button.
QFrame* DpiCard(ControlBuilder& build, QWidget* parent) {
  QFrame* card = NewCard(parent);
  QVBoxLayout* column =
      FillCard(build, card, {.title = kDpiTitle, .subtitle = kDpiSubtitle, .help = kDpiHelp, .reset = kDpiReset});

  // The levels widget receives the toolkit's text lookup when it is built.
  auto* levels = build.Add(kDpiLevels, new DpiLevelsWidget(build.Toolkit().Text(), card));
  column->addWidget(levels);
  auto* controls = new QHBoxLayout;
  controls->setSpacing(12);
  // The slider sets the chosen level's DPI, which the level's chip shows.
  auto* slider = build.Add(kDpiSlider, new CaptionSlider(card));
  // The caption callback asks levels for the chosen value on each call, so the caption follows
  // whichever level chip is chosen.
  slider->SetReading(CaptionSlider::Reading::kCaptions, [levels] { return levels->ChosenValue(); });
  // Stretch 1 gives the slider all the width left over after the count label, combo box and apply
  // button.
  controls->addWidget(slider, 1);
  controls->addSpacing(16);
  QLabel* count_label = build.Text(kDpiCountLabel, card, "cardLabel");
  controls->addWidget(count_label);
  QComboBox* count = build.Combo(kDpiCount, card);
  // The buddy lets the label's mnemonic move the focus to the combo box and ties the label to it
  // for screen readers.
  count_label->setBuddy(count);
  count->setMinimumWidth(72);
  controls->addWidget(count);
  controls->addWidget(build.Button(kDpiApply, card, "primary"));
  column->addLayout(controls);
  return card;
}

QFrame* ReportRateCard(ControlBuilder& build, QWidget* parent) {
  QFrame* card = NewCard(parent);
  QVBoxLayout* column =
      FillCard(build, card, {.title = kReportRateTitle, .help = kReportRateHelp, .reset = kReportRateReset});
  column->addWidget(build.Add(kReportRate, new RateListWidget(card)));
  // The stretch keeps the rate list at the top when the grid gives this card more height than it
  // needs.
  column->addStretch(1);
  return card;
}

QFrame* LiftOffCard(ControlBuilder& build, QWidget* parent) {
  QFrame* card = build.Area(kLiftOffSection, parent, "card");
  QVBoxLayout* column = FillCard(build, card, {.title = kLiftOffTitle, .help = kLiftOffHelp});
  auto* choices = new QHBoxLayout;
  choices->setSpacing(28);
  // The distances are the same in every language.
  for (const auto& [id, text] : {std::pair{kLiftOff1mm, "1.0mm"}, std::pair{kLiftOff2mm, "2.0mm"}}) {
    QRadioButton* radio = build.Radio(id, card, kLiftOffGroup);
    // Set as fixed Latin-1 text on each radio button rather than looked up through the text table.
    radio->setText(QString::fromLatin1(text));
    choices->addWidget(radio);
  }
  choices->addStretch(1);
  column->addLayout(choices);
  column->addStretch(1);
  return card;
}

QFrame* SensorCard(ControlBuilder& build, QWidget* parent) {
  QFrame* card = build.Area(kSensorSection, parent, "card");
  QVBoxLayout* column = FillCard(build, card, {.title = kSensorTitle, .help = kSensorHelp});
  column->setSpacing(4);
  // One check box per sensor option id, stacked with 4 pixels between them.
  for (int id : {kSensorOption1, kSensorOption2, kSensorOption3}) column->addWidget(build.Check(id, card));
  column->addStretch(1);
  return card;
}

QFrame* ResponseCard(ControlBuilder& build, QWidget* parent) {
  QFrame* card = NewCard(parent);
  QVBoxLayout* column = FillCard(build, card, {.title = kResponseTitle});
  auto* row = new QHBoxLayout;
  row->setSpacing(10);
  // The field has a fixed width of 64 with centred text, and the unit label sits to its right.
  QLineEdit* field = build.NumberField(kResponseTime, card, 2);
  field->setFixedWidth(64);
  field->setAlignment(Qt::AlignCenter);
  row->addWidget(field);
  row->addWidget(build.Text(kResponseUnit, card, "cardLabel"));
  row->addStretch(1);
  column->addLayout(row);
  column->addStretch(1);
  return card;
}

QFrame* PowerCard(ControlBuilder& build, QWidget* parent) {
  QFrame* card = NewCard(parent);
  QVBoxLayout* column = FillCard(build, card, {.title = kPowerTitle});
  column->setSpacing(4);
  auto* sleep = new QHBoxLayout;
  sleep->setSpacing(10);
  QLabel* sleep_label = build.Text(kSleepLabel, card);
  sleep->addWidget(sleep_label);
  QComboBox* minutes = build.Combo(kSleepTime, card);
  // Ties the sleep label to the minutes combo box, as with the DPI count.
  sleep_label->setBuddy(minutes);
  minutes->setMinimumWidth(96);
  sleep->addWidget(minutes);
  sleep->addStretch(1);
  column->addLayout(sleep);
  column->addWidget(build.Check(kMoveWakeup, card));
  column->addWidget(build.Check(kMoveLightOff, card));
  column->addStretch(1);
  return card;
}

QFrame* PointerCard(ControlBuilder& build, QWidget* parent) {
  QFrame* card = NewCard(parent);
  QVBoxLayout* column = FillCard(build, card, {.title = kPointerTitle});
  auto* row = new QHBoxLayout;
  row->setSpacing(14);
  QLabel* picture = build.Picture(kPointerPicture, card, "icon/icon_windows.png", "cardIcon");
  picture->setFixedSize(44, 44);
  row->addWidget(picture);
  QPushButton* open = build.Button(kSystemMouseSettings, card, "secondary", "img_button.png");
  open->setIconSize(QSize(16, 16));
  // Right-to-left layout puts the button's 16 x 16 icon after its text instead of before it.
  open->setLayoutDirection(Qt::RightToLeft);
  row->addWidget(open);
  row->addStretch(1);
  column->addLayout(row);
  column->addStretch(1);
  return card;
}

}  // namespace

// The performance page: the DPI card across the top and the other sections
// as cards below, which close up when the lift-off or sensor section is hidden.
QWidget* BuildPerformancePage(ControlBuilder& build, QWidget* parent) {
  QFrame* page = build.Area(kPerformancePage, parent, "page");
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(32, 14, 32, 14);
  column->setSpacing(16);
  column->addWidget(DpiCard(build, page));
  // Each card is created with the grid as its parent, then added to the grid in the order listed.
  auto* cards = new CardGrid(page);
  for (QFrame* card : {ReportRateCard(build, cards), LiftOffCard(build, cards), SensorCard(build, cards),
                       ResponseCard(build, cards), PowerCard(build, cards), PointerCard(build, cards)}) {
    cards->AddCard(card);
  }
  // Stretch 1 gives the card grid all the height left under the DPI card.
  column->addWidget(cards, 1);
  return page;
}

}  // namespace korvane::qt
