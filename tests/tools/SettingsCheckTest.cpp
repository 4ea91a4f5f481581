// The generator's check of the settings source.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/OPropertyFile.h"
#include "platform/Platform.h"
#include "support/TempDir.h"
#include "tools/lib/SettingsCheck.h"

namespace {

// The source is kept as UTF-8 and converted to code page 1252 before it is parsed.
std::string Source() {
    return plat::Utf8To1252(TempDir::ReadAll(std::string(TAMAREL_SOURCE_DIR) + "/data-src/settings/mahjong.cfg.txt"));
}

// EXPECT is used because ASSERT cannot return from a function with a result; after a parse error
// the check still runs on whatever was read.
std::vector<std::string> Faults(const std::string& text) {
    OPropertyFile props;
    EXPECT_EQ(props.Parse(text), 0);
    return settings::CheckSettingsText(props);
}

}  // namespace

TEST(SettingsCheck, TheShippedSourceIsSound) {
    std::string text = Source();
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(Faults(text), std::vector<std::string>{});
}

TEST(SettingsCheck, NamesEachFault) {
    struct Case {
        const char* added;  // appended to the source; a later value replaces the earlier
        const char* fault;
    };
    const Case cases[] = {
        {"m_vmenu = [4 563]", "m_vmenu: \"[4 563]\" is not a position [x y z]"},
        {"m_vmenu = [4 563 -10 2]", "m_vmenu: \"[4 563 -10 2]\" is not a position [x y z]"},
        {"m_vmenu = 4", "m_vmenu: \"4\" is not a position [x y z]"},
        {"m_hint = 20s", "m_hint: \"20s\" is not a whole number"},
        {"m_kind = yes", "m_kind: \"yes\" is not a whole number"},
        {"layer_pos_x = 1e3", "layer_pos_x: \"1e3\" is not a decimal number"},
        {"m_game = clp/gb2.clp", "m_game: \"clp/gb2.clp\" is not a quoted string"},
        {"m_vmenue = [4 563 -10]", "m_vmenue: not a key of the settings"},
        {"Game = {\n m_hint = 5\n}", "Game.m_hint: not a key of the settings"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.added);
        // Comparing with a one-element list demands the named fault and no other. The source's own
        // value for the same key must therefore not be reported beside the appended one, and the
        // remaining keys must stay without fault.
        EXPECT_EQ(Faults(Source() + "\n" + c.added + "\n"), std::vector<std::string>{c.fault});
    }
    // Accepted forms.
    for (const char* fine : {"m_hint = 0x4E20", "layer_pos_x = -68.5", "m_vmenu = [ -1  5 6 ]", "m_game = \"a\\\"b\""}) {
        SCOPED_TRACE(fine);
        EXPECT_EQ(Faults(Source() + "\n" + fine + "\n"), std::vector<std::string>{});
    }
}

TEST(SettingsCheck, AMissingKeyIsNamed) {
    std::string text = Source();
    size_t at = text.find("m_vpprev = ");
    ASSERT_NE(at, std::string::npos);
    // The erased range stops before the newline, so the key leaves an empty line and its
    // neighbours are not joined. The ASSERT above matters because erasing at npos would throw.
    text.erase(at, text.find('\n', at) - at);
    EXPECT_EQ(Faults(text), std::vector<std::string>{"m_vpprev: missing"});
    // With no text at all the faults are the missing keys, so this number has to follow when
    // required keys are added or removed.
    EXPECT_EQ(Faults("").size(), 114u);
}
