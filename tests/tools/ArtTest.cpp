// The drawn clips: repeatable, of the sizes and counts the program expects,
// with masks that make the rounded parts transparent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/OBitmap.h"
#include "engine/OClip.h"
#include "tools/lib/Art.h"

namespace {

using art::Clip;
using art::Frame;

// Each family is drawn once per test program, and only when a test needs it.
enum Family { Tiles, Glyphs, Widgets, Pictures, kFamilies };

const std::vector<Clip>& Drawn(Family f) {
    static std::vector<Clip> drawn[kFamilies];
    static bool done[kFamilies] = {};
    if (!done[f]) {
        static std::vector<Clip> (*const kDraw[kFamilies])() = {art::TileClips, art::GlyphClips, art::WidgetClips,
                                                                art::PictureClips};
        drawn[f] = kDraw[f]();
        done[f] = true;
    }
    return drawn[f];
}

std::vector<Clip> DrawAll() {
    std::vector<Clip> all;
    for (auto f : {art::TileClips, art::GlyphClips, art::WidgetClips, art::PictureClips}) {
        auto c = f();
        all.insert(all.end(), c.begin(), c.end());
    }
    return all;
}

std::vector<const Clip*> AllDrawn() {
    std::vector<const Clip*> out;
    for (int f = 0; f < kFamilies; ++f)
        for (auto& c : Drawn(static_cast<Family>(f))) out.push_back(&c);
    return out;
}

Family FamilyOf(const std::string& path) {
    for (const char* t : {"Game/", "ld.", "Lbw", "shadow", "mark", "smoke"})
        if (path.find(t) != std::string::npos) return Tiles;
    if (path.size() == 10 && path.compare(0, 5, "clp/a") == 0) return Glyphs;  // clp/aN.clp
    for (const char* p : {"gb", "sk2", "i1", "bck", "bd.", "ba.", "bc.", "be.", "jp3"})
        if (path.compare(4, std::strlen(p), p) == 0) return Pictures;
    return Widgets;
}

const Clip& Get(const std::string& path) {
    for (auto& c : Drawn(FamilyOf(path)))
        if (c.path == path) return c;
    ADD_FAILURE() << "no clip " << path;
    static const Clip empty;
    return empty;
}

// The frame shown by sub-clip s (or frame s of a clip without sub-clips).
const Frame& Shown(const Clip& c, int s) {
    if (c.tables.size() > 1) return c.frames.at(static_cast<size_t>(c.tables.at(static_cast<size_t>(s)).at(0).frame));
    return c.frames.at(static_cast<size_t>(s));
}

int MaskAt(const Frame& f, int x, int y) { return f.mask.empty() ? 0 : f.mask[static_cast<size_t>(y) * f.w + x]; }

std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Art, EveryClipTheProgramLoadsIsDrawn) {
    std::vector<std::string> paths = {"clp/Game/sk0.clp", "clp/Game/sk1.clp", "clp/WordGame/sk0.clp",
                                      "clp/MathGame/sk0.clp", "clp/ld.clp", "clp/Lbw.clp", "clp/shadow.clp",
                                      "clp/mark.clp", "clp/smoke.clp", "clp/a1.clp", "clp/a2.clp", "clp/a3.clp",
                                      "clp/lv.clp", "clp/rv.clp", "clp/eb.clp", "clp/blv.clp", "clp/brv.clp",
                                      "clp/beb.clp", "clp/sqw.clp", "clp/v.clp", "clp/gb1.clp", "clp/gb2.clp",
                                      "clp/gb3.clp", "clp/sk2.clp", "clp/i1.clp", "clp/bck.clp", "clp/bd.clp",
                                      "clp/ba.clp", "clp/bc.clp", "clp/be.clp", "clp/cl.clp", "clp/minl.clp",
                                      "clp/ml.clp", "clp/hl.clp", "clp/maill.clp", "clp/bs/n.clp", "clp/bs/p.clp",
                                      "clp/bs/02.clp", "clp/scroll/isph.clp", "clp/scroll/isb.clp"};
    for (int i = 0; i < 8; ++i) paths.push_back("clp/but" + std::to_string(i) + ".clp");
    for (int i = 0; i < 4; ++i) paths.push_back("clp/jp" + std::to_string(i) + ".clp");
    for (int i = 1; i <= art::kLayerCount; ++i) paths.push_back("clp/bs/" + std::to_string(i) + ".clp");
    for (auto& p : paths) {
        const Clip& c = Get(p);
        EXPECT_FALSE(c.frames.empty()) << p;
        for (auto& f : c.frames) {
            EXPECT_EQ(f.rgb.size(), static_cast<size_t>(f.w) * f.h) << p;
            EXPECT_TRUE(f.mask.empty() || f.mask.size() == f.rgb.size()) << p;
            EXPECT_FALSE(f.jpeg && !f.mask.empty()) << p << ": a JPEG frame carries no mask";
        }
        for (auto& t : c.tables)
            for (auto& e : t) EXPECT_LT(e.frame, static_cast<int>(c.frames.size())) << p;
    }
    std::map<std::string, int> seen;
    for (const Clip* c : AllDrawn()) ++seen[c->path];
    EXPECT_EQ(seen.size(), AllDrawn().size()) << "a clip is drawn twice";
    EXPECT_EQ(seen.size(), paths.size()) << "every clip drawn is one the program loads";
    // Fully transparent pixels, and only they, carry the key colour that hit tests use.
    for (const Clip* c : AllDrawn())
        for (auto& f : c->frames) {
            if (f.mask.empty()) continue;
            for (size_t i = 0; i < f.rgb.size(); ++i)
                ASSERT_EQ(f.mask[i] == 255, f.rgb[i] == art::kKey) << c->path << " pixel " << i;
        }
}

