// A fresh folder under the system's temporary folder, removed with the object.
#pragma once

#include <atomic>
#include <concepts>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <random>
#include <vector>

class TempDir {
public:
    TempDir() {
        static std::atomic<int> serial{0};
        std::random_device rd;
        do {
            path_ = std::filesystem::temp_directory_path() /
                    ("tamarel-test-" + std::to_string(rd()) + "-" + std::to_string(serial++));
        } while (!std::filesystem::create_directories(path_));
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string Path() const { return path_.string(); }
    std::string Path(const std::string& rel) const { return (path_ / rel).string(); }
    // Writes a file below the folder, making its folders; returns its path.
    // Text (a string) or bytes (a vector, also a braced list of bytes).
    template <class Text>
        requires std::convertible_to<const Text&, std::string>
    std::string Write(const std::string& rel, const Text& text) const {
        const std::string bytes = text;
        return Write(rel, std::vector<uint8_t>(bytes.begin(), bytes.end()));
    }
    std::string Write(const std::string& rel, const std::vector<uint8_t>& bytes) const {
        std::filesystem::path p = path_ / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream f(p, std::ios::binary);
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return p.string();
    }
    static std::string ReadAll(const std::string& path) {
        std::ifstream f(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }

private:
    std::filesystem::path path_;
};
