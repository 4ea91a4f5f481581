/*
 * Keeps the screen's widget list and passes ticks and mouse events through it before the base
 * class handles its sprites and controls. The event methods go through ForEachWidget, which copes
 * with a list that changes during the walk. widgets_ and serials_ run in parallel, so every change
 * to one must be made to the other at the same index.
 */
#include "interface/AMyEngine.h"

#include <algorithm>
#include <utility>

#include "engine/OSound.h"
#include "interface/CLabel.h"
#include "interface/SoundIds.h"

AMyEngine::AMyEngine(OWindow* owner, int x, int y, int w, int h) : OEngine(owner, x, y, w, h) {}

// Widgets are deleted here, while the base part of the screen that holds their sprites still
// exists.
AMyEngine::~AMyEngine() { RemoveAllWidgets(true); }

bool AMyEngine::HasWidget(const CLabel* widget) const {
    return widget && std::find(widgets_.begin(), widgets_.end(), widget) != widgets_.end();
}

void AMyEngine::AddWidget(CLabel* widget) {
    if (!widget || HasWidget(widget)) return;
    widgets_.push_back(widget);
    serials_.push_back(nextSerial_++);
}

void AMyEngine::RemoveWidget(CLabel* widget, bool del) {
    auto it = std::find(widgets_.begin(), widgets_.end(), widget);
    if (!widget || it == widgets_.end()) return;
    size_t i = static_cast<size_t>(it - widgets_.begin());
    widgets_.erase(it);
    serials_.erase(serials_.begin() + static_cast<std::ptrdiff_t>(i));
    if (del) delete widget;
}

void AMyEngine::RemoveAllWidgets(bool del) {
    // The list is emptied before the first delete, so a destructor that asks this screen about its
    // widgets finds none half deleted.
    std::vector<CLabel*> list = std::move(widgets_);
    widgets_.clear();
    serials_.clear();
    if (del) {
        for (CLabel* w : list) delete w;
    }
    OEngine::RemoveAll(del);
}

// Walks a snapshot of the list; an entry is called only while the same
// addition of it is still listed, so widgets removed (or deleted) by an
// earlier call are skipped and widgets added meanwhile wait for the next walk.
template <class F>
void AMyEngine::ForEachWidget(F f) {
    if (widgets_.empty()) return;
    // If a handler removes B (serial 2) and adds it again, B now has serial 3 and is skipped in
    // this walk. The same test catches a new widget that happens to get a deleted one's address.
    std::vector<CLabel*> widgets = widgets_;
    std::vector<uint64_t> serials = serials_;
    for (size_t i = 0; i < widgets.size(); ++i) {
        bool listed = false;
        for (size_t j = 0; j < widgets_.size(); ++j) {
            if (widgets_[j] == widgets[i]) {
                listed = serials_[j] == serials[i];
                break;
            }
        }
        if (listed) f(widgets[i]);
    }
}

void AMyEngine::Tick(int elapsedMs) {
    ForEachWidget([&](CLabel* w) { w->Tick(elapsedMs); });
    OEngine::Tick(elapsedMs);
}

OClip* AMyEngine::OnMouseMove(int x, int y) {
    // Widgets work in coordinates relative to this screen, while the base call gets the original
    // ones.
    int lx = x - X(), ly = y - Y();
    ForEachWidget([&](CLabel* w) { w->OnMouseMove(lx, ly, false); });
    return OEngine::OnMouseMove(x, y);
}

OClip* AMyEngine::OnLButtonDown(int x, int y) {
    int lx = x - X(), ly = y - Y();
    ForEachWidget([&](CLabel* w) {
        if (w->OnLButtonDown(lx, ly)) TheSound.Play(SoundClick, false);
    });
    return OEngine::OnLButtonDown(x, y);
}

OClip* AMyEngine::OnLButtonUp(int x, int y) {
    int lx = x - X(), ly = y - Y();
    ForEachWidget([&](CLabel* w) {
        if (w->OnLButtonUp(lx, ly)) TheSound.Play(SoundClick, false);
    });
    return OEngine::OnLButtonUp(x, y);
}
