/*
 * Implements one tile: its cell in a layer, the clips that draw it, its highlight and the
 * animation that takes it off the board. The picture's position leads, and the body, highlight and
 * shadow are placed relative to it. For a removal, StartRemoval picks the effect, RemoveFromGrid
 * frees the cell at once, and StepRemoval is called repeatedly until it returns true. ResetVisual
 * restores the looks and MarkInGrid the cell, so bringing a tile back takes both.
 */
#include "game/CDie.h"

#include <algorithm>
#include <ctime>

#include "engine/OBitmap.h"
#include "engine/OClip.h"
#include "engine/OEngine.h"
#include "engine/OSound.h"
#include "engine/OUtil.h"
#include "game/CAGame.h"
#include "game/CFieldLayer.h"
#include "game/CMahJongCfg.h"
#include "interface/SoundIds.h"
#include "interface/SharedResources.h"

namespace NMahJong {

namespace {

constexpr const char* kHighlightPath = "clp/Lbw.clp";

// A particle belongs to its tile until the effect ends: an end-of-frame action
// that would end its life (and let the screen delete it) stops it instead.
void KeepAlive(OClip* clip) {
    auto fix = [](const std::vector<OBitmap*>& frames) {
        for (OBitmap* f : frames)
            if (f->frameAction == OClip::Finish) f->frameAction = OClip::Stop;
    };
    fix(clip->Frames());
    for (int i = 0; i < clip->GetSubClipCount(); ++i) fix(clip->GetSubClip(i)->Frames());
}

}  // namespace

// The highlight pointer is set from the start and an empty clip means "not loaded", so the methods
// test IsEmpty instead of null.
CDie::CDie(int x, int y, CFieldLayer* layer, OEngine* scene, OClip* hoverMarker)
    : m_scene(scene), m_hoverMarker(hoverMarker), m_x(x), m_y(y), m_layer(layer),
      m_highlight(new OClip()) {}

CDie::~CDie() {
    DropParticles();
    Drop(m_highlight);
    Drop(m_shadow);
    Drop(m_body);
    Drop(m_picture);
}

// The global configuration wins over the layer's; with neither the result is null, which callers
// have to check.
CMahJongCfg* CDie::Cfg() const {
    if (TheGameCfg) return TheGameCfg;
    return m_layer ? m_layer->Cfg() : nullptr;
}

// Clips are owned by the tile even while the screen draws them. One the screen knows is removed
// through it, any other is deleted here, and the caller's pointer is nulled so that a second Drop
// does nothing.
void CDie::Drop(OClip*& clip) {
    if (!clip) return;
    // The screen defers the delete when it is in its tick.
    if (m_scene && m_scene->HasClip(clip)) m_scene->RemoveClip(clip, true);
    else delete clip;
    clip = nullptr;
}

void CDie::Add(OClip* clip) {
    if (m_scene && clip) m_scene->AddClip(clip);
}

void CDie::Sort() {
    if (m_scene) m_scene->SortClips();
}

// Both edges count: a picture at x 100 with width 40 is hit from 100 to 140.
bool CDie::HitTest(double x, double y) const {
    if (!m_picture) return false;
    return x >= m_picture->x && x <= m_picture->x + m_picture->width && y >= m_picture->y &&
           y <= m_picture->y + m_picture->height;
}

// Free means nothing lies on top and at least one of the two sides is open. A tile without a layer
// is not free.
bool CDie::IsFree() const {
    if (!m_layer) return false;
    return !m_layer->IsCoveredFromAbove(m_x, m_y) &&
           !(m_layer->HasLeftNeighbour(m_x, m_y) && m_layer->HasRightNeighbour(m_x, m_y));
}

// A classic face matches only its equal, while within each of the two bonus groups any face
// matches any other. Faces outside the range match nothing, not even themselves.
bool CDie::FacesMatch(int a, int b) {
    if (a < 0 || a >= kNoMatchFace) return false;
    if (a < kClassicFaces) return b == a;
    if (a < kBonusGroupB) return b >= kBonusGroupA && b < kBonusGroupB;
    return b >= kBonusGroupB && b < kNoMatchFace;
}

bool CDie::Matches(int otherFace) const { return FacesMatch(m_face, otherFace); }

// The marker is handed in from outside and the destructor does not drop it, so the tile merely
// moves and shows it.
void CDie::SetHover(bool on) {
    if (!m_hoverMarker) return;
    if (!on) {
        m_hoverMarker->visible = false;
        return;
    }
    if (m_body)
        m_hoverMarker->SetPos(m_body->x - 1, m_body->y + m_body->width - m_hoverMarker->width + 1,
                              m_body->z - 2);
    m_hoverMarker->visible = true;
    TheSound.Play(SoundTileHover, false);
    Sort();
}

// Loads the highlight on first use; later calls return early, so BlinkHint can call this every
// time.
void CDie::LoadHighlight() {
    if (!m_highlight->IsEmpty()) return;
    m_highlight->Load(kHighlightPath);
    // The z offsets fix the drawing order of the parts: with the picture at 10, the highlight is
    // at 10.001, the body at 10.002 and the shadow at 10.032.
    if (m_picture) m_highlight->SetPos(m_picture->x, m_picture->y, m_picture->z + 0.001);
    m_highlight->stopped = true;
    m_highlight->moving = false;
    m_highlight->visible = false;
    Add(m_highlight);
    Sort();
}

void CDie::ClearHighlight() {
    if (m_highlight->IsEmpty()) return;
    Drop(m_highlight);
    m_highlight = new OClip();
}

// Returns whether the tile is selected afterwards, so a refusal and a deselection both give false.
bool CDie::Select(bool on) {
    LoadHighlight();
    if (on) {
        if (!m_layer || m_layer->IsCoveredFromAbove(m_x, m_y) ||
            (m_layer->HasLeftNeighbour(m_x, m_y) && m_layer->HasRightNeighbour(m_x, m_y))) {
            TheSound.Play(SoundTileRefused, false);
            return false;
        }
        m_highlight->visible = true;
        m_highlight->SetFrame(1);
        m_highlight->stopped = true;
        m_highlight->moving = false;
        m_highlightLevel = m_selectedLevel;
        m_highlight->SetLevel(m_highlightLevel);
        m_blinkPhase = 3;
        m_selected = true;
        TheSound.Play(SoundTileSelected, false);
        return true;
    }
    // The level and phase are reset along with the clip because they outlive it: the next
    // highlight starts its blink from 255 in phase 0.
    m_highlight->SetFrame(0);
    m_highlightLevel = 255;
    m_highlight->SetLevel(m_highlightLevel);
    m_blinkPhase = 0;
    m_selected = false;
    ClearHighlight();
    return false;
}

// Runs a four-phase wave, down and up on frame 0, then down and up on frame 1, one step per call
// whatever time has passed. With a selected level of 95 and a step of 16, low is 110 and high is
// 240: the level falls from 255 to 95 in 10 calls and climbs back in 10. The limits allow for the
// last step, so a level starting at 255 stays between m_selectedLevel and 255.
void CDie::BlinkHint(int elapsedMs) {
    if (m_selected) return;
    LoadHighlight();
    m_highlight->visible = true;
    const int low = m_selectedLevel + m_levelStep - 1;
    const int high = 256 - m_levelStep;
    switch (m_blinkPhase) {
    case 0:
        m_highlight->SetFrame(0);
        m_highlightLevel -= m_levelStep;
        if (m_highlightLevel <= low) m_blinkPhase = 1;
        break;
    case 1:
        m_highlight->SetFrame(0);
        m_highlightLevel += m_levelStep;
        if (m_highlightLevel >= high) m_blinkPhase = 2;
        break;
    case 2:
        m_highlight->SetFrame(1);
        m_highlightLevel -= m_levelStep;
        if (m_highlightLevel <= low) m_blinkPhase = 3;
        break;
    default:
        m_highlight->SetFrame(1);
        m_highlightLevel += m_levelStep;
        if (m_highlightLevel >= high) m_blinkPhase = 0;
        break;
    }
    m_highlight->SetLevel(m_highlightLevel);
}

// Frees the cell but keeps the picture and body, so neighbours can become free while this tile is
// still fading.
void CDie::RemoveFromGrid() {
    m_highlight->SetFrame(0);
    m_highlightLevel = 255;
    m_highlight->SetLevel(m_highlightLevel);
    m_blinkPhase = 0;
    ClearHighlight();
    if (m_layer) m_layer->ClearTile(m_x, m_y);
}

void CDie::MarkInGrid() {
    if (m_layer) m_layer->MarkTile(m_x, m_y);
}

void CDie::SetVisible(bool on) {
    for (OClip* c : {m_shadow, m_picture, m_body})
        if (c) c->visible = on;
    if (!m_highlight->IsEmpty()) m_highlight->visible = on;
    for (OClip* p : m_particles) p->visible = on;
}

void CDie::DropParticles() {
    for (OClip*& p : m_particles) Drop(p);
    m_particles.clear();
}

void CDie::StartSparkles() {
    m_picture->SetLevel(0);
    if (m_body) m_body->SetLevel(0);
    m_fade = 0;
    DropParticles();
    // Without smoke the particle list stays empty and StepRemoval ends the effect on its first
    // call.
    if (!TheSmokeClip || TheSmokeClip->IsEmpty()) return;
    const OClip* smoke = TheSmokeClip;
    // One seed for the whole effect: a pass that makes too few particles goes
    // on with new draws, and the passes are bounded.
    OSrand(static_cast<unsigned>(std::time(nullptr)));
    // Every third pixel in both directions gets a one in nine chance. A picture of 42 by 54 gives
    // 14 times 18, or 252 draws, and about 28 particles; another pass follows only if fewer than 3
    // came out.
    for (int pass = 0; m_particles.size() < 3 && pass < kMaxSparklePasses; ++pass) {
        for (int px = static_cast<int>(m_picture->x); px < m_picture->x + m_picture->width; px += 3) {
            for (int py = static_cast<int>(m_picture->y); py < m_picture->y + m_picture->height;
                 py += 3) {
                if (ORand() % 9 != 0) continue;
                OClip* p = new OClip(smoke);
                KeepAlive(p);
                p->SetPos(px - smoke->width / 2, py - smoke->height / 2, m_picture->z - 100);
                // Sideways speed runs from -3.0 to 2.9 and vertical speed from -5.4 to -1.5.
                // StepRemoval adds 0.5 per step, so the fastest particle turns round after 11
                // steps.
                p->vx = (ORand() % 60 - 30) / 10.0;
                p->vy = -(ORand() % 40 + 15) / 10.0;
                p->SetLevel(0);
                p->SetFrame(ORand() % 12);
                p->SetDelay(ORand() % 100);
                p->stopped = true;
                p->visible = false;
                p->moving = false;
                p->smoothDraw = true;
                Add(p);
                m_particles.push_back(p);
                // One particle is visible from the start. With all of them hidden, the first
                // StepRemoval might wake none by chance and end the effect at once.
                if (m_particles.size() == 1) {
                    p->stopped = false;
                    p->visible = true;
                }
            }
        }
    }
}

void CDie::StartRemoval() {
    // With m_removing false, StepRemoval makes the tile invisible and reports the end on its first
    // call.
    if (!TheEffectsOn || !m_picture) {
        m_removing = false;
        return;
    }
    m_effect = TheStarsEffect ? EffectSparkles : EffectSlide;
    if (m_effect == EffectSparkles) {
        StartSparkles();
    } else {
        bool left = m_layer && m_layer->HasLeftNeighbour(m_x, m_y);
        bool right = m_layer && m_layer->HasRightNeighbour(m_x, m_y);
        // The picture slides away from an occupied side: a left neighbour sends it right at 2 per
        // step, a right neighbour alone sends it left, and with neither the direction is random.
        double vx = left ? 2 : right ? -2 : (ORand() & 1) ? 2 : -2;
        m_picture->vx = vx;
        m_picture->vy = 0;
        m_picture->vz = 0;
        m_slideX = m_x;
    }
    m_removing = true;
}

// Advances the removal by one step and returns true once it is over, so the tile must be kept
// until then.
bool CDie::StepRemoval() {
    if (!m_removing) {
        if (m_picture) m_picture->SetLevel(255);
        if (m_body) m_body->SetLevel(255);
        return true;
    }
    bool ran = false;
    for (OClip* p : m_particles) {
        // A visible particle goes from level 10 to 190 in 19 steps and is hidden on the 20th, when
        // the level would be 200. It keeps level 190, so it is not woken again.
        int level = p->level + 10;
        if (level >= 191) {
            p->stopped = true;
            p->visible = false;
        } else if (p->visible) {
            p->SetLevel(level);
            p->vy += 0.5;
            // Hidden particles still waiting for their turn do not count as running: a step in
            // which none is visible and none wakes ends the effect.
            ran = true;
        } else if (ORand() % 10 == 2) {
            p->visible = true;
            p->moving = true;
            ran = true;
        }
    }
    if (!ran && m_effect == EffectSparkles) {
        DropParticles();
        return true;
    }
    m_picture->x += m_picture->vx;
    m_picture->y += m_picture->vy;
    m_picture->z += m_picture->vz;
    if (m_effect == EffectSlide && m_layer) {
        // Keep the depth right while the picture passes its neighbours.
        const CMahJongCfg* cfg = Cfg();
        OPoint3 p = m_layer->CellToScreen(m_slideX, m_y);
        if (m_picture->x > p.x && cfg && m_slideX < cfg->m_field_width) {
            m_picture->z = m_layer->CellToScreen(m_slideX + 1, m_y).z - 0.001;
            ++m_slideX;
        } else if (m_picture->x < p.x && m_slideX > 0) {
            const CCellGrid& cells = m_layer->Cells();
            // Contains is asked before At because the row below may lie outside the grid.
            bool below = cells.Contains(m_slideX - 1, m_y + 1) &&
                         cells.At(m_slideX - 1, m_y + 1) == CELL_TILE;
            m_picture->z = m_layer->CellToScreen(m_slideX - 1, below ? m_y + 1 : m_y).z - 0.001;
            --m_slideX;
        }
    }
    // Levels above 255 would draw a silhouette: the fade stops at invisible.
    const int level = std::min(m_fade, 255);
    m_picture->SetLevel(level);
    if (m_shadow) m_shadow->SetLevel(level);
    if (m_body) m_body->SetPos(m_picture->x, m_picture->y, m_picture->z + 0.002);
    m_fade += 10;
    // The body uses the raised value and so fades one step of 10 ahead of the picture.
    if (m_body) m_body->SetLevel(std::min(m_fade, 255));
    // A slide starting from the 50 set in MakeLooks ends on call 21, when the fade reaches 260;
    // from the 0 left by ResetVisual it takes 26 calls. Sparkles end above, when the particles run
    // out.
    if (m_effect == EffectSlide) return m_fade >= 255;
    return false;
}

// Works from the body's position, so the body has to be placed first.
void CDie::PlaceShadow() {
    if (!m_shadow || !m_body) return;
    const CMahJongCfg* cfg = Cfg();
    int dx = cfg ? cfg->m_shadow_dx : 0, dy = cfg ? cfg->m_shadow_dy : 0;
    m_shadow->SetPos(m_body->x + dx, m_body->y + dy, m_body->z + 0.03);
}

void CDie::PlaceAroundPicture() {
    if (!m_picture) return;
    if (m_body) m_body->SetPos(m_picture->x, m_picture->y, m_picture->z + 0.002);
    m_highlight->SetPos(m_picture->x, m_picture->y, m_picture->z + 0.001);
    PlaceShadow();
}

void CDie::ResetVisual() {
    DropParticles();
    m_highlight->SetFrame(0);
    m_highlightLevel = 255;
    m_highlight->SetLevel(m_highlightLevel);
    m_blinkPhase = 0;
    m_selected = false;
    if (m_picture) {
        m_picture->stopped = true;
        m_picture->moving = false;
        m_fade = 0;
        m_picture->SetLevel(0);
        // The position is computed afresh from the cell, since a slide has moved the picture away
        // from it.
        if (m_layer) {
            OPoint3 p = m_layer->CellToScreen(m_x, m_y);
            m_picture->SetPos(p.x, p.y, p.z);
        }
    }
    if (m_body) m_body->SetLevel(0);
    PlaceAroundPicture();
    ClearHighlight();
    Sort();
}

// Exchanges cell, layer and screen position while each tile keeps its face and picture. The grid
// marks are not touched: two cells that both held a tile still do.
void CDie::SwapPlaceWith(CDie& other) {
    if (&other == this) return;
    std::swap(m_x, other.m_x);
    std::swap(m_y, other.m_y);
    std::swap(m_layer, other.m_layer);
    if (m_picture && other.m_picture) {
        OPoint3 a(m_picture->x, m_picture->y, m_picture->z);
        m_picture->SetPos(other.m_picture->x, other.m_picture->y, other.m_picture->z);
        other.m_picture->SetPos(a.x, a.y, a.z);
    }
    // The body's look comes from the layer, so after the exchange each tile gets a new body made
    // from its new layer.
    for (CDie* d : {this, &other}) {
        d->Drop(d->m_body);
        d->m_body = new OClip(d->m_layer ? d->m_layer->Picture() : nullptr);
        d->Add(d->m_body);
        if (d->m_picture) {
            d->m_body->SetPos(d->m_picture->x, d->m_picture->y, d->m_picture->z + 0.002);
            d->m_highlight->SetPos(d->m_picture->x, d->m_picture->y, d->m_picture->z + 0.001);
        }
        d->PlaceShadow();
    }
    Sort();
}

// The caller owns the result, which is not null: a missing source, a negative index or an absent
// frame gives an empty clip.
OClip* NewFramePicture(const OClip* source, int frame) {
    OClip* clip = new OClip();
    if (source && frame >= 0)
        if (const OBitmap* f = source->GetFrameBitmap(frame)) clip->AddFrame(new OBitmap(f));
    return clip;
}

// Takes ownership of the new picture and copies position, speed, visibility and level from the old
// one before dropping it, so a change in mid-slide carries on. A null argument keeps the old
// picture.
void CDie::ReplacePicture(OClip* picture) {
    if (!picture) return;
    if (m_picture) {
        picture->SetPos(m_picture->x, m_picture->y, m_picture->z);
        picture->vx = m_picture->vx;
        picture->vy = m_picture->vy;
        picture->vz = m_picture->vz;
        picture->visible = m_picture->visible;
        if (m_picture->level >= 0) picture->SetLevel(m_picture->level);
    }
    picture->stopped = true;
    picture->moving = false;
    Drop(m_picture);
    m_picture = picture;
    Add(m_picture);
}

CGameDie::CGameDie(int face, int x, int y, CFieldLayer* layer, OEngine* scene, OClip* hoverMarker)
    : CDie(x, y, layer, scene, hoverMarker) {
    MakeLooks(face, ClassicTileSet(Cfg()));
}

// Overwrites the clip pointers without dropping what they held, so it must run on a tile that has
// no picture, body or shadow yet.
void CDie::MakeLooks(int face, const OClip* tileSet) {
    m_face = face;
    CMahJongCfg* cfg = Cfg();
    m_picture = NewFramePicture(tileSet, face);
    m_body = new OClip(m_layer ? m_layer->Picture() : nullptr);
    m_picture->stopped = true;
    m_picture->moving = false;
    m_fade = 50;
    OPoint3 p = m_layer ? m_layer->CellToScreen(m_x, m_y) : OPoint3();
    m_picture->SetPos(p.x, p.y, p.z);
    m_body->SetPos(p.x, p.y, p.z + 0.002);
    // With shadows off m_shadow is left unset, which is why the other methods test it before use.
    if (cfg && cfg->m_shadow_on) {
        m_shadow = new OClip(&cfg->m_shadow_clip);
        PlaceShadow();
    }
    if (m_scene) {
        Add(m_picture);
        Add(m_body);
        Add(m_shadow);
        Sort();
    }
}

}  // namespace NMahJong
