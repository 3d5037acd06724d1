// The profile pop-up's export and import through the controller: the file's
// title names the profile, the export says where it went, the import asks
// first, and everything is written to the mouse.
#include <filesystem>

#include "common/text_ids.hpp"
#include "controller_fixture.hpp"
#include "device/report_format.hpp"
#include "store/config_table.hpp"
#include "store/profile_table.hpp"
#include "ui/window_messages.hpp"

namespace korvane::test {
namespace {

TEST_F(ControllerTest, TheProfilePopUpExportsAndImportsProfileFiles) {
  Connect("korvane_arc_8k");
  // 11 is the value the export writes, and the import must bring it back.
  SetConfigInt(controller->Store(), Profile(), ConfigKey::kButtonRespondTime, 11);
  const std::string file = (home / "gaming.xml").string();
  toolkit.ScriptFileDialog(file);
  // wparam 2 asks the profile pop-up for an export; 1 below asks for an import.
  controller->OnWindowMessage(ui::msg::kProfileRequest, 2, 0);
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(ShownMessage(), Text(text_id::kFileSavedTo) + " " + file);
  // A folder that does not exist makes the export fail.
  toolkit.ScriptFileDialog((home / "no-such-folder" / "gaming.xml").string());
  controller->OnWindowMessage(ui::msg::kProfileRequest, 2, 0);
  EXPECT_EQ(ShownMessage().rfind(Text(text_id::kFileNotSaved), 0), 0u) << "a failed export says so";

  // Putting 3 on the mouse first gives the import a change to send.
  SetConfigInt(controller->Store(), Profile(), ConfigKey::kButtonRespondTime, 3);
  controller->Queue().Push(kTaskResponseTime);
  Drain();
  ASSERT_EQ(bus.State(mouse).settings.response, 3);
  // Scripts the question the import asks and answers it with the given button.
  const auto answer = [&](int button) {
    toolkit.ScriptModal(ui::WindowId::kMessageBox, [&, button] {
      EXPECT_EQ(ShownMessage(), Text(text_id::kProfileImportQuestion));
      toolkit.Click({ui::WindowId::kMessageBox, button});
    });
  };
  // Cancel: the stored value stays 3.
  answer(ui::ctl::message_box::kCancel);
  toolkit.ScriptFileDialog(file);
  controller->OnWindowMessage(ui::msg::kProfileRequest, 1, 0);
  Drain();
  EXPECT_EQ(ConfigInt(controller->Store(), Profile(), ConfigKey::kButtonRespondTime), 3) << "refused: nothing changes";

  // Commands logged from here on are the ones the import sends.
  const std::size_t from = LogSize();
  answer(ui::ctl::message_box::kConfirm);
  toolkit.ScriptFileDialog(file);
  controller->OnWindowMessage(ui::msg::kProfileRequest, 1, 0);
  Drain();
  EXPECT_EQ(ConfigInt(controller->Store(), Profile(), ConfigKey::kButtonRespondTime), 11);
  std::string name;
  GetProfileName(controller->Store(), Profile(), name);
  // The profile takes its name, "gaming", from the file's name.
  EXPECT_EQ(name, "gaming");
  EXPECT_NE(toolkit.GetText(ui::ctl::kProfileButton).find("gaming"), std::string::npos);
  EXPECT_EQ(CommandsSince(from), std::vector<int>{report::kPower}) << "what the file changed goes to the mouse";
  EXPECT_EQ(bus.State(mouse).settings.response, 11);

  answer(ui::ctl::message_box::kConfirm);
  toolkit.ScriptFileDialog((home / "missing.xml").string());
  controller->OnWindowMessage(ui::msg::kProfileRequest, 1, 0);
  GetProfileName(controller->Store(), Profile(), name);
  EXPECT_EQ(name, "gaming") << "an unreadable file changes nothing";
  EXPECT_EQ(ShownMessage(), Text(text_id::kProfileImportFailed) + "\n\nno such file") << "and says why";
}

}  // namespace
}  // namespace korvane::test
