// Writes the benchmark inputs to files, so that the real report-dump process
// can be run on them (peak memory, timing from the shell).
//
//   make-report-shapes OUT-DIR [SIZE-IN-MIB...]
//   make-report-shapes --source OUT-FILE
//
// For each size (default 1 and 8) writes OUT-DIR/realistic-<n>MiB.txt and
// OUT-DIR/<shape>-<n>MiB.txt for every hostile shape, and prints one line per
// file: name, size in bytes, what it holds. With --source, writes the
// report the realistic input grows from, as it is, to OUT-FILE.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/report_shapes.h"

namespace {

constexpr const char* kUsage =
    "usage: make-report-shapes OUT-DIR [SIZE-IN-MIB...]\n"
    "       make-report-shapes --source OUT-FILE\n"
    "Writes the realistic report and every hostile shape at each size (default 1 and 8 MiB).\n"
    "The realistic one grows the report named by QUELMORA_BENCH_REPORT, or the configured\n"
    "default, or a synthetic one when neither can be read.\n";

bool WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  if (std::string(argv[1]) == "--source") {
    if (argc != 3) {
      std::fputs(kUsage, stderr);
      return 2;
    }
    const quelmora::bench::RealisticSource source = quelmora::bench::LoadRealisticSource();
    if (!WriteFile(argv[2], source.bytes)) {
      std::fprintf(stderr, "make-report-shapes: cannot write %s\n", argv[2]);
      return 1;
    }
    std::printf("%s\t%zu\t%s\n", argv[2], source.bytes.size(), source.label.c_str());
    return 0;
  }
  const std::filesystem::path dir = argv[1];
  std::vector<size_t> sizes;
  for (int i = 2; i < argc; ++i) {
    char* end = nullptr;
    const unsigned long mib = std::strtoul(argv[i], &end, 10);
    if (end == argv[i] || *end != '\0' || mib == 0 || mib > 1024) {
      std::fprintf(stderr, "make-report-shapes: not a size in MiB: %s\n", argv[i]);
      return 2;
    }
    sizes.push_back(mib * quelmora::bench::kMiB);
  }
  if (sizes.empty()) sizes = {1 * quelmora::bench::kMiB, 8 * quelmora::bench::kMiB};

  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (error) {
    std::fprintf(stderr, "make-report-shapes: cannot create %s: %s\n", dir.c_str(),
                 error.message().c_str());
    return 1;
  }

  const quelmora::bench::RealisticSource source = quelmora::bench::LoadRealisticSource();
  int status = 0;
  auto write = [&](const std::string& name, const std::string& bytes, const std::string& what) {
    const std::filesystem::path path = dir / (name + ".txt");
    if (!WriteFile(path, bytes)) {
      std::fprintf(stderr, "make-report-shapes: cannot write %s\n", path.c_str());
      status = 1;
      return;
    }
    std::printf("%s\t%zu\t%s\n", path.filename().c_str(), bytes.size(), what.c_str());
  };
  for (size_t size : sizes) {
    std::string suffix = "-";
    suffix += std::to_string(size / quelmora::bench::kMiB);
    suffix += "MiB";
    write("realistic" + suffix, quelmora::bench::GrowReport(source.bytes, size), source.label);
    for (const quelmora::bench::HostileShape& shape : quelmora::bench::HostileShapes()) {
      write(std::string(shape.name) + suffix, shape.make(size), std::string(shape.label));
    }
  }
  return status;
}
