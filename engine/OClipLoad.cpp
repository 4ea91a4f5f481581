// Reading clip files into clips.
//
// The whole file is read into memory first, then parsed with every size and
// length checked against what is left before anything is allocated, so a
// truncated or damaged file fails cleanly instead of allocating or reading
// past its end.
#include <cstring>
#include <vector>

#include "engine/OBitmap.h"
#include "engine/OClip.h"
#include "engine/OFile.h"
#include "engine/OJpeg.h"
#include "engine/OKeyedFile.h"
#include "engine/OKeys.h"

namespace {

// 256 MiB, passed to ReadWholeFile as the size limit. It applies only to loads from a path;
// LoadFromMemory takes a buffer of whatever size the caller gives.
constexpr size_t kMaxClipFile = 256u << 20;
constexpr int kMaxFrames = 1000;
constexpr char kMagic[12] = {'m', 'o', 'r', 'v', 'e', 'l', 'i', 'n', ' ', 'c', 'l', 'p'};

// Forward-only cursor over a buffer it does not own, so the buffer must outlive it. p_ and left_
// change together in Skip, whose callers check the length first; a failed read therefore consumes
// nothing.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : p_(data), left_(size) {}
    size_t Left() const { return left_; }
    bool Int(int32_t& v) {
        if (left_ < 4) return false;
        // Assembled byte by byte as little-endian, so host byte order and alignment don't matter.
        // The unsigned shifts keep a high top byte from overflowing a signed int: FF FF FF FF
        // gives -1.
        v = static_cast<int32_t>(uint32_t(p_[0]) | uint32_t(p_[1]) << 8 | uint32_t(p_[2]) << 16 | uint32_t(p_[3]) << 24);
        Skip(4);
        return true;
    }
    // The result points into the buffer itself, with no copy made; null means fewer than n bytes
    // are left.
    const uint8_t* Bytes(size_t n) {
        if (left_ < n) return nullptr;
        const uint8_t* b = p_;
        Skip(n);
        return b;
    }

private:
    void Skip(size_t n) {
        p_ += n;
        left_ -= n;
    }
    const uint8_t* p_;
    size_t left_;
};

// Type 26 is in both tests: its JPEG data is followed by a raw mask of one byte per pixel.
bool IsMasked(int type) { return type == 4 || type == 5 || type == 6 || type == 26; }
bool IsJpeg(int type) { return type == 10 || type == 26; }

// Reads one frame record into a new bitmap (null on failure).
OBitmap* ReadFrame(Reader& in, ODib* shared) {
    int32_t w = 0, h = 0, type = 0;
    if (!in.Int(w) || !in.Int(h) || !in.Int(type)) return nullptr;
    // The product is taken in 64 bits because 65536 x 65536 would wrap to 0 in 32 bits and pass
    // the limit.
    if (w <= 0 || h <= 0 || int64_t(w) * h > kJpegMaxPixels) return nullptr;
    const size_t pixels = size_t(w) * size_t(h);
    // Raw pixels and the mask must be in the file before anything is made.
    size_t need = (IsJpeg(type) ? 8 : pixels * 3) + (IsMasked(type) ? pixels : 0);
    // For a 10 x 4 frame of type 4 this asks for 120 + 40 = 160 bytes. A JPEG frame counts just
    // its two length fields here, as the stored length is not known yet.
    if (in.Left() < need) return nullptr;

    auto* bmp = new OBitmap(w, h, shared);
    if (bmp->Error()) {
        delete bmp;
        return nullptr;
    }
    bool ok = true;
    if (IsJpeg(type)) {
        int32_t plainLength = 0, storedLength = 0;
        // The subtraction cannot wrap: the earlier check covered 8 bytes plus the mask, and the
        // two reads take exactly those 8.
        ok = in.Int(plainLength) && in.Int(storedLength) && storedLength >= 0 && plainLength > 0 &&
             size_t(storedLength) <= in.Left() - (IsMasked(type) ? pixels : 0);
        if (ok) {
            const uint8_t* stored = in.Bytes(size_t(storedLength));
            std::vector<uint8_t> plain(size_t(storedLength) + 10);
            int n = DesDecryptBuffer(stored, storedLength, plain.data(), static_cast<int>(plain.size()),
                                     OKeys::ClipFrame);
            // The decoded picture must match the header's size, since the mask that follows is
            // read and copied as w x h.
            ok = n > 0 && n == plainLength && DecodeJpegMemory(bmp, plain.data(), uint32_t(n)) &&
                 bmp->Width() == w && bmp->Height() == h;
        }
    } else {
        const uint8_t* src = in.Bytes(pixels * 3);
        for (int y = 0; y < h; ++y) std::memcpy(bmp->GetRow(y), src + size_t(y) * w * 3, size_t(w) * 3);
    }
    if (ok && IsMasked(type)) {
        const uint8_t* src = in.Bytes(pixels);
        uint8_t* mask = src ? bmp->CreateMask() : nullptr;
        ok = mask != nullptr;
        // The file's first row is the top row, which the store keeps last.
        for (int y = 0; ok && y < h; ++y) std::memcpy(mask + size_t(h - 1 - y) * w, src + size_t(y) * w, size_t(w));
    }
    if (!ok) {
        delete bmp;
        return nullptr;
    }
    return bmp;
}

}  // namespace

