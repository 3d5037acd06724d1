/*
 * Builds a macro's event list from key presses and releases as they arrive, putting a delay event
 * before each key event according to the delay mode. Start binds the list and resets the timing
 * and stamp state. Record appends delays and key events until the list's limit. Stop appends the
 * closing delay and unbinds the list, so Recording is true only between Start and Stop.
 */
#include "macros/macro_recorder.hpp"

#include <algorithm>

namespace korvane {

void MacroRecorder::Start(EventList& list, DelayMode mode, int fixed_delay, std::int64_t now) {
  list_ = &list;
  mode_ = mode;
  fixed_delay_ = fixed_delay;
  last_event_ = 0;
  // New stamps count up from the start time cast to int, and each event takes the next one by
  // pre-increment.
  stamp_ = static_cast<int>(now);
  pressed_.clear();
}

int MacroRecorder::MeasuredDelay(std::int64_t now) {
  const std::int64_t last = last_event_;
  last_event_ = now;
  // The first event has no delay before it, and a gap of 40000 ms is stored as 31000.
  if (last == 0) return 0;
  return static_cast<int>(std::clamp<std::int64_t>(now - last, 0, kLongestDelay));
}

void MacroRecorder::AddDelay(int milliseconds) {
  if (milliseconds != 0) list_->push_back(DelayEvent(milliseconds, ++stamp_));
}

MacroRecorder::Outcome MacroRecorder::Record(bool press, int virtual_key, std::string_view name, std::int64_t now) {
  if (!Recording()) return Outcome::kLimitReached;
  if (mode_ == DelayMode::kMeasured) AddDelay(MeasuredDelay(now));
  if (mode_ == DelayMode::kFixed && !list_->empty()) AddDelay(fixed_delay_);
  if (Full()) {
    Stop(now);
    return Outcome::kLimitReached;
  }
  int stamp = ++stamp_;
  if (press) {
    pressed_[virtual_key] = stamp;
  } else if (const auto held = pressed_.find(virtual_key); held != pressed_.end()) {
    stamp = held->second;
    pressed_.erase(held);
  }
  list_->push_back(KeyEvent(press, virtual_key, name, stamp));
  if (Full()) {
    Stop(now);
    return Outcome::kLimitReached;
  }
  return Outcome::kRecorded;
}

void MacroRecorder::Stop(std::int64_t now) {
  if (!Recording()) return;
  if (mode_ == DelayMode::kMeasured) AddDelay(MeasuredDelay(now));
  if (mode_ == DelayMode::kFixed && !list_->empty()) AddDelay(fixed_delay_);
  list_ = nullptr;
}

}  // namespace korvane
