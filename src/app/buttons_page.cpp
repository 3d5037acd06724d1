/*
 * Lets the user pick a mouse button, from a list or from spots on the mouse picture, and give it a
 * function: an item from one of six chooser groups, a captured key combination, a repeat of two
 * clamped numbers, or disabled. The page keeps the button views of the current profile and
 * current_, the key code of the selected button; ShowFunction redraws every chooser and type
 * button from the view that matches current_. Each assignment ends in Finish, which reloads the
 * views after a store, or shows a message and redraws the stored function after a failure. Hooks
 * reload the page when it is refreshed, when the language changes and when macros change.
 */
#include "app/buttons_page.hpp"

#include <array>

#include "buttons/button_functions.hpp"
#include "common/text.hpp"
#include "common/text_ids.hpp"
#include "keys/evdev_keys.hpp"
#include "macros/macro_names.hpp"
#include "store/macro_table.hpp"
#include "ui/control_ids.hpp"
#include "ui/event_codes.hpp"
#include "ui/key_input.hpp"
#include "ui/message_box.hpp"
#include "worker/connection_state.hpp"
#include "worker/worker_events.hpp"

namespace korvane {

namespace {

// Pairs a chooser control with the function type its items assign; ShowFunction marks the chooser
// whose type equals the button's macro_type.
struct Chooser {
  int control;
  int type;
};

// The function groups in page order.
constexpr std::array<Chooser, 6> kChoosers{{
    {ui::ctl::kFunctionChooser1, kFunctionMouse},
    {ui::ctl::kFunctionChooser2, kFunctionMultimedia},
    {ui::ctl::kFunctionChooser3, kFunctionMacro},
    {ui::ctl::kFunctionChooser4, kFunctionDpi},
    {ui::ctl::kFunctionChooser5, kFunctionSpecial},
    {ui::ctl::kFunctionChooser6, kFunctionSystem},
}};

// The buttons that stand for the types without a chooser.
constexpr std::array<std::pair<int, int>, 3> kTypeButtons{{
    {ui::ctl::kOpenKeyCapture, kFunctionKeyboard},
    {ui::ctl::kOpenRepeatPanel, kFunctionRepeat},
    {ui::ctl::kAssignDisabled, kFunctionDisabled},
}};

// Clicking any of these only redraws the combination text, because PanelCombination reads their
// checked state each time.
constexpr std::array<int, 4> kModifierToggles{ui::ctl::kModifierCtrl, ui::ctl::kModifierWin, ui::ctl::kModifierAlt,
                                              ui::ctl::kModifierShift};

}  // namespace

ButtonsPage::ButtonsPage(PageContext context) : ctx_(std::move(context)) {
  Route();
  // Only a refresh whose bit mask includes the key page or the macro page reloads this page.
  ctx_.hooks.OnRefresh([this](unsigned pages) {
    if (pages & (kKeyPage | kMacroPage)) Load();
  });
  ctx_.hooks.OnLanguageChanged([this] {
    FillChoosers();
    Load();
  });
  ctx_.hooks.OnMacrosChanged([this] {
    // Load moves current_ to the first button, so the selected button is remembered and selected
    // again after the macro names are reloaded.
    const int current = current_;
    Load();
    SelectButton(current);
  });
  // The macro chooser is not filled here; Load fills it from the store.
  FillChoosers();
}

// The store, state and queue that every assignment and reset function of this page writes through.
ButtonTarget ButtonsPage::Target() const { return {ctx_.store, ctx_.state, ctx_.queue}; }

// A button's description of a macro, in the current language.
std::string ButtonsPage::MacroName(const std::string& stored) const { return DescribedMacroName(stored, ctx_.text); }

void ButtonsPage::Route() {
  using namespace ui::ctl;
  // Wraps an operation so that it runs only on a click, with the event's parameter; the handler
  // returns true whatever the event was.
  auto on_click = [](auto operation) {
    return [operation](int event, std::int64_t param) {
      if (event == ui::event::kClick) operation(param);
      return true;
    };
  };
  for (const int list : {kButtonList, kMousePicture}) {
    // Rows and spots carry a key code as item data, so a clicked index is turned into that code;
    // an index outside the items does nothing.
    ctx_.main.RouteTo(list, on_click([this, list](std::int64_t index) {
                        const auto items = ctx_.toolkit.Items(list);
                        if (index >= 0 && index < static_cast<std::int64_t>(items.size())) {
                          SelectButton(items[static_cast<std::size_t>(index)].data);
                        }
                      }));
  }
  for (const Chooser& chooser : kChoosers) {
    ctx_.main.RouteTo(chooser.control, on_click([this, chooser](std::int64_t index) {
                        AssignFromChooser(chooser.control, chooser.type, static_cast<int>(index));
                      }));
  }
  ctx_.main.RouteTo(kOpenKeyCapture, on_click([this](std::int64_t) { OpenKeyCapture(); }));
  ctx_.main.RouteTo(kOpenRepeatPanel, on_click([this](std::int64_t) { OpenRepeatPanel(); }));
  ctx_.main.RouteTo(kAssignDisabled, on_click([this](std::int64_t) { Disable(); }));
  // Forwarded for every event, not only clicks, because both the start of a capture and the
  // pressed keys arrive on this control.
  ctx_.main.RouteTo(kKeyField, [this](int event, std::int64_t param) {
    OnKeyField(event, param);
    return true;
  });
  for (const int toggle : kModifierToggles) {
    ctx_.main.RouteTo(toggle, on_click([this](std::int64_t) { ShowCombination(); }));
  }
  ctx_.main.RouteTo(kKeyConfirm, on_click([this](std::int64_t) { ConfirmKey(); }));
  for (const int field : {kRepeatField1, kRepeatField2}) {
    ctx_.main.RouteTo(field, on_click([this, field](std::int64_t) { ClampRepeatField(field); }));
  }
  ctx_.main.RouteTo(kRepeatConfirm, on_click([this](std::int64_t) { ConfirmRepeat(); }));
  for (const int close : {kKeyPanelClose, kRepeatPanelClose}) {
    // ShowFunction hides both panels, so closing either one shows the button's function again.
    ctx_.main.RouteTo(close, on_click([this](std::int64_t) { ShowFunction(); }));
  }
  ctx_.main.RouteTo(kResetButton, on_click([this](std::int64_t) { ResetCurrent(); }));
  ctx_.main.RouteTo(kRestoreButtons, on_click([this](std::int64_t) { ResetAll(); }));
}

// Refilled when the language changes, because item texts come from the current text table; each
// item's data is the function value that an assignment stores.
void ButtonsPage::FillChoosers() {
  for (const Chooser& chooser : kChoosers) {
    if (chooser.type == kFunctionMacro) continue;
    ctx_.toolkit.ClearItems(chooser.control);
    for (const FunctionItem& item : OfferedFunctions(chooser.type)) {
      ctx_.toolkit.AddItem(chooser.control, ui::TextItem(FunctionItemText(item, ctx_.text), item.value));
    }
  }
}

void ButtonsPage::FillMacroChooser() {
  std::vector<MacroHeader> macros;
  LoadMacroRows(ctx_.store, macros);
  ctx_.toolkit.ClearItems(ui::ctl::kFunctionChooser3);
  // Each item's data is the macro's id; with no macros the chooser stays empty and disabled.
  for (const MacroHeader& macro : macros) {
    ctx_.toolkit.AddItem(ui::ctl::kFunctionChooser3,
                         ui::TextItem(DisplayedMacroName(macro.name, ctx_.text), macro.macro_id));
  }
  ctx_.toolkit.SetEnabled(ui::ctl::kFunctionChooser3, !macros.empty());
}

void ButtonsPage::Load() {
  const DeviceModel model = ctx_.model.Get();
  // The views come from the store for the current profile, with the model's default keys for
  // buttons that have no stored row.
  views_ = LoadButtonViews(ctx_.store, ctx_.state.current_profile, model.default_keys, ctx_.text,
                           [this](const std::string& name) { return MacroName(name); });
  // With no views, current_ becomes 0, and ShowFunction then finds no view and leaves every group
  // unmarked.
  current_ = views_.empty() ? 0 : views_.front().key_code;
  // Filled before ShowFunction runs, so that a macro function can be selected by its id in this
  // chooser.
  FillMacroChooser();
  ShowButtons();
  ShowFunction();
}

void ButtonsPage::ShowButtons() {
  using ui::ctl::kButtonList;
  using ui::ctl::kMousePicture;
  const DeviceModel model = ctx_.model.Get();
  ctx_.toolkit.ClearItems(kButtonList);
  ctx_.toolkit.ClearItems(kMousePicture);
  ctx_.toolkit.SetImage(kMousePicture, model.picture);
  for (const ButtonView& view : views_) {
    ui::ListItem row = ui::TextItem(view.name, view.key_code);
    row.detail = view.description;
    ctx_.toolkit.AddItem(kButtonList, row);
  }
  // The spot sits on the mouse, at the end of the leader line away from the
  // label: the label is drawn on the left for direction 0, else on the right.
  for (const ModelButton& button : model.buttons) {
    // Each spot joins the point on the mouse (x, y) to the label (x2, y2); for a button whose
    // direction is 0, for example, the spot is at leader_to and the label at leader_from.
    ui::ListItem spot = ui::TextItem(ctx_.text(button.name_id), button.key_value);
    const bool label_left = button.direction == 0;
    const Point on_mouse = label_left ? button.leader_to : button.leader_from;
    const Point label = label_left ? button.leader_from : button.leader_to;
    spot.x = on_mouse.x;
    spot.y = on_mouse.y;
    spot.x2 = label.x;
    spot.y2 = label.y;
    ctx_.toolkit.AddItem(kMousePicture, spot);
  }
  // Both controls select by item data, so the same key code marks the row and the spot.
  ctx_.toolkit.SelectData(kButtonList, current_);
  ctx_.toolkit.SelectData(kMousePicture, current_);
}

// Changes only the description shown for one button, in the list rows and in views_, without
// reading the store again.
void ButtonsPage::ShowDescription(int key_code, const std::string& description) {
  const auto items = ctx_.toolkit.Items(ui::ctl::kButtonList);
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].data != key_code) continue;
    ui::ListItem row = items[i];
    row.detail = description;
    ctx_.toolkit.SetItem(ui::ctl::kButtonList, static_cast<int>(i), row);
  }
  for (ButtonView& view : views_) {
    if (view.key_code == key_code) view.description = description;
  }
}

