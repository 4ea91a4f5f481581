// The rich-text viewer: a sprite whose one frame shows a text written in a
// small mark-up of blank-separated words and tags, filled into lines of the
// sprite's width, aligned, with optional shadows and pictures, scrollable by
// whole lines or by pixels.
//
// Mark-up (tags are compared lower-cased and are words of their own; the
// parser cuts them out of the text first):
//   <br>  end of paragraph          <tab>, a typed tab  a tab word (5 blanks wide)
//   <b> </b> <i> </i> <u> </u>     bold, italic, underline on / off
//   <sh> </sh>                      shadow on / off     <normal>  all flags off
//   <font_size_N> </font_size>      size N points (6..72; 0 or no number: no change) / the start size
//   <inverse>                       text and background colours swapped
//   <left> <right> <center> <justify> <left_clip> <right_clip>   alignment
//   <add_jpeg_NAME_FILE> <add_clip_NAME_FILE>   declares picture NAME from a file
//   <pic_up_NAME> <pic_down_NAME> <pic_center_NAME>   places picture NAME
// Anything else in angle brackets is an ordinary word.
//
// Ownership: the viewer owns its lines (each owns its words), the frame
// bitmap (as the sprite's frame) and every picture a declaration loaded; the
// pictures entered with AddPicture stay the caller's.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/OBitmap.h"
#include "engine/OClip.h"

// One word after parsing: text or a picture, with the fonts it was read in.
struct AScrollWord {
    bool isPicture = false;
    std::string text;  // a picture's name for a picture
    OFont font;
    OFont shadowFont;
    int width = 0;
    bool shadow = false;
    int height = 0;  // measured with the word's font (a picture: its height)
};

// One laid-out line.
struct AScrollString {
    virtual ~AScrollString() = default;

    std::vector<std::unique_ptr<AScrollWord>> words;
    int width = 0;   // the start indent plus, per word, its width and a blank
    int height = 0;  // the tallest word or picture that raised it
    int align = 0;   // AScrollText::Align
    bool lastOfParagraph = false;
    bool firstOfParagraph = false;
    bool inverse = false;
    int pictureMode = 2;  // 0 top, 1 bottom, 2 middle
    bool pictureIsLower = false;
    int indent = 0;  // x of the first word before alignment
    int gap = 0;     // added after every word of non-zero width
};

class AScrollText : public OClip {
public:
    enum Align : int { Left = 0, Justify = 1, Centre = 2, LeftClip = 3, Right = 4, RightClip = 5 };
    static constexpr int MinFontSize = 6, MaxFontSize = 72;
    static constexpr int TabBlanks = 5;
    // The picture that stands in for a declared file that cannot be read.
    static constexpr int PlaceholderSize = 10, PlaceholderColour = 0xFF0000;

    // Without a font: "Arial" 16 points bold, text 0x004129 on 0xFFFFFF.
    AScrollText(const OFont* font, int x, int y, int w, int h, const std::string& text = "", int align = Left,
                bool shadow = false, int shadowColour = 0);
    ~AScrollText() override;

    void SetFonts(const OFont& font, int shadowColour);
    void GetFont(OFont* out) const { *out = font_; }
    int GetShadowColour() const { return shadowFont_.color; }
    void SetShadow(bool on) { shadowOn_ = on; }
    bool GetShadow() const { return shadowOn_; }

    // Parses the mark-up and appends its lines; append false deletes every
    // line and empties the source text first (the pictures stay).
    void Parse(std::string text, int align, bool append);
    // A new frame of w x h, and the source text parsed again into lines of
    // the new width (each text with the alignment it came with), drawn from
    // the first line.
    void Resize(int w, int h);
    // Enters a picture under the name unless the name is taken. Not owned.
    void AddPicture(const std::string& name, OBitmap* picture);
    // Draws the lines from line pos, or from pixel pos in pixel mode.
    void Render(int pos, bool pixelMode);
    void ClearFrame();
    void Clear();     // deletes every line
    void ClearAll();  // ClearFrame, forgets every picture (deleting the owned ones), Clear

    // Lines that fit below line `first` (see ATextBox for its use in scrolling).
    int LinesFitting(int first) const;
    // The sum of every line's height and the line spacing.
    int TotalHeight() const;

    int LineCount() const { return static_cast<int>(lines_.size()); }
    const AScrollString* Line(int i) const;
    // An inverse line is drawn with text and background colour swapped, its
    // gaps filled with the swapped background.
    void SetLineInverse(int i, bool on);
    const std::string& SourceText() const { return source_; }
    OBitmap* FrameBitmap() const { return frame_; }
    bool HasPicture(const std::string& name) const { return pictures_.count(name) != 0; }
    OBitmap* Picture(const std::string& name) const;
    int LineSpacing() const { return lineSpacing_; }

private:
    struct Paragraph;
    int BlankWidth(const OFont& f) const;
    void Measure(const OFont& f, const std::string& text, int* w, int* h) const;
    // Applies a tag; false when the word is no tag.
    bool ApplyTag(const std::string& word, const OFont& startFont, int& align);
    void Declare(const std::string& word, bool jpeg);
    void FillParagraph(const std::string& paragraph, const OFont& startFont, int& align);
    void DrawLine(const AScrollString& line, int y);
    // Fills room between the words of an inverse line with the swapped background of font f.
    void FillInverse(int x, int y, int w, int h, const OFont& f);
    void DrawText(const std::string& text, const OFont& f, int x, int y, int edge);

    OBitmap* frame_ = nullptr;
    OFont font_;
    OFont shadowFont_;
    std::map<std::string, OBitmap*> pictures_;
    std::vector<OBitmap*> owned_;
    std::vector<std::unique_ptr<AScrollString>> lines_;
    bool shadowOn_ = false;
    int shadowX_ = 1, shadowY_ = 1;
    int lineSpacing_ = 2;
    std::string source_;
    // The texts of the source with the alignment each was parsed with, for Resize.
    std::vector<std::pair<std::string, int>> sourceParts_;
};
