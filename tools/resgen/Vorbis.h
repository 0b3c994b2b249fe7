#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Wav.h"

namespace orvo::resgen {

// Music and long sounds ship as Ogg Vorbis: a tenth of their WAV size.
constexpr double kLongSoundSeconds = 10.0;
// VBR quality (-0.1 … 1): about 120 kbit/s for the synthesised stereo tracks; the decoded
// tracks keep their loudness and spectrum.
constexpr float kVorbisQuality = 0.4f;

// Ogg Vorbis at 44100 Hz. The stream's serial number comes from `name`, so the same audio always
// gives the same bytes; the last page's granule position is the exact frame count.
std::vector<unsigned char> encodeVorbis(const Audio& audio, const std::string& name, float quality = kVorbisQuality);

} // namespace orvo::resgen