namespace fs = std::filesystem;

std::vector<Clip> Flat() {
    std::vector<Clip> out;
    for (const Clip* c : AllDrawn()) out.push_back(*c);
    return out;
}

fs::path TempFolder() { return fs::temp_directory_path() / ("tamarel_art_" + std::to_string(::getpid())); }

// The clips written once into a temporary game folder.
const fs::path& Written() {
    static const fs::path dir = [] {
        fs::path d = TempFolder();
        fs::remove_all(d);
        EXPECT_TRUE(art::WriteClips(Flat(), (d / "a").string()));
        return d;
    }();
    return dir;
}

struct RemoveWritten : ::testing::Environment {
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(TempFolder(), ec);
    }
};
const auto* kRemove = ::testing::AddGlobalTestEnvironment(new RemoveWritten);

TEST(Art, DrawingAndWritingAreRepeatable) {
    // A second drawing, written into a second folder, gives the same bytes.
    fs::path base = Written();
    ASSERT_TRUE(art::WriteClips(DrawAll(), (base / "b").string()));
    size_t files = 0;
    for (auto& e : fs::recursive_directory_iterator(base / "a")) {
        if (!e.is_regular_file()) continue;
        fs::path other = base / "b" / fs::relative(e.path(), base / "a");
        ASSERT_TRUE(fs::exists(other)) << other;
        EXPECT_EQ(ReadAll(e.path()), ReadAll(other)) << e.path();
        ++files;
    }
    EXPECT_EQ(files, AllDrawn().size());
}

// The bitmaps the loader places into a clip or its sub-clip, in order.
std::vector<const OBitmap*> Bitmaps(const OClip& clip) {
    std::vector<const OBitmap*> out;
    for (auto* b : clip.Frames()) out.push_back(b);
    return out;
}

