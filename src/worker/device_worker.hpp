#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>

#include "catalog/model_holder.hpp"
#include "common/text_lookup.hpp"
#include "device/device_manager.hpp"
#include "device/report_packet.hpp"
#include "device/sleeper.hpp"
#include "profiles/model_loader.hpp"
#include "worker/connection_state.hpp"
#include "worker/mouse_image.hpp"
#include "worker/mouse_sync.hpp"
#include "worker/task_queue.hpp"
#include "worker/worker_events.hpp"

namespace korvane {

class AppSettings;
class ConfigStore;

// The application setting that marks a change of this model the mouse has
// not taken yet ("1" while pending).
std::string PendingChangeKey(int device_type);

// Everything the worker works with; owned by the controller (or korvanectl).
struct WorkerContext {
  DeviceManager& manager;
  AppSettings& settings;  // the stored current model
  TextLookup text;        // language texts the worker stores (the default profile name)
  ConfigStore& store;
  ConnectionState& state;
  WorkerEvents& events;
  TaskQueue& queue;
  WakeSignal& wake;
  Sleeper& sleeper;
  ModelSources sources;
  ModelHolder& model;
};

// The device sync worker: the one thread that talks to the mouse. It takes
// the queued task codes one at a time, first in first out, and while none
// waits it hands the mouse's unsolicited reports (link and DPI) on. It sleeps
// until a task is queued or a report arrives, so it costs nothing while
// nothing happens.
//
// The worker keeps the mouse holding what the settings database says. Each
// feature adds its part of the mouse image (the payload of every write
// command, built from the database for the active profile); the worker
// keeps what the connected mouse acknowledged and, after every change,
// profile switch, reset, connection or link, sends exactly the payloads
// that differ, in image order. While the mouse stays reachable and something
// is not on it yet, it tries again after 1, 2, 4 ... 30 s.
//
// Codes 1 to 6, 8 to 14 and 20 are built in (the setting tasks all bring the
// mouse in line with the image); the feature code registers the handler of
// every other code it owns. An unknown code does nothing.
class DeviceWorker final {
 public:
  // A task's operation; returns whether it succeeded (its writes were
  // acknowledged). Runs on the worker thread.
  using Handler = std::function<bool()>;
  // The mouse's DPI button report (count, index); runs on the worker thread
  // and returns whether the stored settings now hold what the mouse reported.
  using DpiHandler = std::function<bool(int count, int index)>;

  explicit DeviceWorker(WorkerContext context);
  ~DeviceWorker();

  DeviceWorker(const DeviceWorker&) = delete;
  DeviceWorker& operator=(const DeviceWorker&) = delete;

  void Register(TaskCode code, Handler handler);
  void OnDpiButton(DpiHandler handler);
  // Adds a part of the mouse image; parts are sent in ImagePart order.
  void AddImagePart(ImagePart part, ImageBuilder builder);
  // Whether a connection or a link sends the image at once (the desktop
  // application); otherwise only a change or a pending change does
  // (korvanectl, whose reading commands never write).
  void SetSyncOnConnection(bool sync) { sync_on_connection_ = sync; }
  void SetRetrySchedule(RetrySchedule schedule) { sync_.SetSchedule(schedule); }

  // Starting twice is a no-op. Stop waits at most 1000 ms for the current
  // step to end and discards the queued codes. It returns whether the worker
  // thread has ended (also when it never ran); false when a step outlasted
  // the wait: the thread then ends with that step, and a later Stop (or the
  // destructor) waits for it again.
  void Start();
  bool Stop();
  bool Running() const { return running_; }

  // One step: the oldest task, else one unsolicited report. Returns false
  // when there was nothing to do. The thread calls it; tests may too (with
  // the thread not started).
  bool RunStep();

  // The write of a single-packet command built from the database; on a
  // missing acknowledgement AfterWriteFailure runs. Nothing is written (false)
  // once a statement of the settings store has failed during the task, since
  // the command may hold values that could not be read. For task handlers.
  bool WriteCommand(ReportPacket& packet, std::size_t length);
  // Whether a statement of the settings store failed since the task began.
  bool StoreFailedDuringTask() const;

  // The stored settings of the current model are read from the mouse once
  // per model and program run. link_variant: run by a link report (no
  // battery reset, no receiver version read). False when the mouse is not
  // online or left a read unanswered; the reads then stop there and are all
  // done again the next time.
  bool ReadBackSettings(bool link_variant);

  // The mouse image of a profile, built from the database under its lock;
  // what the mouse should hold while that profile is active.
  MouseImage ImageOf(int profile);
  // Sends the payloads of the image the mouse does not hold, in order,
  // stopping at the first it does not acknowledge; true when the mouse now
  // holds the whole image. Nothing is sent while no mouse is reachable.
  bool Reconcile();
  // What the last pass over the image left unacknowledged; any thread.
  std::vector<PayloadKey> Unacknowledged() const { return sync_.Unacknowledged(); }

  // A write the mouse did not acknowledge: the change is remembered as
  // pending for the current model and the user is told.
  void AfterWriteFailure();
  // Whether a change of the current model waits to be sent.
  bool ChangePending() const;
  // The mouse changed this payload on its own (a restore): it is no longer
  // known to be held, and the next pass sends it.
  void ForgetHeld(const PayloadKey& key) { sync_.Forget(key); }

  // Asks the mouse for its lighting effect (command 0x15) and stores it as
  // the read-back does; false when the mouse did not answer.
  bool ReadLightingBack();

  // What the worker works with, for the handlers registered by feature code.
  const WorkerContext& Context() const { return context_; }

 private:
  bool HasWork();
  void RunTask(TaskCode code);
  void DispatchNotification();

  void RescanDevices();
  bool ConnectionRefresh(TaskCode code);
  bool RemovalRefresh();
  bool SelectionRefresh();
  void RefreshConnectionState();
  void HandleLinkReport(const ReportBytes& report, int device_type);
  bool WriteEverything();
  // After a connection or a link nothing is known of what the mouse holds;
  // the image goes out when the desktop keeps the mouse in sync or a change
  // is pending.
  void SyncAfterConnection();
  bool SendPayload(const ImagePayload& payload);
  // The image of the active profile; nullopt when a statement of the store
  // failed during the task (the payloads could carry zeros).
  std::optional<MouseImage> BuildImage();
  // Tells the user and the pending mark how the pass ended.
  void TellSync(bool in_sync);
  void MarkChangePending();
  bool RetryDue() const;
  // The mouse changed a part on its own (its DPI button) and the database
  // followed it (change returns whether it now holds what the mouse
  // reported): the part counts as held when it was held before and the
  // report is current. A report kept while a task wrote to the mouse may
  // be older than what the task sent: the part is then sent at once, so
  // the mouse ends up holding what the database now says.
  void FollowMouse(ImagePart part, bool current_report, const std::function<bool()>& change);
  bool FactoryReset();
  void LoadModel();
  unsigned DevicePages() const;
  void StoreLighting(std::span<const std::uint8_t> answer);
  bool ReadAndStore(std::uint8_t command, const std::function<void(std::span<const std::uint8_t>)>& store);

  WorkerContext context_;
  std::map<TaskCode, Handler> handlers_;
  std::map<ImagePart, ImageBuilder> image_parts_;
  MouseSync sync_;
  bool sync_on_connection_ = true;
  DpiHandler dpi_handler_;
  std::atomic<bool> running_{false};
  std::atomic<bool> step_active_{false};
  std::thread thread_;
  std::uint64_t store_failures_at_task_start_ = 0;  // worker thread only
};

}  // namespace korvane
