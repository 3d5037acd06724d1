#include "terminal_output.hpp"

#include <iostream>
#include <mutex>
#include <streambuf>
#include <string>
#include <string_view>

#include "common/text.hpp"

namespace korvane::cli {

// A stream buffer in front of another: holds text until a line ends or the
// stream is flushed, then passes it on escaped. The worker thread may print
// (the report log) while the command prints, so every call takes a lock.
class TerminalSafeOutput::Filter final : public std::streambuf {
 public:
  explicit Filter(std::ostream& stream) : stream_(stream), target_(stream.rdbuf(this)) {}

  ~Filter() override {
    std::lock_guard lock(mutex_);
    Pass(held_.size());
    target_->pubsync();
    stream_.rdbuf(target_);
  }

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char one = traits_type::to_char_type(c);
    xsputn(&one, 1);
    return c;
  }

  std::streamsize xsputn(const char* text, std::streamsize count) override {
    std::lock_guard lock(mutex_);
    held_.append(text, static_cast<std::size_t>(count));
    const std::size_t line_end = held_.rfind('\n');
    if (line_end != std::string::npos) Pass(line_end + 1);
    return count;
  }

  // A flush passes everything but the start of a character cut at the end
  // (at most three bytes, completed by the next write).
  int sync() override {
    std::lock_guard lock(mutex_);
    Pass(held_.size() - CutCharacterLength(held_));
    return target_->pubsync();
  }

 private:
  std::ostream& stream_;
  std::streambuf* target_;
  std::mutex mutex_;
  std::string held_;

  // Passes the first count bytes of held_ on, escaped, line breaks kept.
  void Pass(std::size_t count) {
    std::string escaped;
    std::string_view text(held_.data(), count);
    while (!text.empty()) {
      const std::size_t line_break = text.find('\n');
      escaped += EscapedControls(text.substr(0, line_break));
      if (line_break == std::string_view::npos) break;
      escaped += '\n';
      text.remove_prefix(line_break + 1);
    }
    target_->sputn(escaped.data(), static_cast<std::streamsize>(escaped.size()));
    held_.erase(0, count);
  }

  // The length of an unfinished UTF-8 character at the end of text: a lead
  // byte followed by fewer continuation bytes than it announces.
  static std::size_t CutCharacterLength(std::string_view text) {
    for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
      const auto byte = static_cast<unsigned char>(text[text.size() - back]);
      if ((byte & 0xC0) == 0x80) continue;
      const std::size_t needs = (byte & 0xE0) == 0xC0 ? 2 : (byte & 0xF0) == 0xE0 ? 3 : (byte & 0xF8) == 0xF0 ? 4 : 1;
      return needs > back ? back : 0;
    }
    return 0;
  }
};

TerminalSafeOutput::TerminalSafeOutput()
    : out_(std::make_unique<Filter>(std::cout)), err_(std::make_unique<Filter>(std::cerr)) {}

TerminalSafeOutput::~TerminalSafeOutput() = default;

}  // namespace korvane::cli