TEST(Art, WrittenFilesLoadAsDrawn) {
    for (const Clip* drawn : AllDrawn()) {
        const Clip& c = *drawn;
        SCOPED_TRACE(c.path);
        OClip clip;
        ASSERT_TRUE(clip.Load((Written() / "a" / c.path).string().c_str()));
        // The clip's own frames, or its sub-clips, each with its table's frames.
        std::vector<std::pair<const OBitmap*, const art::Entry*>> placed;
        std::vector<art::Entry> plain;
        if (c.tables.size() > 1) {
            ASSERT_EQ(clip.GetSubClipCount(), static_cast<int>(c.tables.size()));
            for (size_t s = 0; s < c.tables.size(); ++s) {
                auto bms = Bitmaps(*clip.GetSubClip(static_cast<int>(s)));
                ASSERT_EQ(bms.size(), c.tables[s].size());
                for (size_t j = 0; j < bms.size(); ++j) placed.push_back({bms[j], &c.tables[s][j]});
            }
        } else {
            const auto& table = c.tables.empty() ? plain : c.tables[0];
            if (c.tables.empty())
                for (size_t i = 0; i < c.frames.size(); ++i) plain.push_back({static_cast<int>(i), 0, 0, -1});
            auto bms = Bitmaps(clip);
            ASSERT_EQ(bms.size(), table.size());
            for (size_t j = 0; j < bms.size(); ++j) placed.push_back({bms[j], &table[j]});
        }
        for (auto [bm, e] : placed) {
            const Frame& f = c.frames[static_cast<size_t>(e->frame)];
            ASSERT_EQ(bm->Width(), f.w);
            ASSERT_EQ(bm->Height(), f.h);
            if (e->key < -1) {
                EXPECT_LT(bm->GetColorKey(), 0) << "no colour keyed";
            } else {
                EXPECT_EQ(bm->GetColorKey(), e->key == -1 ? static_cast<int>(f.rgb[0]) : e->key);
            }
            double diff = 0;
            for (int y = 0; y < f.h; ++y)
                for (int x = 0; x < f.w; ++x) {
                    uint32_t want = f.rgb[static_cast<size_t>(y) * f.w + x], got = static_cast<uint32_t>(bm->GetPixel(x, y));
                    if (!f.jpeg) {
                        ASSERT_EQ(got, want) << x << "," << y;
                    }
                    for (int sh = 0; sh <= 16; sh += 8)
                        diff += std::abs(static_cast<int>((got >> sh) & 255) - static_cast<int>((want >> sh) & 255));
                }
            EXPECT_LT(diff / (3.0 * f.w * f.h), 3.0) << "JPEG frames stay close to the drawing";
            ASSERT_EQ(bm->GetMask() != nullptr, !f.mask.empty());
            if (!f.mask.empty()) {
                for (int y = 0; y < f.h; ++y)  // the store keeps rows bottom-up
                    ASSERT_EQ(0, std::memcmp(bm->GetMask() + static_cast<size_t>(f.h - 1 - y) * f.w,
                                             &f.mask[static_cast<size_t>(y) * f.w], static_cast<size_t>(f.w)));
            }
        }
    }
}

TEST(Art, DecodedPicturesAvoidTheKeysTheProgramSets) {
    // The splash is keyed with 0x004129 and the editor's background with
    // 0x202d0c: no decoded pixel may have that colour.
    struct K {
        const char* path;
        int key;
    } keyed[] = {{"clp/i1.clp", static_cast<int>(art::kSplashKey)}, {"clp/gb3.clp", 0x202d0c}};
    ASSERT_TRUE(art::WriteClips(Drawn(Pictures), (TempFolder() / "p").string()));
    for (auto& k : keyed) {
        OClip clip;
        ASSERT_TRUE(clip.Load((TempFolder() / "p" / k.path).string().c_str())) << k.path;
        const OBitmap* bm = clip.GetFrameBitmap(0);
        ASSERT_NE(bm, nullptr);
        EXPECT_EQ(bm->Width(), k.path[4] == 'i' ? 400 : 800);
        int hits = 0;
        for (int y = 0; y < bm->Height(); ++y)
            for (int x = 0; x < bm->Width(); ++x) hits += bm->GetPixel(x, y) == k.key;
        EXPECT_EQ(hits, 0) << k.path;
    }
}

