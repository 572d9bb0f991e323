#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/alloc_stats.h"
#include "platform/engine/render/texture.h"
#include "platform/engine/ui/font.h"
#include "platform/engine/ui/text.h"
#include "tests/platform/engine/ui/ui_fixture.h"

namespace vowline::engine {
namespace {

// The real interface font; the tests that need glyphs skip on a machine without it.
Font* RealFont() {
  Font& font = *Font::Default();
  return font.IsLoaded() ? &font : nullptr;
}

// Expands to several statements and declares `font` in the caller's scope, so it has to stand
// directly in a test body. GTEST_SKIP returns from the function it is written in; inside a helper
// it would leave the test running.
#define REQUIRE_FONT(font) \
  Font* font = RealFont(); \
  if (!font) GTEST_SKIP() << "DejaVu Sans is not installed here"

// How many texels of its atlas patch a quad's glyph covers.
int Coverage(const GlyphQuad& q) {
  const Texture& page = *q.texture;
  int covered = 0;
  const int x0 = static_cast<int>(q.uvMin.x * page.width), x1 = static_cast<int>(q.uvMax.x * page.width);
  const int y0 = static_cast<int>(q.uvMin.y * page.height), y1 = static_cast<int>(q.uvMax.y * page.height);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      covered += page.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(page.width) + x] > 0;
    }
  }
  return covered;
}