void ButtonsPage::SelectButton(int key_code) {
  current_ = key_code;
  ctx_.toolkit.SelectData(ui::ctl::kButtonList, key_code);
  ctx_.toolkit.SelectData(ui::ctl::kMousePicture, key_code);
  ShowFunction();
}

void ButtonsPage::ShowPanels(bool key_panel, bool repeat_panel) {
  ctx_.toolkit.SetVisible(ui::ctl::kKeyPanel, key_panel);
  ctx_.toolkit.SetVisible(ui::ctl::kRepeatPanel, repeat_panel);
}

// Every group shows nothing, unmarked; then the group of the button's
// function (its stored row, else its default) is marked and shows the
// function's item, so no chooser reads as a function the button does not
// have. The primary button cannot be reassigned: its choices are disabled.
void ButtonsPage::ShowFunction() {
  // Changing the button or finishing an assignment closes any open key or repeat panel.
  ShowPanels(false, false);
  const bool reassignable = current_ != kPrimaryButton;
  for (const Chooser& chooser : kChoosers) {
    ctx_.toolkit.SetChecked(chooser.control, false);
    ctx_.toolkit.SetSelection(chooser.control, -1);
    ctx_.toolkit.SetEnabled(chooser.control, reassignable);
  }
  for (const auto& [button, type] : kTypeButtons) {
    ctx_.toolkit.SetChecked(button, false);
    ctx_.toolkit.SetEnabled(button, reassignable);
  }
  const auto view =
      std::find_if(views_.begin(), views_.end(), [this](const ButtonView& v) { return v.key_code == current_; });
  // Without a view for current_, every group stays cleared and unmarked.
  if (view == views_.end()) return;
  const KeyAssignment& function = view->assignment;
  for (const Chooser& chooser : kChoosers) {
    if (chooser.type != function.macro_type) continue;
    ctx_.toolkit.SetChecked(chooser.control, true);
    ctx_.toolkit.SelectData(chooser.control, function.macro_value);
  }
  for (const auto& [button, type] : kTypeButtons) {
    // These three have no items, so being checked is the only thing that shows the button has that
    // type.
    if (type == function.macro_type) ctx_.toolkit.SetChecked(button, true);
  }
}