TEST(Art, TileSetsHoldEveryFaceInOneSize) {
    struct Set {
        const char* path;
        size_t faces;
    } sets[] = {{"clp/Game/sk0.clp", 42}, {"clp/Game/sk1.clp", 42}, {"clp/WordGame/sk0.clp", 26}, {"clp/MathGame/sk0.clp", 15}};
    for (auto& s : sets) {
        const Clip& c = Get(s.path);
        EXPECT_EQ(c.frames.size(), s.faces) << s.path;
        EXPECT_TRUE(c.tables.empty()) << s.path << ": face n must be frame n";
        for (auto& f : c.frames) {
            EXPECT_EQ(f.w, art::kTileW) << s.path;
            EXPECT_EQ(f.h, art::kTileH) << s.path;
        }
    }
    // The overlays and bodies share the tile size; the hover mark is one pixel larger each way.
    for (const char* p : {"clp/ld.clp", "clp/Lbw.clp", "clp/shadow.clp"})
        for (auto& f : Get(p).frames) {
            EXPECT_EQ(f.w, art::kTileW) << p;
            EXPECT_EQ(f.h, art::kTileH) << p;
        }
    EXPECT_EQ(Get("clp/mark.clp").frames.at(0).w, art::kTileW + 2);
    EXPECT_EQ(Get("clp/mark.clp").frames.at(0).h, art::kTileH + 2);
    EXPECT_GE(Get("clp/ld.clp").frames.size(), static_cast<size_t>(art::kLayerCount));
    EXPECT_EQ(Get("clp/Lbw.clp").frames.size(), 2u);
    EXPECT_GE(Get("clp/smoke.clp").frames.size(), 12u);
    for (auto& f : Get("clp/smoke.clp").frames) EXPECT_FALSE(f.mask.empty()) << "smooth drawing needs masks";
}

TEST(Art, DifferentFacesLookDifferent) {
    for (const char* p : {"clp/Game/sk0.clp", "clp/Game/sk1.clp", "clp/WordGame/sk0.clp", "clp/MathGame/sk0.clp"}) {
        const Clip& c = Get(p);
        for (size_t i = 0; i < c.frames.size(); ++i)
            for (size_t j = i + 1; j < c.frames.size(); ++j) EXPECT_NE(c.frames[i].rgb, c.frames[j].rgb) << p << " " << i << " " << j;
    }
    EXPECT_NE(Get("clp/Game/sk0.clp").frames[0].rgb, Get("clp/Game/sk1.clp").frames[0].rgb);
}

TEST(Art, TileMasksFollowTheRoundedShape) {
    const Frame& face = Get("clp/Game/sk0.clp").frames.at(5);
    // Outside the face (the body's edge on the left and below, the rounded corner) nothing is drawn.
    EXPECT_EQ(MaskAt(face, 0, 0), 255);
    EXPECT_EQ(MaskAt(face, art::kFaceX, 0), 255);
    EXPECT_EQ(MaskAt(face, art::kTileW - 1, 0), 255);
    EXPECT_EQ(MaskAt(face, 1, art::kTileH / 2), 255);
    EXPECT_EQ(MaskAt(face, art::kTileW / 2, art::kTileH - 1), 255);
    // The rim of the face is opaque, the paper lets the tint below show through.
    EXPECT_EQ(MaskAt(face, art::kFaceX, art::kFaceH / 2), 0);
    int paper = MaskAt(face, art::kFaceX + 3, art::kFaceH / 2 + 3);
    EXPECT_GT(paper, 100);
    EXPECT_LT(paper, 255);
    // The body fills the whole silhouette and leaves the outer corners free.
    const Frame& body = Get("clp/ld.clp").frames.at(0);
    EXPECT_EQ(MaskAt(body, 1, art::kTileH / 2), 0);
    EXPECT_EQ(MaskAt(body, art::kTileW / 2, art::kTileH - 2), 0);
    EXPECT_EQ(MaskAt(body, 0, 0), 255);
    EXPECT_EQ(MaskAt(body, art::kTileW - 1, art::kTileH - 1), 255);
    // The tints are opaque over the tile, so the transparency level alone fades them.
    for (auto& f : Get("clp/Lbw.clp").frames) {
        EXPECT_EQ(MaskAt(f, art::kTileW / 2, art::kTileH / 2), 0);
        EXPECT_EQ(MaskAt(f, 0, 0), 255);
    }
}