// Handles one- and two-byte sequences, so `cp` must stay below 0x800. For 0xE9 the lead byte is
// 0xC0 | 3 = 0xC3 and the second is 0x80 | 0x29 = 0xA9.
std::string Utf8(std::uint32_t cp) {
  std::string s;
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else {
    s += static_cast<char>(0xC0 | (cp >> 6));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return s;
}

// A width of 0 sets no box, which is how the tests get a string's natural, unwrapped width.
TextSettings Settings(float size, float width = 0, TextAlign align = TextAlign::Left) {
  TextSettings s;
  s.size = size;
  s.width = width;
  s.align = align;
  return s;
}

TEST(FontTest, MeasuresLinesWithTheFontsMetrics) {
  REQUIRE_FONT(font);
  const TextSettings s = Settings(40);
  const float lineHeight = font->LineHeight(40);
  // Descent is negative, so subtracting it adds the depth below the baseline.
  const float oneLine = font->Ascent(40) - font->Descent(40);
  EXPECT_GT(font->Ascent(40), 0);
  EXPECT_LT(font->Descent(40), 0);
  EXPECT_NEAR(font->LineHeight(80), 2 * lineHeight, 1e-3f);

  EXPECT_EQ(font->Measure("", s), glm::vec2(0.0f));
  const glm::vec2 hello = font->Measure("Hello", s);
  EXPECT_NEAR(hello.y, oneLine, 1e-3f);
  EXPECT_GT(hello.x, font->Measure("Hell", s).x);
  // Trailing spaces do not count; breaks make lines; the widest line is the width.
  EXPECT_NEAR(font->Measure("Hello   ", s).x, hello.x, 1e-3f);
  const glm::vec2 two = font->Measure("Hi\nHello", s);
  EXPECT_NEAR(two.x, hello.x, 1e-3f);
  EXPECT_NEAR(two.y, oneLine + lineHeight, 1e-3f);
  TextSettings spaced = s;
  spaced.lineSpacing = 1.5f;
  // Three lines have two gaps between them, each 1.5 line heights: 2 * 1.5 = 3.
  EXPECT_NEAR(font->Measure("a\nb\nc", spaced).y, oneLine + 3 * lineHeight, 1e-3f);
  // Size scales everything alike.
  EXPECT_NEAR(font->Measure("Hello", Settings(80)).x, 2 * hello.x, 1e-2f);
}

TEST(FontTest, WrapsAtSpacesAndInsideWordsTooLongForTheBox) {
  REQUIRE_FONT(font);
  // The extra unit keeps rounding from pushing "two" onto the next line.
  const float width = font->Measure("one two", Settings(32)).x + 1;
  TextLayout layout;
  font->Layout("one two three", Settings(32, width), layout);
  ASSERT_EQ(layout.lines.size(), 2u);
  EXPECT_NEAR(layout.lines[0].width, font->Measure("one two", Settings(32)).x, 1e-3f);
  EXPECT_NEAR(layout.lines[1].width, font->Measure("three", Settings(32)).x, 1e-3f);
  // 3 + 3 + 5 letters; the spaces make no quads.
  EXPECT_EQ(layout.quads.size(), 11u);  // letters only
  // The y axis points up, so a lower line has the smaller baseline.
  EXPECT_NEAR(layout.lines[1].baseline - layout.lines[0].baseline, -font->LineHeight(32), 1e-3f);

  // Without wrapping the same box keeps one line.
  TextSettings noWrap = Settings(32, width);
  noWrap.wrap = false;
  font->Layout("one two three", noWrap, layout);
  EXPECT_EQ(layout.lines.size(), 1u);

  // A word wider than the box breaks where it must; every line fits.
  const float narrow = font->Measure("abc", Settings(32)).x + 0.5f;
  font->Layout("abcdefghij", Settings(32, narrow), layout);
  EXPECT_GE(layout.lines.size(), 3u);
  std::size_t quads = 0;
  for (const TextLine& line : layout.lines) {
    EXPECT_LE(line.width, narrow);
    EXPECT_GT(line.quadCount, 0u);
    quads += line.quadCount;
  }
  // Ten letters in, ten quads out: breaking inside the word loses and repeats none.
  EXPECT_EQ(quads, 10u);

  // A box narrower than one glyph still makes progress, one glyph a line.
  font->Layout("abc", Settings(32, 1), layout);
  EXPECT_EQ(layout.lines.size(), 3u);
}

TEST(FontTest, AlignsLinesWithinTheBoxAndPlacesGlyphsInTheAtlas) {
  REQUIRE_FONT(font);
  const float box = 600;
  TextLayout left, centre, right;
  font->Layout("Hi there\nwide line here", Settings(48, box, TextAlign::Left), left);
  font->Layout("Hi there\nwide line here", Settings(48, box, TextAlign::Center), centre);
  font->Layout("Hi there\nwide line here", Settings(48, box, TextAlign::Right), right);
  // The loop uses the left layout's quad indices on the other two, so a mismatch has to stop the
  // test here.
  ASSERT_EQ(left.quads.size(), centre.quads.size());
  for (std::size_t l = 0; l < left.lines.size(); ++l) {
    const TextLine& line = left.lines[l];
    const GlyphQuad& first = left.quads[line.firstQuad];
    EXPECT_NEAR(centre.quads[line.firstQuad].min.x - first.min.x, (box - line.width) / 2, 1e-3f);
    EXPECT_NEAR(right.quads[line.firstQuad].min.x - first.min.x, box - line.width, 1e-3f);
  }
  // Lines run down from the block's top-left corner.
  for (const GlyphQuad& q : left.quads) {
    EXPECT_LE(q.max.y, 0.5f);
    EXPECT_GE(q.min.y, -left.size.y - 0.5f);
  }

  // Each quad samples a covered patch of its atlas page.
  for (const GlyphQuad& q : left.quads) {
    ASSERT_NE(q.texture, nullptr);
    EXPECT_GE(q.uvMin.x, 0.0f);
    EXPECT_LE(q.uvMax.y, 1.0f);
    EXPECT_GT(Coverage(q), 0);
  }
}

// Big glyphs until the atlas is full: it stays within four 1024x1024 pages, starts again, tells its
// users through the generation, and what is laid out afterwards is all there.
TEST(FontTest, AFullAtlasStartsAgainWithinItsBounds) {
  const char* env = std::getenv("VOWLINE_FONT");
  auto font = Font::Load(env && *env ? env : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  if (!font) GTEST_SKIP() << "DejaVu Sans is not installed here";
  LogCapture log;
  TextLayout layout;
  const std::uint64_t first = font->Generation();
  bool cleared = false;
  for (std::uint32_t cp = 0x21; cp < 0x800 && !cleared; ++cp) {
    font->Layout(Utf8(cp), Settings(160), layout);
    cleared = log.Contains(LogSeverity::Warning, "glyph atlas of DejaVuSans is full");
  }
  ASSERT_TRUE(cleared);
  EXPECT_GT(font->Generation(), first);
  ASSERT_EQ(font->AtlasPageCount(), 4u);
  for (std::size_t i = 0; i < font->AtlasPageCount(); ++i) {
    EXPECT_EQ(font->AtlasPage(i)->width, 1024);
    EXPECT_LE(font->AtlasPage(i)->height, 1024);
    // Pages grown to their full height hold one coverage byte a texel.
    EXPECT_EQ(font->AtlasPage(i)->format, TextureFormat::Alpha8);
    EXPECT_EQ(font->AtlasPage(i)->pixels.size(), std::size_t(1024) * std::size_t(font->AtlasPage(i)->height));
  }
  font->Layout("Ag\xc3\xa9!", Settings(160), layout);
  ASSERT_EQ(layout.quads.size(), 4u);
  for (const GlyphQuad& q : layout.quads) EXPECT_GT(Coverage(q), 0);
}

// A run that draws nothing keeps no glyph pixels, and lays text out exactly as one that does: the
// same quads on the same pages at the same places, even once a page has grown and the atlas filled.
TEST(FontTest, WithoutPixelsTextIsLaidOutTheSame) {
  const char* env = std::getenv("VOWLINE_FONT");
  const std::string file = env && *env ? env : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  auto drawn = Font::Load(file);
  if (!drawn) GTEST_SKIP() << "DejaVu Sans is not installed here";
  Texture::SetPixelsKept(false);
  auto bare = Font::Load(file);
  LogCapture log;
  TextLayout a, b;
  for (std::uint32_t cp = 0x21; cp < 0x400; cp += 3) {
    for (float size : {14.0f, 160.0f}) {
      const std::string text = Utf8(cp) + "g" + Utf8(cp + 1);
      drawn->Layout(text, Settings(size), a);
      bare->Layout(text, Settings(size), b);
      ASSERT_EQ(a.quads.size(), b.quads.size()) << cp;
      for (std::size_t i = 0; i < a.quads.size(); ++i) {
        EXPECT_EQ(a.quads[i].min, b.quads[i].min) << cp;
        EXPECT_EQ(a.quads[i].uvMin, b.quads[i].uvMin) << cp;
        EXPECT_EQ(a.quads[i].uvMax, b.quads[i].uvMax) << cp;
      }
    }
  }
  Texture::SetPixelsKept(true);
  EXPECT_GT(drawn->Generation(), 1u);  // a page grew or the atlas started again on the way
  ASSERT_EQ(drawn->AtlasPageCount(), bare->AtlasPageCount());
  for (std::size_t i = 0; i < bare->AtlasPageCount(); ++i) {
    EXPECT_EQ(bare->AtlasPage(i)->width, drawn->AtlasPage(i)->width);
    EXPECT_EQ(bare->AtlasPage(i)->height, drawn->AtlasPage(i)->height);
    EXPECT_TRUE(bare->AtlasPage(i)->pixels.empty());
  }
}

TEST(FontTest, GlyphsAreRasterisedOnceForEachScreenSize) {
  REQUIRE_FONT(font);
  TextLayout layout;
  TextSettings s = Settings(20);
  s.pixelsPerUnit = 2;  // 40 pixels on screen
  font->Layout("cache me", s, layout);
  // Taken after the first layout, so a changed value would mean the second one touched the page
  // again.
  const std::uint64_t revision = layout.quads[0].texture->revision;
  font->Layout("cache me", s, layout);
  EXPECT_EQ(layout.quads[0].texture->revision, revision);
  // Close screen sizes share a raster size; geometry follows the layout size either way.
  EXPECT_EQ(Font::RasterPixels(39.5f), Font::RasterPixels(40));
  TextSettings bigger = s;
  bigger.size = 40;
  bigger.pixelsPerUnit = 1;
  TextLayout same;
  font->Layout("cache me", bigger, same);
  // Both layouts come to 40 pixels on screen (20 * 2 and 40 * 1), yet the size in layout units
  // doubles.
  EXPECT_NEAR(same.size.x, layout.size.x * 2, 1e-2f);
}

TEST(FontTest, AMissingFontIsReportedAndLaysOutNothing) {
  LogCapture log;
  EXPECT_EQ(Font::Load("no-such-dir/no-such-font.ttf"), nullptr);
  EXPECT_TRUE(log.Contains(LogSeverity::Error, "Font: cannot open no-such-dir/no-such-font.ttf"));
  Font empty;
  TextLayout layout;
  empty.Layout("text", Settings(30), layout);
  EXPECT_TRUE(layout.quads.empty());
  EXPECT_EQ(empty.Measure("text", Settings(30)), glm::vec2(0.0f));
}

TEST(FontTest, DecodesUtf8AndReplacesBrokenBytes) {
  REQUIRE_FONT(font);
  TextLayout layout;
  font->Layout("\xc3\xa9t\xc3\xa9", Settings(30), layout);  // "été"
  EXPECT_EQ(layout.quads.size(), 3u);
  // The literal is split because `b` is a hex digit and would otherwise be read as part of the
  // \xff escape.
  font->Layout(
      "a\xff"
      "b\xe2\x82",
      Settings(30), layout);  // a stray byte and a cut sequence
  EXPECT_EQ(layout.lines.size(), 1u);
  // Only the two intact letters are required; how many replacement glyphs appear is left open.
  EXPECT_GE(layout.quads.size(), 2u);
}

class TextTest : public UiTest {
 protected:
  TextTest() : canvas(MakeCanvas()) {
    rect = &MakeRect(canvas.GetObject(), "Label", {400, 300});
    text = &rect->GetObject().AddComponent<Text>();
    text->fontSize = 40;
  }
  // Bounds of the drawn glyphs in the rectangle's space.
  Rect Bounds() {
    // The bounds start inside out, so they mean something only once the mesh has a vertex.
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const UiVertex& v : text->Mesh().vertices) {
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
    }
    return Rect::MinMax(lo, hi);
  }
  Canvas& canvas;
  RectTransform* rect;
  Text* text;
};

TEST_F(TextTest, TheBlockSitsInTheRectangleByItsAlignment) {
  REQUIRE_FONT(font);
  text->text = "Level 12";
  const Rect r = rect->rect();
  const float width = font->Measure(text->text, Settings(40)).x;
  const float height = font->Ascent(40) - font->Descent(40);
  struct Case {
    TextAnchor anchor;
    glm::vec2 blockTopLeft;
  };
  // The rectangle spans -200..200 by -150..150 around its central pivot. A block 160 wide and 46
  // high, centred, would have its top-left corner at (-80, 23).
  const Case cases[] = {
      {TextAnchor::UpperLeft, {r.x, r.y + r.height}},
      {TextAnchor::MiddleCenter, {r.x + (r.width - width) / 2, r.y + (r.height + height) / 2}},
      {TextAnchor::LowerRight, {r.x + r.width - width, r.y + height}},
  };
  text->alignment = TextAnchor::UpperLeft;
  // Ink does not start exactly at the block's corner. This offset is the same for every alignment,
  // so it is measured once and expected again in each case.
  const glm::vec2 inset = Bounds().min() - cases[0].blockTopLeft;  // glyph bearings and descenders
  for (const Case& c : cases) {
    text->alignment = c.anchor;
    EXPECT_TRUE(Near(Bounds().min() - c.blockTopLeft, inset, 1e-2f)) << static_cast<int>(c.anchor);
  }
  EXPECT_TRUE(Near(text->PreferredSize(), {width, height}, 1e-3f));

  // Wrapping follows the rectangle's width.
  text->text = "a few words that need more than one line here";
  EXPECT_GT(text->PreferredSize().y, height * 1.5f);
  EXPECT_LE(text->PreferredSize().x, r.width);
  text->wrap = false;
  EXPECT_GT(text->PreferredSize().x, r.width);
  EXPECT_GT(Bounds().width, r.width);
  EXPECT_EQ(text->Layout().lines.size(), 1u);
}

TEST_F(TextTest, TheMeshIsMadeAgainOnlyWhenTheTextOrItsSettingsChange) {
  REQUIRE_FONT(font);
  text->text = "7";
  const UiMesh* mesh = &text->Mesh();
  const std::size_t vertices = mesh->vertices.size();
  EXPECT_EQ(vertices, 4u);
  // Each glyph takes four vertices, so two digits give eight. Assigning the field is enough; the
  // next Mesh() call picks the change up.
  text->text = "17";
  EXPECT_EQ(text->Mesh().vertices.size(), 8u);
  text->text = "";
  EXPECT_TRUE(text->Mesh().vertices.empty());
  text->text = "x";
  text->color = {0, 1, 0, 1};
  EXPECT_EQ(text->Mesh().vertices[0].color, PackColor(0, 1, 0, 1));
}

// Text too big for its box, by overflow mode: Wrap draws past the box as it always did, Shrink makes the
// font smaller until the text fits, Clip cuts it at the box's edges.
class TextOverflowTest : public TextTest {
 protected:
  TextOverflowTest() {
    rect->sizeDelta = {200, 60};
    text->alignment = TextAnchor::MiddleLeft;
  }
  float Drawn() {
    text->Mesh();
    return text->DrawnFontSize();
  }
  bool InsideBox() {
    const Rect r = rect->rect(), b = Bounds();
    const float e = 1e-3f;
    return b.x >= r.x - e && b.y >= r.y - e && b.x + b.width <= r.x + r.width + e &&
           b.y + b.height <= r.y + r.height + e;
  }
};

TEST_F(TextOverflowTest, WrapDrawsPastTheBoxAsBefore) {
  REQUIRE_FONT(font);
  text->text = "1234567890";
  text->wrap = false;
  EXPECT_GT(Bounds().width, rect->rect().width);
  EXPECT_EQ(text->Layout().lines.size(), 1u);
  text->wrap = true;
  EXPECT_GT(Bounds().height, rect->rect().height);
  EXPECT_GT(text->Layout().lines.size(), 1u);
  EXPECT_EQ(Drawn(), 40.0f);
}

TEST_F(TextOverflowTest, ShrinkFitsTheTextInsideTheBox) {
  REQUIRE_FONT(font);
  text->overflow = TextOverflow::Shrink;
  text->minFontSize = 8;
  struct Case {
    const char* text;
    bool wrap;
  };
  const Case cases[] = {{"1234567890", false},
                        {"one two three four five six", false},
                        {"one two three four five six", true},
                        {"a\nfew\nlines\nhere", false}};
  for (const Case& c : cases) {
    text->text = c.text;
    text->wrap = c.wrap;
    EXPECT_TRUE(InsideBox()) << c.text << " wrap " << c.wrap;
    EXPECT_LT(Drawn(), 40.0f) << c.text;
    EXPECT_GT(Drawn(), 8.0f) << c.text;
    if (c.wrap) continue;
    // As large as fits: a little larger would not.
    TextSettings larger = Settings(Drawn() * 1.02f, rect->rect().width);
    larger.wrap = false;
    const glm::vec2 block = font->Measure(c.text, larger);
    EXPECT_TRUE(block.x > rect->rect().width || block.y > rect->rect().height) << c.text;
  }

  // Wrapped, it keeps whole words on their lines and so stays larger than on one line.
  text->text = "one two three four five six";
  text->wrap = true;
  const float wrapped = Drawn();
  const std::uint32_t wordEnds[] = {3, 6, 11, 15, 19, 22};  // letters up to the end of each word
  ASSERT_GT(text->Layout().lines.size(), 1u);
  for (const TextLine& line : text->Layout().lines) {
    EXPECT_NE(std::find(std::begin(wordEnds), std::end(wordEnds), line.firstQuad + line.quadCount),
              std::end(wordEnds))
        << "a line ends inside a word";
  }
  text->wrap = false;
  EXPECT_GT(wrapped, Drawn());

  // Text that fits keeps its size and is drawn as with Wrap.
  text->text = "12";
  const Rect fitting = Bounds();
  EXPECT_EQ(Drawn(), 40.0f);
  text->overflow = TextOverflow::Wrap;
  EXPECT_EQ(Bounds(), fitting);
}

TEST_F(TextOverflowTest, ShrinkStopsAtItsSmallestSizeAndCutsWhatIsLeft) {
  REQUIRE_FONT(font);
  text->overflow = TextOverflow::Shrink;
  text->wrap = false;
  text->minFontSize = 34;
  text->text = "1234567890";
  EXPECT_EQ(Drawn(), 34.0f);
  EXPECT_TRUE(InsideBox());
  EXPECT_GT(text->Mesh().vertices.size(), 0u);
  // A smallest size above the font size never enlarges the text.
  text->minFontSize = 60;
  EXPECT_EQ(Drawn(), 40.0f);
}

TEST_F(TextOverflowTest, ClipNeverDrawsOutsideTheBox) {
  REQUIRE_FONT(font);
  text->overflow = TextOverflow::Clip;
  for (const TextAnchor anchor : {TextAnchor::UpperLeft, TextAnchor::MiddleCenter, TextAnchor::LowerRight}) {
    text->alignment = anchor;
    for (const bool wrap : {false, true}) {
      text->wrap = wrap;
      text->text = "1234567890 and more words";
      EXPECT_TRUE(InsideBox()) << static_cast<int>(anchor) << " wrap " << wrap;
      EXPECT_GT(text->Mesh().vertices.size(), 0u);
      EXPECT_EQ(Drawn(), 40.0f);
    }
  }

  // A glyph cut by the edge shows the part of its picture that is inside, not a squeezed whole.
  text->alignment = TextAnchor::MiddleLeft;
  text->wrap = false;
  text->text = "WWWWWWWW";
  const Rect r = rect->rect();
  const UiMesh& mesh = text->Mesh();
  const TextLayout& layout = text->Layout();
  const std::size_t drawn = mesh.vertices.size() / 4;
  ASSERT_GT(drawn, 0u);
  ASSERT_LT(drawn, layout.quads.size());
  const GlyphQuad& whole = layout.quads[drawn - 1];
  const UiVertex& cutCorner = mesh.vertices[(drawn - 1) * 4 + 2];  // the quad's max corner
  EXPECT_NEAR(cutCorner.position.x, r.x + r.width, 1e-3f);
  const float kept = (r.x + r.width - (r.x + whole.min.x)) / (whole.max.x - whole.min.x);
  ASSERT_GT(kept, 0.0f);
  ASSERT_LT(kept, 1.0f);
  EXPECT_NEAR(cutCorner.uv.x, whole.uvMin.x + kept * (whole.uvMax.x - whole.uvMin.x), 1e-5f);
}

TEST_F(TextOverflowTest, ACountingShrunkTextAllocatesNothing) {
  REQUIRE_FONT(font);
  text->overflow = TextOverflow::Shrink;
  text->wrap = false;
  const auto count = [&] {
    // Across a change of digit count, so the shrunk size moves too.
    for (int amount = 99990; amount < 100010; ++amount) {
      char digits[16];
      const int length = std::snprintf(digits, sizeof digits, "%d", amount);
      text->text.assign(digits, static_cast<std::size_t>(length));
      text->Mesh();
      text->Mesh();
    }
  };
  count();  // the first pass rasterises the glyphs at each size and lets the buffers grow
  const std::uint64_t before = HeapAllocationCount();
  count();
  EXPECT_EQ(HeapAllocationCount() - before, 0u);
  EXPECT_TRUE(InsideBox());
}

}  // namespace
}  // namespace vowline::engine
