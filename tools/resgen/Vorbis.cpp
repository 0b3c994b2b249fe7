/*
 * Encodes audio as an Ogg Vorbis stream in memory. Samples pass through libvorbis as blocks and
 * packets, and libogg gathers the packets into pages that are appended to one byte buffer. The
 * order of calls is fixed: headers first, then the audio in chunks, then an empty feed that ends
 * the stream, and only then is the buffer taken.
 */
#include "Vorbis.h"

#include <algorithm>

#include <vorbis/vorbisenc.h>

#include "Files.h"

namespace orvo::resgen {

namespace {

// FNV-1a: a stable serial number per resource name.
std::uint32_t serialOf(const std::string& name) {
    std::uint32_t h = 2166136261u;
    // unsigned char keeps bytes above 127 from being sign-extended, and the product wraps modulo
    // 2^32 as the hash requires.
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    return h;
}

// Owns the libvorbis encoder state for one stream.
class Encoder {
public:
    Encoder(int channels, float quality, std::uint32_t serial, const std::string& name) {
        vorbis_info_init(&info_);
        // The destructor does not run when a constructor throws, so info_ has to be cleared by
        // hand here.
        if (vorbis_encode_init_vbr(&info_, channels, kSampleRate, quality) != 0) {
            vorbis_info_clear(&info_);
            throw Error(name + ": libvorbis refuses " + std::to_string(channels) + " channels at quality " +
                        std::to_string(quality));
        }
        vorbis_comment_init(&comment_);
        vorbis_analysis_init(&dsp_, &info_);
        vorbis_block_init(&dsp_, &block_);
        // The mask drops the top bit, so the serial is never negative as an int.
        ogg_stream_init(&stream_, static_cast<int>(serial & 0x7fffffff));
    }
    // Clears in reverse order of setup, because the block refers to dsp_ and dsp_ to info_.
    ~Encoder() {
        ogg_stream_clear(&stream_);
        vorbis_block_clear(&block_);
        vorbis_dsp_clear(&dsp_);
        vorbis_comment_clear(&comment_);
        vorbis_info_clear(&info_);
    }
    // The libvorbis structs point at one another and own memory; a copy would point into the old
    // object and free that memory twice.
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    void writeHeaders() {
        ogg_packet id, comments, codebooks;
        vorbis_analysis_headerout(&dsp_, &comment_, &id, &comments, &codebooks);
        ogg_stream_packetin(&stream_, &id);
        ogg_stream_packetin(&stream_, &comments);
        ogg_stream_packetin(&stream_, &codebooks);
        // The audio starts on a fresh page, as players expect.
        ogg_page page;
        while (ogg_stream_flush(&stream_, &page) != 0) append(page);
    }

    // Feeds interleaved frames; no frames marks the end of the stream.
    void feed(const float* samples, int frames, int channels) {
        if (frames > 0) {
            // libvorbis wants one array per channel. In stereo, channel 1 of frame 3 comes from
            // samples[3 * 2 + 1], which is samples[7].
            float** buffer = vorbis_analysis_buffer(&dsp_, frames);
            for (int f = 0; f < frames; ++f)
                for (int c = 0; c < channels; ++c)
                    buffer[c][f] = std::clamp(samples[static_cast<std::size_t>(f) * static_cast<std::size_t>(channels) +
                                                      static_cast<std::size_t>(c)],
                                              -1.0f, 1.0f);
        }
        // A count of 0 tells libvorbis that the stream ends.
        vorbis_analysis_wrote(&dsp_, frames);
        drain();
        if (frames > 0) return;
        // Forces out the last, partly filled page; doing this after every chunk would only add
        // small pages.
        ogg_page page;
        while (ogg_stream_flush(&stream_, &page) != 0) append(page);
    }

    std::vector<unsigned char> take() { return std::move(out_); }

private:
    // Must follow each write to the analysis buffer. libvorbis holds samples back until a block is
    // full, so one call may yield several packets or none.
    void drain() {
        while (vorbis_analysis_blockout(&dsp_, &block_) == 1) {
            vorbis_analysis(&block_, nullptr);
            vorbis_bitrate_addblock(&block_);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp_, &packet) == 1) {
                ogg_stream_packetin(&stream_, &packet);
                ogg_page page;
                while (ogg_stream_pageout(&stream_, &page) != 0) append(page);
            }
        }
    }
    void append(const ogg_page& page) {
        out_.insert(out_.end(), page.header, page.header + page.header_len);
        out_.insert(out_.end(), page.body, page.body + page.body_len);
    }

    vorbis_info info_;
    vorbis_comment comment_;
    vorbis_dsp_state dsp_;
    vorbis_block block_;
    ogg_stream_state stream_;
    std::vector<unsigned char> out_;
};

} // namespace

std::vector<unsigned char> encodeVorbis(const Audio& audio, const std::string& name, float quality) {
    Encoder encoder(audio.channels, quality, serialOf(name), name);
    encoder.writeHeaders();
    constexpr int kChunkFrames = 4096;
    const std::size_t frames = audio.frames();
    // 10000 frames are fed as 4096, 4096 and 1808.
    for (std::size_t at = 0; at < frames; at += kChunkFrames) {
        const int n = static_cast<int>(std::min<std::size_t>(kChunkFrames, frames - at));
        encoder.feed(audio.samples.data() + at * static_cast<std::size_t>(audio.channels), n, audio.channels);
    }
    // Without this call the samples still held by the encoder would be missing from the end.
    encoder.feed(nullptr, 0, audio.channels);
    return encoder.take();
}

} // namespace orvo::resgen
