/*
 * Turns the main window's control ids into language texts. Three function-local static tables pair
 * controls with text ids: one for captions or tooltips, one for screen-reader names and one for
 * the tab strip's items. Two functions push them through the Toolkit with a caller-supplied
 * lookup, so the tables hold ids only. AddMainTabs creates the tab items and tags each with its
 * tab id as data. ApplyMainWindowTexts later finds those items by that data to retitle them, so it
 * changes no tab captions until AddMainTabs has filled the strip. A language switch needs only
 * another ApplyMainWindowTexts call.
 */
#include "ui/main_texts.hpp"

#include "common/text_ids.hpp"
#include "ui/control_ids.hpp"

namespace korvane::ui {

// Built once, on the first call, and shared by every later call. An entry whose third field is
// true becomes a tooltip instead of a caption; that is used for the frame's window buttons, the
// help marks and the reset buttons. One text id may serve several controls, as kClose does for the
// window and both panels. kKeyField gets its hint as a tooltip here and a separate screen-reader
// name in MainWindowNames.
const std::vector<TextBinding>& MainWindowTexts() {
  static const std::vector<TextBinding> bindings{
      // Window frame.
      {ctl::kProfileButton, text_id::kProfile},
      {ctl::kRestoreDefaults, text_id::kRestoreDefaults},
      {ctl::kClose, text_id::kClose, true},
      {ctl::kSettings, text_id::kSettingsButton, true},
      {ctl::kMinimise, text_id::kMinimise, true},
      {ctl::kMaximise, text_id::kMaximise, true},
      {ctl::kDeviceListPrevious, text_id::kPreviousModels, true},
      {ctl::kDeviceListNext, text_id::kNextModels, true},
      // Buttons page.
      {ctl::kButtonListTitle, text_id::kPrimaryButtonTitle},
      {ctl::kButtonsHint, text_id::kButtonsHint},
      {ctl::kRestoreButtons, text_id::kRestoreButtonsTitle},
      {ctl::kFunctionTitle, text_id::kFunctionTitle},
      {ctl::kResetButton, text_id::kResetButtonTip, true},
      {ctl::kMouseGroupCaption, text_id::kGroupMouse},
      {ctl::kMultimediaGroupCaption, text_id::kGroupMultimedia},
      {ctl::kMacroGroupCaption, text_id::kGroupMacro},
      {ctl::kDpiGroupCaption, text_id::kGroupDpi},
      {ctl::kSpecialGroupCaption, text_id::kGroupSpecial},
      {ctl::kSystemGroupCaption, text_id::kGroupSystem},
      {ctl::kOpenKeyCapture, text_id::kKeyCombinationButton},
      {ctl::kOpenRepeatPanel, text_id::kRepeatDescription},
      {ctl::kAssignDisabled, text_id::kDisableButton},
      {ctl::kKeyPanelTitle, text_id::kKeyCombinationButton},
      {ctl::kKeyField, text_id::kKeyFieldHint, true},
      {ctl::kKeyConfirm, text_id::kPanelConfirm},
      {ctl::kKeyPanelClose, text_id::kClose, true},
      {ctl::kRepeatPanelClose, text_id::kClose, true},
      {ctl::kRepeatPanelTitle, text_id::kRepeatDescription},
      {ctl::kRepeatLabel1, text_id::kRepeatInterval},
      {ctl::kRepeatUnit1, text_id::kMilliseconds},
      {ctl::kRepeatLabel2, text_id::kRepeatCount},
      {ctl::kRepeatUnit2, text_id::kRepeatTimes},
      {ctl::kRepeatConfirm, text_id::kPanelConfirm},
      // Performance page.
      {ctl::kDpiTitle, text_id::kDpiTitle},
      {ctl::kDpiSubtitle, text_id::kDpiSubtitle},
      {ctl::kDpiHelp, text_id::kDpiHelp, true},
      {ctl::kDpiReset, text_id::kDpiResetTip, true},
      {ctl::kDpiApply, text_id::kDpiApply},
      {ctl::kDpiCountLabel, text_id::kDpiCountLabel},
      {ctl::kReportRateTitle, text_id::kReportRateTitle},
      {ctl::kReportRateHelp, text_id::kReportRateHelp, true},
      {ctl::kReportRateReset, text_id::kRateResetTip, true},
      {ctl::kLiftOffTitle, text_id::kLiftOffTitle},
      {ctl::kLiftOffHelp, text_id::kLiftOffHelp, true},
      {ctl::kSensorTitle, text_id::kSensorTitle},
      {ctl::kSensorHelp, text_id::kSensorHelp, true},
      {ctl::kSensorOption1, text_id::kSensorOption1},
      {ctl::kSensorOption2, text_id::kSensorOption2},
      {ctl::kSensorOption3, text_id::kSensorOption3},
      {ctl::kResponseTitle, text_id::kResponseTitle},
      {ctl::kResponseUnit, text_id::kResponseUnit},
      {ctl::kPowerTitle, text_id::kPowerTitle},
      {ctl::kSleepLabel, text_id::kSleepLabel},
      {ctl::kMoveWakeup, text_id::kMoveWakeup},
      {ctl::kMoveLightOff, text_id::kMoveLightOff},
      {ctl::kPointerTitle, text_id::kPointerTitle},
      {ctl::kSystemMouseSettings, text_id::kSystemMouseSettings},
      // Macro page.
      {ctl::kMacroCreate, text_id::kMacroCreate},
      {ctl::kMacroDelete, text_id::kMacroDelete},
      {ctl::kMacroImport, text_id::kImport},
      {ctl::kMacroExport, text_id::kExport},
      {ctl::kEventInsert, text_id::kEventInsert},
      {ctl::kEventDelete, text_id::kEventDelete},
      {ctl::kEventClear, text_id::kEventClear},
      {ctl::kMacroListTitle, text_id::kMacroListTitle},
      {ctl::kEventListTitle, text_id::kEventListTitle},
      {ctl::kDelayTitle, text_id::kDelayTitle},
      {ctl::kDelayNone, text_id::kDelayNone},
      {ctl::kDelayRecorded, text_id::kDelayRecorded},
      {ctl::kDelayFixed, text_id::kDelayFixed},
      {ctl::kDelayUnit, text_id::kMilliseconds},
      {ctl::kPlayTitle, text_id::kPlayTitle},
      {ctl::kPlayWhileHeld, text_id::kPlayWhileHeld},
      {ctl::kPlayToggle, text_id::kPlayToggle},
      {ctl::kPlayTimes, text_id::kPlayTimes},
      {ctl::kEventEditorTitle, text_id::kEventEditorTitle},
      {ctl::kEventUp, text_id::kMoveUp, true},
      {ctl::kEventDown, text_id::kMoveDown, true},
      // Lighting page.
      {ctl::kLightTitle, text_id::kLightTitle},
      {ctl::kLightModeLabel, text_id::kLightModeLabel},
      {ctl::kLightColourTitle, text_id::kLightColourTitle},
      {ctl::kLightReset, text_id::kLightResetTitle, true},
      {ctl::kPresetLabel, text_id::kPresetLabel},
      {ctl::kSlotsLabel, text_id::kSlotsLabel},
      {ctl::kPaletteLabel, text_id::kPaletteLabel},
      // Device and update information page.
      {ctl::kDeviceInfoTitle, text_id::kTabDeviceInfo},
      {ctl::kFirmwareVersionLabel, text_id::kFirmwareTitle},
      {ctl::kSoftwareVersionLabel, text_id::kSoftwareTitle},
      {ctl::kCheckFirmware, text_id::kCheckForUpdates},
      {ctl::kCheckSoftware, text_id::kCheckForUpdates},
      {ctl::kUpgradeFirmware, text_id::kUpdateAction},
      {ctl::kInstallSoftware, text_id::kUpdateAction},
      {ctl::kDeviceRestoreDefaults, text_id::kRestoreDefaults},
      // Settings page.
      {ctl::kSettingsCheckSoftware, text_id::kSettingsCheckSoftware},
      {ctl::kSettingsRestoreDefaults, text_id::kSettingsFactoryReset},
      {ctl::kAutostart, text_id::kAutostart},
      {ctl::kStartMinimised, text_id::kStartMinimised},
      {ctl::kBatteryNotices, text_id::kBatteryNotices},
      {ctl::kAutomaticUpdateChecks, text_id::kAutomaticUpdateChecks},
      {ctl::kExitHidesToTray, text_id::kCloseToTray},
      {ctl::kExitEndsProgram, text_id::kCloseExits},
      {ctl::kSettingsReturn, text_id::kBack, true},
      {ctl::kLanguageHeading, text_id::kLanguageHeading},
      {ctl::kStartupHeading, text_id::kStartupHeading},
      {ctl::kExitModeHeading, text_id::kExitModeHeading},
      {ctl::kSettingsUpdateHeading, text_id::kSettingsUpdateHeading},
      {ctl::kLinksHeading, text_id::kLinksHeading},
      {ctl::kWebsite, text_id::kWebsite},
      {ctl::kFeedback, text_id::kFeedback},
      {ctl::kQuestions, text_id::kQuestions},
      // Home page: what it shows while no mouse is there.
      {ctl::kHomeText, text_id::kNoMouse},
      {ctl::kHomeHint, text_id::kNoMouseHint},
  };
  // Returned by reference: the static outlives every caller, and no copy is made on each language
  // switch.
  return bindings;
}

// Screen-reader names only. Several controls appear in both tables, like the four help marks,
// which get a tooltip there and the shared kHelp name here, so one control can carry a tooltip and
// a name that differ. The choosers are named after their group captions and several fields after
// their labels.
const std::vector<TextBinding>& MainWindowNames() {
  static const std::vector<TextBinding> names{
      {ctl::kTabStrip, text_id::kPages},
      {ctl::kButtonList, text_id::kPrimaryButtonTitle},
      {ctl::kFunctionChooser1, text_id::kGroupMouse},
      {ctl::kFunctionChooser2, text_id::kGroupMultimedia},
      {ctl::kFunctionChooser3, text_id::kGroupMacro},
      {ctl::kFunctionChooser4, text_id::kGroupDpi},
      {ctl::kFunctionChooser5, text_id::kGroupSpecial},
      {ctl::kFunctionChooser6, text_id::kGroupSystem},
      {ctl::kKeyField, text_id::kKeyCombinationButton},
      {ctl::kRepeatField1, text_id::kRepeatInterval},
      {ctl::kRepeatField2, text_id::kRepeatCount},
      {ctl::kDpiHelp, text_id::kHelp},
      {ctl::kReportRateHelp, text_id::kHelp},
      {ctl::kLiftOffHelp, text_id::kHelp},
      {ctl::kSensorHelp, text_id::kHelp},
      {ctl::kDpiLevels, text_id::kDpiTitle},
      {ctl::kDpiSlider, text_id::kDpiOfLevel},
      {ctl::kDpiCount, text_id::kDpiCountLabel},
      {ctl::kReportRate, text_id::kReportRateTitle},
      {ctl::kResponseTime, text_id::kResponseTitle},
      {ctl::kSleepTime, text_id::kSleepLabel},
      {ctl::kMacroList, text_id::kMacroListTitle},
      {ctl::kEventList, text_id::kEventListTitle},
      {ctl::kDelayField, text_id::kDelayFixed},
      {ctl::kPlayTimesField, text_id::kPlayTimes},
      {ctl::kEventKind, text_id::kEventKind},
      {ctl::kEventKeyField, text_id::kEventKindKey},
      {ctl::kEventDelayField, text_id::kEventKindDelay},
      {ctl::kEventAction, text_id::kEventKindMouse},
      {ctl::kLightMode, text_id::kLightModeLabel},
      {ctl::kBrightness, text_id::kBrightness},
      {ctl::kSpeed, text_id::kSpeed},
      {ctl::kLightPalette, text_id::kPaletteLabel},
      {ctl::kLightRed, text_id::kColourRed},
      {ctl::kLightGreen, text_id::kColourGreen},
      {ctl::kLightBlue, text_id::kColourBlue},
      {ctl::kLanguageList, text_id::kLanguageHeading},
      {ctl::kBattery, text_id::kBattery},
  };
  return names;
}

// Order here is the strip's order, while item holds the tab's id. The ids run 1 to 5 and then 7,
// so an id is not a position: kDevice, id 7, is the sixth tab, at index 5. Icon paths are relative
// strings handed on as they stand.
const std::vector<TabSpec>& MainTabs() {
  static const std::vector<TabSpec> tabs{
      {ctl::tab::kHome, text_id::kTabHome, "icon/tab_home.png"},
      {ctl::tab::kButtons, text_id::kTabButtons, "icon/tab_key.png"},
      {ctl::tab::kPerformance, text_id::kTabPerformance, "icon/tab_dpi.png"},
      {ctl::tab::kMacros, text_id::kTabMacros, "icon/tab_macro.png"},
      {ctl::tab::kLighting, text_id::kTabLighting, "icon/tab_light.png"},
      {ctl::tab::kDevice, text_id::kTabDeviceInfo, "icon/tab_set.png"},
  };
  return tabs;
}

void AddMainTabs(Toolkit& toolkit, const TextLookup& text) {
  // Clears first, so a second call rebuilds the strip instead of appending six more tabs.
  toolkit.ClearItems(ctl::kTabStrip);
  for (const TabSpec& tab : MainTabs()) {
    ListItem item;
    item.text = text(tab.text_id);
    // The tab id goes into the item's data; ApplyMainWindowTexts matches on it later, so changing
    // it here breaks retitling.
    item.data = tab.item;
    item.image = tab.icon;
    toolkit.AddItem(ctl::kTabStrip, item);
  }
}

void ApplyMainWindowTexts(Toolkit& toolkit, const TextLookup& text) {
  for (const TextBinding& binding : MainWindowTexts()) {
    // The flag picks which of the control's texts the entry fills; this loop leaves the other one
    // as it was.
    if (binding.tooltip) {
      toolkit.SetTooltip(binding.control, text(binding.text_id));
    } else {
      toolkit.SetText(binding.control, text(binding.text_id));
    }
  }
  // Names come after captions and tooltips; a control listed in both tables gets both.
  for (const TextBinding& name : MainWindowNames()) toolkit.SetAccessibleName(name.control, text(name.text_id));
  // Works on a copy of the strip's current items, so tabs are retitled where they stand and keep
  // their data and image.
  const std::vector<ListItem> items = toolkit.Items(ctl::kTabStrip);
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    for (const TabSpec& tab : MainTabs()) {
      // Matched by data, not by index: the item at index 5 whose data is 7 gets kTabDeviceInfo
      // wherever it sits. Tab ids are unique in MainTabs, so at most one spec matches each item.
      // An item whose data no spec carries keeps its text.
      if (tab.item != items[i].data) continue;
      ListItem item = items[i];
      item.text = text(tab.text_id);
      // The item passed back is the copy with only its text replaced, at the same index it was
      // read from.
      toolkit.SetItem(ctl::kTabStrip, i, item);
    }
  }
}

}  // namespace korvane::ui
