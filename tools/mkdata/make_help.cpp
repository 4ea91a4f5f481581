// The help text: data-src/help/hilfe.txt (mark-up, UTF-8) becomes mahjong.hhh,
// the same text in Windows-1252 enciphered with the help key, after its
// pictures (clp/help/) are drawn. A text with characters outside
// Windows-1252, unknown tags, missing pictures or a word wider than the help
// view is refused.
#include <cstdio>

#include "engine/OClip.h"
#include "engine/OFile.h"
#include "engine/OKeyedFile.h"
#include "engine/OKeys.h"
#include "engine/OUtil.h"
#include "interface/HelpView.h"
#include "tools/lib/HelpCheck.h"
#include "tools/mkdata/ArtFamilies.h"

namespace {

constexpr size_t kMaxSource = 1 << 20;
constexpr int kScreenWidth = 800;

bool MakeHelp(const mkdata::Context& ctx) {
    if (!mkart::WriteFamily(ctx, "help", "Help pictures")) return false;
    const std::string source = ctx.source + "/help/hilfe.txt";
    std::string utf8;
    if (!ReadWholeFile(source, utf8, kMaxSource)) {
        std::fprintf(stderr, "help: cannot read %s\n", source.c_str());
        return false;
    }
    std::vector<std::string> faults;
    const std::string text = helpcheck::To1252(utf8, faults);
    for (const std::string& f : helpcheck::CheckMarkup(text, ctx.out)) faults.push_back(f);
    // The view's text width follows from the track picture the screen uses.
    OClip track;
    char trackPath[32];
    std::snprintf(trackPath, sizeof trackPath, "clp/but%d.clp", NHelpView::TrackPicture);
    if (!track.Load(ctx.Path(trackPath).c_str())) {
        faults.push_back(std::string("cannot read the track picture ") + trackPath);
    } else {
        const int width = NHelpView::TextWidth(kScreenWidth, track.width);
        for (const std::string& f : helpcheck::CheckLayout(text, ctx.out, width)) faults.push_back(f);
    }
    for (const std::string& f : faults) std::fprintf(stderr, "help: %s: %s\n", source.c_str(), f.c_str());
    if (!faults.empty()) return false;
    OSrand(1);  // the cipher's filler bytes: the same file on every run
    if (!WriteKeyedFile(ctx.Path(NHelpView::FileName), text, OKeys::Help)) {
        std::fprintf(stderr, "help: cannot write %s\n", NHelpView::FileName);
        return false;
    }
    return true;
}

// After the widgets: the check reads the track picture.
mkdata::MakerRegistration reg("help", 30, MakeHelp);

}  // namespace
