#include "bench/report_shapes.h"

#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>

#include "report/input/read_file.h"

#ifndef QUELMORA_BENCH_DEFAULT_REPORT
#define QUELMORA_BENCH_DEFAULT_REPORT ""
#endif

namespace quelmora::bench {

namespace {

// `head`, then as many whole copies of `unit` as fit before `tail`.
std::string Fill(std::string_view head, std::string_view unit, std::string_view tail, size_t size) {
  std::string out;
  out.reserve(size);
  out.append(head);
  while (out.size() + unit.size() + tail.size() <= size) out.append(unit);
  out.append(tail);
  return out;
}

constexpr std::string_view kVersion = "DirectX Version: 1\r\n";
constexpr std::string_view kDebugLevels =
    "DirectX Version: 1\r\n"
    "--------------------\r\n"
    "DirectX Debug Levels\r\n"
    "--------------------\r\n";
constexpr std::string_view kDashLine = "--------------------\r\n";
constexpr std::string_view kVideoCompressors = "DirectX Version: 1\r\nVideo Compressors:\r\n";

std::string LongLineOfSpacesAndCommas(size_t size) {
  return Fill(kVideoCompressors, ", ,  ,,   ", "\r\n", size);
}
std::string TinyLinesInDashSection(size_t size) {
  return Fill(kDebugLevels, "a\n", kDashLine, size);
}
std::string EmptyLinesInDashSection(size_t size) {
  return Fill(kDebugLevels, "\n", kDashLine, size);
}
std::string LfCrLinesInDashSection(size_t size) {
  return Fill(kDebugLevels, "\n\r", kDashLine, size);
}
std::string ManyTinyDevices(size_t size) {
  return Fill("DirectX Version: 1\r\n-------------\r\nSound Devices\r\n-------------\r\n",
              "Description: d\n\n", "", size);
}
std::string EmptyLinesOnly(size_t size) {
  return Fill(kVersion, "\n", "", size);
}
std::string ManyEntriesInNumberedSection(size_t size) {
  return Fill(kVideoCompressors, "e,f\n", "\r\n", size);
}
std::string RepeatedDashTitle(size_t size) {
  return Fill(kVersion, "DirectX Debug Levels\r\n", "", size);
}
std::string RepeatedNumberedTitle(size_t size) {
  return Fill(kVersion, "DirectShow Filters\r\n", "", size);
}
std::string SpaceLineInDashSection(size_t size) {
  std::string out = Fill(kDebugLevels, " ", "", size - 2 - kDashLine.size());
  out.append("\r\n");
  out.append(kDashLine);
  return out;
}

constexpr std::array<HostileShape, 10> kHostileShapes = {{
    {"long-line-spaces-commas",
     "one line of \", ,  ,,   \" repeated, inside Video Compressors (numbered)",
     LongLineOfSpacesAndCommas},
    {"tiny-lines-dash", "size/2 lines \"a\" inside DirectX Debug Levels (dash-ended)",
     TinyLinesInDashSection},
    {"empty-lines-dash", "size LF-only empty lines inside DirectX Debug Levels (dash-ended)",
     EmptyLinesInDashSection},
    {"lf-cr-lines-dash",
     "size/2 pairs of line ends LF CR, two empty lines each, inside DirectX Debug Levels "
     "(dash-ended)",
     LfCrLinesInDashSection},
    {"many-tiny-devices", "size/16 sound devices \"Description: d\", a blank line after each",
     ManyTinyDevices},
    {"empty-lines-only", "size LF-only empty lines after the version line, no section",
     EmptyLinesOnly},
    {"many-entries-numbered", "size/4 entries \"e,f\" inside Video Compressors (numbered)",
     ManyEntriesInNumberedSection},
    {"repeated-title-dash", "\"DirectX Debug Levels\" as every line", RepeatedDashTitle},
    {"repeated-title-numbered", "\"DirectShow Filters\" as every line", RepeatedNumberedTitle},
    {"space-line-dash", "one line of spaces only inside DirectX Debug Levels (dash-ended)",
     SpaceLineInDashSection},
}};

// Builds the synthetic report line by line, with CR LF ends.
class ReportWriter {
 public:
  void Line(std::string_view text) {
    out_.append(text);
    out_.append("\r\n");
  }
  void Blank() { out_.append("\r\n"); }
  // A title between two dash lines of its length, as the tool writes them.
  void Title(std::string_view name) {
    const std::string dashes(name.size(), '-');
    Line(dashes);
    Line(name);
    Line(dashes);
  }
  // "key: value" with the key right-aligned in `width` columns.
  void Field(std::string_view key, std::string_view value, int width = 25) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%*.*s: %.*s", width, static_cast<int>(key.size()),
                  key.data(), static_cast<int>(value.size()), value.data());
    Line(buffer);
  }
  __attribute__((format(printf, 2, 3))) void Format(const char* format, ...) {
    char buffer[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    Line(buffer);
  }
  std::string Take() { return std::move(out_); }

 private:
  std::string out_;
};

// Field names of a display device, each given a made-up value.
constexpr std::string_view kDisplayKeys[] = {"Card name",
                                             "Manufacturer",
                                             "Chip type",
                                             "DAC type",
                                             "Device Type",
                                             "Device Key",
                                             "Device Status",
                                             "Device Problem Code",
                                             "Driver Problem Code",
                                             "Display Memory",
                                             "Dedicated Memory",
                                             "Shared Memory",
                                             "Current Mode",
                                             "HDR Support",
                                             "Display Topology",
                                             "Display Color Space",
                                             "Color Primaries",
                                             "Display Luminance",
                                             "Monitor Name",
                                             "Monitor Model",
                                             "Monitor Id",
                                             "Native Mode",
                                             "Output Type",
                                             "Monitor Capabilities",
                                             "Display Pixel Format",
                                             "Advanced Color",
                                             "Driver Name",
                                             "Driver File Version",
                                             "Driver Version",
                                             "DDI Version",
                                             "Feature Levels",
                                             "Driver Model",
                                             "Hardware Scheduling",
                                             "Graphics Preemption",
                                             "Compute Preemption",
                                             "Miracast",
                                             "Detachable GPU",
                                             "Hybrid Graphics GPU",
                                             "Power P-states",
                                             "Virtualization"};

}  // namespace

