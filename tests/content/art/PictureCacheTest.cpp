// The picture cache: a picture is painted on first use and kept, a later run takes it from its
// file without painting, and a file that is not exactly a picture of the asked size and key
// (damaged, cut short, grown, foreign, claiming another size) is ignored and painted again.
#include "content/art/PictureCache.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/TempDir.h"

namespace bf::art {
namespace {

constexpr int kW = 8, kH = 4;

std::vector<uint8_t> Pattern() {
  std::vector<uint8_t> px(kW * kH * 4);
  for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>(i * 37 + 5);
  return px;
}

struct Painter {
  int calls = 0;
  std::shared_ptr<Texture> Make(std::string_view parameters = "a") {
    return LazyPicture("test", "test-painter", std::string(parameters), kW, kH, [this] {
      ++calls;
      return Pattern();
    });
  }
};

class PictureCacheTest : public ::testing::Test {
 protected:
  void SetUp() override { SetPictureCacheFolder(dir.path() / "pictures"); }
  void TearDown() override { SetPictureCacheFolder({}); }
  std::filesystem::path File(std::string_view parameters = "a") const {
    return PictureFile(dir.path() / "pictures", PictureKey("test-painter", parameters));
  }
  std::string Bytes() const {
    std::ifstream in(File(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  void Write(const std::string& bytes) const {
    std::ofstream(File(), std::ios::binary | std::ios::trunc) << bytes;
  }
  test::TempDir dir{"bf-pictures"};
};

TEST_F(PictureCacheTest, PaintsOnFirstUseOnceAndALaterRunPaintsNothing) {
  Painter first;
  auto t = first.Make();
  EXPECT_EQ(t->width(), kW);
  EXPECT_FALSE(t->painted());
  EXPECT_EQ(first.calls, 0) << "nothing is painted before the pixels are needed";
  EXPECT_EQ(t->pixels(), Pattern());
  (void)t->GetPixel(1, 1);
  EXPECT_EQ(first.calls, 1);
  ASSERT_TRUE(std::filesystem::exists(File()));

  Painter second;  // as a later start would make it
  EXPECT_EQ(second.Make()->pixels(), Pattern());
  EXPECT_EQ(second.calls, 0);
  // Other parameters are another picture.
  second.Make("b")->pixels();
  EXPECT_EQ(second.calls, 1);
  for (const auto& entry : std::filesystem::directory_iterator(dir.path() / "pictures"))
    EXPECT_EQ(entry.path().extension(), ".pic") << "no temporary file is left behind: " << entry.path();
}

TEST_F(PictureCacheTest, AFileThatIsNotExactlyThePictureIsPaintedAgain) {
  Painter{}.Make()->pixels();
  const std::string good = Bytes();
  ASSERT_EQ(good.size(), 32u + kW * kH * 4);
  auto with = [&](size_t at, char c) {
    std::string s = good;
    s[at] = c;
    return s;
  };
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"cut inside the header", good.substr(0, 20)},
      {"cut inside the pixels", good.substr(0, good.size() - 1)},
      {"one byte longer", good + "x"},
      {"a pixel changed", with(40, static_cast<char>(good[40] ^ 1))},
      {"another magic", with(0, 'X')},
      {"another key", with(8, static_cast<char>(good[8] ^ 1))},
      {"claims a huge width", with(19, '\x7f')},
      {"claims another height", with(20, '\x05')},
      {"a checksum changed", with(24, static_cast<char>(good[24] ^ 1))},
      {"foreign text", std::string(good.size(), 'z')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Write(c.bytes);
    EXPECT_FALSE(LoadPicture(dir.path() / "pictures", PictureKey("test-painter", "a"), kW, kH));
    Painter p;
    EXPECT_EQ(p.Make()->pixels(), Pattern());
    EXPECT_EQ(p.calls, 1);
    EXPECT_EQ(Bytes(), good) << "the repainted picture is written whole again";
  }
  // A picture asked for at another size does not take this one's file.
  EXPECT_FALSE(LoadPicture(dir.path() / "pictures", PictureKey("test-painter", "a"), kW * 2, kH / 2));
}

TEST_F(PictureCacheTest, KeepsNothingWithoutAUsableFolder) {
  const std::vector<uint8_t> px = Pattern();
  EXPECT_FALSE(StorePicture({}, 1, kW, kH, px));
  EXPECT_FALSE(StorePicture(dir.path() / "gone" / "pictures", 1, kW, kH, px)) << "parents are never made";
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "gone"));
  EXPECT_FALSE(StorePicture(dir.path() / "pictures", 1, kW, kH, std::vector<uint8_t>(5))) << "wrong pixel count";
  // A folder in the file's place: the picture is still painted and shown.
  std::filesystem::create_directories(File());
  Painter p;
  EXPECT_EQ(p.Make()->pixels(), Pattern());
  SetPictureCacheFolder({});
  Painter none;
  EXPECT_EQ(none.Make("c")->pixels(), Pattern());
  EXPECT_EQ(none.calls, 1);
}

}  // namespace
}  // namespace bf::art
