/*
 * Encodes 16-bit samples as an Ogg Vorbis file. WriteOgg sets up the encoder, writes the three
 * header packets, then feeds the samples in chunks; after each chunk Drain moves finished blocks
 * through the bitrate stage into packets, and packets into pages on disk. Encoder releases the
 * library state and the file on every way out, including exceptions.
 */
#include "OggWriter.h"

#include <vorbis/vorbisenc.h>

#include <cstdio>
#include <stdexcept>
#include <string>

namespace SoundGen {
namespace {

constexpr int Serial = 0x54524731;  // fixed, so that runs write the same bytes

// Owns the encoder's state for one file.
struct Encoder {
    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state stream;
    std::FILE* out = nullptr;
    // Tells the destructor whether dsp, block and stream were set up; before that they hold
    // indeterminate values and must not be cleared.
    bool started = false;

    Encoder() {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~Encoder() {
        if (started) {
            ogg_stream_clear(&stream);
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        // The info goes last because the dsp state refers to it.
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
        if (out) std::fclose(out);
    }
    void Write(const ogg_page& page) {
        // A short count means failure. The message has no file name, as WriteOgg adds it.
        if (std::fwrite(page.header, 1, page.header_len, out) != std::size_t(page.header_len) ||
            std::fwrite(page.body, 1, page.body_len, out) != std::size_t(page.body_len))
            throw std::runtime_error("cannot write");
    }
    // Hands the analysed blocks to the stream and writes the pages that are full (or all of
    // them at the end).
    void Drain(bool flushAll) {
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            // No packet is passed here because the bitrate stage below takes the block and hands
            // out the packets.
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                ogg_page page;
                while (ogg_stream_pageout(&stream, &page)) Write(page);
            }
        }
        ogg_page page;
        // Between chunks a partly filled page stays in the stream; flushing it each time would
        // make many small pages.
        if (flushAll)
            while (ogg_stream_flush(&stream, &page)) Write(page);
    }
};

}  // namespace

void WriteOgg(const std::filesystem::path& file, const std::vector<std::int16_t>& samples,
              int channels, int sampleRate, float quality) {
    const std::string name = file.string();
    Encoder e;
    if (vorbis_encode_init_vbr(&e.info, channels, sampleRate, quality) != 0)
        throw std::runtime_error(name + ": the encoder refuses these settings");
    vorbis_comment_add_tag(&e.comment, "ENCODER", "soundgen");
    vorbis_analysis_init(&e.dsp, &e.info);
    vorbis_block_init(&e.dsp, &e.block);
    ogg_stream_init(&e.stream, Serial);
    // Set only after all the set-up calls, and before fopen, whose failure must still release
    // them.
    e.started = true;
    e.out = std::fopen(name.c_str(), "wb");
    if (!e.out) throw std::runtime_error(name + ": cannot be written");

    try {
        ogg_packet header, comments, codebooks;
        vorbis_analysis_headerout(&e.dsp, &e.comment, &header, &comments, &codebooks);
        // A decoder needs the identification, comment and codebook headers in this order before
        // any audio.
        ogg_stream_packetin(&e.stream, &header);
        ogg_stream_packetin(&e.stream, &comments);
        ogg_stream_packetin(&e.stream, &codebooks);
        ogg_page page;
        while (ogg_stream_flush(&e.stream, &page)) e.Write(page);  // audio starts on a new page

        constexpr std::size_t Chunk = 4096;
        // Whole frames only: 5 samples in 2 channels give 2 frames, and the last sample is left
        // out.
        const std::size_t frames = samples.size() / std::size_t(channels);
        for (std::size_t at = 0; at < frames; at += Chunk) {
            const std::size_t n = std::min(Chunk, frames - at);
            // The library wants one array per channel while samples are interleaved: in stereo,
            // frame 3 of channel 1 is samples[7]. Dividing by 32768 maps -32768 to exactly -1.
            float** buffer = vorbis_analysis_buffer(&e.dsp, int(n));
            for (std::size_t i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = float(samples[(at + i) * channels + c]) / 32768.0f;
            vorbis_analysis_wrote(&e.dsp, int(n));
            e.Drain(false);
        }
        // Must come before the last Drain, so that the final blocks come out and the last packet
        // is marked as the end.
        vorbis_analysis_wrote(&e.dsp, 0);  // the end of the stream
        e.Drain(true);
        // Closing flushes buffered data, so a full disk may show only here. The pointer is cleared
        // on both paths, or the destructor would close the file twice.
        if (std::fclose(e.out) != 0) {
            e.out = nullptr;
            throw std::runtime_error("cannot write");
        }
        e.out = nullptr;
    } catch (const std::runtime_error& error) {
        throw std::runtime_error(name + ": " + error.what());
    }
}

}  // namespace SoundGen