std::span<const HostileShape> HostileShapes() {
  return kHostileShapes;
}

std::string SyntheticReport() {
  ReportWriter w;
  w.Title("System Information");
  w.Field("Time of this report", "4/12/2026, 00:15:48");
  w.Field("Machine name", "DESKTOP-BENCH01");
  w.Field("Machine Id", "{00000000-1111-2222-3333-444455556666}");
  w.Field("Operating System", "Windows 11 Pro 64-bit (10.0, Build 26200) (26100.ge_release)");
  w.Field("Language", "Spanish (Regional Setting: Spanish)");
  w.Field("System Manufacturer", "Example Computers");
  w.Field("System Model", "Model 15-57G");
  w.Field("BIOS", "V1.06 (type: UEFI)");
  w.Field("Processor", "Example(R) Core(TM) CPU @ 1.00GHz (8 CPUs), ~1.2GHz");
  w.Field("Memory", "12288MB RAM");
  w.Field("Available OS Memory", "11896MB RAM");
  w.Field("Page File", "9391MB used, 4937MB available");
  w.Field("Windows Dir", "C:\\WINDOWS");
  w.Field("DirectX Version", "DirectX 12");
  w.Field("DX Setup Parameters", "Not found");
  w.Field("User DPI Setting", "96 DPI (100 percent)");
  w.Field("System DPI Setting", "96 DPI (100 percent)");
  w.Field("DWM DPI Scaling", "Disabled");
  w.Field("Miracast", "Available, with HDCP");
  w.Field("DxDiag Version", "10.00.26100.8115 64bit Unicode");
  w.Blank();

  w.Title("DxDiag Notes");
  for (int tab = 1; tab <= 3; ++tab) w.Format("      Display Tab %d: No problems found.", tab);
  for (int tab = 1; tab <= 3; ++tab) w.Format("        Sound Tab %d: No problems found.", tab);
  w.Line("          Input Tab: No problems found.");
  w.Blank();

  w.Title("DirectX Debug Levels");
  for (const char* part :
       {"Direct3D:    0/4", "DirectDraw:  0/4", "DirectInput: 0/5", "DirectMusic: 0/5",
        "DirectPlay:  0/9", "DirectSound: 0/5", "DirectShow:  0/6"}) {
    w.Format("%s (retail)", part);
  }
  w.Blank();

  w.Title("Display Devices");
  for (int card = 0; card < 3; ++card) {
    for (size_t k = 0; k < std::size(kDisplayKeys); ++k) {
      char value[160];
      std::snprintf(value, sizeof value, "Valor n\xFAmero %zu de la tarjeta %d (%s)", k, card,
                    k % 3 == 0 ? "s\xED" : "no disponible");
      w.Field(kDisplayKeys[k], value, 20);
    }
    w.Blank();
  }

  w.Title("Sound Devices");
  for (int device = 0; device < 4; ++device) {
    w.Format("            Description: Altavoces (Example(R) Audio %d)", device);
    for (int k = 0; k < 28; ++k) {
      w.Format(" Default Sound Playback %2d: %s", k, k % 2 ? "Yes" : "No");
    }
    w.Blank();
  }

  w.Title("DirectInput Devices");
  for (int device = 0; device < 8; ++device) {
    w.Format("      Device Name: Dispositivo de entrada %d", device);
    w.Line("         Attached: 1");
    w.Format("    Controller ID: 0x%x", device);
    w.Format("Vendor/Product ID: 0x046D, 0xC5%02d", device);
    w.Line("        FF Driver: n/a");
    w.Blank();
  }
  w.Line("Poll w/ Interrupt: No");
  w.Blank();

  w.Title("USB Devices");
  for (int device = 0; device < 12; ++device) {
    w.Format("+ USB Root Hub (USB 3.0) %d", device);
    w.Format("| Vendor/Product ID: 0x8086, 0x%04X", 0x34ED + device);
    w.Format("| Matching Device ID: USB\\ROOT_HUB30\\%d", device);
    w.Line("| Service: USBHUB3");
    w.Line("| Driver: USBHUB3.SYS, 10/1/2025 18:12:11, 729088 bytes");
  }
  w.Blank();

  w.Title("System Devices");
  for (int device = 0; device < 60; ++device) {
    w.Format("     Name: Controlador del sistema Example(R) n\xFAmero %d - 34%02X", device, device);
    w.Format("Device ID: PCI\\VEN_8086&DEV_34%02X&SUBSYS_13A11025&REV_30\\3&11583659&0&%02X",
             device, device);
    w.Format(
        "   Driver: C:\\WINDOWS\\system32\\DRIVERS\\driver%02d.sys, 10.00.26100.8115 (Spanish), "
        "4/9/2026 09:14:22, 5063024 bytes",
        device);
    w.Blank();
  }

  w.Title("DirectShow Filters");
  w.Blank();
  w.Line("DirectShow Filters:");
  for (int filter = 0; filter < 180; ++filter) {
    w.Format("Filtro de ejemplo %03d Decoder DMO,0x00%d00800,1,1,filter%03d.dll,10.00.26100.%d",
             filter, 4 + filter % 5, filter, 7000 + filter);
  }
  w.Blank();
  w.Line("WDM Streaming Tee/Splitter Devices:");
  w.Line(
      "Convertidor de derivador/consumidor a "
      "consumidor,0x00200000,1,1,ksproxy.ax,10.00.26100.8115");
  w.Blank();
  w.Line("Video Compressors:");
  w.Line("WMVideo8 Encoder DMO,0x00600800,1,1,wmvxencd.dll,10.00.26100.8115");
  w.Line("WMVideo9 Encoder DMO,0x00600800,1,1,wmvencod.dll,10.00.26100.7309");
  w.Line("MSScreen 9 encoder DMO,0x00600800,1,1,wmvsencd.dll,10.00.26100.7019");
  w.Line("DV Video Encoder,0x00200000,0,0,qdv.dll,10.00.26100.5074");
  w.Line("MJPEG Compressor,0x00200000,0,0,quartz.dll,10.00.26100.8115");
  w.Blank();
  w.Line("Audio Compressors:");
  w.Line("WM Speech Encoder DMO,0x00600800,1,1,WMSPDMOE.DLL,10.00.26100.7019");
  w.Line("WMAudio Encoder DMO,0x00600800,1,1,WMADMOE.DLL,10.00.26100.7019");
  w.Line("IMA ADPCM,0x00200000,1,1,quartz.dll,10.00.26100.8115");
  w.Line("PCM,0x00200000,1,1,quartz.dll,10.00.26100.8115");
  w.Line("Microsoft ADPCM,0x00200000,1,1,quartz.dll,10.00.26100.8115");
  w.Line("GSM 6.10,0x00200000,1,1,quartz.dll,10.00.26100.8115");
  w.Line("Ley A CCITT,0x00200000,1,1,quartz.dll,10.00.26100.8115");
  w.Line("Ley u de CCITT,0x00200000,1,1,quartz.dll,10.00.26100.8115");
  w.Line("MPEG Layer-3,0x00200000,1,1,quartz.dll,10.00.26100.8115");
  w.Blank();
  w.Line("Audio Capture Sources:");
  w.Line(
      "Micr\xF3"
      "fono (Example(R) Audio),0x00200000,0,0,qcap.dll,10.00.26100.5074");
  w.Blank();

  w.Title("Preferred DirectShow Filters");
  for (int entry = 0; entry < 120; ++entry) {
    w.Format(
        "<media subtype GUID %08X-0000-0010-8000-00AA00389B71>, Decoder DMO, "
        "{%08X-4C2B-4D43-9A2F-0123456789AB}",
        entry, 0x2EEB4ADF + entry);
  }
  w.Blank();

  w.Title("Media Foundation File Versions");
  for (int file = 0; file < 80; ++file) {
    w.Format("   mf%02d.dll, 10.00.26100.%d", file, 8000 + file);
  }
  w.Blank();

  w.Title("Diagnostics");
  for (int event = 0; event < 40; ++event) {
    w.Format("Windows Error Reporting:");
    w.Format("+++ WER%d +++:", event);
    w.Format("Dep\xF3sito con algoritmo hash 1fa337f886c2a99e3fe1966252a053b0%04d, tipo 5", event);
    w.Format("Nombre de evento: MoAppHang");
    w.Format("Respuesta: No disponible");
    w.Format("Identificador de CAB: 0");
    w.Blank();
    w.Format(
        "\\\\?\\C:\\ProgramData\\Microsoft\\Windows\\WER\\ReportQueue\\NonCritical_Example_"
        "1fa337f886c2a99e3fe1966252a053b099a429_00000000_cab_%08x\\report%d.etl",
        0x2f1490b5 + event, event);
    w.Blank();
  }
  return w.Take();
}

