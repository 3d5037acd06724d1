// The worker's passes over the mouse image: what the settings database says
// the mouse should hold, against what the mouse acknowledged.
#include "common/text_ids.hpp"
#include "device/multi_packet_write.hpp"
#include "platform/app_settings.hpp"
#include "store/config_store.hpp"
#include "worker/device_worker.hpp"

namespace korvane {

void DeviceWorker::AddImagePart(ImagePart part, ImageBuilder builder) { image_parts_[part] = std::move(builder); }

MouseImage DeviceWorker::ImageOf(int profile) {
  MouseImage image;
  const ConfigStore::Lock lock = context_.store.Hold();
  for (const auto& [part, build] : image_parts_) {
    std::vector<ImagePayload> payloads = build(profile);
    image.insert(image.end(), std::make_move_iterator(payloads.begin()), std::make_move_iterator(payloads.end()));
  }
  return image;
}

std::optional<MouseImage> DeviceWorker::BuildImage() {
  MouseImage image;
  // The profile and its settings are read under one lock, so a profile
  // switch on another thread cannot mix two profiles in one image.
  const ConfigStore::Lock lock = context_.store.Hold();
  const std::uint64_t failures = context_.store.Failures();
  image = ImageOf(context_.state.current_profile);
  // Payloads built from settings the store could not read would carry
  // zeros; nothing of them is sent, and the image is built again later.
  if (context_.store.Failures() != failures) {
    if (context_.state.mouse_linked) sync_.RetryLater();
    return std::nullopt;
  }
  return image;
}

bool DeviceWorker::SendPayload(const ImagePayload& payload) {
  if (IsMacroStream(payload.key)) return WriteMultiPacket(context_.manager, report::kMacroData, payload.bytes);
  ReportPacket packet;
  std::copy(payload.bytes.begin(), payload.bytes.end(), packet.bytes.begin());
  return context_.manager.Exchange(packet, payload.bytes.size());
}

bool DeviceWorker::Reconcile() {
  const std::optional<MouseImage> image = BuildImage();
  if (!image) return false;
  const bool reachable = context_.state.mouse_linked;
  std::vector<PayloadKey> unacknowledged;
  for (const ImagePayload& payload : *image) {
    if (sync_.Holds(payload)) continue;
    // After a payload the mouse did not take, nothing more goes out in this
    // pass: a mouse that went away costs one acknowledgement window, and a
    // button table never plays a macro whose stream did not arrive.
    if (reachable && unacknowledged.empty() && SendPayload(payload)) {
      sync_.Acknowledged(payload);
      continue;
    }
    sync_.Forget(payload.key);
    unacknowledged.push_back(payload.key);
  }
  // A mouse out of reach gets the image when it links or is plugged in.
  sync_.PassEnded(unacknowledged, reachable && context_.state.mouse_linked);
  TellSync(unacknowledged.empty());
  return unacknowledged.empty();
}

void DeviceWorker::TellSync(bool in_sync) {
  if (in_sync) {
    if (ChangePending()) {
      // The status line said the change was not on the mouse; it goes back
      // to saying how the mouse is connected.
      context_.settings.WriteAppSetting(PendingChangeKey(context_.state.current_type), "0");
      if (context_.state.mouse_linked) {
        context_.events.StatusChanged(context_.manager.GetConnectionMode() == kReceiver ? text_id::kConnectedReceiver
                                                                                        : text_id::kConnectedWired);
      }
    }
  } else if (context_.state.mouse_linked) {
    MarkChangePending();
    context_.events.StatusChanged(text_id::kNotYetOnMouse);
  } else {
    AfterWriteFailure();
  }
  context_.events.MouseSyncChanged(in_sync);
}

void DeviceWorker::SyncAfterConnection() {
  if (sync_on_connection_ || ChangePending()) Reconcile();
}

bool DeviceWorker::RetryDue() const {
  const auto at = sync_.RetryAt();
  return at && MouseSync::Clock::now() >= *at;
}

void DeviceWorker::FollowMouse(ImagePart part, bool current_report, const std::function<bool()>& change) {
  const auto build = image_parts_.find(part);
  if (build == image_parts_.end()) {
    change();
    return;
  }
  const auto payloads = [&] {
    const ConfigStore::Lock lock = context_.store.Hold();
    return build->second(context_.state.current_profile);
  };
  const std::vector<ImagePayload> before = payloads();
  const bool held = std::all_of(before.begin(), before.end(), [&](const ImagePayload& p) { return sync_.Holds(p); });
  const bool followed = change();
  for (const ImagePayload& payload : payloads()) {
    if (held && followed && current_report) {
      sync_.Acknowledged(payload);
    } else {
      sync_.Forget(payload.key);
    }
  }
  if (!current_report) sync_.RetryNow();
}

}  // namespace korvane
