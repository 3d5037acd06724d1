/*
 * Holds the item tables of the buttons page's function groups and derives from them the offered
 * choices, the description texts, and the check of assignments coming from elsewhere. The offered
 * tables serve both the selectors and that check. Separate text tables cover values that have a
 * description but no item. Each item's value is what macro_value stores, and tables are in display
 * order, not value order.
 */
#include "buttons/button_functions.hpp"

#include <algorithm>
#include <array>

#include "common/text_ids.hpp"
#include "keys/key_usage.hpp"

namespace korvane {

namespace {

namespace t = text_id;

// Display order differs from stored values: right click is listed second but stores 3, middle
// click stores 2.
constexpr std::array<FunctionItem, 8> kMouseItems{{{t::kMouseLeftClick, {}, 1},
                                                   {t::kMouseRightClick, {}, 3},
                                                   {t::kMouseMiddleClick, {}, 2},
                                                   {t::kMouseForward, {}, 5},
                                                   {t::kMouseBack, {}, 6},
                                                   {t::kMouseTripleClick, {}, 4},
                                                   {t::kMouseScrollUp, {}, 7},
                                                   {t::kMouseScrollDown, {}, 8}}};
constexpr std::array<FunctionItem, 8> kMultimediaItems{{{t::kMediaVolumeUp, {}, 6},
                                                        {t::kMediaVolumeDown, {}, 7},
                                                        {t::kMediaMute, {}, 8},
                                                        {t::kMediaPlayer, {}, 1},
                                                        {t::kMediaPlayPause, {}, 2},
                                                        {t::kMediaPrevious, {}, 4},
                                                        {t::kMediaNext, {}, 5},
                                                        {t::kMediaStop, {}, 3}}};
// DPI + and DPI - have no language text and use fixed_text. DescriptionTextId has no DPI case, so
// DPI descriptions always show the stored text.
constexpr std::array<FunctionItem, 3> kDpiItems{{{t::kDpiCycle, {}, 3}, {0, "DPI +", 1}, {0, "DPI -", 2}}};
constexpr std::array<FunctionItem, 2> kSpecialItems{{{t::kSpecial1, {}, 1}, {t::kSpecial2, {}, 2}}};
// Copy stores 9, Paste 10 and Cut 11, although Cut is listed before Paste.
constexpr std::array<FunctionItem, 11> kSystemItems{{{t::kSystemBrightnessUp, {}, 1},
                                                     {t::kSystemBrightnessDown, {}, 2},
                                                     {t::kSystemCalculator, {}, 3},
                                                     {t::kSystemComputer, {}, 4},
                                                     {t::kSystemBrowserHome, {}, 5},
                                                     {t::kSystemMail, {}, 6},
                                                     {t::kSystemShowDesktop, {}, 7},
                                                     {t::kSystemTaskView, {}, 8},
                                                     {t::kCopy, {}, 9},
                                                     {t::kCut, {}, 11},
                                                     {t::kPaste, {}, 10}}};

// Values that have a description text but no item on the page.
constexpr std::array<FunctionItem, 2> kMouseExtraTexts{{{t::kMouseFunction9, {}, 9}, {t::kMouseFunction10, {}, 10}}};
// Value 2 is absent here, so a stored special 2 is described by its stored text; value 1 also
// appears in the offered items.
constexpr std::array<FunctionItem, 5> kSpecialTexts{{{t::kSpecial1, {}, 1},
                                                     {t::kSpecial3, {}, 3},
                                                     {t::kSpecial4, {}, 4},
                                                     {t::kSpecial5, {}, 5},
                                                     {t::kSpecial6, {}, 6}}};

// The text number describing a value: the type's offered items describe
// their values (mouse, multimedia, system); special functions have a table
// of their own in which value 2 keeps its stored text.
int DescriptionTextId(int type, int value) {
  // Yields 0 when no item has the value, and callers treat 0 as "no text".
  const auto find = [value](std::span<const FunctionItem> items) {
    const auto it =
        std::find_if(items.begin(), items.end(), [value](const FunctionItem& i) { return i.value == value; });
    return it == items.end() ? 0 : it->text_id;
  };
  switch (type) {
    case kFunctionMouse: {
      // Offered values come first; values 9 and 10 fall to the extra table, e.g. mouse value 9
      // gives kMouseFunction9.
      const int offered = find(kMouseItems);
      return offered ? offered : find(kMouseExtraTexts);
    }
    case kFunctionMultimedia:
      return find(kMultimediaItems);
    case kFunctionSystem:
      return find(kSystemItems);
    case kFunctionSpecial:
      return find(kSpecialTexts);
    // Repeat and disabled functions get one fixed text whatever their values.
    case kFunctionRepeat:
      return t::kRepeatDescription;
    case kFunctionDisabled:
      return t::kDisableButton;
    // Keyboard, macro, DPI and unknown types give 0, so DisplayedDescription falls back to the
    // stored text.
    default:
      return 0;
  }
}

// Clamps in long long before narrowing, so a large input such as 1e12 becomes high instead of
// wrapping.
int Clamp(long long value, int low, int high) { return static_cast<int>(std::clamp<long long>(value, low, high)); }

}  // namespace

// The spans refer to static arrays and stay valid for the whole program.
std::span<const FunctionItem> OfferedFunctions(int type) {
  switch (type) {
    case kFunctionMouse:
      return kMouseItems;
    case kFunctionMultimedia:
      return kMultimediaItems;
    case kFunctionDpi:
      return kDpiItems;
    case kFunctionSpecial:
      return kSpecialItems;
    case kFunctionSystem:
      return kSystemItems;
    default:
      return {};
  }
}

std::string FunctionItemText(const FunctionItem& item, const TextLookup& text) {
  // A nonzero text_id takes precedence over fixed_text.
  return item.text_id ? text(item.text_id) : std::string(item.fixed_text);
}

// E.g. 3 becomes 5 and 999 becomes 255; the second number may be 0.
int ClampRepeatFirst(long long value) { return Clamp(value, kRepeatFirstMin, kRepeatMax); }
int ClampRepeatSecond(long long value) { return Clamp(value, 0, kRepeatMax); }

std::optional<KeyAssignment> HeldToPageRules(KeyAssignment a) {
  const auto has = [&](std::span<const FunctionItem> items) {
    return std::any_of(items.begin(), items.end(),
                       [&](const FunctionItem& item) { return item.value == a.macro_value; });
  };
  // The modifier value is one byte of eight bits; anything above 0xFF is refused.
  constexpr int kModifierBits = 0xFF;
  bool valid = false;
  switch (a.macro_type) {
    case kFunctionMouse:
      valid = has(kMouseItems) || has(kMouseExtraTexts);
      break;
    case kFunctionKeyboard:
      // Value 0 with modifiers alone is accepted (e.g. Ctrl only), but both zero is refused
      // because nothing would be pressed.
      valid = (a.macro_value == 0 || IsKeyUsage(a.macro_value)) && a.macro_value2 >= 0 &&
              a.macro_value2 <= kModifierBits && (a.macro_value != 0 || a.macro_value2 != 0);
      break;
    case kFunctionMacro:
      // Only a positive id is required; whether the macro exists is not checked here.
      valid = a.macro_value > 0;
      break;
    case kFunctionMultimedia:
    case kFunctionDpi:
    case kFunctionSystem:
      // Accepts only offered values, so for DPI only 1 to 3.
      valid = has(OfferedFunctions(a.macro_type));
      break;
    case kFunctionSpecial:
      // Together the two tables accept special values 1 to 6.
      valid = has(kSpecialItems) || has(kSpecialTexts);
      break;
    case kFunctionRepeat:
      // Out-of-range repeat numbers are clamped, never refused, e.g. first 0 becomes 5.
      a.macro_value = ClampRepeatFirst(a.macro_value);
      a.macro_value2 = ClampRepeatSecond(a.macro_value2);
      valid = true;
      break;
    case kFunctionDisabled:
      // Whatever value a disabled button held is replaced by 1.
      a.macro_value = 1;
      valid = true;
      break;
    // Unknown types stay invalid and give nullopt.
    default:
      break;
  }
  if (!valid) return std::nullopt;
  return a;
}

std::string DisplayedDescription(const KeyAssignment& assignment, const TextLookup& text,
                                 const MacroNameDisplay& macro_name) {
  // Macros are described by their stored name through the display function, never by a text id.
  if (assignment.macro_type == kFunctionMacro) return macro_name(assignment.macro_desc);
  const int id = DescriptionTextId(assignment.macro_type, assignment.macro_value);
  return id ? text(id) : assignment.macro_desc;
}

}  // namespace korvane
