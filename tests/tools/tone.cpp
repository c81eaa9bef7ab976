// tone.cpp: encoding test tones with libvorbisenc.
#include "tests/tools/tone.h"

#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace zindrel::testing {

std::vector<std::uint8_t> ogg_tone(const Tone& tone) {
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, tone.channels, tone.rate, 0.4f) != 0) {
    vorbis_info_clear(&info);
    throw std::runtime_error("vorbisenc refuses the tone's format");
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1);

  std::vector<std::uint8_t> out;
  ogg_page page;
  auto take = [&out](const ogg_page& p) {
    out.insert(out.end(), p.header, p.header + p.header_len);
    out.insert(out.end(), p.body, p.body + p.body_len);
  };
  ogg_packet header, comments, codebooks;
  vorbis_analysis_headerout(&dsp, &comment, &header, &comments, &codebooks);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &comments);
  ogg_stream_packetin(&stream, &codebooks);
  while (ogg_stream_flush(&stream, &page) != 0) take(page);

  const double rate = static_cast<double>(tone.rate);
  const auto lead = static_cast<long>(tone.lead * rate);
  const auto frames = lead + static_cast<long>(tone.seconds * rate);
  const double peak = std::pow(10.0, tone.level / 20.0);
  float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(frames));
  for (long i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i - lead) / rate;
    const double x =
        i < lead ? 0.0 : peak * std::sin(2 * std::numbers::pi * 440.0 * t);
    for (int c = 0; c < tone.channels; ++c) {
      buffer[c][i] = static_cast<float>(x);
    }
  }
  vorbis_analysis_wrote(&dsp, static_cast<int>(frames));
  vorbis_analysis_wrote(&dsp, 0);
  ogg_packet packet;
  while (vorbis_analysis_blockout(&dsp, &block) == 1) {
    vorbis_analysis(&block, nullptr);
    vorbis_bitrate_addblock(&block);
    while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
      ogg_stream_packetin(&stream, &packet);
      while (ogg_stream_pageout(&stream, &page) != 0) take(page);
    }
  }
  while (ogg_stream_flush(&stream, &page) != 0) take(page);
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

}  // namespace zindrel::testing
