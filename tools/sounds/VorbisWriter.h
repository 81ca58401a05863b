#pragma once
// Writes a sound as Ogg Vorbis, the compressed form the game ships: the page
// downloads every sound before it starts. libvorbisenc and libogg directly
// rather than through libsndfile, whose Ogg streams take a serial number from
// the clock: this writes the same bytes every run.
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "Synth.h"

namespace sounds {

/// Write mono Ogg Vorbis at the given quality (-0.1 to 1: Vorbis' own scale).
inline bool WriteOgg(const std::filesystem::path& file, const Buffer& b, float quality) {
  std::ofstream out(file, std::ios::binary);
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, 1, kRate, quality) != 0) {
    vorbis_info_clear(&info);
    return false;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 0x5357);  // any fixed serial: one stream a file

  auto write = [&](const ogg_page& page) {
    out.write(reinterpret_cast<const char*>(page.header), page.header_len);
    out.write(reinterpret_cast<const char*>(page.body), page.body_len);
  };
  ogg_page page;
  ogg_packet header, commentHeader, codeHeader;
  vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &commentHeader);
  ogg_stream_packetin(&stream, &codeHeader);
  // The headers end a page of their own, as the format asks.
  while (ogg_stream_flush(&stream, &page) != 0) write(page);

  auto drain = [&] {
    ogg_packet packet;
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) write(page);
      }
    }
  };
  constexpr std::size_t kChunk = 4096;
  for (std::size_t at = 0; at < b.size(); at += kChunk) {
    const std::size_t n = std::min(kChunk, b.size() - at);
    float** in = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
    for (std::size_t i = 0; i < n; ++i) in[0][i] = static_cast<float>(std::clamp(b[at + i], -1.0, 1.0));
    vorbis_analysis_wrote(&dsp, static_cast<int>(n));
    drain();
  }
  vorbis_analysis_wrote(&dsp, 0);  // the end of the stream
  drain();
  while (ogg_stream_flush(&stream, &page) != 0) write(page);

  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return static_cast<bool>(out);
}

}  // namespace sounds
