// The environment settings that bound what an unattended program takes on: the largest
// screen copied, dressed or extracted, and how long one extraction may take. Each is read
// here and nowhere else, with one rule, so that every program that needs one reads it alike
// and reports a bad value in the same words.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

inline constexpr char kScreenBytesSetting[] = "JUBILO_MAX_SCREEN_BYTES";
inline constexpr uint64_t kDefaultScreenBytes = uint64_t{64} << 20;
// The largest limit that can be set: the largest size a DOS file can have. Every size on the
// way (the copy, the dressing, the extractor's entry) is 64-bit, so a larger file is seen at
// its true size and refused, never cut to fit.
inline constexpr uint64_t kMaxScreenBytes = 0xFFFFFFFFu;

inline constexpr char kExtractSecondsSetting[] = "JUBILO_EXTRACT_SECONDS";
inline constexpr unsigned kDefaultExtractSeconds = 60;
// One day: an extraction that is given longer has stopped being part of a daily run.
inline constexpr unsigned kMaxExtractSeconds = 86400;

// The largest screen in bytes: JUBILO_MAX_SCREEN_BYTES, or 64 MiB when it is unset or empty.
// False when the setting is not a whole number from 1 to kMaxScreenBytes: Limit is then the
// default and Error the line that says so ("JUBILO_MAX_SCREEN_BYTES=12k is not a whole number
// of bytes from 1 to 4294967295").
bool ScreenSizeLimit(uint64_t& limit, std::string& error);

// The time one extraction may take, in seconds: JUBILO_EXTRACT_SECONDS, or 60 when it is
// unset or empty. False when the setting is not a whole number from 1 to kMaxExtractSeconds,
// with the default in Seconds and the line in Error, as ScreenSizeLimit.
bool ExtractTimeLimit(unsigned& seconds, std::string& error);

}  // namespace platform