std::optional<std::string> ReadWholeFile(const NativePath& path) {
  FileReader file;
  if (!file.Open(path)) return std::nullopt;
  std::string bytes;
  char piece[1 << 16];
  for (size_t got = 1; got > 0;) {
    if (!file.Read(piece, sizeof piece, got)) return std::nullopt;
    bytes.append(piece, got);
  }
  return bytes;
}

RealisticSource LoadRealisticSource() {
  std::string path = QUELMORA_BENCH_DEFAULT_REPORT;
  if (const char* chosen = std::getenv("QUELMORA_BENCH_REPORT"); chosen && *chosen) {
    path = chosen;
  }
  if (!path.empty()) {
    const NativePath native(path.begin(), path.end());
    if (std::optional<std::string> bytes = ReadWholeFile(native); bytes && !bytes->empty()) {
      const std::string name = path.substr(path.find_last_of("/\\") + 1);
      std::string label = name + " (" + std::to_string(bytes->size()) + " B) repeated";
      return {std::move(*bytes), true, std::move(label)};
    }
  }
  std::string label =
      "SYNTHETIC report repeated (" + (path.empty() ? "no report" : path) + " not readable)";
  return {SyntheticReport(), false, std::move(label)};
}

std::string GrowReport(std::string_view report, size_t size) {
  std::string out;
  if (report.empty()) return out;
  std::string unit(report);
  // Copies must not run into each other: the last line needs its end.
  if (unit.back() != '\n' && unit.back() != '\r') unit.append("\r\n");
  out.reserve(size);
  if (out.size() + unit.size() <= size) out.append(unit);
  // One report, however large: a second "System Information" would start
  // a report of its own, so the copies after the first have that title
  // otherwise.
  if (const size_t title = unit.find("\nSystem Information"); title != std::string::npos) {
    unit.replace(title + 1, 18, "System Information, again");
  }
  while (out.size() + unit.size() <= size) out.append(unit);
  // Then line by line, for as long as whole lines fit.
  size_t begin = 0;
  while (begin < unit.size()) {
    const size_t lf = unit.find('\n', begin);
    const size_t end = lf == std::string::npos ? unit.size() : lf + 1;
    if (out.size() + (end - begin) > size) break;
    out.append(unit, begin, end - begin);
    begin = end;
  }
  return out;
}

}  // namespace quelmora::bench
