#include "game/CSelectMJ.h"

#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/OBitmap.h"
#include "engine/OClip.h"
#include "engine/OClipControl.h"
#include "engine/OSound.h"
#include "game/CMahJongCfg.h"
#include "game/CShufGameField.h"
#include "game/SLayout.h"
#include "interface/AFramedWnd.h"
#include "interface/CBubleButton.h"
#include "interface/CLabel.h"
#include "interface/CQuestionWnd.h"
#include "interface/SharedResources.h"
#include "interface/SoundIds.h"

namespace NMahJong {

namespace {

constexpr const char* kTitle = "MahJong w\xe4hlen";
constexpr const char* kQuestionTitle = "L\xf6schung best\xe4tigen";
constexpr const char* kQuestionText = "Willst du diese Datei wirklich l\xf6schen?";
constexpr int kBackground = 0x696969;
constexpr int kPreviewBackground = 0xa1a269;
// One step below kPreviewBackground in each colour channel, so plain board background does not
// match the transparent key.
constexpr int kPreviewKey = 0xa0a168;
constexpr int kPreviewX = 110, kPreviewY = 35, kPreviewZ = -10;
constexpr int kButtonMargin = 20, kBottomMargin = 10, kArrowMargin = 30, kButtonGap = 4;
constexpr int kTitleY = 10, kTitleZ = -30, kFrameZ = 10;

double LabelHeight(const CLabel* label) { return label->GetEndPos().y - label->GetPos().y; }

// A screen off the stack keeps its slot empty: take it off when deleted open.
void LeaveSlot(OEngine* screen) {
    // A screen that is not the one in its slot changes nothing here, so the slot is rewritten only
    // by its current occupant.
    OEngine** slot = screen ? screen->ActiveSlot() : nullptr;
    if (slot && *slot == screen) *slot = screen->Previous();
}

}  // namespace

CSelectMJ::CSelectMJ(int index, CMahJongCfg* cfg, std::vector<std::string>* layouts, OWindow* window, int x,
                     int y, int w, int h)
    : AMyEngine(window, x, y, w, h), m_index(index), m_layouts(layouts), m_cfg(cfg) {
    m_delete = MakeButton("L\xf6schen");
    m_cancel = MakeButton("Abbrechen");
    m_cancel->SetPos(w - kButtonMargin - m_cancel->GetWidth(), h - kBottomMargin - LabelHeight(m_cancel), 0);
    m_ok = MakeButton("Ok");
    m_ok->SetPos(kButtonMargin, h - kBottomMargin - LabelHeight(m_ok), 0);
    // Centred; where that would touch a neighbour, centred in the gap
    // between "Ok" and "Abbrechen".
    int deleteX = (w - m_delete->GetWidth()) / 2;
    const int okRight = static_cast<int>(m_ok->GetEndPos().x), cancelLeft = static_cast<int>(m_cancel->GetPos().x);
    if (deleteX < okRight + kButtonGap || deleteX + m_delete->GetWidth() > cancelLeft - kButtonGap)
        deleteX = (okRight + cancelLeft - m_delete->GetWidth()) / 2;
    m_delete->SetPos(deleteX, h - kBottomMargin - LabelHeight(m_delete), 0);

    const bool several = m_layouts && m_layouts->size() >= 2;
    m_next = new OClipButton();
    m_next->Load("clp/bs/p.clp");
    m_next->SetPos(w - kArrowMargin - m_next->width, h / 2, 0);
    m_next->SetFrame(0);
    m_next->visible = several;
    AddControl(m_next);
    m_previous = new OClipButton();
    m_previous->Load("clp/bs/n.clp");
    m_previous->SetPos(kArrowMargin, h / 2, 0);
    m_previous->SetFrame(0);
    m_previous->visible = several;
    AddControl(m_previous);

    m_frame = new OClip();
    m_frame->Load("clp/jp1.clp");
    m_frame->SetPos(0, 0, kFrameZ);
    AddClip(m_frame);

    m_preview_screen = new AMyEngine(window, 0, 0, CMahJongCfg::kScreenW, CMahJongCfg::kScreenH);
    m_preview_screen->SetBackgroundColor(kPreviewBackground);
    m_preview_screen->SetRedrawMode(RedrawDirtyRects);
    m_preview_screen->SetBlit(false);
    m_preview_screen->Activate(nullptr);

    const SBubbleTemplates& t = TheTitleBubble;
    m_title = new CLabel(this, TheGlyphFonts[0], 0, nullptr, t.left, t.right, t.piece,
                         static_cast<unsigned>(std::strlen(kTitle)));
    m_title->SetText(kTitle, 0, 0, 0, 0);
    m_title->SetPos((w - m_title->GetWidth()) / 2, kTitleY, kTitleZ);
    AddWidget(m_title);

    m_unreadable = new CLabel(this, TheGlyphFonts[1], 0, nullptr, nullptr, nullptr, nullptr, 0);
    m_unreadable->SetText(kUnreadableText, 0, 0, 0, 0);
    m_unreadable->SetPos(kPreviewX + (kPreviewW - m_unreadable->GetWidth()) / 2,
                         kPreviewY + (kPreviewH - LabelHeight(m_unreadable)) / 2, kTitleZ);
    m_unreadable->Hide();
    AddWidget(m_unreadable);

    UpdateDeleteButton();
    Refresh();

    const int qw = cfg ? cfg->m_question_wnd_w : 0, qh = cfg ? cfg->m_question_wnd_h : 0;
    m_question = new CQuestionWnd(cfg ? &cfg->QuestionBackground() : nullptr, window,
                                  CMahJongCfg::CenteredX(cfg ? cfg->m_question_wnd_x : -1, qw),
                                  CMahJongCfg::CenteredY(cfg ? cfg->m_question_wnd_y : -1, qh), qw - 5, qh - 5);
    m_question->Setup(true, true, kQuestionTitle, kQuestionText);
    SortClips();
}

CSelectMJ::~CSelectMJ() {
    // The question comes first: while it is open it occupies the slot, and LeaveSlot(this) would
    // find another screen there and do nothing. Each LeaveSlot also has to run before its screen
    // is gone, as it reads the slot from it.
    LeaveSlot(m_question);
    delete m_question;
    LeaveSlot(this);
    delete m_preview_screen;
}

// One bubble piece per character: a bubble with fewer pieces cuts its text.
CBubleButton* CSelectMJ::MakeButton(const char* text) {
    const SBubbleTemplates& b = TheButtonBubble;
    auto* button = new CBubleButton(this, TheGlyphFonts[1], 0, nullptr, b.left, b.right, b.piece,
                                    static_cast<unsigned>(std::strlen(text)), true);
    button->SetText(text, 0, 0, 0, 0);
    AddWidget(button);
    return button;
}

const std::string* CSelectMJ::CurrentPath() const {
    // Covers a missing list, an empty one and an index out of range. The pointer leads into the
    // shared vector, so it must not be kept across an erase.
    if (!m_layouts || m_index < 0 || m_index >= static_cast<int>(m_layouts->size())) return nullptr;
    return &(*m_layouts)[m_index];
}

void CSelectMJ::UpdateDeleteButton() {
    const std::string* path = CurrentPath();
    if (path && IsOwnLayoutName(*path)) m_delete->Show();
    else m_delete->Hide();
}

OBitmap* CSelectMJ::MakePreview(const OBitmap* board, int w, int h) {
    // A side of 2 would leave no pixels between the two border lines; the smallest accepted side,
    // 3, scales the board to 1.
    if (w <= 2 || h <= 2) return nullptr;
    OBitmap* picture = ScaleBitmap(board, w - 2, h - 2);
    if (!picture) return nullptr;
    for (int x = 0; x < w; ++x) {
        picture->SetPixel(x, 0, kPreviewKey);
        picture->SetPixel(x, h - 1, kPreviewKey);
    }
    for (int y = 0; y < h; ++y) {
        picture->SetPixel(0, y, kPreviewKey);
        picture->SetPixel(w - 1, y, kPreviewKey);
    }
    picture->SetColorKey(kPreviewKey);
    return picture;
}

void CSelectMJ::Refresh() {
    if (m_preview) {
        RemoveClip(m_preview, true);
        m_preview = nullptr;
    }
    m_readable = false;
    m_unreadable->Hide();
    const std::string* path = CurrentPath();
    if (!path || !m_preview_screen->BackBuffer()) return;
    OBitmap* picture = nullptr;
    {
        int score = 0;
        CShufGameField board(m_cfg, m_preview_screen, *path, &score);
        // The preview is of this file: no other layout stands in for it.
        board.SetFallback(false);
        board.StartNewGame();
        m_readable = board.GetDieCount() > 0;
        if (m_readable) {
            m_preview_screen->SortClips();
            m_preview_screen->FullRedraw();
            picture = MakePreview(m_preview_screen->BackBuffer(), kPreviewW, kPreviewH);
        }
    }
    if (!m_readable) m_unreadable->Show();
    if (!picture) return;
    m_preview = new OClip();
    m_preview->AddFrame(picture);
    m_preview->SetPos(kPreviewX, kPreviewY, kPreviewZ);
    AddClip(m_preview);
    SortClips();
}

void CSelectMJ::Activate(OEngine** activeSlot) {
    SetBackgroundColor(kBackground);
    // Shadows are made only when the screen is not yet on the stack, and any earlier strips are
    // removed first, so they never pile up. They are built from the screen now in the slot, hence
    // before the base activation.
    if (activeSlot && !IsOnStack(activeSlot)) {
        RemoveShadowStrips(*this, m_bottom_shadow, m_right_shadow);
        SShadowStrips strips = AddShadowStrips(*this, *activeSlot);
        m_bottom_shadow = strips.bottom;
        m_right_shadow = strips.right;
        SortClips();
    }
    AMyEngine::Activate(activeSlot);
}

void CSelectMJ::Step(int by) {
    const int count = m_layouts ? static_cast<int>(m_layouts->size()) : 0;
    if (count == 0) return;
    // Adding count before the second remainder keeps the index from going negative: from 0 by -1
    // in a list of 3, -1 + 3 gives 2, the last entry.
    m_index = ((m_index + by) % count + count) % count;
    UpdateDeleteButton();
    Refresh();
    TheSound.Play(SoundClick, false);
}

void CSelectMJ::OnCommand(CLabel* widget) {
    if (!widget) return;
    if (widget == m_cancel) {
        Result = Cancelled;
        Deactivate(Cancelled);
    } else if (widget == m_ok) {
        // A layout that cannot be read is not chosen: its message stays.
        if (CurrentPath() && !m_readable) return;
        // Nothing to choose from an empty list.
        Result = CurrentPath() ? Chosen : Cancelled;
        Deactivate(Result);
    } else if (widget == m_delete) {
        // The chooser's question has no shadows.
        m_question->SetShadows(false);
        if (CurrentPath() && ActiveSlot()) m_question->Activate(ActiveSlot());
    }
}

void CSelectMJ::OnCommand(OClip* control) {
    if (control == m_next && m_next->visible) Step(1);
    else if (control == m_previous && m_previous->visible) Step(-1);
}

void CSelectMJ::OnChildClosed(OEngine* child, int answer) {
    if (child != m_question) return;
    // Both screens are redrawn whatever the answer was, even when nothing gets deleted.
    FullRedraw();
    m_preview_screen->FullRedraw();
    const std::string* path = CurrentPath();
    if (answer != CQuestionWnd::AnswerOk || !path) return;
    // Only the player's own layouts are ever deleted; a failure is not
    // reported, and the entry leaves the list either way.
    if (IsOwnLayoutName(*path)) {
        std::error_code error;
        // The overload with an error code reports a failure there instead of throwing, so the list
        // is updated regardless.
        std::filesystem::remove(*path, error);
    }
    // Invalidates `path`, so the file had to be removed first. The index now names the entry that
    // followed the deleted one.
    m_layouts->erase(m_layouts->begin() + m_index);
    if (m_layouts->empty()) {
        Result = Cancelled;
        Deactivate(Cancelled);
        return;
    }
    // Deleting the last entry wraps to the first: index 2 of 3 layouts leaves 2, so the index
    // becomes 0.
    if (m_index >= static_cast<int>(m_layouts->size())) m_index = 0;
    UpdateDeleteButton();
    Refresh();
}

}  // namespace NMahJong
