/*
 * Opens the current model's stored settings without holding the mouse. It reads the device
 * catalog, finds the model the application settings name, and opens that model's settings database
 * and definition. Only when the stored model is not in the catalog does it connect once, so the
 * session records the connected model; it then reopens the context to read that model.
 * ReadStoredSettings wraps this for the read-only commands: it closes the database after the read
 * and turns any failure into one printed line and its exit code.
 */
#include "stored_settings.hpp"

#include "catalog/catalog_file.hpp"
#include "catalog/current_model.hpp"
#include "cli_options.hpp"
#include "cli_session.hpp"
#include "platform/private_files.hpp"
#include "profiles/model_loader.hpp"
#include "store/profile_table.hpp"

namespace korvane::cli {

namespace {

// Connects once to learn the model from the mouse that is connected, which
// the session stores as the current one; false with failure set when that
// cannot be done.
bool ChooseConnectedModel(const CliOptions& options, std::optional<Failure>& failure) {
  // Open sets failure when it returns null, and that failure is passed up unchanged.
  auto session = CliSession::Open(options, nullptr, failure);
  if (!session) return false;
  session->Connect();
  CliSession::Finish(std::move(session));
  return true;
}

}  // namespace

std::unique_ptr<StoredSettings> StoredSettings::Open(const CliOptions& options, std::optional<Failure>& failure) {
  std::unique_ptr<StoredSettings> settings(new StoredSettings());
  // The context is opened first, since the catalog path, the skin folder and the current model all
  // come from it.
  settings->context_ = OpenContext(options);
  LoadReport report;
  settings->catalog_ =
      ReadCatalogFile(CatalogFilePath(settings->context_->Resources()), settings->context_->SkinFolder(), report);
  if (!report.loaded) {
    failure = Failure("cannot read " + report.file.string() + ": " + report.error, ExitCode::kFile);
    return nullptr;
  }
  if (!FindModel(settings->catalog_, GetCurrentType(settings->context_->Settings()))) {
    if (!ChooseConnectedModel(options, failure)) return nullptr;
    // The session wrote the model it chose to the application settings.
    settings->context_ = OpenContext(options);
  }
  AppContext& context = *settings->context_;
  settings->device_type_ = GetCurrentType(context.Settings());
  // Still no catalog model after connecting: nothing was chosen before, and nothing supported
  // answered.
  if (!FindModel(settings->catalog_, settings->device_type_)) {
    failure = Failure(
        "no model has been chosen yet and no supported mouse is connected; connect the mouse, or name its model with "
        "korvanectl select",
        ExitCode::kNoMouse);
    return nullptr;
  }
  // The database folder is created before the model and its database are loaded.
  EnsurePrivateDirectory(context.DatabaseFolder());
  const ModelSources sources{settings->catalog_, context.Settings(), context.Resources(), context.DataFolder()};
  LoadReport model_report;
  const bool model_read = LoadDeviceModel(sources, settings->store_, settings->model_, model_report);
  // The unopened database is checked before the model result, so it is reported even when reading
  // the definition failed as well.
  if (!settings->store_.IsOpen()) {
    failure = Failure("cannot open the settings database " + settings->store_.Path(), ExitCode::kFile);
    return nullptr;
  }
  if (!model_read) {
    failure = Failure("cannot read " + model_report.file.string() + ": " + model_report.error, ExitCode::kFile);
    return nullptr;
  }
  // The view starts at the database's active profile.
  settings->profile_ = GetActiveProfile(settings->store_);
  return settings;
}

ExitCode ReadStoredSettings(const CliOptions& options,
                            const std::function<std::optional<Failure>(StoredSettings&)>& read) {
  std::optional<Failure> failure;
  auto settings = StoredSettings::Open(options, failure);
  if (settings) {
    failure = read(*settings);
    // The database is closed after read returns, whether read failed or not; a failed open leaves
    // nothing to close.
    settings->Store().Close();
  }
  return failure ? Fail(*failure) : ExitCode::kSuccess;
}

}  // namespace korvane::cli
