/*
 * Turns JPEG bytes into bitmap pixels and back through libjpeg. Loading a file reads it whole and
 * then takes the same path as decoding from memory: a custom source manager feeds the library up
 * to 4096 bytes at a time while Decode has the rows written into the bitmap. Encoding builds the
 * whole picture in a library buffer, copies it to a vector and, for a file, writes that out only
 * when complete. The library state lives in locals of Decode and Encode, and each of their exits
 * destroys it.
 */
#include "engine/OJpeg.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jerror.h>
#include <jpeglib.h>

#include "engine/OBitmap.h"
#include "engine/OFile.h"

// libjpeg reports errors through JpegErrorExit, which jumps back into the
// function that armed the jump buffer. The functions that call libjpeg hold no
// local objects with destructors, so the jump skips nothing.

namespace {

constexpr size_t kSourceBufferSize = 4096;
// A JPEG file larger than this is not read.
constexpr size_t kMaxJpegFile = 64u << 20;

// The data source: libjpeg's public source manager, then a file (file mode)
// or a memory block (memory mode, when memLength is not 0), read through one
// working buffer.
struct SourceMgr {
    // Must stay the first member: cinfo->src points at it, and the callbacks cast that pointer
    // back to the whole struct.
    jpeg_source_mgr pub;
    std::FILE* file;
    JOCTET* buffer;
    boolean startOfFile;
    size_t memLength;
    const JOCTET* memData;
    size_t memOffset;
};

struct ErrorMgr {
    // Must stay first, because JpegErrorExit and LimitScans cast cinfo->err back to ErrorMgr to
    // reach the jump buffer.
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

void JpegErrorExit(j_common_ptr cinfo) {
    (*cinfo->err->output_message)(cinfo);
    std::longjmp(reinterpret_cast<ErrorMgr*>(cinfo->err)->jump, 1);
}

// Progressive pictures with very many scans take very long to decode.
void LimitScans(j_common_ptr cinfo) {
    // The library calls this monitor while it works, so reaching scan 501 abandons the decode
    // through the same jump as an error, but without a message.
    if (cinfo->is_decompressor &&
        reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kJpegMaxScans)
        std::longjmp(reinterpret_cast<ErrorMgr*>(cinfo->err)->jump, 1);
}

void InitSource(j_decompress_ptr cinfo) { reinterpret_cast<SourceMgr*>(cinfo->src)->startOfFile = TRUE; }

boolean FillInput(j_decompress_ptr cinfo) {
    SourceMgr* src = reinterpret_cast<SourceMgr*>(cinfo->src);
    size_t got = 0;
    // With memLength 0 and no file, got stays 0, so empty data ends in the empty-input error
    // below.
    if (src->memLength) {
        got = src->memLength - src->memOffset;
        if (got > kSourceBufferSize) got = kSourceBufferSize;
        std::memcpy(src->buffer, src->memData + src->memOffset, got);
        src->memOffset += got;
    } else if (src->file) {
        got = std::fread(src->buffer, 1, kSourceBufferSize, src->file);
    }
    if (got == 0) {
        // ERREXIT does not return; it jumps out through JpegErrorExit. startOfFile is true only
        // until the first fill succeeds, so a later end of data gets the warning and the marker
        // instead.
        if (src->startOfFile) ERREXIT(cinfo, JERR_INPUT_EMPTY);
        WARNMS(cinfo, JWRN_JPEG_EOF);
        // An end-of-image marker lets a truncated picture decode as far as it goes.
        src->buffer[0] = 0xFF;
        src->buffer[1] = JPEG_EOI;
        got = 2;
    }
    src->pub.next_input_byte = src->buffer;
    src->pub.bytes_in_buffer = got;
    src->startOfFile = FALSE;
    return TRUE;
}

void SkipInput(j_decompress_ptr cinfo, long count) {
    if (count <= 0) return;
    jpeg_source_mgr* src = cinfo->src;
    // Example: skipping 5000 with 1000 bytes buffered leaves 4000; the refill brings 4096, and the
    // pointer moves on by 4000 with 96 left. Past the end of the data each refill supplies the 2
    // marker bytes, so the loop still ends.
    while (count > long(src->bytes_in_buffer)) {
        count -= long(src->bytes_in_buffer);
        FillInput(cinfo);
    }
    src->next_input_byte += count;
    src->bytes_in_buffer -= size_t(count);
}

void TermSource(j_decompress_ptr) {}

SourceMgr* InstallSource(j_decompress_ptr cinfo) {
    // The struct and its buffer come from the permanent pool, so jpeg_destroy_decompress frees
    // them. cinfo must already be created, and an src that is already set must be one made here.
    if (!cinfo->src) {
        auto* src = static_cast<SourceMgr*>(
            (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(SourceMgr)));
        src->buffer = static_cast<JOCTET*>(
            (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, kSourceBufferSize));
        cinfo->src = &src->pub;
    }
    SourceMgr* src = reinterpret_cast<SourceMgr*>(cinfo->src);
    src->pub.init_source = InitSource;
    src->pub.fill_input_buffer = FillInput;
    src->pub.skip_input_data = SkipInput;
    src->pub.resync_to_restart = jpeg_resync_to_restart;
    src->pub.term_source = TermSource;
    // An empty buffer makes the library call FillInput for its first byte.
    src->pub.bytes_in_buffer = 0;
    src->pub.next_input_byte = nullptr;
    src->file = nullptr;
    src->memLength = 0;
    src->memData = nullptr;
    src->memOffset = 0;
    return src;
}

void jpeg_memory_src(j_decompress_ptr cinfo, const void* data, size_t length) {
    SourceMgr* src = InstallSource(cinfo);
    src->memLength = length;
    src->memData = static_cast<const JOCTET*>(data);
}

void JpegFileSource(j_decompress_ptr cinfo, std::FILE* file) { InstallSource(cinfo)->file = file; }

// Decodes from `file`, or from the memory block when `file` is null.
bool Decode(OBitmap* bitmap, std::FILE* file, const uint8_t* data, size_t size) {
    jpeg_decompress_struct cinfo;
    ErrorMgr err;
    jpeg_progress_mgr progress;
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = JpegErrorExit;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // This clears the struct except for err, so the error handler and the jump are armed before
    // it, while the progress monitor and the memory limit have to be set after it.
    jpeg_create_decompress(&cinfo);
    progress.progress_monitor = LimitScans;
    cinfo.progress = &progress;
    cinfo.mem->max_memory_to_use = kJpegMaxDecoderMemory;
    if (file)
        JpegFileSource(&cinfo, file);
    else
        jpeg_memory_src(&cinfo, data, size);
    jpeg_read_header(&cinfo, TRUE);
    // Set after the header is read, which picks a default output format, and before the dimensions
    // are worked out, so that output_components comes out as 3.
    cinfo.out_color_space = JCS_EXT_BGR;  // the bitmap's byte order, also for grey pictures
    jpeg_calc_output_dimensions(&cinfo);
    int w = int(cinfo.output_width), h = int(cinfo.output_height);
    // The sides are tested before the product. 16384 x 4096 is exactly 2^26 pixels and passes;
    // 16384 x 4097 does not.
    bool fits = cinfo.output_width <= unsigned(kJpegMaxSide) && cinfo.output_height <= unsigned(kJpegMaxSide) &&
                (long long)w * h <= kJpegMaxPixels && cinfo.output_components == 3;
    if (fits && (!bitmap->HasPixels() || bitmap->Width() != w || bitmap->Height() != h))
        fits = bitmap->Create(w, h, -1, nullptr);
    if (!fits) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_start_decompress(&cinfo);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = bitmap->GetRow(int(cinfo.output_scanline));
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) {
            jpeg_destroy_decompress(&cinfo);
            return false;
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

// Encodes into a buffer that libjpeg allocates; the caller frees *buffer.
bool Encode(const OBitmap* bitmap, int quality, bool optimize, unsigned char** buffer, unsigned long* size) {
    jpeg_compress_struct cinfo;
    ErrorMgr err;
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = JpegErrorExit;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, buffer, size);
    cinfo.image_width = JDIMENSION(bitmap->Width());
    cinfo.image_height = JDIMENSION(bitmap->Height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_EXT_BGR;
    // Needs in_color_space to be set already, and resets the quality and Huffman settings, so
    // those two follow it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    cinfo.optimize_coding = optimize ? TRUE : FALSE;
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = bitmap->GetRow(int(cinfo.next_scanline));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    // Flushes the rest of the picture and stores the final address and length in *buffer and
    // *size.
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

}  // namespace

bool DecodeJpegMemory(OBitmap* bitmap, const uint8_t* data, uint32_t size) {
    // Null data passes only with size 0, which Decode then turns into a failure.
    if (!bitmap || (!data && size)) return false;
    return Decode(bitmap, nullptr, data, size);
}

bool LoadJpegFile(OBitmap* bitmap, const char* path) {
    if (!bitmap || !path) return false;
    std::vector<unsigned char> data;
    if (!ReadWholeFile(path, data, kMaxJpegFile)) return false;
    return Decode(bitmap, nullptr, data.data(), static_cast<uint32_t>(data.size()));
}

bool EncodeJpegMemory(const OBitmap* bitmap, int quality, std::vector<uint8_t>& out, bool optimizeCoding) {
    out.clear();
    if (!bitmap || !bitmap->HasPixels()) return false;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    bool ok = Encode(bitmap, quality, optimizeCoding, &buffer, &size);
    if (ok && buffer) out.assign(buffer, buffer + size);
    // Also runs after a failure; a buffer that was never allocated is still null, which free
    // accepts.
    std::free(buffer);
    return ok && !out.empty();
}

bool SaveJpeg(const OBitmap* bitmap, int quality, int codingOption, const char* path) {
    std::vector<uint8_t> data;
    // Encoding finishes before the file is touched, so a picture that cannot be encoded leaves an
    // old file as it was.
    if (!path || !EncodeJpegMemory(bitmap, quality, data, codingOption != 0)) return false;
    return WriteFileReplacing(path, data.data(), data.size());
}
