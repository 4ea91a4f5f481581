// One tile on a board: its face, its origin cell and layer, and the sprites
// that show it (picture, body, drop shadow, highlight, removal particles). It
// answers whether it is free and whether it matches a face, and runs its own
// looks: hover, selection, hint blink, the removal effects, the reset after an
// undo and the exchange of places for reshuffles.
//
// Sprites live on the scene (when there is one); the tile removes and deletes
// them itself. Depths from the picture's z (smaller is in front): highlight
// + 0.001, body + 0.002, shadow the body's + 0.03, hover marker the body's - 2.
#pragma once

#include <vector>

class CFieldLayer;
class CMahJongCfg;
class OClip;
class OEngine;

namespace NMahJong {

class CDie {
public:
    enum EEffect : unsigned char { EffectSparkles = 0, EffectSlide = 1 };

    // Face 0 and no picture: the subclass makes the picture and the body.
    CDie(int x, int y, CFieldLayer* layer, OEngine* scene, OClip* hoverMarker);
    virtual ~CDie();
    CDie(const CDie&) = delete;
    CDie& operator=(const CDie&) = delete;

    // The point lies on the picture (bounds included).
    bool HitTest(double x, double y) const;
    // Not covered from above and not blocked on both sides at once.
    bool IsFree() const;
    bool Matches(int otherFace) const;
    // Whether two faces match: equal faces below 34, or faces of one bonus group.
    static bool FacesMatch(int a, int b);

    void SetHover(bool on);
    // Selects a free tile (sound 2, true) or refuses a blocked one (sound 6,
    // false); off drops the highlight and answers false.
    bool Select(bool on);
    // One step of the hint blink; nothing while the tile is selected.
    void BlinkHint(int elapsedMs);
    // Drops the highlight and clears the tile's cells.
    void RemoveFromGrid();
    void MarkInGrid();
    void SetVisible(bool on);
    void StartRemoval();
    // One step of the removal effect; true when it has finished.
    bool StepRemoval();
    // The normal look at the tile's own place.
    void ResetVisual();
    // Exchanges places, layers and bodies with the other tile; faces stay.
    void SwapPlaceWith(CDie& other);
    // Takes a new picture (owned) at the old one's place, velocity and
    // visibility; the old one is removed and deleted.
    void ReplacePicture(OClip* picture);

    int GetFace() const { return m_face; }
    int GetX() const { return m_x; }
    int GetY() const { return m_y; }
    CFieldLayer* GetLayer() const { return m_layer; }
    OClip* GetPicture() const { return m_picture; }
    OClip* GetBody() const { return m_body; }
    OClip* GetShadow() const { return m_shadow; }
    OClip* GetHighlight() const { return m_highlight; }
    const std::vector<OClip*>& GetParticles() const { return m_particles; }
    bool IsSelected() const { return m_selected; }
    bool IsRemoving() const { return m_removing; }
    int GetEffect() const { return m_effect; }
    int GetHighlightLevel() const { return m_highlightLevel; }
    int GetBlinkPhase() const { return m_blinkPhase; }
    int GetFade() const { return m_fade; }
    void SetSelectedLevel(int level) { m_selectedLevel = level; }
    void SetLevelStep(int step) { m_levelStep = step; }

    // Bound on the passes of the sparkle effect's particle loop.
    static constexpr int kMaxSparklePasses = 20;

protected:
    // The settings the tiles read: TheGameCfg, else those of the layer.
    CMahJongCfg* Cfg() const;
    // The looks of a tile of `face` drawn from frame `face` of the tile set:
    // picture, body and shadow at the tile's cell, added to the scene.
    void MakeLooks(int face, const OClip* tileSet);
    // Removes the sprite from the scene and deletes it; null is ignored.
    void Drop(OClip*& clip);
    void Add(OClip* clip);
    void Sort();
    // Puts the body, shadow and highlight where the picture is.
    void PlaceAroundPicture();
    void PlaceShadow();
    void LoadHighlight();
    void ClearHighlight();
    void DropParticles();
    void StartSparkles();

    OEngine* m_scene;
    OClip* m_hoverMarker;
    OClip* m_body = nullptr;
    OClip* m_picture = nullptr;
    OClip* m_shadow = nullptr;
    int m_selectedLevel = 170;
    int m_levelStep = 2;
    bool m_removing = false;
    int m_face = 0;
    int m_x;
    int m_y;
    CFieldLayer* m_layer;
    int m_fade = 50;
    bool m_selected = false;
    int m_blinkPhase = 0;
    int m_slideX = 0;
    int m_highlightLevel = 255;
    OClip* m_highlight;
    unsigned char m_effect = EffectSparkles;
    std::vector<OClip*> m_particles;
};

// A new clip of one frame sharing the pixels of frame `frame` of source; an
// empty clip when there is no such frame.
OClip* NewFramePicture(const OClip* source, int frame);

// The classic tile: its picture is frame `face` of the current classic tile set.
class CGameDie : public CDie {
public:
    CGameDie(int face, int x, int y, CFieldLayer* layer, OEngine* scene, OClip* hoverMarker);
};

}  // namespace NMahJong
