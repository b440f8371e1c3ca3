// What the built executables carry, read with the system's own resource
// functions: the manifest, the icon group and the version information. The
// shipped 32-bit program is read as well when this is another build.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "report/base/owners_win.h"

#include "tests/support/win_text.h"

namespace quelmora::test {
namespace {

struct Executable {
  std::string path;
  bool shipped;  // the 32-bit program that is handed to users
};

// This build's program and, when this is another build, the shipped one;
// or only the file QUELMORA_RESOURCE_TEST_PROGRAM names, taken for the
// shipped program (its signed copy, tests/package/signing-test.sh).
std::vector<Executable> Executables() {
  if (const char* named = std::getenv("QUELMORA_RESOURCE_TEST_PROGRAM"); named && *named) {
    return {{named, true}};
  }
  std::vector<Executable> files;
  const std::string product = QUELMORA_PRODUCT_PROGRAM;
  files.push_back({QUELMORA_PROGRAM, product.empty() && sizeof(void*) == 4});
  if (!product.empty()) files.push_back({product, true});
  return files;
}

// The file loaded as data: its resources can be read, nothing of it runs.
class DataFile {
 public:
  explicit DataFile(const std::string& path)
      : module_(LoadLibraryExW(Widen(path).c_str(), nullptr,
                               LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE)) {}
  HMODULE get() const { return module_.get(); }

  // A resource's bytes, or nothing when there is no such resource.
  std::optional<std::string> Resource(const wchar_t* type, const wchar_t* name) const {
    HRSRC found = FindResourceW(module_.get(), name, type);
    if (!found) return std::nullopt;
    HGLOBAL loaded = LoadResource(module_.get(), found);
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes) return std::nullopt;
    return std::string(static_cast<const char*>(bytes), SizeofResource(module_.get(), found));
  }

 private:
  quelmora::UniqueModule module_;
};

// The attributes of the first element named `element` in `xml`.
std::optional<std::string> ElementText(const std::string& xml, const std::string& element) {
  const std::regex pattern("<" + element + "\\b[^>]*>");
  std::smatch match;
  if (!std::regex_search(xml, match, pattern)) return std::nullopt;
  return match.str();
}

std::string Attribute(const std::string& element, const std::string& name) {
  const std::regex pattern("\\b" + name + "\\s*=\\s*\"([^\"]*)\"");
  std::smatch match;
  return std::regex_search(element, match, pattern) ? match[1].str() : std::string();
}

// The fixed file version of the module's version information, as
// "major.minor.build.revision"; empty when there is none.
std::string FileVersion(const DataFile& module) {
  const std::optional<std::string> version =
      module.Resource(RT_VERSION, MAKEINTRESOURCEW(VS_VERSION_INFO));
  if (!version) return {};
  std::vector<char> block(version->begin(), version->end());
  block.resize(block.size() * 2);
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length)) return {};
  return std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." +
         std::to_string(LOWORD(fixed->dwFileVersionMS)) + "." +
         std::to_string(HIWORD(fixed->dwFileVersionLS)) + "." +
         std::to_string(LOWORD(fixed->dwFileVersionLS));
}

TEST(ExecutableResources, ManifestAsksForThemedControlsAndNoElevation) {
  for (const Executable& file : Executables()) {
    SCOPED_TRACE(file.path);
    DataFile module(file.path);
    ASSERT_NE(module.get(), nullptr) << "cannot load as data: " << GetLastError();
    const std::optional<std::string> manifest = module.Resource(RT_MANIFEST, MAKEINTRESOURCEW(1));
    ASSERT_TRUE(manifest) << "no application manifest";

    // Common controls version 6: the element naming them in a dependency.
    const std::regex controls(
        "<assemblyIdentity\\b[^>]*Microsoft\\.Windows\\.Common-Controls[^>]*>");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(*manifest, match, controls)) << "no common controls dependency";
    EXPECT_EQ(Attribute(match.str(), "version").substr(0, 2), "6.");
    EXPECT_EQ(Attribute(match.str(), "type"), "win32");

    const std::optional<std::string> level = ElementText(*manifest, "requestedExecutionLevel");
    ASSERT_TRUE(level) << "no execution level";
    EXPECT_EQ(Attribute(*level, "level"), "asInvoker");
    EXPECT_EQ(Attribute(*level, "uiAccess"), "false");

    EXPECT_EQ(manifest->find("dpiAware"), std::string::npos) << "declares DPI awareness";
    EXPECT_EQ(manifest->find("dpiAwareness"), std::string::npos) << "declares DPI awareness";

    // The program's own identity carries the version its version
    // information gives.
    const std::optional<std::string> identity = ElementText(*manifest, "assemblyIdentity");
    ASSERT_TRUE(identity) << "no identity";
    EXPECT_EQ(Attribute(*identity, "name"), "Quelmora");
    EXPECT_EQ(Attribute(*identity, "version"), FileVersion(module));
  }
}

#pragma pack(push, 2)
struct GroupIconHeader {
  WORD reserved;
  WORD type;  // 1 for icons
  WORD count;
};
struct GroupIconEntry {
  BYTE width;  // 0 means 256
  BYTE height;
  BYTE colour_count;
  BYTE reserved;
  WORD planes;
  WORD bit_count;
  DWORD bytes_in_resource;
  WORD id;
};
#pragma pack(pop)