TEST(Art, GlyphFontsHaveEqualCellsAndUnclippedGlyphs) {
    for (int font = 0; font < 3; ++font) {
        const Clip& c = Get("clp/a" + std::to_string(font + 1) + ".clp");
        ASSERT_EQ(c.frames.size(), static_cast<size_t>(art::kGlyphCount));
        for (int g = 0; g < art::kGlyphCount; ++g) {
            const Frame& f = c.frames[static_cast<size_t>(g)];
            EXPECT_EQ(f.w, art::kGlyphCells[font].w);
            EXPECT_EQ(f.h, art::kGlyphCells[font].h);
            int ink = 0, edge = 0;
            for (int y = 0; y < f.h; ++y)
                for (int x = 0; x < f.w; ++x) {
                    bool drawn = MaskAt(f, x, y) < 160;
                    ink += drawn;
                    if (drawn && (x == 0 || y == 0 || x == f.w - 1 || y == f.h - 1)) ++edge;
                }
            EXPECT_GT(ink, 4) << "font " << font << " glyph " << g;
            EXPECT_EQ(edge, 0) << "font " << font << " glyph " << g << " touches its cell's edge";
        }
    }
    EXPECT_LE(art::kGlyphCells[1].w, 18) << "thirty high-score letters must fit the screen";
    // Capitals differ from one another.
    const Clip& a2 = Get("clp/a2.clp");
    for (int g = 10; g < 36; ++g) EXPECT_NE(a2.frames[static_cast<size_t>(g)].mask, a2.frames[static_cast<size_t>(g + 1 < 36 ? g + 1 : 10)].mask);
}

// The rows and columns a glyph's ink (letter and outline) covers.
struct InkRect {
    int left = 0, right = -1, top = 0, bottom = -1;  // inclusive; right < left when empty
};
InkRect InkOf(const Frame& f) {
    InkRect r{f.w, -1, f.h, -1};
    for (int y = 0; y < f.h; ++y)
        for (int x = 0; x < f.w; ++x)
            if (MaskAt(f, x, y) < 128) {
                r.left = std::min(r.left, x);
                r.right = std::max(r.right, x);
                r.top = std::min(r.top, y);
                r.bottom = std::max(r.bottom, y);
            }
    return r;
}

TEST(Art, GlyphsStandOnOneBaselineWithEvenSpacing) {
    const int kFirstCapital = 10, kFirstUmlaut = 54;  // frames of "A" and "Ä"
    for (int font = 0; font < 3; ++font) {
        const Clip& c = Get("clp/a" + std::to_string(font + 1) + ".clp");
        ASSERT_EQ(c.frames.size(), static_cast<size_t>(art::kGlyphCount));
        const InkRect h = InkOf(c.frames[static_cast<size_t>(kFirstCapital + 'H' - 'A')]);
        for (int g = 0; g < art::kGlyphCount; ++g) {
            SCOPED_TRACE("font " + std::to_string(font) + " glyph " + art::GlyphText(g));
            const InkRect r = InkOf(c.frames[static_cast<size_t>(g)]);
            ASSERT_LE(r.left, r.right);
            // Centred in the cell: a label of equal cells then spaces every
            // pair of neighbours alike.
            const int cellW = c.frames[static_cast<size_t>(g)].w;
            EXPECT_LE(std::abs(r.left - (cellW - 1 - r.right)), 1);
            if (g >= kFirstUmlaut + 4 || (g >= 36 && g < kFirstUmlaut)) continue;
            // Digits, capitals and the umlauts share the foot of an H (within a
            // pixel for round letters); only the Q's tail reaches lower.
            if (art::GlyphText(g) == "Q") EXPECT_GE(r.bottom, h.bottom);
            else EXPECT_NEAR(r.bottom, h.bottom, 1);
            // ... and its height, but for the dots of the umlauts and the
            // ascender of the sharp s, which may reach higher.
            if (g >= kFirstUmlaut) EXPECT_LE(r.top, h.top + 1);
            else EXPECT_NEAR(r.top, h.top, 1);
            // Letters keep the font's size: none is squeezed to a fraction.
            EXPECT_GE(r.bottom - r.top, (h.bottom - h.top) - 1);
        }
        // Marks keep a readable size too: brackets reach from above the
        // capitals' middle to below the foot, a comma below the foot.
        const InkRect paren = InkOf(c.frames[49]), comma = InkOf(c.frames[45]);
        EXPECT_LT(paren.top, (h.top + h.bottom) / 2);
        EXPECT_GE(paren.bottom, h.bottom);
        EXPECT_GT(comma.bottom, h.bottom);
    }
}