// Callers return when this gives true; the redraw undoes whatever the user changed on a chooser.
bool ButtonsPage::PrimaryButtonRefused() {
  if (current_ != kPrimaryButton) return false;
  ctx_.main.Message(text_id::kPrimaryButtonTitle, text_id::kPrimaryButtonLocked, ui::kMessageOk);
  ShowFunction();
  return true;
}

void ButtonsPage::AssignFromChooser(int chooser, int type, int index) {
  if (PrimaryButtonRefused()) return;
  const auto items = ctx_.toolkit.Items(chooser);
  // An index outside the chooser's items assigns nothing; the chosen item's text becomes the
  // button's description.
  if (index < 0 || index >= static_cast<int>(items.size())) return;
  const ui::ListItem& item = items[static_cast<std::size_t>(index)];
  Finish(AssignFunction(Target(), current_, type, item.data, item.text), item.text);
}

void ButtonsPage::Finish(AssignResult result, const std::string& description) {
  switch (result) {
    case AssignResult::kStored:
      // The views are reloaded without Load, so current_ and the macro chooser stay as they are.
      views_ = LoadButtonViews(ctx_.store, ctx_.state.current_profile, ctx_.model.Get().default_keys, ctx_.text,
                               [this](const std::string& name) { return MacroName(name); });
      ShowDescription(current_, description);
      ShowFunction();
      ctx_.main.ShowSaveTip();
      return;
    // Nothing changed, so the display is left as it is.
    case AssignResult::kNothingToStore:
      return;
    case AssignResult::kPrimaryButton:
      ctx_.main.Message(text_id::kPrimaryButtonTitle, text_id::kPrimaryButtonLocked, ui::kMessageOk);
      break;
    case AssignResult::kMacroTooLong:
      ctx_.main.Message(text_id::kPrimaryButtonTitle, text_id::kMacroTooLong, ui::kMessageOk);
      break;
    case AssignResult::kStoreFailed:
      ctx_.main.Message(text_id::kNotSavedTitle, text_id::kNotSaved, ui::kMessageOk);
      break;
  }
  // After a refused or failed assignment, the display goes back to the function the views still
  // hold.
  ShowFunction();
}