// Bits per pixel of one icon image: its bitmap header's, or 32 for a PNG
// image (which is always stored with an alpha channel in icons).
int ImageBitCount(const std::string& image) {
  if (image.compare(0, 4, "\x89PNG") == 0) return 32;
  if (image.size() < sizeof(BITMAPINFOHEADER)) return 0;
  BITMAPINFOHEADER header{};
  std::memcpy(&header, image.data(), sizeof(header));
  return header.biBitCount;
}

TEST(ExecutableResources, MainIconHas48And32And16PixelImagesAt32Bits) {
  for (const Executable& file : Executables()) {
    SCOPED_TRACE(file.path);
    DataFile module(file.path);
    ASSERT_NE(module.get(), nullptr);
    // The main icon has the lowest id, so that Explorer shows it.
    const std::optional<std::string> group = module.Resource(RT_GROUP_ICON, MAKEINTRESOURCEW(1));
    ASSERT_TRUE(group) << "no icon group 1";
    ASSERT_GE(group->size(), sizeof(GroupIconHeader));
    GroupIconHeader header{};
    std::memcpy(&header, group->data(), sizeof(header));
    EXPECT_EQ(header.type, 1);
    ASSERT_EQ(group->size(), sizeof(header) + header.count * sizeof(GroupIconEntry));
    std::set<std::pair<int, int>> sizes_and_bits;
    for (WORD i = 0; i < header.count; ++i) {
      GroupIconEntry entry{};
      std::memcpy(&entry, group->data() + sizeof(header) + i * sizeof(entry), sizeof(entry));
      SCOPED_TRACE(entry.width);
      EXPECT_EQ(entry.width, entry.height);
      EXPECT_EQ(entry.bit_count, 32);
      const std::optional<std::string> image = module.Resource(RT_ICON, MAKEINTRESOURCEW(entry.id));
      ASSERT_TRUE(image) << "icon image " << entry.id << " is missing";
      EXPECT_EQ(ImageBitCount(*image), 32);
      sizes_and_bits.insert({entry.width, ImageBitCount(*image)});
    }
    EXPECT_EQ(sizes_and_bits, (std::set<std::pair<int, int>>{{16, 32}, {32, 32}, {48, 32}}));
  }
}

TEST(ExecutableResources, VersionInformationNamesTheProduct) {
  for (const Executable& file : Executables()) {
    SCOPED_TRACE(file.path);
    DataFile module(file.path);
    ASSERT_NE(module.get(), nullptr);
    const std::optional<std::string> version =
        module.Resource(RT_VERSION, MAKEINTRESOURCEW(VS_VERSION_INFO));
    ASSERT_TRUE(version) << "no VERSIONINFO";
    // VerQueryValueW wants a copy it may write into.
    std::vector<char> block(version->begin(), version->end());
    block.resize(block.size() * 2);
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));

    struct Translation {
      WORD language;
      WORD code_page;
    }* translation = nullptr;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation",
                               reinterpret_cast<void**>(&translation), &length));
    ASSERT_GE(length, sizeof(Translation));
    wchar_t key[64];
    swprintf(key, 64, L"\\StringFileInfo\\%04x%04x\\ProductName", translation->language,
             translation->code_page);
    wchar_t* product = nullptr;
    ASSERT_TRUE(VerQueryValueW(block.data(), key, reinterpret_cast<void**>(&product), &length))
        << "no ProductName";
    EXPECT_EQ(std::wstring(product), L"Quelmora");
  }
}

// The headers of the file itself: a Windows GUI program (no console), and
// the shipped one for 32-bit x86.
TEST(ExecutableResources, ShippedProgramIsA32BitGuiExecutable) {
  for (const Executable& file : Executables()) {
    SCOPED_TRACE(file.path);
    std::ifstream in(Widen(file.path).c_str(), std::ios::binary);
    std::string head(4096, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    ASSERT_GE(in.gcount(), 512);
    IMAGE_DOS_HEADER dos{};
    std::memcpy(&dos, head.data(), sizeof(dos));
    ASSERT_EQ(dos.e_magic, IMAGE_DOS_SIGNATURE);
    const size_t pe = static_cast<size_t>(dos.e_lfanew);
    ASSERT_LT(pe + sizeof(DWORD) + sizeof(IMAGE_FILE_HEADER) + sizeof(IMAGE_OPTIONAL_HEADER32),
              head.size());
    DWORD signature = 0;
    std::memcpy(&signature, head.data() + pe, sizeof(signature));
    ASSERT_EQ(signature, IMAGE_NT_SIGNATURE);
    IMAGE_FILE_HEADER header{};
    std::memcpy(&header, head.data() + pe + sizeof(DWORD), sizeof(header));
    // The subsystem sits at the same place in both optional headers.
    IMAGE_OPTIONAL_HEADER32 optional{};
    std::memcpy(&optional, head.data() + pe + sizeof(DWORD) + sizeof(header), sizeof(optional));
    EXPECT_EQ(optional.Subsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI);
    if (file.shipped) {
      EXPECT_EQ(header.Machine, IMAGE_FILE_MACHINE_I386);
      EXPECT_EQ(optional.Magic, IMAGE_NT_OPTIONAL_HDR32_MAGIC);
    }
  }
}

}  // namespace
}  // namespace quelmora::test
