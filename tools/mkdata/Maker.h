// The data generator is a list of makers; each writes one part of the game
// folder. A maker registers itself with a static MakerRegistration in its own
// source file of this folder.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace mkdata {

struct Context {
    std::string out;     // the game folder, without trailing '/'
    std::string source;  // the repository's data-src folder
    std::string review;  // where the review pictures go; empty: none are drawn
    // Writes a whole file below out (folders are made); false on failure.
    bool Write(const std::string& relPath, const std::string& bytes) const;
    bool Write(const std::string& relPath, const std::vector<unsigned char>& bytes) const;
    std::string Path(const std::string& relPath) const;  // makes the folders too
};

struct Maker {
    std::string name;
    int order;  // makers run in ascending order, then by name
    std::function<bool(const Context&)> run;
};

std::vector<Maker>& Makers();

struct MakerRegistration {
    MakerRegistration(std::string name, int order, std::function<bool(const Context&)> run) {
        Makers().push_back({std::move(name), order, std::move(run)});
    }
};

}  // namespace mkdata
