// The sections of a report that are read, each named once: by its title in
// the report, by its key in report-dump's JSON, and for the five lists by
// the caption of the window's page that shows it.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace quelmora {

constexpr size_t kSectionCount = 5;

// How one of the five lists is captured below its title.
struct SectionRule {
  std::u16string_view title;        // the whole trimmed title line
  size_t line_offset;               // lines below the title where capture starts
  std::u16string_view stop_prefix;  // empty: a blank line ends the capture
  bool numbered;                    // rewrite as a numbered list
};

struct ListSection {
  SectionRule rule;
  std::string_view key;         // report-dump's JSON
  std::u16string_view caption;  // the window's page, "&" before its mnemonic
};

// In the order they are tried; list i goes to the window's memo i + 1.
inline constexpr std::array<ListSection, kSectionCount> kListSections = {{
    {{u"DirectX Debug Levels", 2, u"-", false}, "debug_levels", u"&2. DirectX Debug Levels"},
    {{u"DirectInput Devices", 2, u"-", false}, "input_devices", u"&3. DirectInput Devices"},
    {{u"DirectShow Filters", 4, u"", true}, "directshow_filters", u"&4. DirectShow Filters"},
    {{u"Video Compressors:", 1, u"", true}, "video_compressors", u"&5. Video Compressors"},
    {{u"Audio Compressors:", 1, u"", true}, "audio_compressors", u"&6. Audio Compressors"},
}};

// The sections whose labelled lines are read as facts (report_facts.h).
enum class FactSectionId : std::size_t {
  kSystem,
  kNotes,
  kDisplayDevices,
  kSoundDevices,
  kSoundCaptureDevices,
};
constexpr size_t kFactSectionCount = 5;

struct FactSection {
  std::u16string_view title;  // the title line between its two lines of dashes
  std::string_view key;       // report-dump's JSON
  bool devices;               // one object per run of lines; else one for all
};

inline constexpr std::array<FactSection, kFactSectionCount> kFactSections = {{
    {u"System Information", "system", false},
    {u"DxDiag Notes", "notes", false},
    {u"Display Devices", "display_devices", true},
    {u"Sound Devices", "sound_devices", true},
    {u"Sound Capture Devices", "sound_capture_devices", true},
}};

}  // namespace quelmora
