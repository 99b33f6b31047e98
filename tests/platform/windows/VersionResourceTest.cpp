// SPDX-License-Identifier: MIT
// The version resource and the manifest of greltix.exe and greltix-lib.exe,
// read back through the Windows version and resource APIs, as Explorer and
// the loader read them.

#include <windows.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace greltix::test {
namespace {

// Both tests below run once for each instance, which ties one built program to the text its
// resources must carry. They open the file through its Windows path, read the version block or the
// manifest out of it, and compare the result with the name here and the version macro of the
// build. The label is separate from the name because it becomes part of a test name, where a
// hyphen is not allowed: greltix-lib is labelled greltix_lib.
struct Program {
  const char* label;
  std::string name;
  const char* unixPath;
};

// GoogleTest finds this by argument-dependent lookup and prints the program's name in its
// messages; without it a parameter would be shown as raw bytes.
void PrintTo(const Program& program, std::ostream* out) { *out << program.name; }

/// The built program as Windows names it: Wine shows the Linux root as Z:.
std::wstring programPath(const std::string& unixPath) {
  std::wstring path = L"Z:";
  // /build/greltix.exe becomes Z:\build\greltix.exe. The step through unsigned char keeps a byte
  // above 0x7F from being sign-extended into another character.
  for (const char c : unixPath) path += c == '/' ? L'\\' : static_cast<wchar_t>(static_cast<unsigned char>(c));
  return path;
}

// One character per byte, so this holds for ASCII text such as the version number and the program
// names.
std::wstring widen(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// An empty result stands for either failure, no resource or an unreadable one, so the caller needs
// a single check before it looks inside.
std::vector<char> versionInfo(const std::wstring& path) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
  if (size == 0) return {};
  std::vector<char> info(size);
  if (!GetFileVersionInfoW(path.c_str(), 0, size, info.data())) return {};
  return info;
}

class VersionResourceTest : public testing::TestWithParam<Program> {};

INSTANTIATE_TEST_SUITE_P(Programs, VersionResourceTest,
                         testing::Values(Program{"greltix", "greltix", GRELTIX_WINDOWS_PROGRAM},
                                         Program{"greltix_lib", "greltix-lib", GRELTIX_WINDOWS_LIB_PROGRAM}),
                         [](const testing::TestParamInfo<Program>& test) { return std::string(test.param.label); });

TEST_P(VersionResourceTest, NumbersAndTextsAreTheProjectVersion) {
  const std::string& name = GetParam().name;
  std::vector<char> info = versionInfo(programPath(GetParam().unixPath));
  ASSERT_FALSE(info.empty()) << "no version resource, error " << GetLastError();

  // The query gives a pointer into info, not a copy, so info has to outlive each use of fixed and
  // of the text values below.
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  ASSERT_GE(length, sizeof(VS_FIXEDFILEINFO));
  EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
  // Each DWORD packs two 16-bit numbers, the more significant in the high word: 0x00010002 and
  // 0x00030000 give 1.2.3. The fourth number is left out of the comparison.
  const std::wstring numbers = std::to_wstring(HIWORD(fixed->dwFileVersionMS)) + L"." +
                               std::to_wstring(LOWORD(fixed->dwFileVersionMS)) + L"." +
                               std::to_wstring(HIWORD(fixed->dwFileVersionLS));
  EXPECT_EQ(numbers, widen(GRELTIX_VERSION));
  EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
  EXPECT_EQ(fixed->dwProductVersionLS, fixed->dwFileVersionLS);
  EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));

  struct Text {
    const wchar_t* name;
    std::wstring value;
  };
  for (const Text& text : {Text{L"FileVersion", widen(GRELTIX_VERSION)},
                           Text{L"ProductVersion", widen(GRELTIX_VERSION)}, Text{L"ProductName", L"greltix"},
                           Text{L"OriginalFilename", widen(name + ".exe")}, Text{L"InternalName", widen(name)}}) {
    SCOPED_TRACE(std::string(text.name, text.name + wcslen(text.name)));
    // The block is keyed by language and code page in hexadecimal: 0409 is US English, 04B0 is
    // 1200, Unicode. Texts stored under another pair would not be found.
    const std::wstring query = std::wstring(L"\\StringFileInfo\\040904B0\\") + text.name;
    wchar_t* value = nullptr;
    UINT count = 0;
    ASSERT_TRUE(VerQueryValueW(info.data(), query.c_str(), reinterpret_cast<void**>(&value), &count));
    EXPECT_EQ(std::wstring(value), text.value);
  }
}

TEST_P(VersionResourceTest, ManifestRunsAsInvoker) {
  // Mapped as a data file, the program's resources can be read without running its code or loading
  // the libraries it imports.
  HMODULE program = LoadLibraryExW(programPath(GetParam().unixPath).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(program, nullptr) << "error " << GetLastError();
  // RT_MANIFEST, CREATEPROCESS_MANIFEST_RESOURCE_ID: the manifest the loader applies.
  HRSRC found = FindResourceW(program, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
  ASSERT_NE(found, nullptr) << "no manifest";
  const DWORD size = SizeofResource(program, found);
  const char* bytes = static_cast<const char*>(LockResource(LoadResource(program, found)));
  ASSERT_NE(bytes, nullptr);
  // The bytes lie inside the mapped program, so they are copied before FreeLibrary takes the
  // mapping away.
  const std::string manifest(bytes, size);
  FreeLibrary(program);
  EXPECT_NE(manifest.find("<requestedExecutionLevel level=\"asInvoker\""), std::string::npos) << manifest;
  // The manifest's version has four parts, so a project version of 1.2.3 is looked for as 1.2.3.0.
  EXPECT_NE(manifest.find("version=\"" + std::string(GRELTIX_VERSION) + ".0\""), std::string::npos) << manifest;
  EXPECT_NE(manifest.find("name=\"" + GetParam().name + "\""), std::string::npos) << manifest;
  // Names go through the wide functions: the ANSI code page is left as the user has it.
  EXPECT_EQ(manifest.find("activeCodePage"), std::string::npos) << manifest;
}

}  // namespace
}  // namespace greltix::test