void ButtonsPage::OpenKeyCapture() {
  if (PrimaryButtonRefused()) return;
  // Clears any earlier capture and all four toggles, so the panel starts from no key and no
  // modifiers.
  captured_key_ = 0;
  captured_name_.clear();
  ctx_.toolkit.SetText(ui::ctl::kKeyField, "");
  for (const int toggle : kModifierToggles) ctx_.toolkit.SetChecked(toggle, false);
  ShowPanels(true, false);
}

void ButtonsPage::OpenRepeatPanel() {
  if (PrimaryButtonRefused()) return;
  // The fields start at the defaults each time the panel opens, not at the button's stored repeat.
  ctx_.toolkit.SetText(ui::ctl::kRepeatField1, std::to_string(kRepeatFirstDefault));
  ctx_.toolkit.SetText(ui::ctl::kRepeatField2, std::to_string(kRepeatSecondDefault));
  ShowPanels(false, true);
}

// The key is the physical key; its name is the one the keyboard layout
// gives it, unless the program has a name of its own for it. The side
// modifiers pressed alone are not captured: the modifiers held with the key
// set the toggles, which may change them before the combination is
// confirmed.
void ButtonsPage::OnKeyField(int event, std::int64_t param) {
  if (event == ui::event::kCaptureStarted) {
    captured_key_ = 0;
    captured_name_.clear();
    ShowCombination();
    return;
  }
  if (event != ui::event::kKeyPressed) return;
  ui::PressedKey pressed = ui::KeyOfEvdev(ctx_.toolkit, static_cast<int>(param));
  // A key that maps to nothing, or one that capture ignores, keeps the previous capture and
  // toggles.
  if (pressed.key == 0 || IgnoredDuringKeyCapture(pressed.key)) return;
  captured_key_ = pressed.key;
  captured_name_ = std::move(pressed.name);
  // The toggles are set from the modifiers held at the moment of the press, replacing any set by
  // hand before it.
  const ModifierToggles held = ModifierToggles::FromBits(ctx_.toolkit.HeldModifiers());
  ctx_.toolkit.SetChecked(ui::ctl::kModifierShift, held.shift);
  ctx_.toolkit.SetChecked(ui::ctl::kModifierCtrl, held.ctrl);
  ctx_.toolkit.SetChecked(ui::ctl::kModifierWin, held.win);
  ctx_.toolkit.SetChecked(ui::ctl::kModifierAlt, held.alt);
  ShowCombination();
}