TEST(Art, BubblesFitTheirFontsAndFollowTheirShape) {
    struct B {
        const char *left, *right, *piece;
        int font;
    } bubbles[] = {{"clp/lv.clp", "clp/rv.clp", "clp/eb.clp", 1}, {"clp/blv.clp", "clp/brv.clp", "clp/beb.clp", 0}};
    for (auto& b : bubbles) {
        const Clip &l = Get(b.left), &r = Get(b.right), &p = Get(b.piece);
        for (const Clip* c : {&l, &r, &p}) {
            ASSERT_EQ(c->tables.size(), 4u) << c->path << ": normal, hover and two overlay sub-clips";
            for (auto& t : c->tables) EXPECT_EQ(t.at(0).key, static_cast<int>(art::kKey)) << c->path;
        }
        const Frame& piece = Shown(p, 0);
        EXPECT_EQ(piece.w, art::kGlyphCells[b.font].w) << "one piece per character";
        EXPECT_GE(piece.h, art::kGlyphCells[b.font].h + 4) << "glyphs stand 4 pixels below the bubble's top";
        EXPECT_EQ(Shown(l, 0).h, piece.h);
        EXPECT_EQ(Shown(r, 0).h, piece.h);
        // Rounded ends are transparent in the corners and solid in the middle.
        const Frame &lf = Shown(l, 0), &rf = Shown(r, 0);
        EXPECT_EQ(MaskAt(lf, 0, 0), 255);
        EXPECT_EQ(MaskAt(lf, lf.w - 1, lf.h / 2), 0);
        EXPECT_EQ(MaskAt(rf, rf.w - 1, rf.h - 1), 255);
        EXPECT_EQ(MaskAt(rf, 0, rf.h / 2), 0);
        for (int x = 0; x < piece.w; ++x) EXPECT_EQ(MaskAt(piece, x, piece.h / 2), 0);
        // The hover look differs, the overlay adds nothing.
        EXPECT_NE(Shown(p, 0).rgb, Shown(p, 1).rgb);
        for (auto m : Shown(p, 2).mask) ASSERT_EQ(m, 255);
    }
    // The title-strip pictures stand one glyph width apart on the button bar.
    for (const char* p : {"clp/cl.clp", "clp/minl.clp", "clp/ml.clp", "clp/hl.clp", "clp/maill.clp"}) {
        const Clip& c = Get(p);
        ASSERT_GE(c.tables.size(), 2u) << p;
        EXPECT_EQ(Shown(c, 0).w, art::kGlyphCells[1].w) << p;
        EXPECT_LE(Shown(c, 0).h, art::kBubbleH) << p;
        EXPECT_EQ(c.tables[0][0].key, art::kNoKey) << p << ": the whole picture takes the pointer";
        EXPECT_NE(Shown(c, 0).rgb, Shown(c, 1).rgb) << p;
    }
}

