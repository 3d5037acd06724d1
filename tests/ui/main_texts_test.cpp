/*
 * Checks that the main window's captions can be reapplied when the language changes, using a fake
 * toolkit and a text lookup that prefixes each text id with a language code, and that no control
 * is bound twice.
 */
#include "ui/main_texts.hpp"

#include <gtest/gtest.h>

#include <set>

#include "support/fake_toolkit.hpp"
#include "ui/control_ids.hpp"

namespace korvane {
namespace {

TEST(MainTexts, LanguageSwitchRecaptionsTabsKeepingItemsAndSelection) {
  test::FakeToolkit toolkit;
  std::string language = "en";
  // Captures language by reference, so changing it changes every later lookup: id 604 reads
  // "en604", then "ru604".
  const TextLookup text = [&](int id) { return language + std::to_string(id); };
  ui::AddMainTabs(toolkit, text);
  toolkit.SetSelection(ui::ctl::kTabStrip, 2);
  ui::ApplyMainWindowTexts(toolkit, text);
  EXPECT_EQ(toolkit.GetText(ui::ctl::kAutostart), "en604");

  language = "ru";
  ui::ApplyMainWindowTexts(toolkit, text);
  const auto tabs = toolkit.Items(ui::ctl::kTabStrip);
  ASSERT_EQ(tabs.size(), 6u);
  EXPECT_EQ(tabs[0].text, "ru71");
  EXPECT_EQ(tabs[5].text, "ru76");
  EXPECT_EQ(tabs[5].data, ui::ctl::tab::kDevice);
  EXPECT_EQ(tabs[4].image, "icon/tab_light.png");
  EXPECT_EQ(toolkit.Selection(ui::ctl::kTabStrip), 2);
  EXPECT_EQ(toolkit.GetText(ui::ctl::kAutostart), "ru604");
  EXPECT_EQ(toolkit.State(ui::ctl::kDpiReset).tooltip, "ru252");
  EXPECT_EQ(toolkit.State(ui::ctl::kDpiSlider).accessible_name, "ru806") << "screen-reader names follow too";
}

TEST(MainTexts, EachControlIsCaptionedOnce) {
  // Keyed by control and tooltip flag, so a control may have one caption and one tooltip, but not
  // two of either.
  std::set<std::pair<int, bool>> seen;
  for (const ui::TextBinding& binding : ui::MainWindowTexts()) {
    EXPECT_TRUE(seen.insert({binding.control, binding.tooltip}).second) << binding.control;
  }
  std::set<int> named;
  for (const ui::TextBinding& name : ui::MainWindowNames())
    EXPECT_TRUE(named.insert(name.control).second) << name.control;
}

}  // namespace
}  // namespace korvane