KeyCombination ButtonsPage::PanelCombination() const {
  ModifierToggles toggles;
  toggles.shift = ctx_.toolkit.IsChecked(ui::ctl::kModifierShift);
  toggles.ctrl = ctx_.toolkit.IsChecked(ui::ctl::kModifierCtrl);
  toggles.win = ctx_.toolkit.IsChecked(ui::ctl::kModifierWin);
  toggles.alt = ctx_.toolkit.IsChecked(ui::ctl::kModifierAlt);
  // The checked state is read when it is needed, so toggles changed after the capture go into the
  // combination.
  return BuildCombination(captured_key_, captured_name_, toggles);
}

void ButtonsPage::ShowCombination() { ctx_.toolkit.SetText(ui::ctl::kKeyField, PanelCombination().description); }

void ButtonsPage::ConfirmKey() {
  if (PrimaryButtonRefused()) return;
  const KeyCombination combination = PanelCombination();
  // The combination's own description becomes the button's description in the list.
  Finish(AssignKeyCombination(Target(), current_, combination), combination.description);
}

void ButtonsPage::ClampRepeatField(int field) {
  const int typed = LeadingNumber(ctx_.toolkit.GetText(field));
  // The field is rewritten with the clamped value, so what the user sees is the value that will be
  // stored.
  const int clamped = field == ui::ctl::kRepeatField1 ? ClampRepeatFirst(typed) : ClampRepeatSecond(typed);
  ctx_.toolkit.SetText(field, std::to_string(clamped));
}

void ButtonsPage::ConfirmRepeat() {
  if (PrimaryButtonRefused()) return;
  // Both fields are clamped before they are read again, so the stored numbers are the ones shown
  // after clamping.
  ClampRepeatField(ui::ctl::kRepeatField1);
  ClampRepeatField(ui::ctl::kRepeatField2);
  const std::string caption = ctx_.text(text_id::kRepeatDescription);
  Finish(AssignRepeat(Target(), current_, LeadingNumber(ctx_.toolkit.GetText(ui::ctl::kRepeatField1)),
                      LeadingNumber(ctx_.toolkit.GetText(ui::ctl::kRepeatField2)), caption),
         caption);
}

void ButtonsPage::Disable() {
  if (PrimaryButtonRefused()) return;
  const std::string description = ctx_.text(text_id::kDisableButton);
  Finish(AssignDisabled(Target(), current_, description), description);
}

bool ButtonsPage::Confirmed() {
  // Any answer other than 2 counts as confirmation.
  return ctx_.main.Message(text_id::kRestoreButtonsTitle, text_id::kRestoreButtonsQuestion, ui::kMessageOkCancel) != 2;
}

void ButtonsPage::ResetCurrent() {
  if (!Confirmed()) return;
  // The page is reloaded and the save tip shown even when the reset was not stored, so the display
  // matches the store.
  if (!ResetKey(Target(), current_)) {
    ctx_.main.Message(text_id::kNotSavedTitle, text_id::kNotSaved, ui::kMessageOk);
  }
  // Load selects the first button, so the reset button is selected again afterwards.
  const int current = current_;
  Load();
  SelectButton(current);
  ctx_.main.ShowSaveTip();
}

void ButtonsPage::ResetAll() {
  if (!Confirmed()) return;
  if (!ResetAllKeys(Target())) ctx_.main.Message(text_id::kNotSavedTitle, text_id::kNotSaved, ui::kMessageOk);
  // Here Load's move to the first button is kept, because every button has been reset.
  Load();
  ctx_.main.ShowSaveTip();
}

}  // namespace korvane