TEST(Art, ControlsHaveTheirStates) {
    // Check and radio boxes: unchecked, checked, both pressed, both hovered.
    std::vector<std::string> boxes = {"clp/but3.clp", "clp/but7.clp"};
    for (int i = 1; i <= art::kLayerCount; ++i) boxes.push_back("clp/bs/" + std::to_string(i) + ".clp");
    for (auto& p : boxes) {
        const Clip& c = Get(p);
        ASSERT_EQ(c.tables.size(), 6u) << p;
        EXPECT_NE(Shown(c, 0).rgb, Shown(c, 1).rgb) << p;
        EXPECT_NE(Shown(c, 0).rgb, Shown(c, 4).rgb) << p;
        EXPECT_LE(Shown(c, 0).w, 35) << p << ": layer boxes stand 35 pixels apart";
    }
    // Push buttons: normal, pressed, hover.
    for (const char* p : {"clp/but2.clp", "clp/but4.clp", "clp/but5.clp", "clp/but6.clp", "clp/bs/n.clp", "clp/bs/p.clp",
                          "clp/bs/02.clp", "clp/scroll/isb.clp"}) {
        const Clip& c = Get(p);
        ASSERT_EQ(c.tables.size(), 3u) << p;
        EXPECT_NE(Shown(c, 0).rgb, Shown(c, 2).rgb) << p;
    }
    EXPECT_GE(Shown(Get("clp/scroll/isph.clp"), 0).w, 200) << "the sliders are 200 long";
    // The help text's arrows lie inside its track.
    EXPECT_EQ(Shown(Get("clp/but4.clp"), 0).w, Shown(Get("clp/but0.clp"), 0).w);
    EXPECT_EQ(Shown(Get("clp/but6.clp"), 0).w, Shown(Get("clp/but0.clp"), 0).w);
}

TEST(Art, PicturesHaveTheirSizes) {
    struct P {
        const char* path;
        int w, h;
    } pictures[] = {{"clp/gb1.clp", 800, 600}, {"clp/gb2.clp", 800, 600}, {"clp/gb3.clp", 800, 600},
                    {"clp/sk2.clp", 800, 600}, {"clp/jp0.clp", 800, 600}, {"clp/jp3.clp", 800, 600},
                    {"clp/bck.clp", 800, 600}, {"clp/i1.clp", 400, 400}, {"clp/jp1.clp", art::kDialogW, art::kDialogH},
                    {"clp/sqw.clp", art::kQuestionW, art::kQuestionH}};
    for (auto& p : pictures) {
        const Clip& c = Get(p.path);
        ASSERT_EQ(c.frames.size(), 1u) << p.path;
        EXPECT_EQ(c.frames[0].w, p.w) << p.path;
        EXPECT_EQ(c.frames[0].h, p.h) << p.path;
        EXPECT_TRUE(c.frames[0].mask.empty()) << p.path;
        // A full picture keys no colour of its own.
        ASSERT_EQ(c.tables.size(), 1u) << p.path;
        EXPECT_EQ(c.tables[0][0].key, art::kNoKey) << p.path;
    }
}

TEST(Art, SplashAvoidsTheKeyColour) {
    const Frame& f = Get("clp/i1.clp").frames.at(0);
    EXPECT_FALSE(f.jpeg) << "a decoded JPEG could turn pixels into the key";
    size_t keyed = 0;
    for (uint32_t p : f.rgb) keyed += p == art::kSplashKey;
    EXPECT_EQ(keyed, 0u);
}

TEST(Art, EditorBackgroundAvoidsItsKeyColour) {
    // The editor keys its background with 0x202d0c; no pixel may come so near
    // it that the JPEG coding could turn it into the key.
    const Frame& f = Get("clp/gb3.clp").frames.at(0);
    for (uint32_t p : f.rgb) {
        int dr = static_cast<int>((p >> 16) & 255) - 0x20, dg = static_cast<int>((p >> 8) & 255) - 0x2d, db = static_cast<int>(p & 255) - 0x0c;
        ASSERT_GT(dr * dr + dg * dg + db * db, 24 * 24);
    }
}

}  // namespace
