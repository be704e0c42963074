/*
 * Checks how a requested name becomes a file under the content root and then text, a parsed
 * document or a decoded picture. The fixture builds a small content tree in a temporary folder,
 * and a test adds or overwrites files before asking for them. Cached results are shared pointers,
 * so pointer equality shows that the cache answered and a new pointer after ClearCache shows a
 * fresh load. Several tests delete the files after loading, which leaves the cache as the only
 * possible source. LogCapture has to exist before the call whose messages it is to hold.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "platform/base/FileText.h"
#include "platform/base/Log.h"
#include "platform/resources/PictureHeader.h"
#include "platform/resources/Resources.h"
#include "platform/resources/XmlText.h"
#include "tests/support/TempDir.h"

namespace hr {
namespace fs = std::filesystem;
namespace {

// content/Resources with a few files of each kind, plus files outside it that must stay hidden.
class ResourcesTest : public ::testing::Test {
 protected:
  // The files hold just "x", which is enough for lookups by name; tests that parse or decode write
  // real content over them first. One decoy lies beside the resource root, in content, and the
  // other a level higher.
  void SetUp() override {
    for (auto rel : {"Images/key.png", "Images/Map/gamemap.xml", "Images/Map/gamemap.png",
                     "Levels/level1.xml", "Levels/both.xml", "Levels/both.json", "Sounds/click.ogg",
                     "Fonts/Main.ttf", "Localization/en.json", "Images/notes.md"}) {
      Put(rel, "x");
    }
    tmp.Write("content/outside.txt", "secret");
    tmp.Write("secret.xml", "<secret/>");
  }
  fs::path Res() const { return tmp / "content/Resources"; }
  fs::path Put(const std::string& rel, const std::string& text) const {
    return tmp.Write("content/Resources/" + rel, text);
  }

  // The order matters: res is built from tmp, and since members are destroyed in reverse, it is
  // gone before tmp is. It is also built before SetUp writes the files, so they have to be looked
  // up when asked for.
  test::TempDir tmp;
  Resources res{tmp / "content"};
};

// The pixels mix full, partial and zero alpha. The blue one with alpha 0 and the one with alpha 40
// would change if colours were multiplied by alpha on the way to disk and back.
Image Checker() {
  Image img(3, 2);
  img.at(0, 0) = {255, 0, 0, 255};
  img.at(1, 0) = {0, 255, 0, 128};
  img.at(2, 0) = {0, 0, 255, 0};
  img.at(0, 1) = {10, 20, 30, 40};
  img.at(1, 1) = {255, 255, 255, 255};
  img.at(2, 1) = {1, 2, 3, 254};
  return img;
}

TEST_F(ResourcesTest, FindResolvesNamesExtensionsAndKinds) {
  using K = Resources::Kind;
  struct Case {
    const char* request;
    K kind;
    const char* expected;  // relative to the resource root; nullptr: not found
  };
  // Without an extension the kind decides among files of one name; with one, the kind can only
  // reject the file. A leading slash is dropped, so "/etc/passwd" is looked for under the root and
  // simply not found. "Images//./Map/../key" contains "..", but stays inside once resolved and is
  // served.
  const Case cases[] = {
      {"Levels/level1", K::Any, "Levels/level1.xml"},
      {"Images/key", K::Any, "Images/key.png"},
      {"Images/Map/gamemap", K::Any, "Images/Map/gamemap.xml"},  // xml comes first
      {"Images/Map/gamemap", K::Picture, "Images/Map/gamemap.png"},
      {"Images/Map/gamemap.png", K::Any, "Images/Map/gamemap.png"},
      {"Images/Map/gamemap.jpg", K::Picture, nullptr},  // the extension given is the file asked for
      {"Images/Map/gamemap.png", K::Text, nullptr},
      {"Images/Map/gamemap.xml", K::Text, "Images/Map/gamemap.xml"},
      {"Sounds/click", K::Sound, "Sounds/click.ogg"},
      {"Sounds/click", K::Text, nullptr},
      {"Fonts/Main", K::Font, "Fonts/Main.ttf"},
      {"Images\\Map\\gamemap", K::Picture, "Images/Map/gamemap.png"},
      {"/Images/key", K::Any, "Images/key.png"},
      {"Images//./Map/../key", K::Any, "Images/key.png"},
      {"images/key", K::Any, nullptr},
      {"Images/notes", K::Any, nullptr},  // unknown extension
      {"Images/Map", K::Any, nullptr},    // a folder
      {"", K::Any, nullptr},
      {"/etc/passwd", K::Any, nullptr},
  };
  // One capture spans the whole table, so a refusal logged by any row fails the check at the end.
  LogCapture log;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.request);
    auto found = res.Find(c.request, c.kind);
    if (!c.expected) {
      EXPECT_FALSE(found.has_value()) << *found;
      continue;
    }
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(*found, Res() / c.expected);
  }
  EXPECT_FALSE(log.Contains("refused")) << "a plain miss is not a refusal";
}

TEST_F(ResourcesTest, PathsLeavingTheRootAreRefusedAndLogged) {
  // Both links have names that lie inside the root, so checking the text of the path is not
  // enough: the place it leads to has to be checked. One link is a file, the other a folder on the
  // way to a file.
  fs::create_symlink(tmp / "secret.xml", Res() / "Levels/leak.xml");
  fs::create_directories(tmp / "elsewhere");
  tmp.Write("elsewhere/page.txt", "secret");
  fs::create_directory_symlink(tmp / "elsewhere", Res() / "Linked");
  for (auto request : {"../outside", "../outside.txt", "Images/../../outside", "..\\outside",
                       "Levels/leak", "Linked/page"}) {
    SCOPED_TRACE(request);
    // A fresh capture for each request, so that a message from an earlier one cannot satisfy the
    // check. The message quotes the request as it was given, backslash included.
    LogCapture log;
    EXPECT_FALSE(res.Find(request).has_value());
    EXPECT_FALSE(res.LoadText(request).has_value());
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             std::string("Resources: refused path outside content: ") + request));
  }
  // The leaking link is left out, and both.xml and both.json share one entry because names are
  // listed without extension.
  EXPECT_EQ(res.List("Levels"), (std::vector<std::string>{"Levels/both", "Levels/level1"}));
  EXPECT_TRUE(res.List("Linked").empty());
}

TEST_F(ResourcesTest, SymlinksInsideTheRootAndALinkedContentRootAreServed) {
  fs::create_symlink(Res() / "Images/key.png", Res() / "Images/alias.png");
  fs::create_directory_symlink(tmp / "content", tmp / "linked-content");
  // The content root is itself reached through a link here. If file paths were resolved but the
  // root was not, every file would seem to lie outside it.
  Resources viaLink(tmp / "linked-content");
  LogCapture log;
  // The path returned is that of the link, not of the picture it points to.
  EXPECT_EQ(res.Find("Images/alias"), Res() / "Images/alias.png");
  EXPECT_TRUE(viaLink.Find("Images/key").has_value());
  EXPECT_FALSE(log.Contains("refused"));
}

TEST_F(ResourcesTest, OverlayRootIsSearchedAfterTheMainOne) {
  tmp.Write("gen/Images/generated.png", "x");
  tmp.Write("gen/Images/key.png", "x");
  // The overlay folder is itself a resource root, with no Resources folder inside. A file in both
  // places comes from the main root, and the list names it once.
  res.AddOverlayRoot(tmp / "gen");
  EXPECT_EQ(res.Find("Images/generated"), tmp / "gen/Images/generated.png");
  EXPECT_EQ(res.Find("Images/key"), Res() / "Images/key.png");
  EXPECT_EQ(res.List("Images"), (std::vector<std::string>{"Images/generated", "Images/key"}));
}

TEST_F(ResourcesTest, XmlAndJsonParseCacheAndLogFailures) {
  Put("Levels/level1.xml", "<level name=\"Attic\"><item/></level>");
  Put("Levels/bad.xml", "<level><item></level>");
  Put("Levels/both.json", R"({"from":"json"})");
  Put("Localization/broken.json", R"({"a": )");

  auto doc = res.LoadXml("Levels/level1");
  ASSERT_NE(doc, nullptr);
  EXPECT_STREQ(doc->child("level").attribute("name").value(), "Attic");
  // The same name with and without its extension leads to one cached document.
  EXPECT_EQ(res.LoadXml("Levels/level1.xml"), doc);
  EXPECT_EQ((*res.LoadJson("Levels/both"))["from"], "json") << "each parser prefers its own format";

  struct Case {
    const char* path;
    bool xml;
  };
  for (auto [path, xml] :
       {Case{"Levels/bad", true}, Case{"Levels/missing", true}, Case{"Localization/broken", false},
        Case{"Localization/missing", false}}) {
    SCOPED_TRACE(path);
    // A new capture per case ties the logged error to this path.
    LogCapture log;
    if (xml) {
      EXPECT_EQ(res.LoadXml(path), nullptr);
    } else {
      EXPECT_FALSE(res.LoadJson(path).has_value());
    }
    EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("In: ") + path + " error: "));
  }

  res.ClearCache();
  // The test still holds doc, so a newly parsed document cannot land at the same address and the
  // comparison is meaningful.
  EXPECT_NE(res.LoadXml("Levels/level1"), doc);
}

// A name with an extension asks for that file: the XML reader never answers "x.json" with x.xml.
// A cached document is shared, so callers only ever get it to read.
TEST_F(ResourcesTest, ExtensionGivenIsTheFileReadAndCachedDocumentsAreReadOnly) {
  Put("Levels/x.xml", "<from>xml</from>");
  Put("Levels/x.json", R"({"from":"json"})");
  // The call sits inside decltype, so nothing is loaded: only the type of the document pointed to
  // is checked.
  static_assert(std::is_const_v<std::remove_reference_t<decltype(*res.LoadXml("Levels/x").get())>>);

  LogCapture log;
  // x.xml exists, so falling back to it would succeed; the extension given has to rule that out.
  EXPECT_EQ(res.LoadXml("Levels/x.json"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "In: Levels/x.json error: not an XML file"));
  EXPECT_FALSE(res.LoadJson("Levels/x.xml").has_value());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "In: Levels/x.xml error: not a JSON file"));
  EXPECT_STREQ(res.LoadXml("Levels/x.xml")->child_value("from"), "xml");
  EXPECT_EQ((*res.LoadJson("Levels/x.json"))["from"], "json");
  EXPECT_EQ((*res.LoadJson("Levels/x"))["from"], "json");
}

TEST_F(ResourcesTest, DeeplyNestedDocumentsAreRefused) {
  std::string open, close;
  // Deep enough to exhaust the stack of code that calls itself once per level, so the depth has to
  // be limited.
  for (int i = 0; i < 120000; ++i) open += "<a>";
  for (int i = 0; i < 120000; ++i) close += "</a>";
  Put("Levels/deep.xml", open + close);
  Put("Levels/deep.json", std::string(120000, '[') + std::string(120000, ']'));
  LogCapture log;
  EXPECT_EQ(res.LoadXml("Levels/deep"), nullptr);
  // Each "<a>" takes 3 columns: 128 levels fill columns 1 to 384, and the first tag too many
  // starts at 385.
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "In: Levels/deep error: line 1, column 385: nested deeper than 128"));
  EXPECT_FALSE(res.LoadJson("Levels/deep").has_value());
  // One message from the XML reader and one from the JSON reader: both share the limit.
  EXPECT_EQ(log.Count("nested deeper than 128"), 2);

  std::string fine;
  // Exactly the maximum depth is accepted. Wrapped in one more element below, the same text is
  // refused.
  for (int i = 0; i < kMaxXmlDepth; ++i) fine += "<a>";
  for (int i = 0; i < kMaxXmlDepth; ++i) fine += "</a>";
  pugi::xml_document doc;
  EXPECT_EQ(LoadXmlText(doc, fine), "");
  EXPECT_EQ(XmlDepth(doc), kMaxXmlDepth);
  EXPECT_NE(LoadXmlText(doc, "<a><b/>" + fine + "</a>"), "");
  EXPECT_FALSE(doc.first_child()) << "a refused document is left empty";
  EXPECT_EQ(LoadXmlText(doc, "<a><b/><c><d/></c></a>"), "");
  // Depth is the longest chain, here a, c, d. The sibling b adds nothing.
  EXPECT_EQ(XmlDepth(doc), 3);
}

// Every fault names its line and column, counted from 1, as JSON errors do.
TEST(XmlText, ErrorsSayWhere) {
  std::string deep = "<r>\n <!-- <x> --> <b/>";
  for (int i = 1; i < kMaxXmlDepth; ++i) deep += "<a k='>'>";
  deep += "\n  <past/>";
  for (int i = 1; i < kMaxXmlDepth; ++i) deep += "</a>";
  deep += "</r>";
  struct Case {
    std::string text;
    std::string error;  // its start
  };
  for (const auto& [text, error] : std::vector<Case>{
           {"<a>\n  <b></a>", "line 2, column 8: Start-end tags mismatch"},
           {"<a>\n<b x=1/></a>", "line 2, column 6: "},
           {"<a>\n  <b>\xC3\xA9</b>\n  <c>\xE9t\xC3\xA9</c></a>",
            "line 3, column 6: not valid UTF-8"},
           {"<a>\xED\xA0\x80</a>", "line 1, column 4: not valid UTF-8"},  // a surrogate
           {"<a>\xC0\xAF</a>", "line 1, column 4: not valid UTF-8"},      // overlong
           {"<a>\xE0\x80\xAF</a>", "line 1, column 4: not valid UTF-8"},  // overlong too
           {"<a>\xF0\x9F\x98</a>", "line 1, column 4: not valid UTF-8"},  // cut short
           {deep, "line 3, column 3: nested deeper than 128 levels"},
           {"<a>\xF0\x9F\x98\x80 \xE2\x82\xAC</a>", ""},
           {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xE9</a>", ""}}) {
    SCOPED_TRACE(text.substr(0, 40));
    pugi::xml_document doc;
    const std::string got = LoadXmlText(doc, text);
    EXPECT_EQ(got.substr(0, error.size()), error);
    // An empty expected start matches any message, so success has to be checked separately.
    EXPECT_EQ(got.empty(), error.empty()) << got;
  }
  // What parsed before a character fault stays, as with any other fault.
  pugi::xml_document doc;
  // This differs from a document refused for its depth, which is left empty.
  EXPECT_NE(LoadXmlText(doc, "<a><b/>\xFF</a>"), "");
  EXPECT_TRUE(doc.child("a").child("b"));
}

// A PNG signature and IHDR chunk declaring the size, then filler where the pixels would be.
std::string PngHeader(uint32_t width, uint32_t height, size_t filler = 0) {
  // The length is given because the literal contains zero bytes: 8 for the signature, 4 for the
  // chunk length and 4 for the chunk name.
  std::string b("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
  // PNG stores sizes with the highest byte first: 8193 becomes 00 00 20 01.
  for (uint32_t v : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back(char((v >> shift) & 0xFF));
  // Bit depth 8 and colour type 6, RGBA, then zeros for compression, filter and interlace. No
  // checksum follows, so the size has to be readable without one.
  b.append("\x08\x06\0\0\0", 5);
  return b + std::string(filler, '\0');
}

// A tiny download may declare a picture of gigabytes: the header is read and the size bounded
// before a decoder allocates anything, for downloads and content pictures alike.
TEST_F(ResourcesTest, PictureSizeIsBoundedFromTheHeaderBeforeDecoding) {
  auto file = Res() / "Images/checker.png";
  ASSERT_TRUE(Resources::SavePng(Checker(), file));
  auto real = ReadFileText(file).value();
  // SOI, a JFIF segment, then a baseline frame of 64x32.
  std::string jpeg(
      "\xFF\xD8\xFF\xE0\0\x10JFIF\0\x01\x01\0\0\x01\0\x01\0\0"
      "\xFF\xC0\0\x11\x08\0\x20\0\x40\x03",
      30);
  struct Case {
    std::string bytes;
    int width, height;    // 0: no size read
    const char* refusal;  // nullptr: may be decoded
  };
  // The limit works on a side and on the area. 8192x2048 is 16777216 pixels and passes; 4097x4097
  // is 16785409 and fails though both sides are shorter than 8192; 8193x1 fails on its side alone.
  // The cut texts end too early: 20 bytes of PNG hold the width but not the height, and 25 bytes
  // of JPEG stop just before the frame's size.
  const Case cases[] = {
      {real, 3, 2, nullptr},
      {jpeg, 64, 32, nullptr},
      {PngHeader(16384, 16384, 32 * 1024), 16384, 16384, "16384x16384 pixels is more than"},
      {PngHeader(8193, 1), 8193, 1, "8193x1 pixels"},
      {PngHeader(4097, 4097), 4097, 4097, "4097x4097 pixels"},
      {PngHeader(8192, 2048), 8192, 2048, nullptr},
      {PngHeader(0, 5), 0, 0, "not a PNG or JPEG picture"},
      {real.substr(0, 20), 0, 0, "not a PNG or JPEG picture"},
      {jpeg.substr(0, 25), 0, 0, "not a PNG or JPEG picture"},
      {"GIF89a", 0, 0, "not a PNG or JPEG picture"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes.substr(0, 4) + std::to_string(c.width));
    // Reading a size and allowing it are separate steps: an oversized picture still yields its
    // size, while a zero width yields none.
    auto size = ReadPictureSize(c.bytes);
    EXPECT_EQ(size.has_value(), c.width > 0);
    if (size) EXPECT_EQ(std::pair(size->width, size->height), std::pair(c.width, c.height));
    auto refusal = CheckPictureHeader(c.bytes);
    // Rows that pass stop here, since some are bare headers with no pixels to decode.
    if (!c.refusal) {
      EXPECT_EQ(refusal, "");
      continue;
    }
    EXPECT_NE(refusal.find(c.refusal), std::string::npos) << refusal;
    LogCapture log;
    // The second argument only labels the picture in the log; the bytes come from the first.
    EXPECT_EQ(Resources::DecodeImage(c.bytes, "https://h/promo.png"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "Resources: cannot decode https://h/promo.png: " + refusal));
  }

  Put("Images/huge.png", PngHeader(16384, 16384, 32 * 1024));
  LogCapture log;
  EXPECT_EQ(res.LoadSprite("Images/huge"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "huge.png: 16384x16384 pixels is more than"));
  // An ordinary picture in the same folder still loads, so the refusal concerns only the large
  // one.
  EXPECT_NE(res.LoadSprite("Images/checker"), nullptr);
}

TEST_F(ResourcesTest, LoadTextReturnsTheBytes) {
  // The length keeps the zero byte. Reading must neither stop at it nor turn the line ending
  // "\r\n" into "\n".
  std::string bytes("a\0b\r\nc", 6);
  Put("Levels/raw.bytes", bytes);
  EXPECT_EQ(res.LoadText("Levels/raw"), bytes);
  EXPECT_FALSE(res.LoadText("Images/key").has_value()) << "a picture is not text";
}

TEST_F(ResourcesTest, PngRoundTripKeepsPixelsAndAlpha) {
  auto file = Res() / "Images/checker.png";
  ASSERT_TRUE(Resources::SavePng(Checker(), file));
  auto sprite = res.LoadSprite("Images/checker");
  ASSERT_NE(sprite, nullptr);
  ASSERT_TRUE(sprite->valid());
  EXPECT_EQ(sprite->texture->pixels, Checker().pixels);
  EXPECT_EQ(sprite->texture->width, 3);
  // With no sidecar file the sprite covers the whole picture, its pivot is the centre and its name
  // is the request.
  EXPECT_EQ(sprite->rect, (Rect{0, 0, 3, 2}));
  EXPECT_EQ(sprite->pivot, (Vec2{0.5f, 0.5f}));
  EXPECT_EQ(sprite->name, "Images/checker");
  auto entries = std::distance(fs::directory_iterator(Res() / "Images"), fs::directory_iterator{});
  EXPECT_EQ(entries, 4) << "key.png, notes.md, Map/ and checker.png; no temp file left";

  EXPECT_EQ(res.LoadSprite("Images/checker.png"), sprite);
  res.ClearCache();
  // The old sprite is still held, so its address cannot be reused and a different pointer proves a
  // new decode.
  EXPECT_NE(res.LoadSprite("Images/checker"), sprite);

  auto decoded = Resources::DecodeImage(*ReadFileText(file), "download");
  ASSERT_NE(decoded, nullptr);
  EXPECT_EQ(decoded->pixels, Checker().pixels);
}

// A picture named by many objects is found and decoded once: later lookups, from any thread,
// never reach the disk again (here the file is gone by then).
TEST_F(ResourcesTest, CachedPicturesAreServedWithoutTheDiskAndAcrossThreads) {
  ASSERT_TRUE(Resources::SavePng(Checker(), Res() / "Images/Map/pin.png"));
  // Sized before the threads start, so each one writes its own element and no lock is needed. Odd
  // indexes ask with the extension and even ones without, which makes both names race for one
  // decode.
  std::vector<std::shared_ptr<Sprite>> seen(8);
  std::vector<std::thread> workers;
  for (size_t i = 0; i < seen.size(); ++i)
    workers.emplace_back(
        [&, i] { seen[i] = res.LoadSprite(i % 2 ? "Images/Map/pin.png" : "Images/Map/pin"); });
  // Joining first makes the results visible here before they are compared.
  for (auto& w : workers) w.join();
  ASSERT_NE(seen[0], nullptr);
  for (auto& s : seen) EXPECT_EQ(s, seen[0]);
  fs::remove(Res() / "Images/Map/pin.png");
  EXPECT_EQ(res.LoadSprite("Images/Map/pin"), seen[0]);
  EXPECT_EQ(res.LoadSprite("Images/Map/pin.png"), seen[0]);
  res.ClearCache();
  // With the cache cleared and the file gone nothing can answer, which proves that the two lookups
  // before came from the cache.
  EXPECT_EQ(res.LoadSprite("Images/Map/pin"), nullptr);
}

// Only pictures that nothing but the cache holds are let go, under every name they were asked by;
// the disk has them again when next asked for.
TEST_F(ResourcesTest, UnusedPicturesAreLetGoAndDecodeAgainWhenAskedFor) {
  for (auto name : {"held", "loose", "twice", "pixels"})
    ASSERT_TRUE(Resources::SavePng(Checker(), Res() / "Images" / (std::string(name) + ".png")));
  auto held = res.LoadSprite("Images/held");
  // A weak pointer lets the returned sprite go at once, so the cache is its only holder while the
  // test can still see when it dies.
  std::weak_ptr<Sprite> loose = res.LoadSprite("Images/loose");
  std::weak_ptr<Sprite> twice = res.LoadSprite("Images/twice");
  // The second name is another reference from the cache to the same sprite. It must not count as a
  // user, or "twice" would never be released.
  ASSERT_EQ(res.LoadSprite("Images/twice.png"), twice.lock());
  // Its picture goes, its pixels stay with their holder: they are not among the images freed.
  std::shared_ptr<Image> pixels = res.LoadSprite("Images/pixels")->texture;
  // Plain addresses, noted while the images are alive. After the release they serve for comparison
  // only and must not be followed.
  std::set<const Image*> expected{loose.lock()->texture.get(), twice.lock()->texture.get()};
  auto freed = res.ReleaseUnusedPictures();
  EXPECT_EQ(std::set<const Image*>(freed.begin(), freed.end()), expected);
  // The set hides repeats, so the count shows that a picture known by two names is reported once.
  EXPECT_EQ(freed.size(), 2u);
  EXPECT_TRUE(loose.expired());
  EXPECT_TRUE(twice.expired());
  EXPECT_EQ(res.LoadSprite("Images/held"), held);
  auto again = res.LoadSprite("Images/twice.png");
  ASSERT_NE(again, nullptr);
  // The release dropped both names, so the new decode has to be found again under either.
  EXPECT_EQ(res.LoadSprite("Images/twice"), again);
  EXPECT_TRUE(res.ReleaseUnusedPictures().empty());  // both are held now
}

// Decoded ahead, in a frame or in the background, for a scene that is about to start: nothing
// holds them yet, and the scene change that starts it keeps them. One the scene then asks for is
// its own to keep; the rest go at the change after.
TEST_F(ResourcesTest, PicturesDecodedAheadOutliveTheNextSceneChangeOnly) {
  // SetUp makes no Story folder, so SavePng has to create missing folders itself.
  for (auto name : {"a", "b", "c", "d"})
    ASSERT_TRUE(
        Resources::SavePng(Checker(), Res() / "Images/Story" / (std::string(name) + ".png")));
  res.LoadSprites({"Images/Story/a", "Images/Story/b"});
  // Waiting makes sure c and d are in the cache before the first release.
  res.LoadSpritesInBackground({"Images/Story/c", "Images/Story/d"}).wait();
  // Asking with ".png" reaches the sprites without marking them as taken: b and d are later
  // released although they were looked up here.
  std::vector<std::weak_ptr<Sprite>> ahead;
  for (auto name : {"a", "b", "c", "d"})
    ahead.push_back(res.LoadSprite(std::string("Images/Story/") + name + ".png"));
  // This release stands for the scene change that starts the scene; nobody holds the four
  // pictures, yet all stay.
  EXPECT_TRUE(res.ReleaseUnusedPictures().empty());
  fs::remove_all(Res() / "Images/Story");  // from here on only the cache can answer
  auto taken = res.LoadSprite("Images/Story/a");
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken, ahead[0].lock());
  auto takenInBackground = res.LoadSprite("Images/Story/c");
  ASSERT_NE(takenInBackground, nullptr);
  EXPECT_EQ(res.ReleaseUnusedPictures().size(), 2u);  // b and d: never asked for by their names
  EXPECT_TRUE(ahead[1].expired());
  EXPECT_TRUE(ahead[3].expired());
  // Once their users let go, the pictures that were taken have no further protection and go at the
  // next release.
  taken.reset();
  takenInBackground.reset();
  EXPECT_EQ(res.ReleaseUnusedPictures().size(), 2u) << "taken ones are kept by their users only";
  EXPECT_TRUE(ahead[0].expired());
  EXPECT_TRUE(ahead[2].expired());

  // Decoded ahead and taken within the scene that shows them, as a story does: nothing held over.
  ASSERT_TRUE(Resources::SavePng(Checker(), Res() / "Images/Story/e.png"));
  res.LoadSprites({"Images/Story/e"});
  // Taking the picture by its own name ends its hold, so the first release already frees it when
  // nobody keeps it.
  std::weak_ptr<Sprite> e = res.LoadSprite("Images/Story/e");
  EXPECT_EQ(res.ReleaseUnusedPictures().size(), 1u);
  EXPECT_TRUE(e.expired());
}

// Decoded together ahead of use: each one asked for afterwards comes from the cache.
TEST_F(ResourcesTest, PicturesLoadedTogetherAreAllInTheCache) {
  std::vector<std::string> paths;
  for (int i = 0; i < 12; ++i) {
    paths.push_back("Images/Story/page" + std::to_string(i));
    ASSERT_TRUE(Resources::SavePng(Checker(), Res() / (paths.back() + ".png")));
  }
  paths.push_back(paths.front());             // asked twice
  paths.push_back("Images/Story/not_there");  // missing: nothing, and no stop
  res.LoadSprites(paths);
  fs::remove_all(Res() / "Images/Story");
  // Only the first 12 paths are real and distinct; the repeated one and the missing one were added
  // after them.
  for (size_t i = 0; i < 12; ++i) EXPECT_NE(res.LoadSprite(paths[i]), nullptr) << paths[i];
  EXPECT_EQ(res.LoadSprite("Images/Story/not_there"), nullptr);
}

// Decoded on threads of their own while the caller goes on; a picture asked for meanwhile, under
// either of its names, is the one the background decodes. One that does not decode is null for
// every caller and asked for again later, and a cache that goes away first waits for them.
TEST_F(ResourcesTest, PicturesLoadedInTheBackgroundArriveInTheCache) {
  std::vector<std::string> paths;
  for (int i = 0; i < 6; ++i) {
    paths.push_back("Images/Story/page" + std::to_string(i));
    ASSERT_TRUE(Resources::SavePng(Checker(), Res() / (paths.back() + ".png")));
  }
  Put("Images/Story/broken.png", "not a picture");
  {
    // Leaving this scope destroys the cache while its threads may still be decoding, so its
    // destructor has to wait for them.
    Resources gone(tmp / "content");
    gone.LoadSpritesInBackground(paths);
  }
  LogCapture log;
  auto withBroken = paths;
  withBroken.push_back("Images/Story/broken");
  // The capture is already in place, since messages come from the background threads.
  auto job = res.LoadSpritesInBackground(withBroken);
  ASSERT_TRUE(job.valid());
  // The decode may be waiting, running or done by now. In each case the caller gets the sprite
  // that the cache keeps, as the comparison after the wait shows.
  auto early = res.LoadSprite(paths.back() + ".png");
  EXPECT_EQ(res.LoadSprite("Images/Story/broken"), nullptr);
  job.wait();
  EXPECT_EQ(res.LoadSprite(paths.back()), early);
  fs::remove_all(Res() / "Images/Story");
  for (const auto& p : paths) EXPECT_NE(res.LoadSprite(p), nullptr) << p;
  EXPECT_FALSE(res.LoadSpritesInBackground(paths).valid());  // nothing left to decode
  // A failed decode is not remembered, so there is work to do again and the job is valid, unlike
  // the one above.
  EXPECT_TRUE(res.LoadSpritesInBackground({"Images/Story/broken"}).valid());
  // Without this wait the threads could still be writing to the log while it is read and taken
  // down.
  res.WaitForBackgroundLoads();
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "cannot decode"));
}

// An opaque picture decodes from RGB rows, here of an odd width and so padded in memory.
TEST_F(ResourcesTest, OpaquePicturesDecodeToTheirPixels) {
  // Seven pixels of 3 bytes make 21, and SDL pads each row to a multiple of 4, here 24. Rows have
  // to be stepped by pitch: with 21, each row after the first would start too early.
  SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, 7, 3, 24, SDL_PIXELFORMAT_RGB24);
  ASSERT_NE(rgb, nullptr);
  // Every pixel gets its own colour, so a shifted row or column shows. The largest values, 180 and
  // 160, fit in a byte.
  auto want = [](int x, int y) { return Color32{uint8_t(30 * x), uint8_t(80 * y), 200, 255}; };
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 7; ++x) {
      auto* p = static_cast<uint8_t*>(rgb->pixels) + y * rgb->pitch + x * 3;
      Color32 c = want(x, y);
      p[0] = c.r, p[1] = c.g, p[2] = c.b;
    }
  auto file = tmp / "opaque.png";
  ASSERT_EQ(IMG_SavePNG(rgb, file.c_str()), 0);
  SDL_FreeSurface(rgb);
  // The file lies outside the content folder: this static call takes a path as it is and does not
  // look it up under a root.
  auto img = Resources::LoadImageFile(file);
  ASSERT_NE(img, nullptr);
  ASSERT_EQ(img->width, 7);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 7; ++x) EXPECT_EQ(img->at(x, y), want(x, y)) << x << "," << y;
}

TEST_F(ResourcesTest, UndecodablePicturesGiveNull) {
  LogCapture log;
  // The name is found, as the extension fits; it is the decoding that fails.
  EXPECT_EQ(res.LoadSprite("Images/key"), nullptr);  // "x" is no PNG
  EXPECT_EQ(Resources::LoadImageFile(tmp / "content/outside.txt"), nullptr);
  EXPECT_EQ(Resources::LoadImageFile(tmp / "nothing.png"), nullptr);
  EXPECT_TRUE(log.Contains("cannot decode"));
  EXPECT_EQ(Resources::DecodeImage("<html>", "https://h/page"), nullptr);
  EXPECT_EQ(Resources::DecodeImage("", "empty"), nullptr);
  EXPECT_TRUE(log.Contains("cannot decode https://h/page"));
  EXPECT_EQ(res.LoadSprite("Images/none"), nullptr);
  // An image without pixels is not written, and the caller learns it from the result.
  EXPECT_FALSE(Resources::SavePng(Image{}, tmp / "empty.png"));
}

TEST_F(ResourcesTest, SidecarSetsRectPivotBorderAndScale) {
  ASSERT_TRUE(Resources::SavePng(Checker(), Res() / "Images/panel.png"));
  // The sidecar takes the picture's name with ".sprite.json". The rect ends at 1 + 2 = 3, exactly
  // the picture's width, which is still inside. The first border value is the left one and the
  // third the right one.
  Put("Images/panel.sprite.json",
      R"({"rect":[1,0,2,2],"pivot":[0,1],"border":[1,0,0.5,0],"pixelsPerUnit":50})");
  auto sprite = res.LoadSprite("Images/panel");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->rect, (Rect{1, 0, 2, 2}));
  EXPECT_EQ(sprite->pivot, (Vec2{0, 1}));
  EXPECT_EQ(sprite->borderLeft, 1);
  EXPECT_EQ(sprite->borderRight, 0.5f);
  EXPECT_EQ(sprite->pixelsPerUnit, 50);
  EXPECT_EQ(res.List("Images"), (std::vector<std::string>{"Images/key", "Images/panel"}))
      << "sidecars are not listed";
}

TEST_F(ResourcesTest, BadSidecarIsLoggedAndDefaultsKept) {
  struct Case {
    const char* json;
    const char* logged;
  };
  // Borders on opposite sides are added: 2 + 2 exceeds the width of 3, and 1 + 1.5 exceeds the
  // height of 2. The value 1e300 is valid JSON but too large for a float, so it is rejected as if
  // it were no number.
  const Case cases[] = {
      {R"({"rect":[0,0,9,9],"pivot":[0,0]})", "rect outside the picture"},
      {R"({"pivot":[0,"top"],"rect":[0,0,3,2]})", "\"pivot\" needs 2 numbers"},
      {R"({"pivot":[1e300,0.5]})", "\"pivot\" needs 2 numbers"},
      {R"({"pixelsPerUnit":1e300})", "pixelsPerUnit must be a positive number"},
      {R"({"pixelsPerUnit":0})", "pixelsPerUnit must be a positive number"},
      {R"({"border":[2,0,2,0]})", "border larger than the picture"},
      {R"({"border":[0,1,0,1.5]})", "border larger than the picture"},
      {R"({"rect": [)", "In: Images/panel.sprite.json error: "},
  };
  ASSERT_TRUE(Resources::SavePng(Checker(), Res() / "Images/panel.png"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    Put("Images/panel.sprite.json", c.json);
    // Without this the sprite cached for the previous case would be returned and the new sidecar
    // never read.
    res.ClearCache();
    LogCapture log;
    auto sprite = res.LoadSprite("Images/panel");
    ASSERT_NE(sprite, nullptr);
    // A bad sidecar does not cost the picture: the sprite still loads, with the whole picture as
    // its rect.
    EXPECT_EQ(sprite->rect, (Rect{0, 0, 3, 2}));
    EXPECT_EQ(sprite->pixelsPerUnit, Sprite{}.pixelsPerUnit);
    EXPECT_TRUE(log.Contains(c.logged));
  }
}

TEST_F(ResourcesTest, ListIsSortedAndRecursiveListingReachesSubfolders) {
  Put("Images/Map/alpha.png", "x");
  Put("Images/b.jpg", "x");
  Put("Images/a.png", "x");
  Put("Images/a.json", "x");
  // A trailing slash makes no difference. a.png and a.json give one entry, and the Map folder and
  // notes.md give none.
  EXPECT_EQ(res.List("Images/"), (std::vector<std::string>{"Images/a", "Images/b", "Images/key"}));
  EXPECT_EQ(res.ListRecursive("Images"),
            (std::vector<std::string>{"Images/Map/alpha", "Images/Map/gamemap", "Images/a",
                                      "Images/b", "Images/key"}));
  EXPECT_TRUE(res.List("Nowhere").empty());
  LogCapture log;
  // Listing refuses to leave the root just as a lookup does, with an empty list and a logged
  // message.
  EXPECT_TRUE(res.List("..").empty());
  EXPECT_TRUE(log.Contains("refused path outside content: .."));
}

}  // namespace
}  // namespace hr
