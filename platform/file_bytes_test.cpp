#include "platform/file_bytes.h"

#include <gtest/gtest.h>

#include "platform/platform_error.h"
#include "testing/temp_folder.h"

namespace kovir {
namespace {

TEST(FileBytes, ReadsEveryByteOrRaisesTheFileError) {
  testing::TempFolder folder;
  const std::string bytes("a\0\r\n\xff", 5);
  EXPECT_EQ(ReadFileBytes(folder.Write("data.bin", bytes)), bytes);
  struct Case {
    std::filesystem::path file;
    const char* text;
  };
  for (const Case& c : {Case{folder / "missing.rec", "File not found"},
                        Case{folder / "no-folder/missing.rec", "Path not found"},
                        Case{folder.Path(), "File access denied"}}) {
    try {
      ReadFileBytes(c.file);
      ADD_FAILURE() << c.file;
    } catch (const PlatformError& error) {
      // The platform's text, then the file the user must look at.
      EXPECT_EQ(error.what(), c.text + ("\n" + c.file.lexically_normal().string())) << c.file;
    }
  }
}

}  // namespace
}  // namespace kovir