bool OClip::Load(const char* path) {
    std::vector<unsigned char> data;
    if (!path || !ReadWholeFile(path, data, kMaxClipFile)) {
        Clear();
        ResetDefaults();
        SetSharedSection(nullptr);
        return false;
    }
    return LoadFromMemory(data.data(), data.size());
}

bool OClip::LoadFromMemory(const uint8_t* data, size_t size) {
    Clear();
    ResetDefaults();
    SetSharedSection(nullptr);
    Reader in(data, size);
    const uint8_t* magic = in.Bytes(sizeof kMagic);
    int32_t frameCount = 0, subClipCount = 0, shared = 0, reserved = 0;
    if (!magic || std::memcmp(magic, kMagic, sizeof kMagic) != 0) return false;
    if (!in.Int(frameCount) || !in.Int(subClipCount) || !in.Int(shared) || !in.Int(reserved)) return false;
    if (frameCount < 0 || frameCount > kMaxFrames || subClipCount < 0) return false;
    // Each table takes at least its 4-byte count.
    if (size_t(subClipCount) > in.Left() / 4) return false;

    if (shared != 0) {
        // Width is in the high 16 bits and height in the low: 0x028001E0 gives 640 x 480. The
        // unsigned shift keeps widths from 32768 up positive.
        int sw = int(uint32_t(shared) >> 16), sh = shared & 0xFFFF;
        if (sw <= 0 || sh <= 0) return false;
        auto* dib = new ODib(sw, sh);
        if (!dib->Bits()) {
            dib->Release();
            return false;
        }
        SetSharedSection(dib);
        dib->Release();
    }

    std::vector<OBitmap*> frames;
    // Runs parallel to frames: true once a clip has been given that bitmap, after which
    // dropUnplaced must leave it alone.
    std::vector<bool> placed;
    auto dropUnplaced = [&] {
        for (size_t i = 0; i < frames.size(); ++i)
            if (!placed[i]) delete frames[i];
    };
    for (int i = 0; i < frameCount; ++i) {
        OBitmap* f = ReadFrame(in, SharedSection());
        if (!f) {
            dropUnplaced();
            return false;
        }
        frames.push_back(f);
        placed.push_back(false);
    }

    // Without tables the frames go into this clip in file order, with no colour key.
    if (subClipCount == 0) {
        for (size_t i = 0; i < frames.size(); ++i) {
            frames[i]->SetColorKey(-1);
            AddFrame(frames[i]);
            placed[i] = true;
        }
        return true;
    }

    for (int t = 0; t < subClipCount; ++t) {
        int32_t entryCount = 0;
        // An entry is seven 4-byte values, 28 bytes; dividing what is left avoids overflow in a
        // multiplication.
        if (!in.Int(entryCount) || entryCount < 0 || size_t(entryCount) > in.Left() / 28) {
            dropUnplaced();
            return false;
        }
        // A single table fills this clip directly; with several, each fills its own new subclip.
        OClip* target = subClipCount == 1 ? this : AddSubClip();
        for (int j = 0; j < entryCount; ++j) {
            int32_t e[7];
            for (int32_t& v : e) in.Int(v);  // the count check above guarantees the bytes
            int32_t index = e[2];
            if (index < 0 || index >= frameCount) {
                dropUnplaced();
                return false;
            }
            // The first entry naming a frame takes the loaded bitmap, later ones a new bitmap made
            // from it, so offsets and key can differ per entry. Indices 0, 0, 1 give the original,
            // a second bitmap, then frame 1.
            OBitmap* bmp = placed[size_t(index)] ? new OBitmap(frames[size_t(index)]) : frames[size_t(index)];
            placed[size_t(index)] = true;
            bmp->xOffset = e[0];
            bmp->yOffset = e[1];
            bmp->SetColorKey(e[3] > 0xFFFFFF ? -1 : e[3]);
            target->AddFrame(bmp);
            target->SetFrameAction(e[4], e[5], e[6], j, -1);
        }
    }
    // Frames that no table entry named belong to no clip and are freed here.
    dropUnplaced();
    return true;
}
