// The application's screen base: a screen that owns a list of widgets (glyph
// labels, bubble buttons) and hands every tick and mouse event to all of them,
// in the order they were added, before its own handling of sprite controls.
//
// A widget that was clicked reports itself through OnCommand(CLabel*); a
// sprite control through OnCommand(OClip*). Screens tell senders apart by
// comparing pointers with the widgets and controls they keep. A subclass that
// overrides one of the two overloads should also write `using
// AMyEngine::OnCommand;` so that the other stays visible.
//
// The widget list may change while events are routed (a command handler may
// add or remove widgets, itself included): a walk calls every widget that was
// listed when it began and is still listed, once, and never one added or
// deleted meanwhile.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/OEngine.h"

class CLabel;

class AMyEngine : public OEngine {
public:
    AMyEngine(OWindow* owner, int x, int y, int w, int h);
    // Deletes every widget (each removes its sprites), then the sprites.
    ~AMyEngine() override;

    void Tick(int elapsedMs) override;
    OClip* OnMouseMove(int x, int y) override;
    // Each widget that takes the press or release plays the click sound.
    OClip* OnLButtonDown(int x, int y) override;
    OClip* OnLButtonUp(int x, int y) override;

    using OEngine::OnCommand;
    // A widget reports a click on itself.
    virtual void OnCommand(CLabel* widget) {}

    // Appends the widget; the screen owns it from then on. Null and a widget
    // already listed are ignored.
    void AddWidget(CLabel* widget);
    // Removes the widget from the list, deleting it when del. A widget not in
    // the list is neither changed nor deleted.
    void RemoveWidget(CLabel* widget, bool del);
    // Deletes every widget in list order when del, empties the list, then
    // removes every sprite and control (OEngine::RemoveAll).
    void RemoveAllWidgets(bool del);

    const std::vector<CLabel*>& Widgets() const { return widgets_; }
    bool HasWidget(const CLabel* widget) const;

private:
    template <class F>
    void ForEachWidget(F f);

    std::vector<CLabel*> widgets_;
    std::vector<uint64_t> serials_;  // per entry: when it was added
    uint64_t nextSerial_ = 1;
};
