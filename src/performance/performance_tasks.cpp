#include "performance/performance_tasks.hpp"

#include "performance/lighting_model.hpp"
#include "performance/payload_builders.hpp"
#include "performance/rate_model.hpp"
#include "performance/sensor_power_model.hpp"
#include "store/config_store.hpp"
#include "store/light_table.hpp"
#include "worker/device_worker.hpp"

namespace korvane {

namespace {

constexpr auto kRestoreSettleTime = std::chrono::milliseconds(100);

class PerformanceTasks final {
 public:
  PerformanceTasks(DeviceWorker& worker, DpiCache& cache)
      : worker_(worker), context_(worker.Context()), cache_(cache) {}

  // The profile's active light mode; nothing when it has none. A profile
  // whose rows the lighting page never created has the model's default
  // lighting, since the whole profile may be sent before the page loads.
  std::vector<ImagePayload> LightMode(int profile) {
    const DeviceModel model = context_.model.Get();
    if (!model.light_page_shown) return {};
    const std::optional<LightSetting> row = ActiveLightRow(context_.store, profile, model.light_modes);
    if (!row) return {};
    context_.state.current_light_mode = row->mode;
    return {PacketPayload(BuildLightingCommand(*row), report::kPacketSize)};
  }

  std::vector<ImagePayload> DpiLevels(int profile) {
    return {PacketPayload(
        BuildDpiLevelsCommand(CurrentSensorRow(context_.state), DpiCommandValues(context_.store, profile)),
        report::kShortPacketSize)};
  }

  std::vector<ImagePayload> DpiColours(int profile) {
    return {PacketPayload(BuildDpiColoursCommand(DpiCommandColours(context_.store, profile)), report::kPacketSize)};
  }

  // A stored code that is no report rate is not sent.
  std::vector<ImagePayload> ReportRate(int profile) {
    const auto rate = RateOfCode(ConfigInt(context_.store, profile, ConfigKey::kReportRate));
    if (!rate) return {};
    return {PacketPayload(BuildReportRateCommand(rate->code), report::kPacketSize)};
  }

  std::vector<ImagePayload> SensorSettings(int profile) {
    ConfigStore& store = context_.store;
    return {PacketPayload(BuildSensorCommand(ConfigInt(store, profile, ConfigKey::kLiftOffHeight),
                                             ConfigInt(store, profile, ConfigKey::kSensorFlag)),
                          report::kPacketSize)};
  }

  std::vector<ImagePayload> PowerSettings(int profile) {
    return {PacketPayload(BuildPowerCommand(StoredPowerValues(context_.store, profile)), report::kPacketSize)};
  }

  // The mouse restores its lighting; what it then has is read back, and the
  // lighting of the database goes to it again (the read-back tells the mode,
  // brightness and speed, not the colours). The restore's own answer is not
  // needed, the read tells the outcome.
  bool ResetLightingOnMouse() {
    ReportPacket packet = BuildRestoreLightingCommand();
    // The stored lighting follows the mouse only when it took the restore.
    if (!worker_.WriteCommand(packet, report::kShortPacketSize)) return false;
    worker_.ForgetHeld({.command = report::kLighting});
    context_.sleeper.SleepFor(kRestoreSettleTime);
    const bool read = worker_.ReadLightingBack();
    context_.events.RefreshPages(kLightingPage);
    return worker_.Reconcile() && read;
  }

  bool ResetDpiToModel() {
    ReadModelDpiDefaults(context_.sources, context_.store, context_.state.current_profile);
    context_.events.RefreshPages(kPerformancePage);
    return worker_.Reconcile();
  }

  // Whether the profile now stores the count and level the mouse reported.
  bool DpiButton(int count, int index) {
    HandleDpiNotification(context_.store, context_.state, cache_, count, index);
    const korvane::DpiLevels stored = LoadDpiLevels(context_.store, context_.state.current_profile);
    return stored.count == count && stored.index == index;
  }

 private:
  DeviceWorker& worker_;
  const WorkerContext& context_;
  DpiCache& cache_;
};

}  // namespace

void RegisterPerformanceHandlers(DeviceWorker& worker, DpiCache& dpi_cache) {
  auto tasks = std::make_shared<PerformanceTasks>(worker, dpi_cache);
  auto part = [tasks](std::vector<ImagePayload> (PerformanceTasks::*build)(int)) {
    return [tasks, build](int profile) { return ((*tasks).*build)(profile); };
  };
  worker.AddImagePart(ImagePart::kLighting, part(&PerformanceTasks::LightMode));
  worker.AddImagePart(ImagePart::kDpiLevels, part(&PerformanceTasks::DpiLevels));
  worker.AddImagePart(ImagePart::kDpiColours, part(&PerformanceTasks::DpiColours));
  worker.AddImagePart(ImagePart::kReportRate, part(&PerformanceTasks::ReportRate));
  worker.AddImagePart(ImagePart::kSensor, part(&PerformanceTasks::SensorSettings));
  worker.AddImagePart(ImagePart::kPower, part(&PerformanceTasks::PowerSettings));
  worker.Register(kTaskLightingRestore, [tasks] { return tasks->ResetLightingOnMouse(); });
  worker.Register(kTaskDpiReset, [tasks] { return tasks->ResetDpiToModel(); });
  worker.OnDpiButton([tasks](int count, int index) { return tasks->DpiButton(count, index); });
}

}  // namespace korvane
