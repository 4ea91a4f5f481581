// A fresh folder under the system's temporary folder, removed with the object.
#pragma once

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <random>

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
    // Writes a file below the folder, making its folders.
    void Write(const std::string& rel, const std::string& bytes) const {
        std::filesystem::path p = path_ / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
    }
    static std::string ReadAll(const std::string& path) {
        std::ifstream f(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }

private:
    std::filesystem::path path_;
};
